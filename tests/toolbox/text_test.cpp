/*
 * Draws short texts with PUTTXT and reads the pixels back against the font's bits. The panel
 * editor's rig takes its glyphs from the built-in 8 x 8 font and the icon editor's from a buffer
 * in the toolbox. The cases cover the fixed offset of nine columns, byte boundaries, overlapping
 * draws and the graphics controller registers left behind.
 */
#include "toolbox/text.h"

#include <gtest/gtest.h>

#include "platform/fonts/fonts.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// A glyph is eight bytes, one a row, with the leftmost pixel in the highest bit.
bool GlyphBit(uint8_t c, int row, int col) { return (kBiosFont8x8[8 * c + row] >> (7 - col)) & 1; }

TEST(ToolboxText, QuestionMarkLandsAtColumnNine) {
  Rig r;
  test::Flood(r.m().video, 3);
  PUTTXT(r.t(), "?", 0, 0, 15);
  int set = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 9 && x <= 16 && y <= 7;
      const bool bit = inside && GlyphBit('?', y, x - 9);
      EXPECT_EQ(r.Px(x, y), bit ? 15 : 3) << x << "," << y;
      set += bit;
    }
  // A blank glyph would pass the pixel comparison, so some set pixels are required.
  EXPECT_GT(set, 8);
}

TEST(ToolboxText, SameLookInAndAcrossBytes) {
  // Adding nine, x = 7 starts at column 16 on a byte boundary, while 8 and 13 start at 17 and 22
  // and spread each glyph over two bytes.
  for (int16_t x : {7, 8, 13}) {
    SCOPED_TRACE(x);
    Rig r;
    PUTTXT(r.t(), "Ab", x, 20, 14);
    for (int c = 0; c < 2; ++c)
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          EXPECT_EQ(r.Px(x + 9 + 8 * c + col, 20 + row), GlyphBit("Ab"[c], row, col) ? 14 : 0);
  }
}

TEST(ToolboxText, EmptyTextStillResetsTheController) {
  Rig r;
  // This sets register 1, enable set/reset, to 0x0F, so the zero read later must come from PUTTXT.
  r.m().OutW(0x3CE, 0x0F01);
  PUTTXT(r.t(), "", 10, 10, 4);
  EXPECT_EQ(r.m().video.Graphics().enable_set_reset, 0);
  EXPECT_EQ(r.m().video.Graphics().bit_mask, 0);
}

TEST(ToolboxText, ShadowThenTextLaterColourWins) {
  Rig r;
  // The shadow must be drawn first, since shared pixels keep the last colour written.
  PUTTXT(r.t(), "H", 100, 100, 0 + 8);
  PUTTXT(r.t(), "H", 99, 99, 15);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (GlyphBit('H', row, col)) {
        EXPECT_EQ(r.Px(99 + 9 + col, 99 + row), 15);
      }
}

TEST(ToolboxText, OtherProgramsDrawFromTheFontBuffer) {
  Rig r(Variant::kIconEditor);
  PUTTXT(r.t(), "A", 0, 0, 15);  // an empty buffer draws nothing
  for (int x = 9; x <= 16; ++x) EXPECT_EQ(r.Px(x, 0), 0);
  // 0x81 sets the first and the last pixel of the top row, at columns 9 and 16.
  r.t().text.font_buffer[8 * 'A'] = 0x81;
  PUTTXT(r.t(), "A", 0, 0, 15);
  EXPECT_EQ(r.Px(9, 0), 15);
  EXPECT_EQ(r.Px(10, 0), 0);
  EXPECT_EQ(r.Px(16, 0), 15);
}

}  // namespace
}  // namespace qvx
