#pragma once
// Pointer files <name>.PTR and the routines that turn them into the live
// pointer: the loader with the kept record and the pointer switch
// (PTRSTATE, toolbox/pointer.h), and the bits of a mask byte.
//
// One record of 68 bytes (offsets from 0):
//   0   1   hot-spot column as the driver takes it (the pointer editor
//           stores the marked cell's column + 1; 0 when none was marked)
//   1   1   hot-spot row, the same way
//   2   32  screen (AND) mask rows 0-15, words low byte first, bit 15 leftmost
//   34  32  cursor (XOR) mask rows 0-15, the same way
//   66  2   CR LF
// Bytes 0-65 are a pointer block (SETPTR, toolbox/pointer.h). A longer
// file is read for its first record.
#include <cstdint>
#include <string>

#include "toolbox/toolbox.h"

namespace qvx {

constexpr uint32_t kPointerFileBytes = 68;
constexpr size_t kPointerBlockBytes = 66;

// The file record of a pointer block (a shorter block is padded with zero bytes).
std::string PointerFileRecord(const std::string& block);

enum class PointerFileFault {
  kNone,
  kMissing,    // no such file (none is created)
  kShort,      // shorter than one record
  kRefused,    // DOS refused the name or the transfer
};

// Reads a pointer file: `block` := the 66 data bytes of its first record,
// whatever follows it. On a fault `block` is left as it was; `dos_error` is
// DOS's code for kRefused, else 0. The file is opened for reading only.
PointerFileFault ReadPointerFile(Toolbox& t, const std::string& name, std::string& block, uint16_t& dos_error);
// Writes `block` as the pointer file `name`, replacing any file of that
// name whole. 0 or DOS's error code; a disk that takes fewer bytes counts
// as error 5 and the short file is deleted.
uint16_t WritePointerFile(Toolbox& t, const std::string& name, const std::string& block);

// Appends the 8 bits of `value` to `bits` as "1" and "0", the most
// significant first, and subtracts from `value` the bit values it finds.
void BYTEBITS(int16_t& value, std::string& bits);
// The pointer image (512 characters, toolbox/pointer.h) of a pointer
// block's masks: each word's high byte, then its low byte, through BYTEBITS.
// A block shorter than 66 bytes reads as zero bytes past its end.
std::string PointerImageOfBlock(const std::string& block);

// Reads the pointer file, keeps its record, writes the pointer block built
// from it into `block` and shows that pointer (the switch becomes 1). A
// missing, short or refused file changes nothing: the kept record, the
// block, the pointer and the switch stay as they were. True when loaded.
bool LOADPTR(Toolbox& t, const std::string& name, std::string& block);

}  // namespace qvx
