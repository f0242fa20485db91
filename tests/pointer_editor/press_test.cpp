// Presses as a hand makes them (about 100 ms): a press acts only on the
// part of the window it began on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arrowkit_rig.h"

namespace qvx {
namespace {

using namespace test;

// Each script presses on one part of the window and lets go on another, then the test looks in the
// screen, the editor's state or the folder for a sign that the second part acted.
class PointerPress : public ArrowkitRun {};

TEST_F(PointerPress, AStrokeReachesNothingItPassesOver) {
  // Cell (10, 10) is black in the arrow that Default draws.
  const size_t cell = 16 * 10 + 10;
  struct Case {
    const char* label;
    std::string script;
    // Called after the run, since Run replaces the editor: the checks must reach it through
    // editor() at that moment.
    std::function<void()> expect;
  } cases[] = {
      {"a white stroke off the grid onto Default keeps the drawing", Drag(Cell(10, 10), kDefault),
       [&] {
         EXPECT_EQ(CellColour(10, 10), 15);
         EXPECT_EQ(editor().image[256 + cell], '1');
       }},
      {"onto Save no dialog opens", Drag(Cell(10, 10), kSave),
       [this] { EXPECT_TRUE(editor().dialog_background.empty()); }},
      {"onto the black box the paint mode stays", Drag(Cell(10, 10), kBlack),
       [this] { EXPECT_EQ(editor().mode, paint_mode::kWhite); }},
      {"onto the close box the window stays", Drag(Cell(10, 10), kCloseBox),
       [this] { EXPECT_EQ(CellColour(10, 10), 15); }},
      {"from a button onto the grid nothing is painted", Drag(kTest, Cell(10, 10)),
       [this] { EXPECT_EQ(CellColour(10, 10), 7); }},
      {"from the hot-spot box onto the grid no mark moves", Drag(kHotSpot, Cell(10, 10)),
       [this] { EXPECT_EQ(editor().hot_x, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // White is chosen first, so a cell painted by mistake would turn from 7 to 15, and a press
    // taken by the black box would change the mode.
    Run("wait 3\n" + Click(kWhite) + c.script + "wait 3\n");
    ASSERT_TRUE(run_.exit.script_ended) << LastLine(run_.exit);
    c.expect();
  }
}

TEST_F(PointerPress, APressInTheNameFieldDraggedOntoAcceptSavesNothing) {
  Run("wait 3\n" + Click(kSave) + "wait 5\n" + Type("ABC", kTypeAfter) + Drag("300 222", kAccept) + "wait 5\n");
  EXPECT_FALSE(Exists("ABC.PTR"));
  // The saved background is empty while no dialog is open, as the Save case above expects.
  EXPECT_FALSE(editor().dialog_background.empty()) << "the dialog stays open";
}

}  // namespace
}  // namespace qvx
