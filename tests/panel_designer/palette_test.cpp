// Graphics > Colour Palette: where a click lands gives the current colour,
// which the next drawing command writes into its element line.
#include <gtest/gtest.h>

#include <string>

#include "editor_rig.h"
#include "panel_designer/commands.h"
#include "panel_runtime/element_lines.h"
#include "platform/frontend/png.h"

namespace qvx {
namespace {

using namespace test;

// Checks which colour code a palette choice leaves in current_colour, first as plain arithmetic
// through PaletteCode, then through scripted runs of the editor. A run opens the palette with
// kOpen, adds pointer or key input, and the result is read from the editor's state, its pixels or
// screenshots taken on the way. A Run starts from a fresh editor, so a choice carries over only
// within one script.
const std::string kOpen = Pick(kGraphics, 1) + "wait 20\n";

class Palette : public test::EditorRun {
 protected:
  int16_t Colour() { return editor().d.current_colour; }
};

// Rows 0 to 15 number the pairs from 18, and a pair and its mirror share one code. Row 0 takes 18
// to 33, and row 1 starts at column 1 with 34, so (5, 3) is 18 + 16 + 15 + 14 + 2 = 65, and so is
// (3, 5). Row 16 holds the plain colours, except that its column 16 gives 17, no fill.
TEST(PaletteCode, NumbersThePairsRowByRow) {
  struct Case {
    int16_t column, row, code;
  } cases[] = {{0, 0, 18}, {15, 0, 33}, {1, 1, 34}, {3, 5, 65}, {5, 3, 65}, {7, 8, 110}, {8, 7, 110},
               {15, 15, 153}, {0, 16, 0}, {15, 16, 15}, {16, 16, 17}};
  for (const Case& c : cases) EXPECT_EQ(PaletteCode(c.column, c.row), c.code) << c.column << "," << c.row;
}

// Cells repeat every 25 pixels across and 15 down. From cell (3, 5) at 267, 167, a click at 367,
// 212 is 100 further right and 45 lower, which makes column 7, row 8. Input that chooses nothing
// leaves 18, the code at program start.
TEST_F(Palette, ClickPositionsGiveTheirCodes) {
  struct Case {
    const char* label;
    std::string input;
    int16_t code;
  } cases[] = {
      {"cell column 3, row 5", Click(At(267, 167), 20), 65},
      {"cell column 5, row 3", Click(At(317, 137), 20), 65},
      {"cell column 7, row 8", Click(At(367, 212), 20), 110},
      {"cell column 15, row 15", Click(At(567, 317), 20), 153},
      {"cell column 0, row 0: a pair, though plain black", Click(At(190, 92), 20), 18},
      {"the grid area's left margin takes column 0", Click(At(180, 200), 20), PaletteCode(0, 7)},
      {"fourth swatch of the left strip", Click(At(160, 140), 20), 3},
      {"left band below the last swatch", Click(At(160, 330), 20), 0},
      {"left band at any height, above the dialog", Click(At(160, 40), 20), 0},
      {"top band right of the last swatch", Click(At(583, 75), 20), 17},
      {"the no-fill cell", Click(At(160, 75), 20), 17},
      {"sixth swatch of the top strip", Click(At(310, 74), 20), 5},
      {"Esc at once keeps the choice of program start", "key ESC\nwait 20\n", 18},
      {"the close box keeps it too", Click(At(147, 55), 20), 18},
      {"a click outside every band keeps it", Click(At(400, 340), 20), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(kOpen + c.input);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(Colour(), c.code);
    EXPECT_EQ(Px(300, 200), 8) << "the work area is back";
  }
}

TEST_F(Palette, TheChoiceCarriesIntoTheNextDrawingAndTheNextOpening) {
  // Column 3, row 5; a shadow box; the palette again, left with Esc.
  Run(kOpen + Click(At(267, 167), 20) + Pick(kGraphics, 10) +
      "move 99 99\nwait 2\ndown L\nwait 2\nmove 100 100\nwait 2\nmove 200 150\nwait 2\nup L\nwait 5\n" + kOpen +
      "key ESC\nwait 20\n" + kOpen + Click(At(367, 212), 20) + Pick(kGraphics, 10) +
      "move 299 99\nwait 2\ndown L\nwait 2\nmove 300 100\nwait 2\nmove 400 150\nwait 2\nup L\nwait 5\n");
  // The count stands one past the last line, so two boxes give 3.
  ASSERT_EQ(Count(), 3);
  const Element first = ReadElementLine(Line(1)), second = ReadElementLine(Line(2));
  EXPECT_EQ(first.kind, ElementKind::kShadowPanel);
  // The first box still has 65 after the palette has gone on to 110, because the code is written
  // into the element's own line.
  EXPECT_EQ(first.v[4], 65);
  EXPECT_EQ(second.v[4], 110);
  EXPECT_EQ(Px(150, 124), 3) << "pair (3, 5) shows its colours";
  EXPECT_EQ(Px(151, 124), 5);
  EXPECT_EQ(editor().rt.second_colour, 17) << "the field-box colour is not the palette's";
}

TEST_F(Palette, TheHoverFrameFollowsThePointerInsideTheGrid) {
  // Cell (3, 5) spans x 257-278, y 162-173: its top edge is white when
  // raised and black when framed.
  Run(kOpen + "move 267 167\nwait 5\nshot framed.png\nmove 400 60\nwait 5\nshot left.png\n" +
      "move 267 167\nwait 5\nshot again.png\nmove 292 167\nwait 5\nshot moved.png\nkey ESC\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  struct Shot {
    const char* file;
    uint32_t cell_3_5, cell_4_5;
  } shots[] = {{"framed.png", 0x000000, 0xFFFFFF},
               {"left.png", 0xFFFFFF, 0xFFFFFF},
               {"again.png", 0x000000, 0xFFFFFF},
               {"moved.png", 0xFFFFFF, 0x000000}};
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    const PngImage png = ReadPng((dir_ / s.file).string());
    ASSERT_TRUE(png.error.empty()) << png.error;
    EXPECT_EQ(png.At(262, 162), s.cell_3_5);
    EXPECT_EQ(png.At(287, 162), s.cell_4_5);
    EXPECT_EQ(png.At(257, 165), s.cell_3_5) << "left edge";
  }
  // The script has no click, so hovering alone has set the colour: (4, 5) counts as (5, 4), 18 +
  // 16 + 15 + 14 + 13 + 1 = 77.
  EXPECT_EQ(Colour(), PaletteCode(4, 5)) << "Esc keeps the cell the pointer last framed";
}

}  // namespace
}  // namespace qvx
