// Presses as a hand makes them (about 100 ms): a press acts only on what
// it began on, and the scroll tool repeats at a typematic pace.
#include <gtest/gtest.h>

#include <functional>

#include "pixsmith_rig.h"

namespace qvx {
namespace {

using namespace test;
using namespace tool_code;

class IconPress : public PixsmithRun {};

TEST_F(IconPress, AStrokeReachesNothingItPassesOver) {
  struct Case {
    const char* label;
    std::string script;
    std::function<void(Icon&)> expect;
  } cases[] = {
      {"a pencil stroke from the canvas onto NEW leaves the icon", Click(Cell(5, 5)) + Drag(Cell(10, 10), kNewButton),
       [](Icon& x) { Pix(x, 5, 5) = Pix(x, 10, 10) = 12; }},
      {"onto EXIT the editor stays", Drag(Cell(10, 10), kExitButton) + Click(Cell(20, 20)),
       [](Icon& x) { Pix(x, 10, 10) = Pix(x, 20, 20) = 12; }},
      {"over a swatch the colour stays", Drag(Cell(10, 10), Swatch(1)) + Click(Cell(20, 20)),
       [](Icon& x) { Pix(x, 10, 10) = Pix(x, 20, 20) = 12; }},
      {"over a tool button the tool stays", Drag(Cell(10, 10), ToolButton(kFill)) + Click(Cell(20, 20)),
       [](Icon& x) { Pix(x, 10, 10) = Pix(x, 20, 20) = 12; }},
      {"onto the help box no help opens", Drag(Cell(10, 10), kHelpBox) + Click(Cell(20, 20)),
       [](Icon& x) { Pix(x, 10, 10) = Pix(x, 20, 20) = 12; }},
      {"from a tool button onto the canvas nothing is drawn", Drag(ToolButton(kPencil), Cell(10, 10)), [](Icon&) {}},
      {"from NEW onto the canvas nothing is drawn", Drag(kNewButton, Cell(10, 10)), [](Icon&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ExpectDrawn(c.script, c.expect);
  }
}

TEST_F(IconPress, APressInTheNameFieldDraggedOntoSaveSavesNothing) {
  Run("wait 3\n" + Click(kSaveButton) + "wait 5\n" + Drag("320 214", kDialogAction) + "wait 5\n");
  EXPECT_FALSE(Exists("ICONNAME.ICO"));
  // The dialog is still open for a press of its own.
  Run("wait 3\n" + Click(kSaveButton) + "wait 5\n" + Drag("320 214", kDialogAction) +
      Press(kDialogAction, kDialogPress));
  EXPECT_EQ(Read("ICONNAME.ICO").size(), 1138u);
}

// One pixel at the press, the next after 400 ms, then 12 a second.
TEST_F(IconPress, TheScrollToolRepeatsAtATypematicPace) {
  struct Case {
    const char* label;
    int hold_ms;
    int steps;
  } cases[] = {
      {"a person's click", 120, 1},
      {"a click of 150 ms", 150, 1},
      {"past the delay", 450, 2},
      {"a second", 1000, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run("wait 3\n" + Click(Cell(0, 5)) + Click(ToolButton(kScrollRight)) + "move " + Cell(20, 20) +
        "\nwait 2\ndown L\nsleep " + std::to_string(c.hold_ms) + "\nup L\nwait 5\n");
    Icon want = Blank();
    Pix(want, c.steps, 5) = 12;
    ExpectIcon(want);
  }
}

}  // namespace
}  // namespace qvx
