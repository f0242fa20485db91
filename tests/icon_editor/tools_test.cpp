// The canvas tools as a user drives them: each case draws with the mouse
// and states the cells it must set, worked out with the tool's own
// arithmetic; the canvas and the real-size image must both show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "pixsmith_rig.h"

namespace qvx {
namespace {

using namespace test;
using namespace tool_code;

// Runs mouse and key scripts against the editor and compares the icon that results with one
// computed here. Most cases sit in one table of script and expected edits, where Rect and
// LineCells recompute what a box or line should set and Pencil builds the clicks that lay down
// starting pixels. The later tests cover what a fixed list of cells can't state: a held scroll, a
// circle within a tolerance, and the screen around the icon. Image() and Canvas() read the latest
// run, so a result needed later must be copied before the next Run.
class IconTools : public PixsmithRun {};

// A cell of the icon: i is the column, 0 to 49, and j the row, 0 to 39. Icons are stored column by
// column, so cell (i, j) is at index 40 * i + j.
struct At2 {
  int i, j;
};

// Expected cells of a box with both corners included: (2, 3) to (10, 8) covers 9 columns by 6
// rows, 54 cells when solid. When not solid, only cells on one of the four edges are set and the
// inside keeps what it had.
void Rect(Icon& icon, At2 a, At2 b, int16_t c, bool solid) {
  // Sorting the corners makes a box dragged from (10, 8) to (2, 3) the same as one dragged
  // forwards.
  const int i0 = std::min(a.i, b.i), i1 = std::max(a.i, b.i), j0 = std::min(a.j, b.j), j1 = std::max(a.j, b.j);
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j)
      if (solid || i == i0 || i == i1 || j == j0 || j == j1) Pix(icon, i, j) = c;
}

// The line's steps in single precision, floored, held to the icon.
void LineCells(Icon& icon, At2 a, At2 b, int16_t c) {
  const int dx = std::abs(b.i - a.i), dy = std::abs(b.j - a.j);
  // The longer axis sets the number of steps, so that axis moves one whole cell a step. The 1
  // keeps a line of one pixel from dividing by zero; it then plots the same cell twice.
  const int n = std::max({dx, dy, 1});
  // Keep these as float: the rounding of the repeated sums decides which cell the floor picks when
  // a sum lands next to a whole number.
  float sx = float(dx) / float(n), sy = float(dy) / float(n);
  // The steps were taken from absolute distances, so the direction is put back here.
  if (a.i > b.i) sx = -sx;
  if (a.j > b.j) sy = -sy;
  float fx = float(a.i), fy = float(a.j);
  auto plot = [&] {
    // The clamp matters for (1, 0) to (0, 3): the column step is -1/3, and the sums run 1, 0.667,
    // 0.333 and then just under 0. The floor of the last is -1, which would index outside the
    // icon; clamped, the cells are (1, 0), (0, 1), (0, 2) and (0, 3).
    Pix(icon, std::clamp(int(std::floor(fx)), 0, 49), std::clamp(int(std::floor(fy)), 0, 39)) = c;
  };
  // The starting cell is plotted before any step, so n steps give n + 1 plots and both ends are
  // included.
  plot();
  for (int k = 0; k < n; ++k) {
    fx = fx + sx;
    fy = fy + sy;
    plot();
  }
}

// Script that chooses the pencil and clicks each cell in the left colour current at that moment.
// The pencil stays chosen afterwards, so a case that needs another tool must click its button
// next.
std::string Pencil(std::initializer_list<At2> cells) {
  std::string s = Click(ToolButton(kPencil));
  for (At2 c : cells) s += Click(Cell(c.i, c.j));
  return s;
}

TEST_F(IconTools, EachToolSetsTheCellsItsArithmeticGives) {
  // The expect function edits a blank icon into the finished one, so it names only cells that
  // differ from the background; an empty function means the icon must end blank.
  struct Case {
    const char* label;
    std::string script;
    std::function<void(Icon&)> expect;
  };
  // The left colour starts as 12 and the right as 7, the background. Cells are 6 by 5 pixels from
  // (140, 85), so x 146 is the border of columns 0 and 1 and goes to 0, while x 152, between 1 and
  // 2, goes to 2. Mirrors and flips map row j to 39 - j and column i to 49 - i: row 2 pairs with
  // 37, column 40 with 9. A mirror also overwrites the half not clicked, which is why the second
  // pencil pixel is missing from those results.
  const Case cases[] = {
      {"pencil, left colour 12", Pencil({{3, 4}}), [](Icon& x) { Pix(x, 3, 4) = 12; }},
      {"pencil, right colour 1", Press(Swatch(1), kRightClick) + Press(Cell(5, 5), kRightClick),
       [](Icon& x) { Pix(x, 5, 5) = 1; }},
      {"rounding to the even cell at x 146, y 90 and x 152, y 95",
       Click(At(146, 90)) + Click(At(152, 95)) + Click(At(164, 105)),
       [](Icon& x) { Pix(x, 0, 0) = Pix(x, 2, 2) = Pix(x, 4, 4) = 12; }},
      {"solid box", Click(ToolButton(kSolidBox)) + Drag(Cell(2, 3), Cell(10, 8), kToolDrag),
       [](Icon& x) { Rect(x, {2, 3}, {10, 8}, 12, true); }},
      {"solid box drawn backwards", Click(ToolButton(kSolidBox)) + Drag(Cell(10, 8), Cell(2, 3), kToolDrag),
       [](Icon& x) { Rect(x, {2, 3}, {10, 8}, 12, true); }},
      {"line box over the whole icon, right button",
       Press(Swatch(4), kRightClick) + Click(ToolButton(kLineBox)) + Drag(Cell(0, 0), Cell(49, 39), kRightToolDrag),
       [](Icon& x) { Rect(x, {0, 0}, {49, 39}, 4, false); }},
      {"line box dragged off the canvas is held to it",
       Click(ToolButton(kLineBox)) + Drag(Cell(40, 30), At(600, 340), kToolDrag),
       [](Icon& x) { Rect(x, {40, 30}, {49, 39}, 12, false); }},
      {"box of one pixel", Click(ToolButton(kLineBox)) + Drag(Cell(5, 5), Cell(5, 5), kToolDrag),
       [](Icon& x) { Pix(x, 5, 5) = 12; }},
      {"line (0, 0) to (49, 39)", Click(ToolButton(kLine)) + Drag(Cell(0, 0), Cell(49, 39), kToolDrag),
       [](Icon& x) { LineCells(x, {0, 0}, {49, 39}, 12); }},
      {"line backwards", Click(ToolButton(kLine)) + Drag(Cell(49, 0), Cell(3, 39), kToolDrag),
       [](Icon& x) { LineCells(x, {49, 0}, {3, 39}, 12); }},
      {"line whose sum runs below column 0", Click(ToolButton(kLine)) + Drag(Cell(1, 0), Cell(0, 3), kToolDrag),
       [](Icon& x) { Pix(x, 1, 0) = Pix(x, 0, 1) = Pix(x, 0, 2) = Pix(x, 0, 3) = 12; }},
      {"line of one pixel", Click(ToolButton(kLine)) + Drag(Cell(7, 7), Cell(7, 7), kToolDrag),
       [](Icon& x) { Pix(x, 7, 7) = 12; }},
      {"fill inside a line box, right colour",
       Click(ToolButton(kLineBox)) + Drag(Cell(5, 5), Cell(15, 15), kToolDrag) + Press(Swatch(1), kRightClick) +
           Click(ToolButton(kFill)) + Press(Cell(10, 10), kRightClick),
       [](Icon& x) {
         // The order counts: the solid box colours the area, then the outline puts colour 12 back
         // on the edge. The other way round would expect the fill to have covered its own border.
         Rect(x, {5, 5}, {15, 15}, 1, true);
         Rect(x, {5, 5}, {15, 15}, 12, false);
       }},
      {"fill in the area's own colour",
       Pencil({{1, 1}}) + Click(Swatch(7)) + Click(ToolButton(kFill)) + Click(Cell(20, 20)),
       [](Icon& x) { Pix(x, 1, 1) = 12; }},
      {"replace every pixel of the clicked colour",
       Pencil({{1, 1}, {20, 30}, {49, 39}}) + Click(Swatch(14)) + Click(Cell(2, 2)) + Press(Swatch(1), kRightClick) +
           Click(ToolButton(kReplace)) + Press(Cell(20, 30), kRightClick),
       [](Icon& x) { Pix(x, 1, 1) = Pix(x, 20, 30) = Pix(x, 49, 39) = 1, Pix(x, 2, 2) = 14; }},
      {"replace the background", Pencil({{1, 1}}) + Click(ToolButton(kReplace)) + Click(Cell(30, 30)),
       [](Icon& x) { x.assign(x.size(), 12); }},
      // After each mirror the pencil draws once more: the click that chose
      // the half must not start another mirror.
      {"vertical mirror, top half clicked",
       Pencil({{3, 2}, {10, 25}}) + Click(ToolButton(kVerticalMirror)) + Click(Cell(0, 0)) + Click(Cell(5, 5)) +
           Pencil({{40, 1}}),
       [](Icon& x) { Pix(x, 3, 2) = Pix(x, 3, 37) = Pix(x, 40, 1) = 12; }},
      {"vertical mirror, bottom half clicked",
       Pencil({{3, 2}, {10, 25}}) + Click(ToolButton(kVerticalMirror)) + Click(Cell(0, 0)) + Click(Cell(5, 30)) +
           Pencil({{40, 1}}),
       [](Icon& x) { Pix(x, 10, 25) = Pix(x, 10, 14) = Pix(x, 40, 1) = 12; }},
      {"vertical mirror, click above the canvas counts as the top",
       Pencil({{3, 2}}) + Click(ToolButton(kVerticalMirror)) + Click(Cell(0, 0)) + Click(At(600, 30)) +
           Pencil({{40, 1}}),
       [](Icon& x) { Pix(x, 3, 2) = Pix(x, 3, 37) = Pix(x, 40, 1) = 12; }},
      {"horizontal mirror, left half clicked",
       Pencil({{2, 5}, {40, 6}}) + Click(ToolButton(kHorizontalMirror)) + Click(Cell(0, 0)) + Click(Cell(24, 10)) +
           Pencil({{45, 30}}),
       [](Icon& x) { Pix(x, 2, 5) = Pix(x, 47, 5) = Pix(x, 45, 30) = 12; }},
      {"horizontal mirror, right half clicked",
       Pencil({{2, 5}, {40, 6}}) + Click(ToolButton(kHorizontalMirror)) + Click(Cell(0, 0)) + Click(Cell(25, 10)) +
           Pencil({{45, 30}}),
       [](Icon& x) { Pix(x, 40, 6) = Pix(x, 9, 6) = Pix(x, 45, 30) = 12; }},
      {"flip upside down, once per click",
       Pencil({{1, 2}, {30, 10}}) + Click(ToolButton(kFlipUpsideDown)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 1, 37) = Pix(x, 30, 29) = 12; }},
      {"flip left/right", Pencil({{1, 2}, {30, 10}}) + Click(ToolButton(kFlipLeftRight)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 48, 2) = Pix(x, 19, 10) = 12; }},
      {"flip twice gives the icon back",
       Pencil({{1, 2}, {30, 10}}) + Click(ToolButton(kFlipUpsideDown)) + Click(Cell(5, 5)) + Click(Cell(5, 5)) +
           Click(ToolButton(kFlipLeftRight)) + Click(Cell(5, 5)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 1, 2) = Pix(x, 30, 10) = 12; }},
      {"scroll left by one, wrapping", Pencil({{0, 5}, {10, 6}}) + Click(ToolButton(kScrollLeft)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 49, 5) = Pix(x, 9, 6) = 12; }},
      {"scroll right", Pencil({{49, 5}}) + Click(ToolButton(kScrollRight)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 0, 5) = 12; }},
      {"scroll up", Pencil({{3, 0}}) + Click(ToolButton(kScrollUp)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 3, 39) = 12; }},
      {"scroll down", Pencil({{3, 39}}) + Click(ToolButton(kScrollDown)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 3, 0) = 12; }},
      {"scroll left then right gives the icon back",
       Pencil({{0, 5}, {10, 6}}) + Click(ToolButton(kScrollLeft)) + Click(Cell(5, 5)) +
           Click(ToolButton(kScrollRight)) + Click(Cell(5, 5)) + Click(ToolButton(kScrollUp)) + Click(Cell(5, 5)) +
           Click(ToolButton(kScrollDown)) + Click(Cell(5, 5)),
       [](Icon& x) { Pix(x, 0, 5) = Pix(x, 10, 6) = 12; }},
      {"F1 to F5 choose the first five tools",
       "key F4\nwait 2\n" + Drag(Cell(0, 0), Cell(0, 9), kToolDrag) + "key F1\nwait 2\n" + Click(Cell(9, 9)),
       [](Icon& x) {
         // The F4 drag stays in column 0, so it must give exactly ten cells, rows 0 to 9. The
         // single cell at (9, 9) then shows that F1 changed the tool.
         for (int j = 0; j <= 9; ++j) Pix(x, 0, j) = 12;
         Pix(x, 9, 9) = 12;
       }},
      {"F10 clears, New clears", Pencil({{1, 1}}) + "key F10\nwait 3\n" + Pencil({{2, 2}}) + Click(kNewButton),
       [](Icon&) {}},
      {"right clicks on the tool buttons do nothing",
       Click(ToolButton(kPencil)) + Press(ToolButton(kLine), kRightClick) + Press(kNewButton, kRightClick) +
           Press(kExitButton, kRightClick) + Click(Cell(4, 4)),
       [](Icon& x) { Pix(x, 4, 4) = 12; }},
  };
  for (const Case& c : cases) {
    // Puts the case's label on a failure, as the cases share the same checking line.
    SCOPED_TRACE(c.label);
    ExpectDrawn(c.script, c.expect);
  }
}

TEST_F(IconTools, AScrollHeldDownKeepsScrollingAndTheCanvasCatchesUp) {
  // The scroll tool steps at the press, again after 400 ms and then about every 83 ms, so a hold
  // of 500 ms reaches the third step at about 483 ms. The pixel starts in column 0 and should be
  // in column 3 or beyond.
  Run("wait 3\n" + Pencil({{0, 5}}) + Click(ToolButton(kScrollRight)) + "move " + Cell(5, 5) +
      "\ndown L\nsleep 500\nup L\nwait 5\n");
  const Icon image = Image();
  // Stays -1 if the pixel is lost, which fails the check below.
  int column = -1;
  for (int i = 0; i < 50; ++i)
    if (image[size_t(40 * i + 5)] == 12) column = i;
  EXPECT_GE(column, 3);
  // Compared after the wait that follows the release, when the enlarged canvas must have caught up
  // with the image.
  EXPECT_EQ(IconDifference(Canvas(), image), "");
}

TEST_F(IconTools, TheCircleDrawsInTheLeftColourWithEitherButton) {
  for (char button : {'L', 'R'}) {
    SCOPED_TRACE(button);
    // The two buttons get different colours, 1 and 4, so a circle drawn in the right colour shows
    // up as wrong cells.
    Run("wait 3\n" + Click(Swatch(1)) + Press(Swatch(4), kRightClick) + Click(ToolButton(kCircle)) +
        Drag(Cell(25, 20), Cell(35, 20), button == 'R' ? kRightToolDrag : kToolDrag));
    const Icon image = Image();
    EXPECT_EQ(IconDifference(Canvas(), image), "");
    int set = 0, wrong = 0;
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 40; ++j) {
        const int16_t c = image[size_t(40 * i + j)];
        if (c == 1) {
          ++set;
          // The radius is 10 across and 10 x 35/48 up and down.
          const double di = (i - 25) / 10.0, dj = (j - 20) / (10 * 35.0 / 48);
          // Dividing by each radius turns the ellipse into a unit circle. The vertical radius is
          // about 7.29 rows, so (25, 27) gives 0.96. The tolerance of 0.2 allows 2 columns or
          // about 1.5 rows for rounding to whole cells.
          EXPECT_NEAR(std::hypot(di, dj), 1.0, 0.2) << i << ", " << j;
        } else if (c != 7) {
          ++wrong;
        }
      }
    // The distance check looks only at cells that were set, so without this count an empty icon
    // would pass.
    EXPECT_GT(set, 30);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(image[size_t(40 * 35 + 20)], 1);  // where the drag ended
  }
}

TEST_F(IconTools, NothingIsDrawnOutsideTheIcon) {
  // The line that runs past column 0, then drags held off every side.
  Run("wait 3\n" + Click(ToolButton(kLine)) + Drag(Cell(1, 0), Cell(0, 3), kToolDrag) +
      Drag(Cell(2, 2), At(5, 5), kToolDrag) + Drag(Cell(47, 37), At(630, 345), kToolDrag) +
      Click(ToolButton(kSolidBox)) + Drag(Cell(45, 2), At(635, 2), kToolDrag) + "move 300 320\nwait 5\n");
  // The screen is copied row by row before the second Run replaces it.
  std::vector<uint8_t> drawn;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) drawn.push_back(Px(x, y));
  // The reference run chooses the same tools in the same order and parks the pointer at the same
  // spot, but drags nothing. The buttons and the pointer then look alike in both, and a difference
  // can only come from the drawing.
  Run("wait 3\n" + Click(ToolButton(kLine)) + Click(ToolButton(kSolidBox)) + "move 300 320\nwait 5\n");
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      // The two places where drawing belongs: the real-size image, 50 by 40 pixels, and the
      // canvas, 300 by 200 pixels for cells of 6 by 5.
      const bool icon = (x >= 87 && x <= 136 && y >= 86 && y <= 125) || (x >= 140 && x <= 439 && y >= 85 && y <= 284);
      if (!icon) {
        // ASSERT stops at the first stray pixel instead of reporting each of what could be
        // thousands.
        ASSERT_EQ(drawn[size_t(640 * y + x)], Px(x, y)) << x << ", " << y;
      }
    }
}

}  // namespace
}  // namespace qvx
