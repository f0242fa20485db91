// Presses as a hand makes them (about 100 ms): a press acts only on the
// zone it began in, and a menu choice takes the item under the pointer.
#include <gtest/gtest.h>

#include <string>

#include "demo_rig.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::tour_bar;

class TarstourPress : public DemoRun {};

TEST_F(TarstourPress, APressDraggedIntoAZoneLeavesNothingAndStartsNothing) {
  struct Case {
    const char* label;
    std::string script;
    int page_x, page_y;  // a light grey point of the page that must still show; 0: the main screen
  } cases[] = {
      {"a page's close zone", Choose(kAbout, 1) + kAway + Drag("300 250", "160 316"), 152, 316},
      {"the icon editor's start zone", Choose(kGraphics, 8) + kAway + Drag("300 200", "300 257"), 398, 257},
      {"the pointer editor's start zone", Choose(kGraphics, 9) + kAway + Drag("200 250", "100 300"), 325, 300},
      {"the main window's close box", Drag("300 250", "60 140"), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult& r = Run(c.script + kAway + "shot tarstour_press.png\n");
    EXPECT_EQ(LastLine(r.exit), "exit script");
    if (c.page_x != 0) EXPECT_EQ(Shot("tarstour_press.png")(c.page_x, c.page_y), 7) << "still on the page";
    else EXPECT_EQ(MainScreenDifference(), "");
  }
}

TEST_F(TarstourPress, AMenuLeftWithTheButtonAndEnteredAgainOpensTheItemUnderThePointer) {
  // Graphics pressed and held, the pointer down onto "Colours", off the
  // menu to the side, released there; then in again onto "Box types
  // galore!" with no button down.
  const RunResult& r = Run("move 245 152\nwait 3\ndown L\nwait 300\nmove 245 169\nwait 3\nmove 600 169\nwait 3\n"
                           "up L\nwait 5\nmove 600 300\nwait 3\nmove 300 199\nwait 20\n" +
                           kAway + "shot tarstour_reentered.png\n");
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(Shot("tarstour_reentered.png")(385, 300), 7) << "the boxes page, not the colour palette";
}

}  // namespace
}  // namespace qvx
