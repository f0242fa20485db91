#pragma once
// The call packs as a program fills them in (dbkit.h gives their fields).
// The kit's answers come back in the same bytes.
#include <cstdint>
#include <vector>

#include "platform/dbkit/pack.h"
#include "platform/dbkit/status.h"
#include "platform/dos/dos.h"

namespace qvx::kit_pack {

inline std::vector<uint8_t> Make(uint16_t function, size_t size) {
  std::vector<uint8_t> p(size, 0);
  CallPack(p).SetWord(0, function);
  return p;
}

// Function 0 with the value 3 that follows the status; the kit fills in
// the four words after it.
inline std::vector<uint8_t> Init() {
  std::vector<uint8_t> p = Make(kit_function::kInit, 14);
  CallPack(p).SetWord(4, 3);
  return p;
}
// Function 2, the kit's exit routine.
inline std::vector<uint8_t> ExitRoutine() { return Make(kit_function::kExit, 4); }
// Function 3; the answer is the bytes of memory the kit could have.
inline std::vector<uint8_t> MemoryQuery() { return Make(kit_function::kMemory, 8); }
inline uint32_t MemoryAnswer(std::vector<uint8_t>& p) { return CallPack(p).Long(4); }

inline std::vector<uint8_t> Handle(uint16_t function, uint16_t handle) {
  std::vector<uint8_t> p = Make(function, 6);
  CallPack(p).SetWord(4, handle);
  return p;
}

// Function 10; the file ID is 3, dBASE III without memo.
inline std::vector<uint8_t> Create(FarPtr name, uint16_t fields, FarPtr descriptors) {
  std::vector<uint8_t> p = Make(kit_function::kCreateData, 16);
  CallPack c(p);
  c.SetFar(4, name.segment, name.offset);
  c.SetWord(8, fields);
  c.SetFar(10, descriptors.segment, descriptors.offset);
  c.SetWord(14, 3);
  return p;
}

// Function 20 with DOS's code page, country and collating table.
inline std::vector<uint8_t> CreateIndex(FarPtr name, FarPtr expression, uint16_t data, uint16_t flags) {
  std::vector<uint8_t> p = Make(kit_function::kCreateIndex, 24);
  CallPack c(p);
  c.SetFar(4, name.segment, name.offset);
  c.SetFar(8, expression.segment, expression.offset);
  c.SetWord(12, data);
  c.SetWord(14, flags);
  c.SetWord(16, 0xFFFF);
  c.SetWord(18, 0xFFFF);
  return p;
}

// Functions 11 and 21 (an index names its data file's handle).
inline std::vector<uint8_t> Open(uint16_t function, FarPtr name, uint16_t mode, uint16_t data = 0) {
  std::vector<uint8_t> p = Make(function, 14);
  CallPack c(p);
  c.SetFar(6, name.segment, name.offset);
  c.SetWord(10, mode);
  c.SetWord(12, data);
  return p;
}
inline uint16_t OpenedHandle(std::vector<uint8_t>& p) { return CallPack(p).Word(4); }

inline std::vector<uint8_t> Access(uint16_t function, uint16_t index, uint32_t record, FarPtr record_buffer,
                                   FarPtr key_buffer) {
  std::vector<uint8_t> p = Make(function, 22);
  CallPack c(p);
  c.SetWord(4, index);
  c.SetLong(6, record);
  c.SetFar(10, record_buffer.segment, record_buffer.offset);
  c.SetFar(14, key_buffer.segment, key_buffer.offset);
  return p;
}
inline uint32_t RecordNumber(std::vector<uint8_t>& p) { return CallPack(p).Long(6); }

// Function 86 for the current drive; the answer is non-zero for a network drive.
inline std::vector<uint8_t> DriveRemote() { return Make(kit_function::kDriveRemote, 12); }
inline uint16_t RemoteAnswer(std::vector<uint8_t>& p) { return CallPack(p).Word(10); }

}  // namespace qvx::kit_pack
