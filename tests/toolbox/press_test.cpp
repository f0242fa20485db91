/*
 * Plays scripted mouse input into a rig and checks what the toolbox remembers about a press: where
 * it began, whether it is still held on a rectangle, and when a held target acts again. The
 * scripts reach the toolbox through repeated MOUSEPOS calls, so each case polls first and asks
 * afterwards. ForgetPress drops the remembered press in between, and a Typematic object carries
 * the repeat state from poll to poll.
 */
#include "toolbox/press.h"

#include <gtest/gtest.h>

#include <string>

#include "toolbox/pointer.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// The rectangle the cases ask about: strictly inside is x 51..149, y 101..129.
constexpr Rect kBox{100, 50, 130, 150};

// The coordinates are thrown away; the calls are made so that the script moves on and the toolbox
// sees each change of the buttons.
void Polls(Rig& r, int n) {
  int16_t x = 0, y = 0, buttons = 0;
  for (int i = 0; i < n; ++i) MOUSEPOS(r.t(), x, y, buttons);
}

TEST(ToolboxPress, WhereAPressBegan) {
  struct Case {
    const char* label;
    std::string script;
    bool forget_after_script;
    bool began_in, held_on;
  } cases[] = {
      {"pressed inside", "move 100 115\nwait 2\ndown L\nwait 3\n", false, true, true},
      {"pressed on the edge", "move 50 115\nwait 2\ndown L\nwait 3\n", false, false, false},
      {"pressed outside, moved in", "move 200 115\nwait 2\ndown L\nwait 2\nmove 100 115\nwait 3\n", false, false, false},
      {"pressed inside, moved out", "move 100 115\nwait 2\ndown L\nwait 2\nmove 200 115\nwait 3\n", false, true, false},
      {"pressed inside and let go: the last press", "move 100 115\nwait 2\ndown L\nwait 2\nup L\nwait 3\n", false, true,
       false},
      {"a press outside after one inside", "move 100 115\nwait 2\ndown L\nwait 2\nup L\nmove 200 115\nwait 2\ndown L\n"
                                         "wait 2\nmove 100 115\nwait 3\n",
       false, false, false},
      {"held when the run began", "down L\nmove 100 115\nwait 3\n", false, false, false},
      {"forgotten while held", "move 100 115\nwait 2\ndown L\nwait 3\n", true, false, false},
      {"the right button", "move 100 115\nwait 2\ndown R\nwait 3\n", false, true, true},
  };
  // The two answers part when the pointer leaves or the button comes up: where the press began
  // stays true, while held also needs the button down and the pointer inside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, c.script);
    // The longest script waits 2 + 2 + 2 + 2 + 3 = 11 polls, so 40 polls play each of them out.
    Polls(r, 40);
    // The button is still down here, and a press that was forgotten must not come back without a
    // new one.
    if (c.forget_after_script) ForgetPress(r.t());
    EXPECT_EQ(PressBeganIn(r.t(), kBox), c.began_in);
    EXPECT_EQ(HeldOn(r.t(), kBox), c.held_on);
  }
}

TEST(ToolboxPress, APressAfterForgettingCounts) {
  Rig r(Variant::kPanelEditor, "move 100 115\nwait 2\ndown L\nwait 3\nup L\nwait 2\ndown L\nwait 3\n");
  // The second press comes after 2 + 3 + 2 = 7 polls of waiting, so six polls stop short of it.
  Polls(r, 6);
  ForgetPress(r.t());
  EXPECT_FALSE(HeldOn(r.t(), kBox));
  Polls(r, 20);
  EXPECT_TRUE(HeldOn(r.t(), kBox));
}

// How often a target held for `hold_ms` of machine time acts: at the
// press, once the delay of 400 ms has passed, then every 1/12 s.
TEST(ToolboxPress, TypematicActsAtThePressThenAfterADelayAtASteadyRate) {
  struct Case {
    const char* label;
    std::string hold;
    int acts;
  } cases[] = {
      {"a click of three polls", "wait 3\n", 1},
      {"a person's press", "sleep 120\n", 1},
      {"just short of the delay", "sleep 390\n", 1},
      {"past the delay", "sleep 450\n", 2},
      {"a second: 0, 400, 483, ... 983 ms", "sleep 1000\n", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, "move 100 115\nwait 2\ndown L\n" + c.hold + "up L\nwait 3\n");
    Typematic repeat;
    int acts = 0;
    bool pressed = false;
    // The bound ends the loop even if the release is never seen.
    for (int i = 0; i < 3000; ++i) {
      int16_t x = 0, y = 0, buttons = 0;
      MOUSEPOS(r.t(), x, y, buttons);
      // Polls with no button count as the release only once a press was seen; before that they are
      // the lead-in of the script.
      if (buttons == 0 && pressed) break;
      if (buttons == 0) continue;
      pressed = true;
      if (TypematicDue(r.t(), repeat)) ++acts;
    }
    EXPECT_EQ(acts, c.acts);
  }
}

}  // namespace
}  // namespace qvx
