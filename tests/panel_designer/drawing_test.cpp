// The Graphics menu's drawing commands, chosen from the menu bar and driven
// by scripted mouse input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_designer/commands.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

using namespace test;

// A line or a circle drawn by a drag, and a press of the paint command.
constexpr test::DragPace kLineDrag{.settle = 2, .hold = 2, .travel = 2, .after = 5};
constexpr test::PressPace kPaintPress{.settle = 2, .hold = 2, .after = 5};

class Drawing : public test::EditorRun {};

TEST_F(Drawing, BoxKindsAppendTheirLines) {
  struct Case {
    const char* label;
    int item;
    std::string line;
    uint8_t top_edge, fill;
  } cases[] = {
      {"zone", 8, "021001001502000000000", 0, 0},
      {"outline", 9, "021001001502000000000", 0, 0},
      {"shadow", 10, "04100100150200000", 7, 0},
      {"inset", 11, "021001001502000000700", 0, 0},
      {"relief", 12, "021001001502000000007", 7, 0},
      {"bevel", 13, "05100100150200000", 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(Pick(kGraphics, c.item) + Draw(100, 100, 200, 150));
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Line(1), c.line);
    EXPECT_EQ(Px(150, 100), c.top_edge);
    EXPECT_EQ(Px(150, 125), c.fill);
    EXPECT_EQ(Px(150, 160), 8);  // the work area around it
    EXPECT_EQ(Px(150, 100, 1), c.top_edge);  // page 1 keeps the clean copy with the box
  }
}

TEST_F(Drawing, RubberBandLeavesNoTraceAndClamps) {
  // The frame passes (300, 120) on its way, then the drag leaves the work area.
  Run(Pick(kGraphics, 12) + "move 99 99\nwait 2\ndown L\nwait 2\nmove 100 100\nwait 2\nmove 300 120\nwait 2\n"
                            "move 700 400\nwait 2\nup L\nwait 5\nmove 300 300\nwait 5\n");
  EXPECT_EQ(Line(1), "021001003416340000007");
  EXPECT_EQ(Px(300, 120), 0);    // inside the box now: its fill, no dotted frame
  EXPECT_EQ(Px(200, 80), 8);     // above the box: untouched work area
}

TEST_F(Drawing, SmallBoxesAreCancelled) {
  struct Case {
    int dx, dy;
    bool kept;
  } cases[] = {{4, 40, false}, {5, 40, true}, {40, 4, false}, {40, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "x" + std::to_string(c.dy));
    Run(Pick(kGraphics, 12) + Draw(100, 100, 100 + c.dx, 100 + c.dy));
    EXPECT_EQ(Count(), c.kept ? 2 : 1);
  }
}

TEST_F(Drawing, TechBoxShrinksItsRectangle) {
  Run(Pick(kGraphics, 14) + Draw(100, 100, 200, 150));
  EXPECT_EQ(Line(1), "031051061451940000007");
  EXPECT_EQ(Px(101, 101), 0);  // the framed panel's fill, style 0: black
}

TEST_F(Drawing, LineCircleAndPaint) {
  Run(Pick(kGraphics, 3) + Drag(At(100, 100), At(200, 150), kLineDrag) + "move 300 300\nwait 5\n");
  EXPECT_EQ(Line(1), "1310010020015000");
  EXPECT_EQ(Px(100, 100), 0);
  EXPECT_EQ(Px(200, 150), 0);

  Run(Pick(kGraphics, 4) + Drag(At(300, 200), At(340, 210), kLineDrag) + "move 300 300\nwait 5\n");
  EXPECT_EQ(Line(1), "1430020004000");
  EXPECT_EQ(Px(340, 200), 0);  // the circle's rightmost pixel, radius 40

  // Below the diagonal the vertical distance gives the radius.
  Run(Pick(kGraphics, 4) + Drag(At(100, 200), At(110, 230), kLineDrag) + "move 300 300\nwait 5\n");
  EXPECT_EQ(Line(1), "1410020003000");

  Run(Pick(kGraphics, 6) + Press(At(300, 200), kPaintPress) + "move 300 300\nwait 5\n");
  EXPECT_EQ(Line(1), "0130020000");
  EXPECT_EQ(Px(10, 40), 0);  // colour 0 bounded only by the clip: the whole work area
  EXPECT_EQ(Px(3, 40), 8);   // the desktop outside the clip is untouched
}

TEST_F(Drawing, TextLinesStepDown) {
  Run(Pick(kGraphics, 5) + "click 100 100\nwait 5\ntype Hello\nkey ENTER\nwait 5\nkey ENTER\nwait 5\ntype Yo\n"
                           "key ESC\nwait 5\nmove 300 300\nwait 5\n");
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Line(1), "12Hello\xBA" "10008800");
  EXPECT_EQ(Line(2), "12Yo\xBA" "10011500");  // 88 + 17 (empty entry) + 17, then up 7
  EXPECT_EQ(editor().rt.second_colour, 17);
}

// Text ends when the next line would start at row 330 or below, on a
// mouse press while typing (the line typed so far is kept) and, with the
// pointer moved into the top rows, after the line typed so far: the empty
// fields that follow end at once until the 330 limit ends the command.
// Lines typed after the end reach no field.
TEST_F(Drawing, TextEndConditions) {
  const std::string after = "wait 5\nmove 300 300\nwait 5\ntype late\nkey ENTER\nwait 5\n";
  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> lines;
  } cases[] = {
      {"four lines from row 295, the fifth would start at 335",
       "click 100 300\nwait 5\ntype A\nkey ENTER\nwait 3\ntype B\nkey ENTER\nwait 3\ntype C\nkey ENTER\nwait 3\n"
       "type D\nkey ENTER\n",
       {"12A\xBA" "10028800", "12B\xBA" "10029800", "12C\xBA" "10030800", "12D\xBA" "10031800"}},
      {"an empty line reaching exactly 330 ends it", "click 100 318\nwait 5\nkey ENTER\nwait 3\ntype Z\nkey ENTER\n",
       {}},
      {"an empty line reaching 329 does not", "click 100 317\nwait 5\nkey ENTER\nwait 3\ntype Z\nkey ENTER\n",
       {"12Z\xBA" "10032200"}},
      {"a click ends it and keeps the line", "click 100 100\nwait 5\ntype Hi\nwait 3\nclick 400 200\n",
       {"12Hi\xBA" "10008800"}},
      {"the pointer into the top rows", "click 100 100\nwait 5\ntype Top\nwait 10\nmove 300 10\nwait 40\n",
       {"12Top\xBA" "10008800"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(Pick(kGraphics, 5) + c.script + after);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    ASSERT_EQ(Count(), int(c.lines.size()) + 1);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(int(i) + 1), c.lines[i]) << i + 1;
  }
}

TEST_F(Drawing, UndoRemovesTheLastOfThree) {
  Run(Pick(kGraphics, 12) + Draw(100, 100, 200, 150) + Pick(kGraphics, 12) + Draw(300, 100, 400, 150) +
      Pick(kGraphics, 3) + Drag(At(100, 250), At(200, 300), kLineDrag) + Pick(kEdit, 1) + "move 300 300\nwait 5\n");
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Line(1).substr(0, 2), "02");
  EXPECT_EQ(Line(2).substr(0, 14), "02100300150400");
  EXPECT_TRUE(Line(3).empty());
}


TEST_F(Drawing, ColourCodeVariants) {
  struct Case {
    const char* label;
    int16_t code;
    int item;
    std::string script;
    std::string line;  // "" when nothing is stored
    int x, y;
    uint8_t colour;
  } cases[] = {
      {"line in code 17 is a guide", 17, 3, Drag(At(100, 100), At(200, 100), kLineDrag), "", 150, 100, 12},
      {"line in code 16 draws 15", 16, 3, Drag(At(100, 100), At(200, 100), kLineDrag),
       "1310010020010016", 150, 100, 15},
      {"dither paint does nothing", 40, 6, Press(At(300, 200), kPaintPress), "", 300, 200, 8},
      {"zone box in a dither code", 41, 8, Draw(100, 100, 200, 150), "021001001502000414141", 150, 125, 8},
      {"circle in code 110", 110, 4, Drag(At(300, 200), At(340, 210), kLineDrag), "1430020004015", 340, 200, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The palette dialog is not there yet: the colour is set before the run.
    Run(Pick(kGraphics, c.item) + c.script + "move 300 300\nwait 5\n", {}, "1",
        [&c](Glyforge& e) { e.d.current_colour = c.code; });
    EXPECT_EQ(Count(), c.line.empty() ? 1 : 2);
    if (!c.line.empty()) {
      EXPECT_EQ(Line(1), c.line);
    }
    EXPECT_EQ(Px(c.x, c.y), c.colour);
  }
}

// SIZZLE stores the line and its sparkler entry together or, when either
// list is full, neither (with a beep).
TEST(Sizzle, PlacesASparklerOrRefusesWhenAListIsFull) {
  struct Case {
    const char* label;
    int16_t sparklers, elements;  // the counts before
    bool placed;
  } cases[] = {
      {"room in both lists", 1, 1, true},
      {"the nineteenth sparkler", 19, 30, true},
      {"the sparkler list full", 20, 30, false},
      {"the element list full", 5, 201, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::RigSetup setup = test::Rig::Setup(Variant::kPanelEditor, "move 320 200\nwait 2\ndown L\nwait 2\nup L\n");
    setup.runtime = true;
    test::Rig r(setup);
    Designer d(r.t(), r.rt());
    r.rt().sparkler_count = c.sparklers;
    r.rt().element_count = c.elements;
    SIZZLE(d);
    EXPECT_EQ(r.rt().sparkler_count, c.placed ? c.sparklers + 1 : c.sparklers);
    EXPECT_EQ(r.rt().element_count, c.placed ? c.elements + 1 : c.elements);
    EXPECT_EQ(r.m().sound.BeepCount(), c.placed ? 0 : 1);
    if (c.placed) {
      EXPECT_EQ(r.rt().elements[size_t(c.elements)], "SET SPARKLER( 320, 200)");
      EXPECT_EQ(r.rt().sparklers[size_t(c.sparklers + 1)], "320, 200");
    }
  }
}

}  // namespace
}  // namespace qvx

namespace qvx {
namespace {

// One run that draws a small panel with every kind of element the Graphics
// menu offers, in yellow; its screenshot is kept for a look.
TEST_F(Drawing, EveryKindOnOnePanel) {
  const std::string script =
      Pick(kGraphics, 12) + Draw(70, 90, 200, 150) +                      // relief
      Pick(kGraphics, 11) + Draw(220, 90, 350, 150) +                     // inset
      Pick(kGraphics, 9) + Draw(370, 90, 500, 150) +                      // outline
      Pick(kGraphics, 8) + Draw(520, 90, 580, 150) +                      // zone
      Pick(kGraphics, 10) + Draw(70, 170, 200, 230) +                     // shadow
      Pick(kGraphics, 13) + Draw(220, 170, 350, 230) +                    // bevel
      Pick(kGraphics, 3) + Drag(At(370, 180), At(580, 220), kLineDrag) +  // line
      Pick(kGraphics, 4) + Drag(At(450, 280), At(480, 285), kLineDrag) +  // circle
      Pick(kGraphics, 6) + Press(At(450, 280), kPaintPress) +             // paint
      Pick(kGraphics, 14) + Draw(500, 250, 620, 335) +                    // tech box
      Pick(kGraphics, 5) +
      "click 80 270\nwait 5\ntype Every element\nkey ENTER\nwait 3\ntype of a panel\n"
      "key ESC\nwait 5\n" +
      "wait 50\nmove 620 200\nwait 5\nshot every.png\n";
  Run(script, {}, "1", [](Glyforge& e) { e.d.current_colour = 14; });
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Count(), 13);  // eleven commands, the text two lines
  const char* codes[] = {"02", "02", "02", "02", "04", "05", "13", "14", "01", "03", "12", "12"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Line(i + 1).substr(0, 2), codes[i]) << i + 1;
  EXPECT_EQ(Px(450, 280), 14);  // the painted circle
  test::KeepShot(dir_ / "every.png", "glyforge-every-element.png");
}

}  // namespace
}  // namespace qvx
