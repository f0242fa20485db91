/*
 * Runs the drawing and text statements of Gfx on an emulated adapter and checks the pixels,
 * characters and registers they leave behind. The fixtures build Memory, Clock, Video and Gfx in a
 * chain, one entering SCREEN 9 and the other text mode. Statements go through Gfx, while setup and
 * most checks go straight to the shared Video, so a fault in drawing is not hidden by the same
 * fault in reading. Expected results come from slow reference routines or from counts worked out
 * by hand. Table cases share one adapter, so each case clears or refills the page and drops its
 * view before the next.
 */
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/fonts/fonts.h"
#include "platform/memory.h"
#include "platform/video/video.h"

namespace qvx {
namespace {

// Both are sizes, so the last visible pixel is (kW - 1, kH - 1), while the rectangles passed to
// Gfx include both corners.
constexpr int kW = Video::kWidth, kH = Video::kHeight;

// One adapter in graphics mode with the statements on top of it.
class GfxTest : public ::testing::Test {
 protected:
  // Entering SCREEN 9 here means a test body starts in graphics mode with page 0 active and no
  // view set.
  GfxTest() : clock(memory), video(clock), gfx(video) { gfx.Screen(9); }

  int Px(int x, int y, int page = 0) const { return video.Pixel(page, x, y); }
  // Scans the whole page, so an exact count also catches stray pixels of that colour far from the
  // shape under test.
  int Count(int colour, int page = 0) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += Px(x, y, page) == colour;
    return n;
  }
  // Pixels of any colour but 0 outside the rectangle (inclusive).
  int CountOutside(int x1, int y1, int x2, int y2, int page = 0) const {
    // The area outside must hold colour 0 beforehand. A stray write of colour 0 there does not
    // show up in this count.
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if ((x < x1 || x > x2 || y < y1 || y > y2) && Px(x, y, page) != 0) ++n;
    return n;
  }
  // Writes through Video, so neither the view nor the active page of Gfx limits it. Tests use it
  // to prepare a page without relying on the statements being tested.
  void Fill(int colour, int page = 0) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) video.SetPixel(page, x, y, uint8_t(colour));
  }
  // Draws one random byte for each plane byte, so the four planes differ and the pixels take mixed
  // colours. The standard fixes the output of mt19937, so the same seed rebuilds the same picture,
  // which the tests use to repeat a starting state.
  void Noise(uint32_t seed, int page = 0) {
    std::mt19937 rng(seed);
    for (int off = 0; off < kH * Video::kBytesPerRow; ++off)
      for (int p = 0; p < 4; ++p)
        video.SetPlaneByte(p, uint16_t(page * Video::kPageSize + off), uint8_t(rng()));
  }
  // A register state an engine of the toolbox may leave behind (the fill
  // engine zeroes the bit mask and colour don't care, for one).
  void Scramble() {
    // A word written to the index port carries the register number in its low byte and the value
    // in its high byte: 0x0602 puts 6 in register 2, which leaves just planes 1 and 2 writable.
    video.OutW(0x3C4, 0x0602);  // map mask 6
    // Indexed by register number. Entry 6 is a placeholder that the loop skips, because the
    // miscellaneous register selects graphics addressing and the memory window, which belong to
    // the video mode and not to a drawing engine.
    const uint8_t gc[9] = {0x07, 0x0B, 0x05, 0x1B, 0x02, 0x0A, 0x05, 0x00, 0x00};
    for (uint8_t i = 0; i < 9; ++i)
      if (i != 6) video.OutW(0x3CE, uint16_t(i | gc[i] << 8));
  }
  // The resting state expected after a statement: four planes writable, set/reset off, write mode
  // 0 and read mode 0, no rotation and a full bit mask. Bits of the map mask above the four planes
  // are ignored.
  void ExpectDefaults() {
    const SequencerRegs& s = video.Sequencer();
    const GraphicsRegs& g = video.Graphics();
    EXPECT_EQ(s.map_mask & 0x0F, 0x0F);
    EXPECT_EQ(g.set_reset, 0);
    EXPECT_EQ(g.enable_set_reset, 0);
    EXPECT_EQ(g.colour_compare, 0);
    EXPECT_EQ(g.data_rotate, 0);
    EXPECT_EQ(g.read_map, 0);
    EXPECT_EQ(g.mode, 0);
    EXPECT_EQ(g.colour_dont_care, 0x0F);
    EXPECT_EQ(g.bit_mask, 0xFF);
  }

  // The declaration order matters, because members are constructed in this order and each of the
  // later three is built from the one before it.
  Memory memory;
  Clock clock;
  Video video;
  Gfx gfx;
};

// --- LINE -------------------------------------------------------------------

// Minor offset at step i of n: i * minor / n rounded half up, the rule the
// layer documents. The reference walks every step; the layer visits only
// the clipped ones.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> out;
  const int dx = x2 - x1, dy = y2 - y1, adx = std::abs(dx), ady = std::abs(dy);
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  // The longer axis sets the step count. Walking from 0 to n inclusive gives n + 1 points, all
  // different, since the major coordinate moves at each step.
  const int n = std::max(adx, ady);
  for (int i = 0; i <= n; ++i) {
    if (adx >= ady) {
      // Adding n before dividing by 2n rounds half up in integers. With adx 100, ady 30 and step 5
      // the offset is 1.5, and (300 + 100) / 200 gives 2. The test on n covers a single point,
      // where the division would be by zero.
      const int m = n ? (2 * i * ady + n) / (2 * n) : 0;
      out.emplace_back(x1 + sx * i, y1 + sy * m);
    } else {
      // No zero check is needed, as this branch has ady > adx >= 0 and so n is at least 1. The
      // sign is applied after rounding, so mirrored lines round away from the start alike.
      const int m = (2 * i * adx + n) / (2 * n);
      out.emplace_back(x1 + sx * m, y1 + sy * i);
    }
  }
  return out;
}

TEST_F(GfxTest, GfxLineOctantsAndEndpoints) {
  struct Case {
    const char* label;
    int x1, y1, x2, y2;
  } cases[] = {
      {"E shallow", 100, 100, 200, 130}, {"E steep", 100, 100, 130, 200},
      {"W shallow", 200, 100, 100, 130}, {"W steep", 130, 100, 100, 200},
      {"NE shallow", 100, 200, 200, 170}, {"NE steep", 100, 200, 130, 100},
      {"NW shallow", 200, 200, 100, 170}, {"NW steep", 130, 200, 100, 100},
      {"horizontal", 3, 7, 600, 7},       {"vertical", 9, 340, 9, 2},
      {"diagonal", 0, 0, 349, 349},       {"one pixel", 320, 175, 320, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    gfx.Line(c.x1, c.y1, c.x2, c.y2, 5);
    const auto want = ReferenceLine(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Px(c.x1, c.y1), 5);
    EXPECT_EQ(Px(c.x2, c.y2), 5);
    EXPECT_EQ(Count(5), int(want.size()));  // one pixel per major step
    // The reference points are distinct, so this check and the equal count together prove that the
    // drawn set is exactly the reference set.
    for (auto [x, y] : want) ASSERT_EQ(Px(x, y), 5) << x << "," << y;
    // 8-connected: consecutive steps touch.
    for (size_t i = 1; i < want.size(); ++i) {
      // Tests the reference list, but the checks above have just shown it equal to the picture, so
      // the result holds for the drawn line too.
      EXPECT_LE(std::abs(want[i].first - want[i - 1].first), 1);
      EXPECT_LE(std::abs(want[i].second - want[i - 1].second), 1);
    }
  }
}

TEST_F(GfxTest, GfxLineClippedToScreenAndView) {
  struct Case {
    const char* label;
    int x1, y1, x2, y2;
    bool view;  // clip to (100, 50)-(300, 200)
  } cases[] = {
      {"through the screen", -50, -20, 700, 400, false},
      {"from far off", -30000, 175, 30000, 180, false},
      {"steep off the top", 320, -500, 330, 100, false},
      {"wholly off", -10, -10, -1, 400, false},
      {"crossing the view", 0, 0, 639, 349, true},
      {"steep through the view", 150, 0, 250, 349, true},
      {"leaving the view", 200, 100, 400, 20, true},
      {"outside the view", 0, 300, 639, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    // The same rectangle serves as the view and as the filter for the reference. Without a view it
    // is the whole screen.
    const int cx1 = c.view ? 100 : 0, cy1 = c.view ? 50 : 0;
    const int cx2 = c.view ? 300 : kW - 1, cy2 = c.view ? 200 : kH - 1;
    if (c.view) gfx.View(cx2, cy2, cx1, cy1);  // corners in either order
    gfx.Line(c.x1, c.y1, c.x2, c.y2, 9);
    gfx.ViewOff();
    int expected = 0;
    // The reference runs from the original end points and drops what falls outside. A clipped line
    // must therefore keep the pixels of the full line; restarting the rounding at the clip edge
    // would shift some of them.
    for (auto [x, y] : ReferenceLine(c.x1, c.y1, c.x2, c.y2)) {
      if (x < cx1 || x > cx2 || y < cy1 || y > cy2) continue;
      ++expected;
      ASSERT_EQ(Px(x, y), 9) << x << "," << y;
    }
    // Also covers the cases that miss the rectangle altogether, where the expected count stays 0.
    EXPECT_EQ(Count(9), expected);
    EXPECT_EQ(CountOutside(cx1, cy1, cx2, cy2), 0);
  }
}

TEST_F(GfxTest, GfxLineBoxAndFilledBox) {
  gfx.Line(110, 60, 100, 50, 3, LineKind::kBox);  // corners in either order
  for (auto [x, y] : {std::pair{100, 50}, {110, 50}, {100, 60}, {110, 60}, {105, 50}, {100, 55},
                      {110, 57}, {104, 60}})
    EXPECT_EQ(Px(x, y), 3) << x << "," << y;
  // The box is 11 pixels wide and 11 high with both corners included. The top and bottom edges own
  // the corners, which leaves 9 pixels for each side, 40 in total.
  EXPECT_EQ(Count(3), 2 * 11 + 2 * 9);
  EXPECT_EQ(Px(105, 55), 0);  // the outline only

  gfx.Line(210, 160, 200, 150, 4, LineKind::kFilledBox);
  EXPECT_EQ(Count(4), 11 * 11);
  EXPECT_EQ(Px(200, 150), 4);
  EXPECT_EQ(Px(210, 160), 4);
  EXPECT_EQ(Px(211, 160), 0);
  EXPECT_EQ(Px(210, 161), 0);

  struct Case {
    const char* label;
    int x1, y1, x2, y2;
    bool view;  // clip to (50, 40)-(99, 59)
    // Visible pixels after clipping. From x -5 to 2 only columns 0 to 2 remain, times 3 rows gives
    // 9; the view keeps 50 columns and 20 rows of the full-screen box.
    int want;
  } cases[] = {
      {"whole screen from beyond", -20, -20, 700, 400, false, kW * kH},
      {"off the left edge", -5, 10, 2, 12, false, 3 * 3},
      {"clipped by the view", 0, 0, 639, 349, true, 50 * 20},
      {"outside the view", 200, 200, 300, 300, true, 0},
      {"one pixel", 7, 7, 7, 7, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    if (c.view) gfx.View(50, 40, 99, 59);
    gfx.Line(c.x1, c.y1, c.x2, c.y2, 6, LineKind::kFilledBox);
    gfx.ViewOff();
    EXPECT_EQ(Count(6), c.want);
  }
}

TEST_F(GfxTest, GfxLineStyleRotatesFromBit15) {
  struct Case {
    const char* label;
    int x1, x2;
    uint16_t style;
    // Tells whether a step is drawn, counted from the first end point given and not from the left.
    // For C000h the two highest bits are set, so steps 0 and 1 of each 16 are on.
    std::function<bool(int step)> on;
  } cases[] = {
      {"dotted AAAAh", 10, 41, 0xAAAA, [](int i) { return i % 2 == 0; }},
      {"dashes F0F0h", 10, 41, 0xF0F0, [](int i) { return i % 8 < 4; }},
      {"one in 16, 8000h", 10, 60, 0x8000, [](int i) { return i % 16 == 0; }},
      {"drawn right to left", 41, 10, 0xC000, [](int i) { return i % 16 < 2; }},
      {"clipped start keeps the phase", -3, 20, 0xAAAA, [](int i) { return i % 2 == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    gfx.Line(c.x1, 100, c.x2, 100, 15, LineKind::kLine, c.style);
    const int dir = c.x2 > c.x1 ? 1 : -1;
    for (int i = 0; i <= std::abs(c.x2 - c.x1); ++i) {
      const int x = c.x1 + dir * i;
      // Steps off the screen are not checked but still use up pattern bits. From x -3 the first
      // visible pixel, x 0, is step 3, which is off in AAAAh; restarting the pattern at the edge
      // would turn it on.
      if (x < 0) continue;
      EXPECT_EQ(Px(x, 100), c.on(i) ? 15 : 0) << "step " << i;
    }
  }

  // A dotted box: the pattern runs on from the top edge (11 pixels) to the
  // bottom edge, then down the left and right edges.
  gfx.Cls();
  gfx.Line(10, 20, 20, 30, 15, LineKind::kBox, 0xAAAA);
  // The top edge takes steps 0 to 10, so step = x - 10 and even columns are lit.
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(Px(x, 20), x % 2 == 0 ? 15 : 0) << "top " << x;
  // The bottom edge starts at step 11, so x 10 is off and x 11, step 12, is on: the parity is the
  // reverse of the top edge.
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(Px(x, 30), x % 2 == 1 ? 15 : 0) << "bottom " << x;
  // Left edge: steps 22..30 from y 21; right edge: steps 31..39 from y 21.
  for (int y = 21; y <= 29; ++y) EXPECT_EQ(Px(10, y), y % 2 == 1 ? 15 : 0) << "left " << y;
  // On the right edge step = y + 10, so even rows are lit; on the left edge step = y + 1, which
  // lights the odd ones.
  for (int y = 21; y <= 29; ++y) EXPECT_EQ(Px(20, y), y % 2 == 0 ? 15 : 0) << "right " << y;
}

TEST_F(GfxTest, GfxColoursAbove15DrawnAs15) {
  struct Case {
    const char* label;
    std::function<void(Gfx&, int colour)> draw;
    int x, y;  // a pixel the statement sets
  } cases[] = {
      {"line", [](Gfx& g, int c) { g.Line(10, 10, 50, 20, c); }, 50, 20},
      {"box", [](Gfx& g, int c) { g.Line(10, 10, 50, 20, c, LineKind::kBox); }, 30, 20},
      {"filled box", [](Gfx& g, int c) { g.Line(10, 10, 50, 20, c, LineKind::kFilledBox); }, 30, 15},
      {"circle", [](Gfx& g, int c) { g.Circle(100, 100, 20, c); }, 120, 100},
      {"pset", [](Gfx& g, int c) { g.Pset(7, 9, c); }, 7, 9},
  };
  for (const Case& c : cases) {
    // These values tell clamping from masking: keeping just the low four bits would give 0, 1, 3
    // and 9 instead of 15.
    for (int colour : {16, 17, 99, 153}) {
      SCOPED_TRACE(std::string(c.label) + " colour " + std::to_string(colour));
      gfx.Cls();
      c.draw(gfx, colour);
      EXPECT_EQ(Px(c.x, c.y), 15);
    }
  }
}

// --- CIRCLE -----------------------------------------------------------------

TEST_F(GfxTest, GfxCircleExtentFollowsTheAspect) {
  struct Case {
    // 35/48 makes the circle look round when 640 x 350 pixels fill a 4:3 screen: 350/640 times
    // 4/3. Radius 50 gives 36.46, so 36, and radius 170 gives 123.96, so 124.
    int r, ry;  // ry = 35/48 r rounded
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 4}, {10, 7}, {50, 36}, {100, 73}, {170, 124}, {230, 168}};
  for (const Case& c : cases) {
    SCOPED_TRACE("radius " + std::to_string(c.r));
    gfx.Cls();
    const int cx = 320, cy = 175;
    EXPECT_EQ(Gfx::CircleYRadius(c.r), c.ry);
    gfx.Circle(cx, cy, c.r, 2);
    EXPECT_EQ(Px(cx, cy - c.ry), 2) << "top";
    EXPECT_EQ(Px(cx, cy + c.ry), 2) << "bottom";
    EXPECT_EQ(Px(cx - c.r, cy), 2) << "left";
    EXPECT_EQ(Px(cx + c.r, cy), 2) << "right";
    EXPECT_EQ(CountOutside(cx - c.r, cy - c.ry, cx + c.r, cy + c.ry), 0);
    // At radius 0 the circle is the centre pixel itself, so it cannot be expected empty there.
    if (c.r > 1) {
      EXPECT_EQ(Px(cx, cy), 0) << "centre";
    }
    // Symmetric about both axes.
    for (int y = cy - c.ry; y <= cy + c.ry; ++y)
      for (int x = cx - c.r; x <= cx + c.r; ++x)
        ASSERT_EQ(Px(x, y), Px(2 * cx - x, y)) << x << "," << y;
  }
}

TEST_F(GfxTest, GfxCircleClipped) {
  gfx.Circle(5, 5, 100, 12);  // mostly off the screen
  EXPECT_EQ(Px(105, 5), 12);
  EXPECT_GT(Count(12), 50);
  gfx.Cls();
  // The view reaches 20 pixels sideways and 25 up and down from the centre (320, 175). Radius 60
  // has a vertical radius of 44, so even the corners lie inside it. Radius 30 has 22, so its top
  // and bottom arcs fall in the view while its sides at x 290 and 350 do not.
  gfx.View(300, 150, 340, 200);
  gfx.Circle(320, 175, 60, 12);  // the view lies inside the ring: nothing
  gfx.Circle(320, 175, 30, 13);  // crosses the view's sides
  gfx.ViewOff();
  EXPECT_EQ(Count(12), 0);
  EXPECT_GT(Count(13), 0);
  EXPECT_EQ(CountOutside(300, 150, 340, 200), 0);
  gfx.Circle(100, 100, -5, 1);  // nothing
  // This radius is beyond the signed 16-bit range, and its ring lies far outside the screen, so no
  // pixel may appear.
  gfx.Circle(100, 100, 40000, 1);
  EXPECT_EQ(Count(1), 0);
}

// --- PAINT ------------------------------------------------------------------

// Reference flood fill over Video::Pixel, breadth first.
void ReferencePaint(Video& v, int x, int y, int fill, int border, int x1, int y1, int x2, int y2) {
  // A start outside the rectangle or on the border colour paints nothing. The same rule is
  // expected of Gfx::Paint.
  if (x < x1 || x > x2 || y < y1 || y > y2 || v.Pixel(0, x, y) == border) return;
  // Pixels are marked when first met, not when painted, so none is queued twice. Without the marks
  // a painted pixel that differs from the border would be queued again and the loop would never
  // end.
  std::vector<uint8_t> seen(size_t(kW) * kH, 0);
  std::deque<std::pair<int, int>> q{{x, y}};
  seen[size_t(y) * kW + x] = 1;
  while (!q.empty()) {
    auto [px, py] = q.front();
    q.pop_front();
    v.SetPixel(0, px, py, uint8_t(fill));
    for (auto [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
      if (nx < x1 || nx > x2 || ny < y1 || ny > y2 || seen[size_t(ny) * kW + nx]) continue;
      seen[size_t(ny) * kW + nx] = 1;
      // The border test reads the picture while it is being painted. That works even when fill and
      // border are the same colour, because painted pixels are already marked and are not tested
      // again.
      if (v.Pixel(0, nx, ny) != border) q.emplace_back(nx, ny);
    }
  }
}

TEST_F(GfxTest, GfxPaintBoundedByBorderColour) {
  gfx.Line(100, 100, 200, 150, 4, LineKind::kBox);
  gfx.Line(120, 110, 180, 140, 3);  // another colour inside is painted over
  gfx.Paint(150, 120, 2, 4);
  // The inside runs from x 101 to 199 and y 101 to 149, which is 99 x 49 pixels. The exact count
  // shows that the fill reached the corners and got behind the inner line.
  EXPECT_EQ(Count(2), 99 * 49);
  EXPECT_EQ(Count(3), 0);
  EXPECT_EQ(Count(4), 2 * 101 + 2 * 49);
  EXPECT_EQ(Px(99, 120), 0);

  // Border colour = fill colour, as the editor paints.
  gfx.Paint(10, 10, 4, 4);
  EXPECT_EQ(Px(10, 10), 4);
  // The far corner can be reached only by going round the box, so the fill has to turn corners and
  // not just run along rows.
  EXPECT_EQ(Px(639, 349), 4);
  EXPECT_EQ(Count(2), 99 * 49);  // the box's inside is not reached

  struct Case {
    const char* label;
    // (100, 120) lies on the left side of the box, and y 350 is one row past the last one.
    int x, y;
  } nothing[] = {{"start on the border colour", 100, 120}, {"start off the screen", -1, 5},
                 {"start below the screen", 5, 350}};
  for (const Case& c : nothing) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    gfx.Line(100, 100, 200, 150, 4, LineKind::kBox);
    gfx.Paint(c.x, c.y, 7, 4);
    EXPECT_EQ(Count(7), 0);
  }
}

TEST_F(GfxTest, GfxPaintStopsAtTheClip) {
  gfx.View(6, 35, 634, 341);
  // The screen holds no pixel of the border colour, so the clip alone ends the fill: 629 columns
  // from 6 to 634 and 307 rows from 35 to 341.
  gfx.Paint(300, 200, 9, 9);
  gfx.Paint(3, 3, 10, 9);  // outside the clip: nothing
  gfx.ViewOff();
  EXPECT_EQ(Count(9), 629 * 307);
  EXPECT_EQ(Count(10), 0);
  EXPECT_EQ(CountOutside(6, 35, 634, 341), 0);
}

// The fill spreads to the four direct neighbours, so an outline whose pixels touch just at their
// corners still holds it. A single gap, or a triangle side that missed its end point, would let
// the colour out of the bounding box.
TEST_F(GfxTest, GfxPaintClosedShapesDoNotLeak) {
  struct Case {
    const char* label;
    std::function<void(Gfx&)> draw;
    int x, y;
    int x1, y1, x2, y2;  // the shape's bounding box
  } cases[] = {
      {"small circle", [](Gfx& g) { g.Circle(320, 175, 3, 5); }, 320, 175, 317, 173, 323, 177},
      {"circle", [](Gfx& g) { g.Circle(320, 175, 40, 5); }, 320, 175, 280, 146, 360, 204},
      {"big circle", [](Gfx& g) { g.Circle(320, 175, 200, 5); }, 320, 175, 120, 29, 520, 321},
      {"triangle",
       [](Gfx& g) {
         g.Line(100, 300, 300, 290, 5);
         g.Line(300, 290, 137, 40, 5);
         g.Line(137, 40, 100, 300, 5);
       },
       180, 250, 100, 40, 300, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    c.draw(gfx);
    gfx.Paint(c.x, c.y, 5, 5);
    EXPECT_EQ(CountOutside(c.x1, c.y1, c.x2, c.y2), 0);
    EXPECT_EQ(Px(c.x, c.y), 5);
  }
}

TEST_F(GfxTest, GfxPaintMatchesAReferenceFill) {
  // A maze of random lines in the border colour, then the same fill twice.
  struct Case {
    const char* label;
    uint32_t seed;
    int lines;
    bool view;
  } cases[] = {{"sparse", 1, 40, false}, {"dense", 2, 400, false}, {"clipped", 3, 120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gfx.Cls();
    std::mt19937 rng(c.seed);
    // The random calls are arguments of one call, and C++ does not fix their order, so the maze
    // may differ between compilers. The test still holds, as the reference copies whatever was
    // drawn. Coordinates run past the screen edges, and about two lines in three use the border
    // colour 6; the rest must be painted over.
    for (int i = 0; i < c.lines; ++i)
      gfx.Line(int(rng() % 700) - 30, int(rng() % 400) - 25, int(rng() % 700) - 30,
               int(rng() % 400) - 25, int(rng() % 3) ? 6 : 11);
    auto reference_video = std::make_unique<Video>(clock);
    Video& reference = *reference_video;
    // Mode 0x10 is the mode SCREEN 9 sets. The picture is copied before either fill runs, so both
    // begin with the same pixels.
    reference.SetMode(0x10);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) reference.SetPixel(0, x, y, uint8_t(Px(x, y)));
    // A start on the border would paint nothing and prove little, so the point moves right to the
    // first pixel that is not colour 6.
    int sx = 320, sy = 175;
    while (Px(sx, sy) == 6) ++sx;
    const int x1 = c.view ? 50 : 0, y1 = c.view ? 30 : 0, x2 = c.view ? 500 : kW - 1,
              y2 = c.view ? 300 : kH - 1;
    if (c.view) gfx.View(x1, y1, x2, y2);
    gfx.Paint(sx, sy, 14, 6);
    gfx.ViewOff();
    // The reference knows nothing of views, so it gets the clip as plain coordinates.
    ReferencePaint(reference, sx, sy, 14, 6, x1, y1, x2, y2);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(Px(x, y), reference.Pixel(0, x, y)) << x << "," << y;
  }
}

// --- PSET / POINT -----------------------------------------------------------

TEST_F(GfxTest, GfxPsetAndPoint) {
  for (int c = 0; c < 16; ++c) gfx.Pset(100 + c, 7, c);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(gfx.Point(100 + c, 7), c);
  EXPECT_EQ(Px(99, 7), 0);
  // Outside the clip the answer is -1 and not 0, so a caller can tell it from a pixel of colour 0.
  EXPECT_EQ(gfx.Point(-1, 0), -1);
  EXPECT_EQ(gfx.Point(640, 0), -1);
  EXPECT_EQ(gfx.Point(0, 350), -1);
  gfx.Pset(-1, 0, 5);
  gfx.Pset(640, 349, 5);
  // The two writes just past the edges must vanish. If x were not checked, such a write could land
  // on a neighbouring row and raise this count.
  EXPECT_EQ(Count(5), 1);  // only (105, 7)
  gfx.View(200, 200, 210, 210);
  EXPECT_EQ(gfx.Point(105, 7), -1);  // outside the view
  gfx.Pset(199, 205, 3);
  gfx.Pset(200, 205, 3);
  EXPECT_EQ(gfx.Point(200, 205), 3);
  gfx.ViewOff();
  EXPECT_EQ(Px(199, 205), 0);
}

// --- GET / PUT --------------------------------------------------------------

TEST_F(GfxTest, GfxGetArrayLayout) {
  // A 10 x 2 block at x 13: two bytes a plane row, 6 pad bits.
  video.SetPixel(0, 13, 40, 1);   // row 0, pixel 0: plane 0, byte 0, bit 7
  video.SetPixel(0, 22, 40, 8);   // row 0, pixel 9: plane 3, byte 1, bit 6
  video.SetPixel(0, 14, 41, 6);   // row 1, pixel 1: planes 1 and 2, byte 0, bit 6
  // A copy of whole bytes would carry this pixel along as pixel 10 and set 0x20 in byte 1 of each
  // plane of row 0. The expected bytes have the pad bits at 0.
  video.SetPixel(0, 23, 40, 15);  // just right of the block
  const std::vector<uint8_t> b = gfx.Get(22, 41, 13, 40);  // corners in either order
  ASSERT_EQ(b.size(), Gfx::GetSize(13, 40, 22, 41));
  // Width and height are 16-bit values, low byte first. Each row then holds its four planes in
  // turn, 2 bytes a plane, so the size is 4 + 2 x 4 x 2 = 20. Source x 13 is moved to bit 7 of the
  // first byte, so the layout does not depend on where the block was taken.
  const std::vector<uint8_t> want = {
      10, 0, 2, 0,  // width, height
      0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  // row 0: planes 0..3
      0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00,  // row 1
  };
  EXPECT_EQ(b, want);

  // Three spare words set to -1 stand behind the block to reveal a write past its end.
  std::vector<int16_t> words(b.size() / 2 + 3, -1);
  // The result counts bytes, not array elements, also for a 16-bit array.
  ASSERT_EQ(gfx.GetInto(13, 40, 22, 41, words), b.size());
  EXPECT_EQ(words[0], 10);
  EXPECT_EQ(words[2], int16_t(0x0080));
  // Word 5 holds bytes 10 and 11 of the block, 0x00 and 0x40: the last two bytes of row 0, which
  // belong to plane 3.
  EXPECT_EQ(words[5], int16_t(0x4000));
  EXPECT_EQ(words[b.size() / 2], -1);  // nothing past the block
  std::array<uint8_t, 8> small{};
  EXPECT_EQ(gfx.GetInto(13, 40, 22, 41, small), 0u);  // too small: nothing written

  // The sizes the programs' integer arrays hold.
  EXPECT_EQ(Gfx::GetSize(87, 86, 136, 125), 4u + 40 * 28);  // an icon
  // 22 pixels need 3 bytes a plane, so a row takes 12 bytes and 52 rows with the header take 628,
  // within the 672 bytes of the array.
  EXPECT_LE(Gfx::GetSize(0, 0, 21, 51), 16u * 21 * 2);     // a sparkle cell
  EXPECT_EQ(Gfx::GetSize(0, 0, 5000, 10), 0u);              // refused
  EXPECT_TRUE(gfx.Get(0, 0, 5000, 10).empty());
}

TEST_F(GfxTest, GfxGetPutRoundTrip) {
  struct Case {
    const char* label;
    int x1, y1, x2, y2;  // source
    // Source and target differ in their position within a byte in most cases. The last one moves
    // 13 pixels from bit offset 0 to 7, so 2 source bytes a plane spread over 3 bytes on the
    // screen.
    int dx, dy;          // destination top left
  } cases[] = {
      {"aligned", 8, 10, 23, 20, 320, 100},  {"odd width", 3, 5, 7, 9, 101, 33},
      {"one pixel", 17, 17, 17, 17, 2, 300}, {"icon", 87, 86, 136, 125, 331, 210},
      {"wide", 1, 100, 630, 105, 5, 200},    {"shift right", 0, 0, 12, 3, 7, 340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Noise(7);
    const auto block = gfx.Get(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(block.size(), Gfx::GetSize(c.x1, c.y1, c.x2, c.y2));
    // The source pixels are saved one by one before the page is cleared, so the comparison does
    // not depend on the format of the block.
    std::vector<int> src;
    for (int y = c.y1; y <= c.y2; ++y)
      for (int x = c.x1; x <= c.x2; ++x) src.push_back(Px(x, y));
    gfx.Cls();
    Fill(0);
    gfx.Put(c.dx, c.dy, std::span<const uint8_t>(block), PutAction::kPset);
    size_t k = 0;
    for (int y = 0; y <= c.y2 - c.y1; ++y)
      for (int x = 0; x <= c.x2 - c.x1; ++x, ++k)
        ASSERT_EQ(Px(c.dx + x, c.dy + y), src[k]) << x << "," << y;
    EXPECT_EQ(CountOutside(c.dx, c.dy, c.dx + c.x2 - c.x1, c.dy + c.y2 - c.y1), 0);
  }
}

TEST_F(GfxTest, GfxPutActions) {
  struct Case {
    const char* label;
    PutAction action;
    // Works on whole colour numbers, which equals the operation on each plane bit. For preset an
    // image colour of 5 becomes 10.
    std::function<int(int screen, int image)> want;
  } cases[] = {
      {"pset", PutAction::kPset, [](int, int i) { return i; }},
      {"or", PutAction::kOr, [](int s, int i) { return s | i; }},
      {"xor", PutAction::kXor, [](int s, int i) { return s ^ i; }},
      {"and", PutAction::kAnd, [](int s, int i) { return s & i; }},
      {"preset", PutAction::kPreset, [](int, int i) { return ~i & 15; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both the image and the screen under it vary from byte to byte, so a
    // write that combines with stale latches shows.
    Noise(17);
    const auto block = gfx.Get(5, 5, 29, 10);  // 25 wide: 7 pad bits
    std::vector<int> image, screen;
    for (int y = 5; y <= 10; ++y)
      for (int x = 5; x <= 29; ++x) image.push_back(Px(x, y));
    // A second seed gives a background unrelated to the image. With equal pictures, several
    // actions could not be told apart.
    Noise(18);
    // The window takes whole screen bytes, columns 200 to 231, and one row above and below the
    // image. This also covers the neighbouring pixels that share a byte with the image's edges.
    for (int y = 50; y <= 57; ++y)
      for (int x = 200; x <= 231; ++x) screen.push_back(Px(x, y));
    gfx.Put(203, 51, std::span<const uint8_t>(block), c.action);
    for (int y = 50, k = 0; y <= 57; ++y)
      for (int x = 200; x <= 231; ++x, ++k) {
        const bool inside = x >= 203 && x <= 227 && y >= 51 && y <= 56;
        const int before = screen[size_t(k)];
        // Pixels outside the image must keep their old colour. The image is 25 wide, so (203, 52)
        // maps to index 25, the start of its second row.
        const int want = inside ? c.want(before, image[size_t((y - 51) * 25 + x - 203)]) : before;
        ASSERT_EQ(Px(x, y), want) << x << "," << y;
      }
  }
}

TEST_F(GfxTest, GfxPutNeverDrawsPadBits) {
  // Width 5, pad bits set to 1 in every plane: only 5 columns may change.
  std::vector<uint8_t> block = {5, 0, 2, 0};
  // One byte for each of 4 planes in 2 rows. Five bits are pixels and the low three are padding,
  // here set on purpose.
  for (int i = 0; i < 8; ++i) block.push_back(0xFF);
  // AND is left out because on a screen of 0 it yields 0 whatever the image holds, so it could not
  // reveal a drawn pad bit.
  for (PutAction a : {PutAction::kPset, PutAction::kOr, PutAction::kXor, PutAction::kPreset}) {
    SCOPED_TRACE(int(a));
    Fill(0);
    gfx.Put(100, 10, std::span<const uint8_t>(block), a);
    EXPECT_EQ(CountOutside(100, 10, 104, 11), 0);
  }
  Fill(0);
  gfx.Put(100, 10, std::span<const uint8_t>(block), PutAction::kPset);
  EXPECT_EQ(Count(15), 10);
}

TEST_F(GfxTest, GfxPutClippedAndTruncated) {
  Fill(9);
  const auto block = gfx.Get(0, 0, 29, 19);
  struct Case {
    const char* label;
    int x, y;
    bool view;  // clip to (100, 100)-(110, 108)
    // The image is 30 x 20. At (-7, -5) 7 columns and 5 rows are lost, leaving 23 x 15; in the
    // view 11 columns and 9 rows remain.
    int want;   // pixels that change to colour 9 on a screen of 0
  } cases[] = {
      {"top left corner", -7, -5, false, 23 * 15},
      {"bottom right corner", 630, 345, false, 10 * 5},
      {"wholly off", 700, 10, false, 0},
      {"far off", -40000, -40000, false, 0},
      {"view", 95, 95, true, 11 * 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fill(0);
    if (c.view) gfx.View(100, 100, 110, 108);
    gfx.Put(c.x, c.y, std::span<const uint8_t>(block), PutAction::kPset);
    gfx.ViewOff();
    EXPECT_EQ(Count(9), c.want);
  }

  // A block shorter than its header says draws only the rows it holds.
  std::vector<uint8_t> cut(block.begin(), block.begin() + 4 + 3 * 16 + 5);
  Fill(0);
  // A row takes 4 planes of 4 bytes. The cut leaves three full rows and 5 bytes of the fourth, and
  // such a partial row is dropped as a whole.
  gfx.Put(10, 10, std::span<const uint8_t>(cut), PutAction::kPset);
  EXPECT_EQ(Count(9), 30 * 3);
  // Three bytes cannot hold the 4-byte header, so the picture and its count stay as they were.
  gfx.Put(10, 10, std::span<const uint8_t>(block.data(), 3), PutAction::kPset);  // no header
  EXPECT_EQ(Count(9), 30 * 3);

  // GET partly off the screen: those pixels read as 0.
  Fill(9);
  const auto edge = gfx.Get(-4, -1, 3, 1);
  // Another background colour shows that the zeros below were written by the image and not left
  // over from before.
  Fill(5);
  gfx.Put(20, 20, std::span<const uint8_t>(edge), PutAction::kPset);
  EXPECT_EQ(Px(20, 20), 0);
  EXPECT_EQ(Px(23, 21), 0);
  // Block column 4, row 1 comes from source (0, 0), the first pixel on the screen. Columns 0 to 3
  // and row 0 came from outside it.
  EXPECT_EQ(Px(24, 21), 9);
  EXPECT_EQ(Px(27, 22), 9);
}

TEST_F(GfxTest, GfxPutWordArray) {
  Noise(3);
  std::vector<int16_t> words(16 * 21, 0);  // a sparkle image array
  ASSERT_GT(gfx.GetInto(300, 150, 321, 201, words), 0u);
  const auto bytes = gfx.Get(300, 150, 321, 201);
  ASSERT_EQ(bytes.size(), 628u);
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(uint16_t(words[i / 2]) >> (8 * (i % 2)) & 0xFF, bytes[i]) << i;  // low byte first
  std::vector<int> src;
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 22; ++x) src.push_back(Px(300 + x, 150 + y));
  Fill(0);
  // The array of 336 words is larger than the block. The header sets the extent, so the unused
  // words at the end draw nothing.
  gfx.Put(10, 10, std::span<const int16_t>(words), PutAction::kPset);
  for (int y = 0, k = 0; y < 52; ++y)
    for (int x = 0; x < 22; ++x, ++k) ASSERT_EQ(Px(10 + x, 10 + y), src[size_t(k)]) << x << "," << y;
}

// --- pages, CLS -------------------------------------------------------------

TEST_F(GfxTest, GfxPcopyAndActivePage) {
  Noise(11, 0);
  gfx.Pcopy(0, 1);
  // Steps of 3 columns touch all eight bit positions within a byte over the row, so a sample is
  // enough to check the copy.
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 3) ASSERT_EQ(Px(x, y, 1), Px(x, y, 0));

  gfx.SetActivePage(1);
  gfx.Cls();  // the active page only
  gfx.Line(0, 0, 639, 349, 4, LineKind::kFilledBox);
  gfx.Pset(5, 5, 2);
  EXPECT_EQ(gfx.Point(5, 5), 2);
  // One pixel of colour 2 lies on a page otherwise filled with colour 4, so the two counts must
  // add up to the full page.
  EXPECT_EQ(Count(4, 1) + Count(2, 1), kW * kH);
  gfx.SetActivePage(0);
  EXPECT_NE(Count(4, 0), kW * kH);

  gfx.Pcopy(1, 0);
  EXPECT_EQ(Count(4, 0), kW * kH - 1);
  gfx.Pcopy(0, 2);  // no such page
  gfx.Pcopy(-1, 0);
  // A copy from or to a page that does not exist leaves page 0 as it was.
  EXPECT_EQ(Count(4, 0), kW * kH - 1);

  gfx.Cls();
  EXPECT_EQ(Count(0, 0), kW * kH);
  EXPECT_EQ(Count(4, 1), kW * kH - 1);  // page 1 kept
}

// --- adapter registers ------------------------------------------------------

TEST_F(GfxTest, GfxStatementsIgnoreAndRestoreTheRegisters) {
  // The block is taken once, before the cases run, so both runs of a put case use the same image.
  const std::vector<uint8_t> sprite = [&] {
    Noise(5);
    auto b = gfx.Get(10, 10, 30, 40);
    return b;
  }();
  struct Case {
    const char* label;
    std::function<void(Gfx&)> run;
  } cases[] = {
      {"pset", [](Gfx& g) { g.Pset(13, 17, 9); }},
      {"point", [](Gfx& g) { g.Point(13, 17); }},
      {"line", [](Gfx& g) { g.Line(3, 300, 600, 10, 10); }},
      {"dotted box", [](Gfx& g) { g.Line(30, 30, 100, 90, 11, LineKind::kBox, 0xAAAA); }},
      {"filled box", [](Gfx& g) { g.Line(5, 5, 500, 300, 12, LineKind::kFilledBox); }},
      {"circle", [](Gfx& g) { g.Circle(320, 175, 100, 13); }},
      {"paint", [](Gfx& g) {
         g.Line(100, 100, 200, 200, 14, LineKind::kBox);
         g.Paint(150, 150, 3, 14);
       }},
      {"get", [](Gfx& g) { g.Get(1, 2, 50, 60); }},
      {"put xor", [&](Gfx& g) { g.Put(7, 9, std::span<const uint8_t>(sprite), PutAction::kXor); }},
      {"put pset", [&](Gfx& g) { g.Put(7, 9, std::span<const uint8_t>(sprite), PutAction::kPset); }},
      {"pcopy", [](Gfx& g) { g.Pcopy(0, 1); }},
      {"cls", [](Gfx& g) { g.Cls(); }},
      {"print", [](Gfx& g) {
         // Setting the cursor first makes both runs print in the same cells, as the first one
         // leaves it elsewhere.
         g.Locate(3, 4);
         g.Print("Insufficient RAM!");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clean registers give the reference picture.
    Noise(21, 0);
    Noise(22, 1);
    c.run(gfx);
    // What is expected afterwards is the default state, also in the second run below, and not the
    // values found on entry.
    ExpectDefaults();
    std::vector<uint8_t> want(size_t(kW) * kH * 2);
    for (int p = 0; p < 2; ++p)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) want[(size_t(p) * kH + y) * kW + x] = uint8_t(Px(x, y, p));
    // A hostile state left by another engine changes nothing.
    Noise(21, 0);
    Noise(22, 1);
    // Comes after both pages are refilled, so that the statement starts with these registers. The
    // refill itself matters for the XOR case, whose result depends on the old pixels.
    Scramble();
    c.run(gfx);
    ExpectDefaults();
    for (int p = 0; p < 2; ++p)
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          ASSERT_EQ(Px(x, y, p), want[(size_t(p) * kH + y) * kW + x]) << p << ":" << x << "," << y;
  }
}

// --- text -------------------------------------------------------------------

class GfxTextTest : public ::testing::Test {
 protected:
  GfxTextTest() : clock(memory), video(clock), gfx(video) { gfx.Screen(0); }
  std::string Row(int row) const {  // 1-based, trailing blanks dropped
    std::string s;
    for (int c = 0; c < 80; ++c) s += char(video.TextChar(row - 1, c));
    // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  Memory memory;
  Clock clock;
  Video video;
  Gfx gfx;
};

TEST_F(GfxTextTest, GfxPrintTextModeBuffer) {
  std::string sunk;
  gfx.SetTextSink([&](std::string_view s) { sunk += s; });
  gfx.Cls();
  gfx.Print("Mouse");
  gfx.Color(14, 1);
  // The second argument false leaves out the line end, so the cursor stays behind the word and the
  // next text's leading newline ends that row.
  gfx.Print("two", false);
  gfx.Print("\nthree\r\nfour");
  EXPECT_EQ(Row(1), "Mouse");
  EXPECT_EQ(Row(2), "two");
  EXPECT_EQ(Row(3), "three");
  EXPECT_EQ(Row(4), "four");
  EXPECT_EQ(video.TextAttr(0, 0), 0x07);  // the default colour
  // The attribute holds the background in its high four bits and the foreground in the low four: 1
  // and 14 give 0x1E.
  EXPECT_EQ(video.TextAttr(1, 0), 0x1E);  // yellow on blue
  EXPECT_EQ(gfx.CursorRow(), 5);
  EXPECT_EQ(gfx.CursorCol(), 1);
  // Gfx counts rows from 1 and the adapter from 0, so row 5 there is row 4 here.
  EXPECT_EQ(video.CursorRow(), 4);
  // The sink gets the text as passed in, carriage return included, with one newline added where
  // PRINT ends the line.
  EXPECT_EQ(sunk, "Mouse\ntwo\nthree\r\nfour\n");

  // 80 characters fill the row; the newline after them adds no blank row.
  gfx.Locate(10, 1);
  gfx.Print(std::string(80, 'x'));
  // The full row leaves the move to the next row pending, and the newline uses it up. An immediate
  // wrap followed by the newline would put this letter on row 12.
  gfx.Print("y");
  EXPECT_EQ(Row(10), std::string(80, 'x'));
  EXPECT_EQ(Row(11), "y");
  // Longer text wraps at column 80.
  gfx.Locate(12, 78);
  gfx.Print("abcde");
  EXPECT_EQ(Row(12).substr(77), "abc");
  EXPECT_EQ(Row(13), "de");
  // Graphics statements do nothing in text mode.
  gfx.Line(0, 0, 100, 100, 15, LineKind::kFilledBox);
  EXPECT_EQ(gfx.Point(1, 1), -1);
}

TEST_F(GfxTextTest, GfxPrintTextModeScrollsAtTheBottom) {
  gfx.Cls();
  for (int i = 1; i <= 27; ++i) gfx.Print("line " + std::to_string(i));
  // 27 lines and the cursor on a 28th: three scrolled off the top.
  EXPECT_EQ(Row(1), "line 4");
  EXPECT_EQ(Row(24), "line 27");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(gfx.CursorRow(), 25);

  // The mouse-missing message: 23 lines from the top, no scroll.
  gfx.Cls();
  gfx.Locate(1, 1);
  // 77 characters stay short of the 80 columns, so each line uses one row. The letters run from B
  // for the first to X for the 23rd.
  for (int i = 1; i <= 23; ++i) gfx.Print(std::string(77, char('A' + i)));
  EXPECT_EQ(Row(1), std::string(77, 'B'));
  EXPECT_EQ(Row(23), std::string(77, 'X'));
  EXPECT_EQ(gfx.CursorRow(), 24);
}

TEST_F(GfxTest, GfxPrintGraphicsModeGlyphs) {
  // A background other than 0 shows that a glyph also writes its unlit pixels, and the four checks
  // after the loop show that it stops at the cell's edges.
  Fill(3);
  gfx.Color(12);
  gfx.Locate(2, 3);
  gfx.Print("A#", false);
  // Cells (row 2, columns 3 and 4): x 16..31, y 14..27, colour 12 on 0.
  for (int k = 0; k < 2; ++k) {
    // The font holds 14 bytes a character in code order, with the leftmost pixel in bit 7. The
    // cast to uint8_t keeps codes above 127 from becoming negative indexes where char is signed.
    const uint8_t* glyph = &kTextFont8x14[size_t(uint8_t("A#"[k])) * 14];
    for (int r = 0; r < 14; ++r)
      for (int b = 0; b < 8; ++b)
        ASSERT_EQ(Px(16 + 8 * k + b, 14 + r), (glyph[r] & (0x80 >> b)) ? 12 : 0)
            << k << ":" << b << "," << r;
  }
  EXPECT_EQ(Px(15, 14), 3);
  EXPECT_EQ(Px(32, 14), 3);
  EXPECT_EQ(Px(16, 13), 3);
  EXPECT_EQ(Px(16, 28), 3);
  EXPECT_EQ(gfx.CursorCol(), 5);

  // PRINT on the last row scrolls the page up by one text row.
  Fill(0);
  // A marker pixel for the scroll: one text row is 14 pixels high, so it has to move from y 20 to
  // y 6.
  video.SetPixel(0, 100, 20, 9);
  gfx.Locate(25, 1);
  gfx.Print("z");
  EXPECT_EQ(Px(100, 6), 9);
  EXPECT_EQ(Px(100, 20), 0);
  EXPECT_EQ(gfx.CursorRow(), 25);
  for (int x = 0; x < kW; ++x) ASSERT_EQ(Px(x, 349), 0);  // the new bottom row is blank
}

TEST_F(GfxTest, GfxScreenModes) {
  gfx.Line(0, 0, 10, 10, 5, LineKind::kFilledBox);
  gfx.View(1, 1, 5, 5);
  gfx.Screen(9, 1, 0);  // same mode: pages only, the clip removed
  // The square drawn before the call is still on page 0, so asking for the current mode again does
  // not clear the picture.
  EXPECT_EQ(Px(3, 3), 5);
  EXPECT_EQ(gfx.ActivePage(), 1);
  EXPECT_EQ(gfx.Clip().x2, 639);
  gfx.Screen(0);
  EXPECT_TRUE(video.IsText());
  EXPECT_EQ(gfx.ActivePage(), 0);
  // Text mode came in between, so this is a real mode change, unlike the SCREEN 9 call above.
  gfx.Screen(9);
  EXPECT_EQ(video.Mode(), 0x10);
  EXPECT_EQ(Px(3, 3), 0);  // a mode change clears
  ExpectDefaults();
  // SCREEN 9's COLOR background is the colour value of palette register 0.
  gfx.Color(-1, 1);
  EXPECT_EQ(video.PaletteRegister(0), 1);
}

}  // namespace
}  // namespace qvx
