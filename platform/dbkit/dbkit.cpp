#include "platform/dbkit/dbkit.h"

#include "platform/dbkit/pack.h"
#include "platform/dos/dos.h"

namespace qvx {

uint16_t DbKit::Call(std::span<uint8_t> pack_bytes) {
  CallPack pack(pack_bytes);
  if (!pack.Fits(4)) return kit_status::kPackTooShort;  // no room even for the status
  uint16_t status = kit_status::kUnknownFunction;
  // One case per function; the record functions join this switch.
  switch (pack.Function()) {
    case kit_function::kInit: status = Init(pack); break;
    case kit_function::kExit: status = RegisterExit(pack); break;
    case kit_function::kMemory: status = MemoryQuery(pack); break;
    default: break;
  }
  pack.SetStatus(status);
  return status;
}

uint16_t DbKit::MemoryQuery(CallPack& pack) {
  if (!pack.Fits(8)) return kit_status::kPackTooShort;
  // The kit takes its buffers from DOS, so what it may use is DOS's largest
  // free block.
  pack.SetLong(4, uint32_t(dos_.LargestFreeBlock()) * 16);
  return kit_status::kOk;
}

uint16_t DbKit::Init(CallPack& pack) {
  if (!pack.Fits(14)) return kit_status::kPackTooShort;
  pack.SetWord(6, kVersion);
  pack.SetWord(8, 0x1606);  // DOS 6.22, major in the low byte as function 30h gives it
  pack.SetWord(10, Dos::kMaxHandles);
  pack.SetWord(12, 0);
  initialised_ = true;
  return kit_status::kOk;
}

uint16_t DbKit::RegisterExit(CallPack&) {
  if (!initialised_) return kit_status::kNotInitialised;
  exit_registered_ = true;
  return kit_status::kOk;
}

}  // namespace qvx
