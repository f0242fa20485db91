// The editor's window: the palette's picks and hover, the tool help and
// what the help leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_runtime/element_lines.h"
#include "pixsmith_rig.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"
#include "tests/support/rig.h"
#include "tests/support/scratch.h"
#include "toolbox/fill.h"

namespace qvx {
namespace {

using namespace test;
using namespace tool_code;

class IconScreen : public PixsmithRun {
 protected:
  std::vector<uint8_t> StripArea() {
    std::vector<uint8_t> area;
    for (int y = 294; y <= 322; ++y)
      for (int x = 78; x <= 543; ++x) area.push_back(Px(x, y));
    return area;
  }
  // Whether the help strip on the screen is the one drawn with `text`.
  bool StripShows(const std::string& text) {
    const std::vector<uint8_t> shown = StripArea();
    BIGPANEL(pix_->t, 300, 85, 316, 536, 9, 0, 7);
    SHADTEXT(pix_->t, text, 100, 305);
    return StripArea() == shown;
  }
  // A swatch drawn sunken has a dark top edge.
  bool Sunken(int k) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    SwatchFrame(int16_t(k), top, left, bottom, right);
    return Px(left + 5, top) == 0;
  }
};

const std::string kOpen = "key H\nwait 5\n";
const std::string kFirstLine = "HELP: Click on any Tool Button for Help";

TEST_F(IconScreen, PalettePicks) {
  struct Case {
    const char* label;
    std::string script;
    int16_t left, right;
  } cases[] = {
      {"between the columns and rows: x 472, y 170 picks 6", Click(At(472, 170)), 6, 7},
      {"the last row picks 15 in the first column", Click(At(458, 268)), 15, 7},
      {"... in the middle", Press(At(488, 268), kRightClick), 12, 15},
      {"... and in the last", Press(At(520, 268), kRightClick), 12, 15},
      {"between two rows: row 0", Click(At(518, 129)), 2, 7},
      {"each swatch", Click(Swatch(9)) + Press(Swatch(13), kRightClick), 9, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run("wait 3\n" + c.script + "move 300 320\nwait 3\n");
    EXPECT_EQ(editor().colours[1], c.left);
    EXPECT_EQ(editor().colours[2], c.right);
    EXPECT_EQ(Px(100, 155), c.left);  // the colour boxes
    EXPECT_EQ(Px(125, 155), c.right);
  }
}

TEST_F(IconScreen, TheHoverSwatch) {
  // Swatch 0 is the hover swatch at start, so resting on it sinks nothing.
  Run("wait 3\nmove " + Swatch(0) + "\nwait 3\n");
  EXPECT_FALSE(Sunken(0));
  EXPECT_EQ(editor().hover_swatch, 0);
  Run("wait 3\nmove " + Swatch(0) + "\nwait 3\nmove " + Swatch(1) + "\nwait 3\n");
  EXPECT_TRUE(Sunken(1));
  EXPECT_FALSE(Sunken(0));
  Run("wait 3\nmove " + Swatch(1) + "\nwait 3\nmove " + Swatch(0) + "\nwait 3\n");
  EXPECT_TRUE(Sunken(0));
  EXPECT_FALSE(Sunken(1));
  // Leaving the palette raises them all.
  Run("wait 3\nmove " + Swatch(15) + "\nwait 3\nmove 600 320\nwait 3\n");
  for (int k = 0; k < 16; ++k) EXPECT_FALSE(Sunken(k)) << k;
  EXPECT_EQ(editor().hover_swatch, 17);
  // After leaving, swatch 0 sinks too.
  Run("wait 3\nmove " + Swatch(4) + "\nwait 3\nmove 600 320\nwait 3\nmove " + Swatch(0) + "\nwait 3\n");
  EXPECT_TRUE(Sunken(0));
}

TEST_F(IconScreen, TheHelpShowsTheLineOfTheButtonClicked) {
  struct Case {
    const char* label;
    std::string clicks;
    std::string line;
  } cases[] = {
      {"opened", "", kFirstLine},
      {"a tool", Click(ToolButton(kFill)), "Fill Tool: Fill an area."},
      {"the last tool", Click(ToolButton(kCircle)), "Circle Button: Draw a circle any size."},
      {"a swatch", Click(Swatch(5)), "Palette: Select current drawing colors."},
      {"EXIT shows its line instead of leaving", Click(kExitButton), "Exit: End the program. <Does NOT! save!>"},
      {"the desktop's close box", Click(At(10, 8)), "Exit: End the program. <Does NOT! save!>"},
      {"DEL", Click(kDelButton), "Delete: Delete a icon from the directory."},
      {"the canvas keeps the line", Click(kSaveButton) + Click(Cell(20, 20)), "Save: Save the icon as is."},
      {"between buttons keeps it", Click(kLoadButton) + Click(At(114, 72)), "Load: Load a new icon."},
      {"the same button again", Click(kNewButton) + Click(kNewButton), "New: Start a new icon."},
      {"a click on the help box does nothing", Click(ToolButton(kPencil)) + Click(kHelpBox),
       "Pencil Tool: Changes color of one icon pixel."},
      {"reopened, the same button shows its line",
       Click(ToolButton(kLine)) + Press(At(600, 320), kRightClick) + kOpen + Click(ToolButton(kLine)),
       "Line Tool: Draw a line from point A to point B."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run("wait 3\n" + kOpen + c.clicks + "move 300 200\nwait 3\n");
    ASSERT_TRUE(run_.exit.script_ended) << LastLine(run_.exit);
    EXPECT_TRUE(StripShows(c.line));
    EXPECT_EQ(editor().colours[1], 12);  // a swatch in the help sets no colour
    EXPECT_EQ(editor().colours[2], 7);
  }
  // Through the window's help box too.
  Run("wait 3\n" + Click(kHelpBox) + Click(ToolButton(kScrollUp)) + "move 300 200\nwait 3\nshot help.png\n");
  EXPECT_TRUE(StripShows("Scroll Button: Scroll the icon up."));
}

TEST_F(IconScreen, OnlyUpperCaseHOpensTheHelp) {
  Run("wait 3\nkey h\nwait 5\n");
  EXPECT_EQ(Px(300, 310), 8);  // the work area, no strip
  Run("wait 3\nkey H\nwait 5\n");
  EXPECT_EQ(Px(300, 310), 9);
}

TEST_F(IconScreen, ClosingTheHelpLeavesTheScreenAsItWas) {
  // A sunken swatch, the help over it, closed by a right click where the
  // pointer rests: the same picture.
  const std::string hover = "wait 3\n" + Press(Swatch(4), kRightClick) + Click(Cell(3, 3)) + "move " + Swatch(1) +
                            "\nwait 3\nshot before.png\n";
  Run(hover + kOpen + Click(ToolButton(kFill)) + "move " + Swatch(1) + "\ndown R\nwait 3\nup R\nwait 5\nshot after.png\n");
  PngImage before = ReadPng((dir_ / "before.png").string()), after = ReadPng((dir_ / "after.png").string());
  ASSERT_TRUE(before.error.empty() && after.error.empty());
  EXPECT_EQ(test::FirstDifference([&](int x, int y) { return after.At(x, y); },
                                  [&](int x, int y) { return before.At(x, y); }),
            "");
  // Closed by a right click on the canvas or its own close box: nothing
  // drawn on the icon.
  for (const std::string& close : {Press(Cell(30, 30), kRightClick), Click(At(92, 308))}) {
    Run(hover + kOpen + close + "move 600 320\nwait 5\n");
    Icon want = Blank();
    Pix(want, 3, 3) = 12;
    ExpectIcon(want);
    EXPECT_EQ(Px(300, 310), 8);
  }
}

// The old colour picker no path calls: a left click on a cell sets the
// left colour, a right click on the wide cell the right one to no fill.
TEST(IconColrpick, CellsSetTheButtonColours) {
  test::Rig r(Variant::kIconEditor, "move 432 244\ndown L\nwait 20\nup L\nwait 20\nmove 480 258\ndown R\nwait 20\nup R\nwait 20\n");
  IconEditor e(r.t());
  e.colours = {0, 12, 7};
  for (int pass = 0; pass < 60 && (e.colours[1] == 12 || e.colours[2] == 7); ++pass) COLRPICK(e);
  EXPECT_EQ(e.colours[1], 9);   // the second row's fourth cell
  EXPECT_EQ(e.colours[2], 17);  // no fill
}

// The tour's page on the icon editor tells the canvas as the editor draws it.
TEST(IconEditorPage, SaysWhatTheCanvasShows) {
  const std::string file = test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/icedmlib.pan");
  std::string text;
  for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const Element e = ReadElementLine(file.substr(at, end - at));
    if (e.kind == ElementKind::kText) text += e.name + " ";
  }
  using namespace icon_area;
  EXPECT_NE(text.find(std::to_string(kWidth) + " by " + std::to_string(kHeight) + " pixels"), std::string::npos) << text;
  EXPECT_NE(text.find("each pixel as a " + std::to_string(kCellWidth) + " by " + std::to_string(kCellHeight) + " cell"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("magnified"), std::string::npos) << text;
}

}  // namespace
}  // namespace qvx
