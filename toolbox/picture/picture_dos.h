#pragma once
// The DOS calls the picture engines make, in one place: open for reading,
// read, close, memory blocks, the critical-error vector. Each returns 0 or
// DOS's extended error code (2 file not found, 5 access denied, 6 invalid
// handle, 8 not enough memory, 9 invalid block).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine.h"

namespace qvx::picture_dos {

// Function 3Dh, mode 0. `name` is the string's characters up to its zero byte.
uint16_t OpenRead(Machine& m, std::string_view name, uint16_t& handle);
// Function 3Fh: `got` is what was read (0 at the end of the file).
uint16_t Read(Machine& m, uint16_t handle, std::span<uint8_t> into, size_t& got);
// Function 3Eh.
uint16_t Close(Machine& m, uint16_t handle);
// Functions 48h and 49h, in units of 16 bytes.
uint16_t Allocate(Machine& m, uint16_t paragraphs, uint16_t& segment);
uint16_t Free(Machine& m, uint16_t segment);
// Function 59h: the extended error of the last failed call.
uint16_t ExtendedErrorCode(Machine& m);

// Critical-error guard: while installed, a critical error during a DOS call
// is answered "fail" and its code (the low byte DOS hands the handler) kept.
class CriticalGuard {
 public:
  explicit CriticalGuard(Machine& m);
  ~CriticalGuard();
  CriticalGuard(const CriticalGuard&) = delete;
  CriticalGuard& operator=(const CriticalGuard&) = delete;

  // True, with the code, when a critical error was recorded since the last
  // call; clears the record.
  bool Take(uint8_t& code);

 private:
  Machine& m_;
  uint16_t kept_segment_ = 0;
  uint16_t kept_offset_ = 0;
  FarPtr entry_{};
  uint8_t code_ = 0;
  bool recorded_ = false;
};

}  // namespace qvx::picture_dos
