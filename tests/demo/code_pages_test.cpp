// The pages drawn in code, run from the main menu: drawn, reacting to their
// keys and clicks, ended as they end, the main screen back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/demo/demo_rig.h"

namespace qvx {
namespace {

using namespace demo_rig;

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
  const RunResult& r =
      Run(Choose(kGraphics, 1) + "move 181 87\nwait 5\nshot tarstour_colours.png\nmove 579 200\nwait 5\nshot tarstour_colours_off.png\n"
          "move 190 90\nwait 5\nmove 260 110\nwait 5\nshot tarstour_colours_moved.png\n"
          "down R\nwait 5\nup R\nwait 5\ndown R\ndown L\nwait 5\nup L\nup R\nwait 5\nshot tarstour_colours_clicks.png\n" +
          Click(400, 200) + kAway);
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
  const RunResult& r = Run(Choose(kGraphics, 5) + kAway + "shot tarstour_menubar.png\nkey ESC\nwait 5\ntype x\nwait 5\n" +
                           Click(300, 250) + Choose(150, 2) + kAway + "shot tarstour_menubar_still.png\n" + Choose(80, 7) + kAway);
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

TEST_F(CodePages, ScrollPageScrollsWindowsAwayUntilAKey) {
  const RunResult& r = Run(Choose(kGraphics, 2) + "wait 400\nshot tarstour_scroll.png\ntype q\nwait 5\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_NE(test::FirstDifference(Shot("tarstour_scroll.png"), test::Page(run_.machine->video)), "")
      << "windows on the move";
  EXPECT_EQ(MainScreenDifference(), "") << "each window's place restored from page 1, the text cleared";
}

}  // namespace
}  // namespace qvx
