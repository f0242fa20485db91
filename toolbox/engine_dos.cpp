// The engines' DOS calls, on the PC's DOS.
#include "toolbox/engine_dos.h"

#include <algorithm>

namespace qvx::engine_dos {

uint16_t OpenRead(Machine& m, std::string_view name, uint16_t& handle) {
  return m.dos.Open(name, dos_access::kRead, handle);
}

uint16_t Read(Machine& m, uint16_t handle, std::span<uint8_t> into, size_t& got) {
  uint32_t count = 0;
  const uint16_t e = m.dos.Read(handle, into, count);
  // Holds `got` within the buffer, so a caller can use it as a bound whatever count came back.
  got = std::min<size_t>(count, into.size());
  return e;
}

uint16_t SeekTo(Machine& m, uint16_t handle, uint32_t offset) {
  uint32_t position = 0;
  return m.dos.Seek(handle, SeekOrigin::kStart, int32_t(offset), position);
}

uint16_t Close(Machine& m, uint16_t handle) { return m.dos.Close(handle); }

uint16_t Allocate(Machine& m, uint16_t paragraphs, uint16_t& segment) { return m.dos.Allocate(paragraphs, segment); }

uint16_t Free(Machine& m, uint16_t segment) { return m.dos.Free(segment); }

uint16_t Resize(Machine& m, uint16_t segment, uint16_t paragraphs) {
  uint16_t largest = 0;
  return m.dos.Resize(segment, paragraphs, largest);
}

uint16_t LargestFree(Machine& m) { return m.dos.LargestFreeBlock(); }

// The cap keeps the count within int32_t before it is negated; a larger one could come out as a
// request to grow.
void ReleaseFarHeap(Machine& m, uint32_t bytes) { m.dos.SetMem(-int32_t(std::min<uint32_t>(bytes, 0x7FFFFFFF))); }

FarHeapLoan::FarHeapLoan(Machine& m, uint32_t bytes) : m_(m) {
  // SETMEM answers the far heap's size; DOS may take less than asked.
  const uint32_t before = m_.dos.SetMem(0);
  // The loan is the drop in size, not the request: asked for 50000, a heap that goes from 200000
  // to 150016 has lent 49984.
  lent_ = before - m_.dos.SetMem(-int32_t(std::min<uint32_t>(bytes, 0x7FFFFFFF)));
}

FarHeapLoan::~FarHeapLoan() {
  if (lent_ > 0) m_.dos.SetMem(int32_t(lent_));
}

uint16_t CurrentProcess(Machine&) { return Dos::kPspSegment; }

CriticalGuard::CriticalGuard(Machine& m) : m_(m) {
  // GETVECT2 / SETVECT2, GETVECT / SETVECT: the vector table entry, read
  // and written directly.
  kept_segment_ = m_.memory.VectorSegment(0x24);
  kept_offset_ = m_.memory.VectorOffset(0x24);
  entry_ = m_.dos.RegisterCriticalHandler([this](uint8_t code) {
    code_ = code;
    recorded_ = true;
    return CriticalAction::kFail;
  });
  // Switched only now that the old vector is kept and the handler has an entry to point at.
  m_.memory.SetVector(0x24, entry_.segment, entry_.offset);
}

CriticalGuard::~CriticalGuard() {
  // Undone in reverse: the vector leaves the entry before the entry is given up.
  m_.memory.SetVector(0x24, kept_segment_, kept_offset_);
  m_.dos.UnregisterCriticalHandler(entry_);
}

// Call it right after each DOS call, as the extended error is DOS's latest one. Recorded code 2
// gives 2, even with `dos_error` 0; no record and extended error 2 give 102.
int16_t CriticalGuard::Outcome(uint16_t dos_error) {
  const bool recorded = recorded_;
  recorded_ = false;
  if (recorded && code_ != 0) return code_;
  return dos_error ? int16_t(kDosBase + m_.dos.LastError().code) : 0;
}

}  // namespace qvx::engine_dos
