// The picture engines' DOS calls, on the PC's DOS.
#include "toolbox/picture/picture_dos.h"

namespace qvx::picture_dos {

uint16_t OpenRead(Machine& m, std::string_view name, uint16_t& handle) {
  return m.dos.Open(name, dos_access::kRead, handle);
}

// `got` is set on failure too, so callers must look at the result before trusting a count of 0 as
// the end of the file.
uint16_t Read(Machine& m, uint16_t handle, std::span<uint8_t> into, size_t& got) {
  uint32_t count = 0;
  const uint16_t e = m.dos.Read(handle, into, count);
  got = count;
  return e;
}

uint16_t Close(Machine& m, uint16_t handle) { return m.dos.Close(handle); }

uint16_t Allocate(Machine& m, uint16_t paragraphs, uint16_t& segment) {
  return m.dos.Allocate(paragraphs, segment);
}

uint16_t Free(Machine& m, uint16_t segment) { return m.dos.Free(segment); }

uint16_t ExtendedErrorCode(Machine& m) { return m.dos.LastError().code; }

// The old vector is saved before the new one goes in. The handler captures `this`, so the guard
// must stay at one address while registered.
CriticalGuard::CriticalGuard(Machine& m) : m_(m) {
  // GETVECT2 / SETVECT2: the vector table entry, read and written directly.
  kept_segment_ = m_.memory.VectorSegment(0x24);
  kept_offset_ = m_.memory.VectorOffset(0x24);
  entry_ = m_.dos.RegisterCriticalHandler([this](uint8_t code) {
    code_ = code;
    recorded_ = true;
    return CriticalAction::kFail;
  });
  m_.memory.SetVector(0x24, entry_.segment, entry_.offset);
}

// The vector goes back first, so it never points at an entry already unregistered. Nested guards
// must end in reverse order.
CriticalGuard::~CriticalGuard() {
  m_.memory.SetVector(0x24, kept_segment_, kept_offset_);
  m_.dos.UnregisterCriticalHandler(entry_);
}

// Only the latest code is kept; `code` is untouched when this returns false.
bool CriticalGuard::Take(uint8_t& code) {
  if (!recorded_) return false;
  code = code_;
  recorded_ = false;
  return true;
}

}  // namespace qvx::picture_dos
