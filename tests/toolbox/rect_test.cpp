/*
 * Checks the rectangle arithmetic with plain numbers, without a machine or a rig. The strict and
 * the edge-inclusive tests are compared point by point and then through Grown, which turns one
 * into the other. CornerRange gives the positions an item's top-left corner may take, and Clamp
 * moves a point into such a range, even one that has become inverted.
 */
#include "toolbox/rect.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qvx {
namespace {

// The order is top, left, bottom, right: y 100..130 and x 50..150.
constexpr Rect kBox{100, 50, 130, 150};

TEST(ToolboxRect, StrictlyInsideAndOnTheEdges) {
  struct Case {
    const char* label;
    int x, y;
    bool inside, on_or_in;
  } cases[] = {
      {"inside", 100, 115, true, true},
      {"just inside the top-left corner", 51, 101, true, true},
      {"just inside the bottom-right corner", 149, 129, true, true},
      {"left edge", 50, 115, false, true},
      {"right edge", 150, 115, false, true},
      {"top edge", 100, 100, false, true},
      {"bottom edge", 100, 130, false, true},
      {"top-left corner", 50, 100, false, true},
      {"bottom-right corner", 150, 130, false, true},
      {"left of it", 49, 115, false, false},
      {"right of it", 151, 115, false, false},
      {"above it", 100, 99, false, false},
      {"below it", 100, 131, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(kBox.Contains(c.x, c.y), c.inside);
    EXPECT_EQ(kBox.ContainsOrEdge(c.x, c.y), c.on_or_in);
  }
}

// On whole numbers x > 49 is the same as x >= 50, so growing by one turns the strict test into the
// inclusive one. The scan goes five pixels past each edge to catch a rectangle that grew too far.
TEST(ToolboxRect, GrownByOneHoldsTheEdgesAndNothingMore) {
  for (int y = 95; y <= 135; ++y)
    for (int x = 45; x <= 155; ++x) {
      EXPECT_EQ(kBox.Grown(1).Contains(x, y), kBox.ContainsOrEdge(x, y)) << x << "," << y;
      EXPECT_EQ(kBox.Grown(-1).ContainsOrEdge(x, y), kBox.Contains(x, y)) << x << "," << y;
    }
}

// The item's width comes first, then its height: for 49 by 39 the far corner is 634 - 49 = 585
// across and 341 - 39 = 302 down.
TEST(ToolboxRect, CornerRangeKeepsTheItemOnTheRectangle) {
  constexpr Rect kArea{35, 6, 341, 634};
  EXPECT_EQ(kArea.CornerRange(49, 39), (Rect{35, 6, 302, 585}));
  EXPECT_EQ(kArea.CornerRange(11, 8), (Rect{35, 6, 333, 623}));
  EXPECT_EQ(kArea.CornerRange(0, 0), kArea);
}

// The order matters when the range is inverted. With a width of 724 the far edge is -90 and the
// near one 6: x = -500 is first raised to 6, then lowered to -90.
TEST(ToolboxRect, ClampTakesTheNearEdgeThenTheFarOne) {
  constexpr Rect kArea{35, 6, 341, 634};
  struct Case {
    const char* label;
    Rect r;
    int x, y, want_x, want_y;
  } cases[] = {
      {"inside stays", kArea, 300, 200, 300, 200},
      {"on the edges stays", kArea, 6, 341, 6, 341},
      {"above and left", kArea, -20, 0, 6, 35},
      {"below and right", kArea, 700, 400, 634, 341},
      // An item wider than the area: its corner goes to the far edge, left
      // of the area, whatever the pointer did.
      {"a range too narrow", kArea.CornerRange(8 * 90 + 4, 11), 300, 200, 634 - 724, 200},
      {"a range too narrow, from the left", kArea.CornerRange(8 * 90 + 4, 11), -500, 200, 634 - 724, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int x = c.x, y = c.y;
    c.r.Clamp(x, y);
    EXPECT_EQ(x, c.want_x);
    EXPECT_EQ(y, c.want_y);
    // Clamp also takes 16-bit coordinates, and both forms must agree.
    int16_t px = int16_t(c.x), py = int16_t(c.y);
    c.r.Clamp(px, py);
    EXPECT_EQ(px, c.want_x) << "as a pointer position";
    EXPECT_EQ(py, c.want_y) << "as a pointer position";
  }
}

}  // namespace
}  // namespace qvx
