#include "toolbox/menubar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/pointer.h"
#include "toolbox_fixture.h"

namespace qvx {
namespace {

using rig::Rig;

const std::string T = "\xBA", I = "\xB3", K = "\xB1";

// The demonstration's "Input" menu; on the bar at top 1, left 1 its title
// lies between the borders 4 and 60, its box is rows 31..57, columns 4..201.
const std::string kInput = T + "Input" + I + "Keyboard input routines" + K + "keybd" + I + "Mouse sensing" + K + "mousense";

struct Outcome {
  std::string result;
  Rig rig;
};

std::string RunBar(Rig& r, const std::string& description, int16_t mode = 0) {
  std::string image;
  int16_t hx = 0, hy = 0;
  PTRARROW(image, hx, hy);
  SETPTR(image, hx, hy, r.t.pointer.shapes[1]);
  std::string result = "unset";
  MENUBAR(r.t, description, 1, 1, 349, 638, mode, result);
  return result;
}

TEST(ToolboxMenuBar, DescriptionReadAndWritten) {
  const std::vector<MenuBarMenu> menus = {
      {"Input", {{"Keyboard input routines", "keybd"}, {"---", ""}, {"Mouse sensing", "mousense"}}},
      {"Exit", {{"Quit", "QUIT"}}},
  };
  const std::string written = WriteMenuBar(menus);
  EXPECT_EQ(written, T + "Input" + I + "Keyboard input routines" + K + "keybd" + I + "---" + K + I + "Mouse sensing" +
                         K + "mousense" + T + "Exit" + I + "Quit" + K + "QUIT");
  EXPECT_EQ(ReadMenuBar(written), menus);

  struct Case {
    const char* label;
    std::string description;
    std::vector<MenuBarMenu> want;
  } cases[] = {
      {"item without a keyword mark", T + "A" + I + "plain" + I + "b" + K + "B", {{"A", {{"plain", ""}, {"b", "B"}}}}},
      {"keyword cut to 21", T + "A" + I + "x" + K + std::string(30, 'k'), {{"A", {{"x", std::string(21, 'k')}}}}},
      {"items before any title dropped", I + "lost" + K + "L" + T + "A" + I + "x" + K + "X", {{"A", {{"x", "X"}}}}},
      {"a title without an item in reach", T + std::string(30, 't') + I + "x" + K + "X", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMenuBar(c.description), c.want) << c.label;

  std::vector<MenuBarMenu> big(25, MenuBarMenu{"M", std::vector<MenuBarItem>(30, {"i", "K"})});
  const auto read = ReadMenuBar(WriteMenuBar(big));
  ASSERT_EQ(read.size(), size_t(kMenuBarMenus));
  EXPECT_EQ(read[0].items.size(), size_t(kMenuBarItems));
}

TEST(ToolboxMenuBar, PressOnTitleReleaseOnItem) {
  Rig r(Variant::kPanelEditor, "move 20 23\ndown L\nwait 300\nmove 50 50\nwait 3\nup L\nwait 3\n");
  EXPECT_EQ(RunBar(r, kInput), "mousense");
  EXPECT_EQ(r.t.pointer.mode, 0);  // hidden on return
  EXPECT_EQ(r.Px(100, 40), 0);     // the box is gone again
  EXPECT_EQ(r.Px(320, 20), 8);     // idle look
}

TEST(ToolboxMenuBar, QuickClickLeavesTheMenuOpen) {
  Rig r(Variant::kPanelEditor, "click 20 23\nwait 400\nmove 50 40\nwait 3\ndown L\nwait 3\nup L\n");
  EXPECT_EQ(RunBar(r, kInput), "keybd");
}

TEST(ToolboxMenuBar, HoverHighlightsTheItem) {
  Rig r(Variant::kPanelEditor, "click 20 23\nwait 400\nmove 50 40\nwait 3\nmove 50 50\nwait 3\nmove 50 200\n"
                               "wait 2\nclick 50 40\n");
  std::string result;
  EXPECT_EQ(RunBar(r, kInput), "keybd");
}

TEST(ToolboxMenuBar, DraggingAlongTheBarSwitchesMenus) {
  // Second menu "Out": title line " Input  Out ", borders 4, 60, 108.
  const std::string bar = kInput + T + "Out" + I + "Printer" + K + "prn" + I + "Screen" + K + "scr";
  {
    Rig r(Variant::kPanelEditor, "move 20 23\ndown L\nwait 300\nmove 80 23\nwait 300\nmove 70 50\nwait 3\nup L\n");
    EXPECT_EQ(RunBar(r, bar), "scr");
  }
  {
    // Released over the bar: the menu stays open; entering its box with no
    // button down then chooses the item last under the pointer (none).
    Rig r(Variant::kPanelEditor, "move 20 23\ndown L\nwait 300\nmove 80 23\nwait 300\nup L\nwait 300\n"
                                 "move 80 200\nwait 3\nmove 70 50\n");
    EXPECT_EQ(RunBar(r, bar), "");
  }
}

TEST(ToolboxMenuBar, TitlesUpToNineteenCharacters) {
  // The item marker is looked for in the p + 20 characters from the title
  // marker at the 1-based position p: a first title of 19 characters still
  // has its marker inside. Title line of 21 characters: borders 4 and 172.
  struct Case {
    const char* label;
    std::string title;
  } cases[] = {
      {"18 characters", std::string(18, 'T')},
      {"19 characters", std::string(19, 'T')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, "move 12 23\ndown L\nwait 300\nmove 20 40\nwait 3\nup L\nwait 3\n");
    EXPECT_EQ(RunBar(r, T + c.title + I + "One" + K + "one"), "one");
  }
}

TEST(ToolboxMenuBar, LeavingTheBarWithNoMenuOpen) {
  Rig r(Variant::kPanelEditor, "move 300 23\nwait 3\nmove 300 100\n");
  EXPECT_EQ(RunBar(r, kInput), "");
  EXPECT_EQ(r.Px(320, 20), 8);
}

TEST(ToolboxMenuBar, DividerAndLongKeyword) {
  const std::string bar = T + "A" + I + "Long" + K + std::string(25, 'Z') + I + "---" + K + I + "End" + K + "end";
  {
    Rig r(Variant::kPanelEditor, "click 10 23\nwait 400\nmove 12 40\nwait 3\nclick 12 40\n");
    EXPECT_EQ(RunBar(r, bar), std::string(21, 'Z'));
  }
  {
    Rig r(Variant::kPanelEditor, "click 10 23\nwait 400\nmove 12 50\nwait 3\nclick 12 50\n");
    EXPECT_EQ(RunBar(r, bar), "");
  }
}

TEST(ToolboxMenuBar, BailInTheCloseBox) {
  // Only while the menu settles; afterwards the close box is just outside.
  Rig r(Variant::kPanelEditor, "move 20 23\ndown L\nwait 3\nmove 10 8\nwait 3\n");
  EXPECT_EQ(RunBar(r, kInput), "BAIL!");
  EXPECT_EQ(r.t.pointer.mode, 2);  // the arrow still shows after "BAIL!"
}

TEST(ToolboxMenuBar, ModeOneDrawsWithoutPolling) {
  Rig r;
  const uint32_t polls = r.m().mouse.Calls(3);
  EXPECT_EQ(RunBar(r, kInput, 1), "");
  EXPECT_EQ(r.m().mouse.Calls(3), polls);
  EXPECT_EQ(r.Px(320, 20), 8);  // idle fill
  int text = 0;
  for (int x = 1; x < 60; ++x)
    for (int y = 20; y < 28; ++y) text += r.Px(x, y) == 7;
  EXPECT_GT(text, 20);  // " Input " in colour 7
}

TEST(ToolboxMenuBar, OverLongDescriptionsAreCut) {
  std::string bar;
  for (int m = 0; m < 25; ++m) {
    bar += T + char('A' + m);
    for (int i = 0; i < 30; ++i) bar += I + "x" + K + "k" + std::to_string(i);
  }
  Rig r(Variant::kPanelEditor, "move 10 23\ndown L\nwait 3\nmove 10 8\n");
  EXPECT_EQ(RunBar(r, bar), "BAIL!");
  // Nineteen titles of three characters: nothing drawn past column 1 + 8 * 57.
  for (int x = 460; x < 630; ++x)
    for (int y = 19; y < 29; ++y) ASSERT_NE(r.Px(x, y), 15) << x;
  // Twenty-one items: the box ends at row 1 + 10 * 21 + 36, its shadow below.
  EXPECT_EQ(r.Px(20, 246), 7);
  EXPECT_EQ(r.Px(20, 249), 0);
  EXPECT_EQ(r.Px(20, 260), 0);
}

}  // namespace
}  // namespace qvx
