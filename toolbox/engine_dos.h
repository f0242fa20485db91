#pragma once
// What the picture engines and the MOD player ask of DOS, in one place:
// files opened for reading, reads, seeks, close, memory blocks, and the
// critical-error guard both keep while they read a file. The file and
// memory calls return 0 or DOS's extended error code (2 file not found,
// 5 access denied, 6 invalid handle, 8 not enough memory, 9 invalid block);
// the guard turns such a result into the engines' error code.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine.h"

namespace qvx::engine_dos {

// The engines' codes for a failed DOS call: 1 to 99 the critical-error
// code, 100 + n DOS's extended error n.
inline constexpr int16_t kDosBase = 100;

// Function 3Dh, mode 0. `name` is a string's characters up to its zero byte.
uint16_t OpenRead(Machine& m, std::string_view name, uint16_t& handle);
// Function 3Fh: `got` is what was read (0 at the end of the file).
uint16_t Read(Machine& m, uint16_t handle, std::span<uint8_t> into, size_t& got);
// Function 42h from the start of the file.
uint16_t SeekTo(Machine& m, uint16_t handle, uint32_t offset);
// Function 3Eh.
uint16_t Close(Machine& m, uint16_t handle);

// Functions 48h, 49h and 4Ah, in units of 16 bytes; the largest free block
// is what 48h reports for a request DOS cannot meet.
uint16_t Allocate(Machine& m, uint16_t paragraphs, uint16_t& segment);
uint16_t Free(Machine& m, uint16_t segment);
uint16_t Resize(Machine& m, uint16_t segment, uint16_t paragraphs);
uint16_t LargestFree(Machine& m);
// The program's memory manager: far-heap bytes given back to DOS.
void ReleaseFarHeap(Machine& m, uint32_t bytes);

// The programs' side of an engine that takes its work memory from DOS:
// `bytes` of the far heap go to DOS while the loan lives, and exactly what
// went comes back when it ends. Taking back "as much as it can" would also
// take what DOS had free before (the menu bar's save blocks, the module a
// tune is loaded into), which the next of those would then miss.
class FarHeapLoan {
 public:
  FarHeapLoan(Machine& m, uint32_t bytes);
  ~FarHeapLoan();
  FarHeapLoan(const FarHeapLoan&) = delete;
  FarHeapLoan& operator=(const FarHeapLoan&) = delete;

 private:
  Machine& m_;
  uint32_t lent_ = 0;
};
// Function 51h: the running program's PSP segment.
uint16_t CurrentProcess(Machine& m);

// The critical-error guard (GIFCRIT and GIFCRITX, MODCRIT and MODCRITX):
// while it lives, interrupt 24h points at a handler (GIFCRITH, MODCRITH)
// that records the critical-error code DOS hands it and answers "fail", so
// the DOS call returns with an error instead of asking the user. The kept
// vector goes back when the guard goes, on every path.
class CriticalGuard {
 public:
  explicit CriticalGuard(Machine& m);
  ~CriticalGuard();
  CriticalGuard(const CriticalGuard&) = delete;
  CriticalGuard& operator=(const CriticalGuard&) = delete;

  // GIFDOSER, MODDOSER: the engines' code for the outcome of one DOS call
  // that returned `dos_error` (0: none). A recorded critical error gives
  // its code and the record is cleared; otherwise a failure gives
  // 100 + the extended error. Code 0 (write protect) would read as no error
  // at all, so that one is reported by DOS's error (83, failed on
  // interrupt 24h) instead.
  int16_t Outcome(uint16_t dos_error);

 private:
  Machine& m_;
  uint16_t kept_segment_ = 0;
  uint16_t kept_offset_ = 0;
  FarPtr entry_{};
  uint8_t code_ = 0;
  bool recorded_ = false;
};

}  // namespace qvx::engine_dos
