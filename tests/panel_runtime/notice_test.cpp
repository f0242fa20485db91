#include "panel_runtime/notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panel_runtime/runtime_rig.h"
#include "tests/support/scratch.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

using test::RuntimeRig;
using test::ScratchDir;

// A screen with something on both pages, so that what comes back shows.
void Scenery(RuntimeRig& rig) {
  for (int page = 0; page < 2; ++page)
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) rig.m().video.SetPixel(page, x, y, uint8_t(page ? 5 : (x / 40 + y / 50) % 16));
}

// The notice as the user sees it: drawn over the screen, closed with a
// click on Acknowledge, the screen put back and page 1 left holding it.
TEST(NoticeBox, AcknowledgedWithAClickOnTheButton) {
  ScratchDir shots;
  RuntimeRig rig("move 20 20\nshot " + shots.Path("notice.png") + "\nclick 300 175\n");
  Scenery(rig);
  std::vector<uint8_t> before = rig.Screen();
  NOTICEBOX(rig.t(), "The profile database", "could not be read.", "", "Press Acknowledge.");
  EXPECT_EQ(rig.t().pointer.mode, 0);  // left hidden for the caller
  std::vector<uint8_t> after = rig.Screen();
  // Page 0 as it was, page 1 a copy of it.
  std::copy(before.begin(), before.begin() + 640 * 350, before.begin() + 640 * 350);
  EXPECT_EQ(test::FirstDifference(after, before), "");
  ASSERT_EQ(rig.host().Shots().size(), 1u);
  EXPECT_TRUE(rig.host().Errors().empty());
}

TEST(NoticeBox, ShowsTheFirst35CharactersOfALine) {
  const std::string line35 = "12345678901234567890123456789012345";
  std::string shots[2];
  for (int i = 0; i < 2; ++i) {
    ScratchDir shot;
    RuntimeRig rig("move 20 20\nshot " + shot.Path("n.png") + "\nclick 300 175\n");
    NOTICEBOX(rig.t(), i ? line35 + "TOO LONG" : line35, "", "", i ? line35 + "!" : line35);
    shots[i] = test::ReadFile(rig.host().Shots()[0]);
  }
  EXPECT_FALSE(shots[0].empty());
  EXPECT_EQ(shots[0], shots[1]);
}

// Only the left button alone, on the button or the close box, closes it.
TEST(NoticeBox, WhatClosesIt) {
  struct Case {
    const char* label;
    const char* script;
    size_t closing_step;  // script steps applied when it returns (a click is 4: move, down, wait, up)
  } cases[] = {
      {"both buttons held, then the right let go", "move 300 175\ndown R\ndown L\nwait 30\nup R\nwait 5\nclick 300 175\n",
       5},
      {"right click, click outside, then the close box",
       "move 300 175\ndown R\nup R\nclick 300 140\nclick 150 70\nwait 5\nclick 300 175\n", 9},
      {"on the button's frame edge (x 145) and then inside", "click 145 175\nclick 146 175\nwait 5\nclick 300 175\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RuntimeRig rig(c.script);
    NOTICEBOX(rig.t(), "a", "b", "c", "d");
    EXPECT_EQ(rig.host().StepsApplied(), c.closing_step);
  }
}

TEST(SortList, AscendingByCodeUpToTheFirstEmptyElement) {
  struct Case {
    const char* label;
    std::vector<std::string> list, sorted;
  } cases[] = {
      {"capitals before lower case", {"0", "b", "a", "C", ""}, {"0", "C", "a", "b", ""}},
      {"element 1 empty sorts nothing", {"z", "", "b", "a"}, {"z", "", "b", "a"}},
      {"one entry", {"z", "b", "", "a"}, {"z", "b", "", "a"}},
      {"the shorter of two with one start first", {"", "ab", "a", "abc", "b"}, {"", "a", "ab", "abc", "b"}},
      {"codes above 127 after the letters", {"", "\xE9t\xE9", "zoo", "Zoo", ""}, {"", "Zoo", "zoo", "\xE9t\xE9", ""}},
      {"entries after the empty one stay", {"q", "d", "c", "b", "", "z", "a"}, {"q", "b", "c", "d", "", "z", "a"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    SORTLIST(c.list);
    EXPECT_EQ(c.list, c.sorted);
  }
  // No empty element: elements 1 to 100 are sorted and 101 stays.
  std::vector<std::string> full(102), want(102);
  for (int i = 0; i <= 101; ++i) full[size_t(i)] = std::to_string(1000 - i * 7 % 101);
  want = full;
  std::sort(want.begin() + 1, want.begin() + 101);
  SORTLIST(full);
  EXPECT_EQ(full, want);
}

}  // namespace
}  // namespace qvx
