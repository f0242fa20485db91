// Interrupt 21h: the register interface over the services in dos.cpp.
#include <algorithm>

#include "platform/dos/dos.h"

namespace qvx {

// Reads up to the terminating zero byte. Text without one is cut at 128 characters and handed on
// as it stands, with no error raised here.
std::string Dos::ReadString(uint16_t segment, uint16_t offset) const {
  std::string s;
  const uint32_t base = Linear(segment, offset);
  for (uint32_t i = 0; i < 128; ++i) {  // DOS paths end well before this
    const uint8_t c = memory_.Read8(base + i);
    if (c == 0) break;
    s += char(c);
  }
  return s;
}

// Each call either returns at once, leaving carry clear, or breaks to the common tail with `error`
// set. The tail turns a nonzero error into carry plus the code in AX, so the cases write AX
// themselves only on success.
void Dos::Int21(Regs& r) {
  uint16_t error = 0;
  r.carry = false;
  switch (r.ah()) {
    case 0x19:
      r.set_al(CurrentDrive());
      return;
    case 0x1A:
      SetDta(r.ds, r.dx);
      return;
    case 0x2F:
      r.es = dta_.segment;
      r.bx = dta_.offset;
      return;
    case 0x30:  // version 6.22
      // AL holds the major number, 6, and AH the minor in binary: 16h is 22.
      r.ax = 0x1606;
      r.bx = 0;
      r.cx = 0;
      return;
    case 0x3B:
      error = ChangeDirectory(ReadString(r.ds, r.dx));
      break;
    case 0x3C: {
      uint16_t handle = 0;
      error = Create(ReadString(r.ds, r.dx), uint8_t(r.cx), handle);
      if (!error) r.ax = handle;
      break;
    }
    case 0x3D: {
      uint16_t handle = 0;
      error = Open(ReadString(r.ds, r.dx), r.al(), handle);
      if (!error) r.ax = handle;
      break;
    }
    case 0x3E:
      error = Close(r.bx);
      break;
    case 0x3F:
    case 0x40: {
      // The buffer is clipped at the end of memory rather than wrapped.
      std::span<uint8_t> window = memory_.Window(Linear(r.ds, r.dx), r.cx);
      uint32_t count = 0;
      error = r.ah() == 0x3F ? Read(r.bx, window, count) : Write(r.bx, window, count);
      // The window is no longer than CX, so the count fits in 16 bits.
      if (!error) r.ax = uint16_t(count);
      break;
    }
    case 0x41:
      error = Delete(ReadString(r.ds, r.dx));
      break;
    case 0x42: {
      uint32_t position = 0;
      // Checked before the cast, so only origins 0 to 2 reach Seek.
      if (r.al() > 2) {
        error = Fail(dos_error::kInvalidFunction);
        break;
      }
      // CX:DX is one signed 32-bit distance: FFFFh:FFFEh moves back 2 bytes.
      error = Seek(r.bx, SeekOrigin(r.al()), int32_t((uint32_t(r.cx) << 16) | r.dx), position);
      if (!error) {
        r.ax = uint16_t(position);
        r.dx = uint16_t(position >> 16);
      }
      break;
    }
    case 0x47: {
      std::string path;
      error = CurrentDirectory(uint8_t(r.dx), path);
      if (!error) {
        const uint32_t base = Linear(r.ds, r.si);
        // At most 63 characters and the zero, so the caller's buffer needs 64 bytes.
        const size_t n = std::min<size_t>(path.size(), 63);
        for (size_t i = 0; i < n; ++i) memory_.Write8(base + uint32_t(i), uint8_t(path[i]));
        memory_.Write8(base + uint32_t(n), 0);
        r.ax = 0x0100;
      }
      break;
    }
    case 0x48: {
      uint16_t segment = 0, largest = 0;
      error = Allocate(r.bx, segment, largest);
      // A failed request reports the largest block in BX, while the tail puts the error code in
      // AX.
      if (error)
        r.bx = largest;
      else
        r.ax = segment;
      break;
    }
    case 0x49:
      error = Free(r.es);
      break;
    case 0x4A: {
      uint16_t largest = 0;
      error = Resize(r.es, r.bx, largest);
      if (error) r.bx = largest;
      break;
    }
    case 0x4E:
      error = FindFirst(ReadString(r.ds, r.dx), r.cx);
      if (!error) r.ax = 0;
      break;
    case 0x4F:
      error = FindNext();
      if (!error) r.ax = 0;
      break;
    case 0x56:
      error = Rename(ReadString(r.ds, r.dx), ReadString(r.es, r.di));
      break;
    case 0x59: {
      // Returns past the tail: the code in AX is the answer, not a failure of this call, so carry
      // stays clear. CL keeps its value.
      const ExtendedError e = LastError();
      r.ax = e.code;
      r.bx = uint16_t((e.error_class << 8) | e.action);
      r.cx = uint16_t((e.locus << 8) | (r.cx & 0xFF));
      return;
    }
    default:
      error = Fail(dos_error::kInvalidFunction);
      break;
  }
  if (error) {
    r.carry = true;
    r.ax = error;
  }
}

}  // namespace qvx
