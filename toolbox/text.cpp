/*
 * Draws 8x8 glyphs into the screen's bit planes through the graphics controller. FONTTEXT sets the
 * colour in set/reset, then writes each glyph row through the bit mask into two neighbouring
 * bytes; the profile picks the font source. PUTTXT adds the zero byte that FONTTEXT stops at.
 */
#include "toolbox/text.h"

#include <string>

#include "toolbox/fill.h"

namespace qvx {

namespace {

// Byte r of glyph c from the program's glyph source.
uint8_t GlyphRow(Toolbox& t, uint8_t c, int r) {
  if (t.profile.rom_font) {
    const Memory& mem = t.m.memory;
    return mem.Read8(Linear(mem.VectorSegment(0x43), uint16_t(mem.VectorOffset(0x43) + 8 * c + r)));
  }
  return t.text.font_buffer[8 * c + r];
}

}  // namespace

void ROMFONT(Toolbox& t) {
  Regs r;
  r.ax = 0x1123;
  r.bx = 3;
  t.m.Int10(r);
}

void FONTTEXT(Toolbox& t, const uint8_t* text, int16_t x, int16_t y, int16_t colour, int16_t) {
  Video& v = t.m.video;
  t.m.OutW(0x3CE, 0x0003);
  t.m.OutW(0x3CE, 0x0F01);
  t.m.OutW(0x3CE, uint16_t(((colour & 0xFF) << 8) | 0x00));
  const int xs = x + 8;
  uint16_t start = uint16_t(80 * y + xs / 8);
  // For x = 0, xs is 8 and shift is 7: glyph bit 7 moves to bit 14, which is column 9.
  const int shift = 7 - (xs % 8);
  for (const uint8_t* p = text; *p; ++p, ++start) {
    uint16_t o = start;
    for (int r = 0; r < 8; ++r, o = uint16_t(o + 80)) {
      const uint16_t bits = uint16_t(GlyphRow(t, *p, r) << shift);
      t.m.OutW(0x3CE, uint16_t((bits & 0xFF00) | 0x08));
      // The read loads the latches, which preserve the pixels outside the mask.
      v.Write(o, v.Read(o));
      t.m.OutW(0x3CE, uint16_t(((bits & 0xFF) << 8) | 0x08));
      const uint16_t o2 = uint16_t(o + 1);
      v.Write(o2, v.Read(o2));
    }
  }
  ResetGraphicsController(t);
}

void PUTTXT(Toolbox& t, std::string_view text, int16_t x, int16_t y, int16_t colour) {
  std::string z(text);
  z.push_back('\0');
  FONTTEXT(t, reinterpret_cast<const uint8_t*>(z.c_str()), x, y, colour, 0);
}

}  // namespace qvx
