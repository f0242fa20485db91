// The pages drawn in code, run from the main menu: drawn, reacting to their
// keys and clicks, ended as they end, the main screen back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/demo/demo_rig.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::tour_bar;

class CodePages : public DemoRun {};

TEST(ColourCellAt, FindsTheCellUnderThePointer) {
  struct Case {
    int x, y;
    bool over;
    int c, r;
  } cases[] = {
      {181, 87, true, 0, 0}, {205, 101, true, 0, 0}, {206, 102, true, 1, 1},  {180, 200, true, 0, 7},
      {180, 85, true, 0, 0}, {578, 323, true, 15, 15}, {579, 200, false, 0, 0}, {300, 84, false, 0, 0},
  };
  for (const Case& k : cases) {
    int c = -1, r = -1;
    EXPECT_EQ(ColourCellAt(k.x, k.y, c, r), k.over) << k.x << ", " << k.y;
    if (k.over) {
      EXPECT_EQ(std::to_string(c) + ", " + std::to_string(r), std::to_string(k.c) + ", " + std::to_string(k.r))
          << k.x << ", " << k.y;
    }
  }
}

// The top edge of cell (c, r): white in its normal outline, black inverted.
int CellTop(const test::PixelAt& shot, int c, int r) { return int(shot(190 + 25 * c, 87 + 15 * r)); }

TEST_F(CodePages, ColourPageHighlightsTheCellUnderThePointerUntilALeftClick) {
  const RunResult& r = Run(
      Choose(kGraphics, 1) +
      "move 181 87\nwait 5\nshot tarstour_colours.png\nmove 579 200\nwait 5\nshot tarstour_colours_off.png\n"
      "move 190 90\nwait 5\nmove 260 110\nwait 5\nshot tarstour_colours_moved.png\n"
      "down R\nwait 5\nup R\nwait 5\ndown R\ndown L\nwait 5\nup L\nup R\nwait 5\nshot tarstour_colours_clicks.png\n" +
      Click(At(400, 200), 10) + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const test::PixelAt a = Shot("tarstour_colours.png"), b = Shot("tarstour_colours_off.png"), c = Shot("tarstour_colours_moved.png"), d = Shot("tarstour_colours_clicks.png");
  EXPECT_EQ(CellTop(a, 0, 0), 0) << "(181, 87) highlights cell (0, 0)";
  EXPECT_EQ(a(203, 90), 15) << "its right edge white";
  EXPECT_EQ(CellTop(b, 0, 0), 15) << "off the grid: the outline is normal again";
  EXPECT_EQ(CellTop(c, 0, 0), 15);
  EXPECT_EQ(CellTop(c, 3, 1), 0) << "the highlight moved on to cell (3, 1)";
  EXPECT_EQ(CellTop(d, 3, 1), 0) << "a right click and both buttons leave the page open";
  EXPECT_EQ(test::FirstDifference(d, c, {140, 41, 590, 332}), "") << "the palette as it was";
  EXPECT_EQ(MainScreenDifference(), "");
  EXPECT_EQ(tour_->t.pointer.kept_record, test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/finger01.ptr").substr(0, 66))
      << "the finger again";
}

TEST_F(CodePages, ColourPageEndsOnEsc) {
  const RunResult& r = Run(Choose(kGraphics, 1) + "key ESC\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(MainScreenDifference(), "");
}

TEST_F(CodePages, MenuBarPageEndsOnlyThroughItsExitItem) {
  // The sample bar's titles: MenuBar (53-125), Test1 (125-181), Test2, Test3.
  const RunResult& r = Run(Choose(kGraphics, 5) + kAway +
                           "shot tarstour_menubar.png\nkey ESC\nwait 5\ntype x\nwait 5\n" + Click(At(300, 250), 10) +
                           Choose(150, 2) + kAway + "shot tarstour_menubar_still.png\n" + Choose(80, 7) + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const test::PixelAt bar = Shot("tarstour_menubar.png"), still = Shot("tarstour_menubar_still.png");
  EXPECT_NE(test::FirstDifference(bar, test::Page(run_.machine->video), {50, 146, 340, 159}), "")
      << "the sample bar in place of the main one";
  EXPECT_EQ(test::FirstDifference(still, bar, {50, 146, 340, 159}), "") << "a key, a click, another item: still there";
  EXPECT_EQ(MainScreenDifference(), "") << "the main bar again after Exit to Demo Menu";
}

// On the sample bar too, a pull-down left for the close box within its
// settle time goes, and the sample bar stays.
TEST_F(CodePages, MenuBarPagesPullDownLeftForTheCloseBoxGoes) {
  Run(Choose(kGraphics, 5) + kAway);
  const std::vector<uint8_t> page = WithoutClock(test::Capture(run_.machine->video));
  Run(Choose(kGraphics, 5) + kAway + "move 80 152\nwait 3\ndown L\nwait 5\nmove 60 138\nwait 5\nup L\nwait 10\n" +
      kAway);
  EXPECT_EQ(test::FirstDifference(WithoutClock(test::Capture(run_.machine->video)), page), "");
}

TEST_F(CodePages, CapturePageOverpaintsAndRestoresUntilAKey) {
  const RunResult& r = Run(Choose(kGraphics, 3) + "wait 300\nshot tarstour_capture.png\ntype q\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const test::PixelAt text = Shot("tarstour_capture.png");
  int white = 0;
  for (int x = 89; x < 530; ++x) white += text(x, 168) == 15;
  EXPECT_GT(white, 40) << "its first line of text";
  EXPECT_TRUE(tour_->t.screen.live_blocks.empty()) << "every capture given back";
  EXPECT_EQ(MainScreenDifference(), "") << "every capture restored, the text cleared";
}

// The smallest area that holds every pixel where a and b differ; its right
// is -1 when they agree.
test::Area DifferenceBox(const test::PixelAt& a, const test::PixelAt& b) {
  test::Area d{640, 350, -1, -1};
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      if (a(x, y) != b(x, y)) {
        d.left = std::min(d.left, x), d.right = std::max(d.right, x);
        d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
      }
  return d;
}

// Each capture is overpainted and restored with no poll between; the box
// stays on the screen for a frame, so shots a frame apart catch one each.
TEST_F(CodePages, CapturePageShowsEachWhiteBoxForAFrame) {
  constexpr int kShots = 6;
  const RunResult& r = Run(Choose(kGraphics, 3) + "wait 5\nshot tarstour_capture_clear.png\n" +
                           FrameShots("tarstour_capture", 1, kShots) + "type q\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const test::PixelAt clear = Shot("tarstour_capture_clear.png");
  int boxes = 0;
  for (int i = 1; i <= kShots; ++i) {
    SCOPED_TRACE("shot " + std::to_string(i));
    const test::PixelAt shot = Shot(ShotName("tarstour_capture", i));
    // Where the shot differs from the page without a box.
    const test::Area box = DifferenceBox(shot, clear);
    if (box.right < 0) continue;
    ++boxes;
    EXPECT_EQ(test::FirstDifference(shot, test::Colour(7), box), "") << "a filled box in white";
  }
  EXPECT_GE(boxes, kShots - 1) << "a box in (nearly) every frame; one may be too small to see";
}

// The scroll step that takes picture a to picture b: 0 when none does.
// Within the area where they differ, b is a moved by `step` rows (up for a
// positive step), but for the `step` rows it uncovered, which are black.
int ScrollStepBetween(const test::PixelAt& a, const test::PixelAt& b) {
  const test::Area d = DifferenceBox(a, b);
  if (d.right < 0) return 0;
  for (int step = -9; step <= 11; step += 2) {
    const int size = std::abs(step);
    bool fits = true;
    for (int y = d.top; y <= d.bottom && fits; ++y) {
      const bool uncovered = step > 0 ? y > d.bottom - size : y < d.top + size;
      for (int x = d.left; x <= d.right && fits; ++x) {
        const int from = y + step;
        const bool moved = from >= 0 && from < 350 && b(x, y) == a(x, from);
        fits = moved || (uncovered && b(x, y) == 0);
      }
    }
    if (fits) return step;
  }
  return 0;
}

// Each step of the smooth scroll stays on the screen for a frame: shots a
// frame apart differ by one step.
TEST_F(CodePages, ScrollPageShowsEveryStepForAFrame) {
  constexpr int kShots = 6;
  const RunResult& r =
      Run(Choose(kGraphics, 2) + "wait 5\n" + FrameShots("tarstour_scroll", 1, kShots) + "type q\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  int single_steps = 0;
  for (int i = 1; i < kShots; ++i) {
    single_steps += ScrollStepBetween(Shot(ShotName("tarstour_scroll", i)), Shot(ShotName("tarstour_scroll", i + 1))) != 0;
  }
  // A window may end and the next begin between two shots.
  EXPECT_GE(single_steps, kShots - 2);
}

TEST_F(CodePages, ScrollPageScrollsWindowsAwayUntilAKey) {
  const RunResult& r = Run(Choose(kGraphics, 2) + "wait 400\nshot tarstour_scroll.png\ntype q\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_NE(test::FirstDifference(Shot("tarstour_scroll.png"), test::Page(run_.machine->video)), "")
      << "windows on the move";
  EXPECT_EQ(MainScreenDifference(), "") << "each window's place restored from page 1, the text cleared";
}

}  // namespace
}  // namespace qvx
