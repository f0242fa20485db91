/*
 * Checks the filled boxes and framed panels by reading single pixels back from the video page. A
 * colour code is either plain or stands for a pair of colours, which the fill lays down as a
 * checkerboard; the panels add edges, shadows, grooves and notches around such a fill. Where lines
 * cross, the later one wins, so many samples sit on corners and pin the drawing order. Argument
 * order differs: FASTFILL takes left, top, right, bottom, while FILLBOX and the panels take top,
 * left, bottom, right.
 */
#include "toolbox/fill.h"

#include <gtest/gtest.h>

#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// Pairs start at 18 and skip those already counted with the colours swapped, so row i begins at j
// = i. Row 0 takes 18 to 33, row 1 begins with (1, 1) at 34, and (1, 8) is 34 + 7 = 41. The 136
// pairs end at 153.
TEST(ToolboxFill, ColourPairsAreNumberedRowByRow) {
  struct Case {
    int16_t code, i, j;
  } cases[] = {{18, 0, 0}, {33, 0, 15}, {34, 1, 1}, {110, 7, 8}, {41, 1, 8}, {50, 2, 3}, {153, 15, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    int16_t i = -1, j = -1;
    ASSERT_TRUE(ColourPair(c.code, i, j));
    EXPECT_EQ(i, c.i);
    EXPECT_EQ(j, c.j);
  }
  int16_t i = 0, j = 0;
  // The codes just outside 18 to 153 are refused.
  EXPECT_FALSE(ColourPair(17, i, j));
  EXPECT_FALSE(ColourPair(154, i, j));
}

TEST(ToolboxFill, CodesGiveTheirColours) {
  struct Case {
    int16_t code;
    uint8_t even, odd;  // colours at (even x, top row) and (odd x, top row)
  } cases[] = {{18, 0, 0}, {153, 15, 15}, {33, 0, 15}, {4, 4, 4}, {110, 7, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Rig r;
    test::Flood(r.m().video, 3);
    // Top 20, left 40, bottom 30, right 60. The pixels one step outside, at x 39, x 61 and y 31,
    // must keep the page colour 3.
    FILLBOX(r.t(), 20, 40, 30, 60, c.code);
    EXPECT_EQ(r.Px(40, 20), c.even);
    EXPECT_EQ(r.Px(41, 20), c.odd);
    EXPECT_EQ(r.Px(40, 21), c.odd);  // the next row starts with the other colour
    EXPECT_EQ(r.Px(39, 20), 3);
    EXPECT_EQ(r.Px(61, 30), 3);
    EXPECT_EQ(r.Px(60, 31), 3);
  }
}

// The pattern counts rows from the top of the box, not of the screen: for top 10 and top 11 alike,
// even columns of the first row get the first colour. In x it follows the screen column.
TEST(ToolboxFill, CheckerPhaseFollowsTheBoxTopRow) {
  for (int16_t top : {10, 11}) {
    SCOPED_TRACE(top);
    Rig r;
    FASTFILL(r.t(), 5, top, 20, int16_t(top + 2), 1, 14);
    for (int x = 5; x <= 20; ++x) {
      EXPECT_EQ(r.Px(x, top), x % 2 == 0 ? 1 : 14) << x;
      EXPECT_EQ(r.Px(x, top + 1), x % 2 == 0 ? 14 : 1) << x;
      EXPECT_EQ(r.Px(x, top + 2), x % 2 == 0 ? 1 : 14) << x;  // the third row of three is filled
    }
  }
}

// Both edges belong to the box, so 9 to 13 is five columns, but a box of one column or one row
// fills nothing. This is judged after clipping: 639 to 700 shrinks to the single column 639 and
// stays empty. The last two cases lie within one video byte of eight pixels and across the border
// between two.
TEST(ToolboxFill, EdgesAndClipping) {
  struct Case {
    const char* label;
    int16_t l, t, r, b;
    int filled;  // pixels of colour 9 on the page
  } cases[] = {
      {"one column wide", 100, 50, 100, 60, 0},
      {"one row high", 100, 50, 120, 50, 0},
      {"whole screen", -20, -20, 700, 400, 640 * 350},
      {"left at 639", 639, 10, 700, 20, 0},
      {"right at 0", -10, 10, 0, 20, 0},
      {"inside one byte", 9, 0, 13, 1, 5 * 2},
      {"two bytes", 6, 0, 9, 1, 4 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    // With 16 as second colour the box is solid, so counting colour 9 counts every filled pixel.
    FASTFILL(r.t(), c.l, c.t, c.r, c.b, 9, 16);
    int n = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) n += r.Px(x, y) == 9;
    EXPECT_EQ(n, c.filled);
  }
}

// Code that draws after a fill cannot rely on earlier register values. Above all the bit mask is
// 0, which in write mode 0 lets no processor data through, so the next drawing must load its own
// mask.
TEST(ToolboxFill, EngineZeroesTheGraphicsControllerOnReturn) {
  Rig r;
  FASTFILL(r.t(), 10, 10, 100, 100, 3, 5);
  const GraphicsRegs& gc = r.m().video.Graphics();
  EXPECT_EQ(gc.set_reset, 0);
  EXPECT_EQ(gc.enable_set_reset, 0);
  EXPECT_EQ(gc.colour_compare, 0);
  EXPECT_EQ(gc.data_rotate, 0);
  EXPECT_EQ(gc.read_map, 0);
  EXPECT_EQ(gc.mode, 0);
  EXPECT_EQ(gc.colour_dont_care, 0);
  EXPECT_EQ(gc.bit_mask, 0);
}

// Code 16 leaves the inside alone and draws the frame only. Colour 16 for the bottom and right
// drops the whole frame, the top and left included, so the fill reaches the edges.
TEST(ToolboxFill, SmallPanelFrameRules) {
  struct Case {
    const char* label;
    int16_t code, br, tl;
    uint8_t inside, top_edge, bottom_edge;
  } cases[] = {
      {"raised", 4, 0, 7, 4, 7, 0},
      {"outline only", 16, 0, 7, 3, 7, 0},
      {"no frame with colour 16", 4, 16, 7, 4, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    test::Flood(r.m().video, 3);
    SMLPANEL(r.t(), 10, 10, 40, 60, c.code, c.br, c.tl);
    EXPECT_EQ(r.Px(30, 25), c.inside);
    EXPECT_EQ(r.Px(30, 10), c.top_edge);
    EXPECT_EQ(r.Px(10, 25), c.top_edge);
    EXPECT_EQ(r.Px(30, 40), c.bottom_edge);
    EXPECT_EQ(r.Px(60, 25), c.bottom_edge);
  }
  Rig r;
  // With top and bottom both at 10, the two edges share one row, and the bottom edge's colour 0 is
  // expected there.
  SMLPANEL(r.t(), 10, 10, 10, 60, 4, 0, 7);  // too thin to fill, still framed
  EXPECT_EQ(r.Px(30, 10), 0);
}

// The shadow takes the last 4 columns and last 3 rows of the given box and starts 3 pixels in from
// its corners. For 10, 10, 50, 100 the panel itself therefore ends at column 96 and row 47, where
// its dark edge lies.
TEST(ToolboxFill, ShadowPanelBands) {
  Rig r;
  test::Flood(r.m().video, 3);
  SHADPANL(r.t(), 10, 10, 50, 100, 9);
  for (int x = 97; x <= 100; ++x) {
    EXPECT_EQ(r.Px(x, 12), 3) << x;
    EXPECT_EQ(r.Px(x, 13), 0) << x;
    EXPECT_EQ(r.Px(x, 50), 0) << x;
  }
  for (int y = 48; y <= 50; ++y) {
    EXPECT_EQ(r.Px(12, y), 3) << y;
    EXPECT_EQ(r.Px(13, y), 0) << y;
  }
  EXPECT_EQ(r.Px(10, 10), 7);   // the panel's own frame
  EXPECT_EQ(r.Px(96, 47), 0);
  EXPECT_EQ(r.Px(50, 30), 9);
}

// The bevel is four pixels wide, columns 100 to 103 on the left. At the corners the side columns
// keep the diagonal pixel: 100, 150 is light although the bottom row beside it is dark.
TEST(ToolboxFill, BevelCornersBelongToTheColumns) {
  Rig r;
  BEVLPANL(r.t(), 100, 100, 150, 200, 9);
  EXPECT_EQ(r.Px(100, 150), 7);  // bottom-left: light diagonal
  EXPECT_EQ(r.Px(101, 150), 0);
  EXPECT_EQ(r.Px(200, 100), 0);  // top-right: dark diagonal
  EXPECT_EQ(r.Px(199, 100), 7);
  EXPECT_EQ(r.Px(103, 120), 7);
  EXPECT_EQ(r.Px(104, 120), 9);
}

// Styles 2 and 3 set the rail scheme, and style 120 leaves the last one standing, so a panel's
// rail can depend on the panel drawn before it. Code 50 is the pair (2, 3), seen below on an even
// and an odd column.
TEST(ToolboxFill, RailSchemePersists) {
  Rig r;
  BIGPANEL(r.t(), 50, 50, 200, 300, 2, 0, 7);
  EXPECT_EQ(r.t().panels.rail_scheme, 55);
  BIGPANEL(r.t(), 50, 50, 200, 300, 3, 0, 7);
  EXPECT_EQ(r.t().panels.rail_scheme, 50);
  BIGPANEL(r.t(), 50, 50, 200, 300, 120, 0, 7);
  EXPECT_EQ(r.t().panels.rail_scheme, 50);
  // The rail (pair 2, 3) between the close box and the help box.
  EXPECT_EQ(r.Px(100, 51), 2);
  EXPECT_EQ(r.Px(101, 51), 3);

  struct Case {
    Variant variant;
    int16_t style, code;
  } cases[] = {{Variant::kDemo, 5, 38}, {Variant::kPanelEditor, 5, 23}, {Variant::kIconEditor, 12, 27},
               {Variant::kIconEditor, 8, 0}, {Variant::kPointerEditor, 1, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // A fresh rig for each case keeps the scheme of the previous one out. The same style 5 gives
    // 38 in one program and 23 in another.
    Rig v(c.variant);
    BIGPANEL(v.t(), 50, 50, 200, 300, c.style, 0, 7);
    EXPECT_EQ(v.t().panels.rail_scheme, c.code);
  }
}

TEST(ToolboxFill, BigPanelFrameAndHotSpots) {
  Rig r;
  // The numbers name the inner area; the frame lies outside it, 6 pixels to the left and right and
  // 5 above and below. Left 50 puts the outer edge at 44, and bottom 200 puts it at 205.
  BIGPANEL(r.t(), 50, 50, 200, 300, 9, 0, 7);
  EXPECT_EQ(r.Px(44, 100), 7);   // outer left edge in c2
  EXPECT_EQ(r.Px(100, 45), 7);   // outer top edge in c2
  EXPECT_EQ(r.Px(306, 100), 0);  // outer right edge in c1
  EXPECT_EQ(r.Px(100, 205), 0);  // outer bottom edge in c1
  EXPECT_EQ(r.Px(100, 120), 9);  // the fill
  EXPECT_EQ(r.Px(55, 52), 8);    // close box
  EXPECT_EQ(r.Px(60, 57), 8);    // its bar
  EXPECT_EQ(r.Px(45, 65), 0);    // side notch, row top+15 in c1
  EXPECT_EQ(r.Px(45, 66), 7);    // row top+16 in c2
}

// The frame lines in their drawing order, with colours that tell c1 (4),
// c2 (14), the fill (9) and the page (3) apart. Inner area 50, 50, 200, 300.
TEST(ToolboxFill, BigPanelGrooveAndNotches) {
  Rig r;
  test::Flood(r.m().video, 3);
  BIGPANEL(r.t(), 50, 50, 200, 300, 9, 4, 14);
  const uint8_t c1 = 4, c2 = 14, fill = 9;
  // A corner sample names the line drawn last. At 306, 45 the right edge (c1) and the top edge
  // (c2) meet, and c2 shows. The left notch ends at 47, so 48, 66 still shows the groove's c1. The
  // close box keeps its own colour 7 whatever c1 and c2 are.
  struct Sample {
    const char* what;
    int x, y;
    uint8_t colour;
  } samples[] = {
      {"outer left edge", 44, 100, c2},           {"outer top edge", 150, 45, c2},
      {"outer right edge", 306, 100, c1},         {"outer bottom edge", 150, 205, c1},
      {"outer top-right: the top edge is later", 306, 45, c2},
      {"outer bottom-left: the left edge is later", 44, 205, c2},
      {"outer bottom-right", 306, 205, c1},       {"page outside", 43, 100, 3},
      {"fill between frame and groove", 46, 100, fill},
      {"fill above the groove", 150, 47, fill},
      {"groove outer top (c1)", 150, 48, c1},      {"groove outer left (c1)", 48, 100, c1},
      {"groove outer bottom (c2)", 150, 202, c2},  {"groove outer right (c2)", 302, 100, c2},
      {"groove outer top-right: right is later", 302, 48, c2},
      {"groove outer bottom-left: bottom is later", 48, 202, c2},
      {"groove inner left (c2)", 49, 100, c2},     {"groove inner bottom (c1)", 150, 201, c1},
      {"groove inner right (c1)", 301, 100, c1},   {"groove inner bottom-left: bottom is later", 49, 201, c1},
      {"inside", 150, 100, fill},
      {"left notch, row top+15", 44, 65, c1},     {"left notch, row top+15, inner end", 47, 65, c1},
      {"left notch, row top+16", 44, 66, c2},     {"left notch ends at left-3", 48, 66, c1},
      {"right notch, row top+15", 305, 65, c1},   {"right notch starts at right+2", 302, 66, c2},
      {"right notch ends at right+5", 306, 65, c1},
      {"left notch, row bottom-16", 45, 184, c1}, {"left notch, row bottom-15", 45, 185, c2},
      {"right notch, row bottom-16", 304, 184, c1}, {"right notch, row bottom-15", 304, 185, c2},
      {"top notch, column left+20", 70, 45, c1},  {"top notch, column left+21", 71, 48, c2},
      {"top notch, column right-21", 279, 46, c1}, {"top notch, column right-20", 280, 47, c2},
      {"beside the top notch", 69, 46, fill},
      {"bottom notch, column left+20", 70, 202, c1}, {"bottom notch, column left+21", 71, 205, c2},
      {"bottom notch, column right-21", 279, 204, c1}, {"bottom notch, column right-20", 280, 203, c2},
      {"close box edge, whatever c1 and c2", 49, 60, 7}, {"help box right edge", 301, 60, 0},
  };
  for (const Sample& s : samples) EXPECT_EQ(r.Px(s.x, s.y), s.colour) << s.what;
}

}  // namespace
}  // namespace qvx
