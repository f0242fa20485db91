#include "toolbox/font_file.h"

#include <array>

namespace qvx {

namespace {

// Read access, sharing deny-none, not inherited.
constexpr uint8_t kReadShared = 0xC0;

}  // namespace

bool LOADFONT(Toolbox& t) {
  Dos& dos = t.m.dos;
  uint16_t handle = 0;
  if (dos.Open(kFontFileName, kReadShared, handle) != 0) return false;
  // Read into a buffer of our own first: a short file must not leave the
  // glyphs half replaced.
  std::array<uint8_t, kFontFileBytes> glyphs{};
  uint32_t got = 0;
  const uint16_t error = dos.Read(handle, glyphs, got);
  dos.Close(handle);
  if (error != 0 || got != kFontFileBytes) return false;
  t.text.font_buffer = glyphs;
  return true;
}

}  // namespace qvx
