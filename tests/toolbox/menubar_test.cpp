#include "toolbox/menubar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/frontend/png.h"
#include "tests/support/rig.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {
namespace {

using test::Rig;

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
  SETPTR(image, hx, hy, r.t().pointer.shapes[1]);
  std::string result = "unset";
  MENUBAR(r.t(), description, 1, 1, 349, 638, mode, result);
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
  EXPECT_EQ(r.t().pointer.mode, 0);  // hidden on return
  EXPECT_EQ(r.Px(100, 40), 0);       // the box is gone again
  EXPECT_EQ(r.Px(320, 20), 8);       // idle look
}

TEST(ToolboxMenuBar, QuickClickLeavesTheMenuOpen) {
  Rig r(Variant::kPanelEditor, "click 20 23\nwait 400\nmove 50 40\nwait 3\ndown L\nwait 3\nup L\n");
  EXPECT_EQ(RunBar(r, kInput), "keybd");
}

// The first menu of a bar at top 1, left 1, right 638, open, as the menu
// bar's geometry places it: the bar in its active look, the title pressed
// in, the box with its raised frame and shadow, the captions and dividers,
// and the highlight on item `lit` (0: none). `title_line` is the bar's
// text, the menu's title runs between the borders 4 and `title_right`.
void DrawOpenFirstMenu(Rig& r, const std::string& title_line, int title_right,
                       const std::vector<std::string>& captions, int lit) {
  Toolbox& t = r.t();
  Gfx& g = r.m().gfx;
  const int top = 1, x = 4;
  int w = 0, n = 0;
  for (size_t i = 0; i < captions.size(); ++i) {
    w = std::max(w, int(captions[i].size()));
    if (!captions[i].empty()) n = int(i) + 1;
  }
  SMLPANEL(t, top + 16, 0, top + 29, 639, 7, 0, 7);
  PUTTXT(t, title_line, -7, top + 20, 0);
  PUTTXT(t, title_line, -8, top + 19, 15);
  SMLPANEL(t, top + 16, x, top + 28, int16_t(title_right), 17, 15, 0);
  FASTFILL(t, x, top + 30, int16_t(x + 8 * w + 13), int16_t(top + 10 * n + 36), 7, 16);
  SMLPANEL(t, top + 30, x, int16_t(top + 10 * n + 36), int16_t(x + 8 * w + 13), 17, 0, 15);
  g.Line(x + 2, top + 10 * n + 36, x + 8 * w + 16, top + 10 * n + 38, 0, LineKind::kFilledBox);
  g.Line(x + 8 * w + 13, top + 32, x + 8 * w + 16, top + 10 * n + 36, 0, LineKind::kFilledBox);
  g.Line(x + 8 * w + 13, top + 30, x + 8 * w + 13, top + 32, 0, LineKind::kFilledBox);
  for (int i = 1; i <= int(captions.size()); ++i) {
    const std::string& c = captions[size_t(i - 1)];
    const int16_t tx = x - 3, ty = int16_t(top + 10 * i + 24);
    if (c.find("---") != std::string::npos) {
      g.Line(x + 2, top + 10 * i + 28, x + 8 * w + 11, top + 10 * i + 28, 0);
      g.Line(x + 2, top + 10 * i + 29, x + 8 * w + 11, top + 10 * i + 29, 15);
    } else if (i == lit) {
      SMLPANEL(t, int16_t(top + 10 * i + 23), x + 2, int16_t(top + 10 * i + 33), int16_t(x + 8 * w + 11), 17, 0, 15);
      PUTTXT(t, c, tx, ty, 0);
      PUTTXT(t, c, int16_t(tx + 1), int16_t(ty + 1), 15);
    } else {
      PUTTXT(t, c, int16_t(tx + 1), int16_t(ty + 1), 0);
      PUTTXT(t, c, tx, ty, 15);
    }
  }
}

// A shot taken with the arrow at (px, py) against a reference page: the
// 16 x 16 arrow image (hot spot at its (3, 2)) is left out.
std::string ShotDiffers(const PngImage& shot, Rig& shot_rig, Rig& reference, int px, int py) {
  const test::PixelAt got = test::ShotIndexes(shot, shot_rig.m().video), want = test::Page(reference.m().video);
  return test::FirstDifference(got, [&](int x, int y) {
    const bool arrow = x >= px - 3 && x <= px + 12 && y >= py - 2 && y <= py + 13;
    return arrow ? got(x, y) : want(x, y);
  });
}

// Open pull-downs over a green page, shot while the button is held: the
// highlight follows the pointer, a divider gets none, and the item left
// behind is drawn plain again.
TEST(ToolboxMenuBar, OpenPullDownTitleShadowDividersAndHighlight) {
  const std::string bar = T + "Input" + I + "Keyboard input routines" + K + "keybd" + I + "---" + K + I +
                          "Mouse sensing" + K + "mousense";
  const std::vector<std::string> captions = {"Keyboard input routines", "---", "Mouse sensing"};
  struct Case {
    const char* label;
    std::vector<int> rows;  // pointer rows visited in the box, the last one shot
    int lit;
    std::string result;     // released there
  } cases[] = {
      {"first item lit", {40}, 1, "keybd"},
      {"on to the divider: none lit", {40, 50}, 0, ""},
      {"over the divider to the third", {40, 50, 60}, 3, "mousense"},
      {"the box left below: the highlight stays", {60, 150}, 3, "mousense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    std::string script = "move 20 23\ndown L\nwait 300\n";
    for (int y : c.rows) script += "move 150 " + std::to_string(y) + "\nwait 3\n";
    // Released where the highlight is (row 50 for the divider).
    script += "shot " + dir.Path("open.png") + "\nmove 150 " + std::to_string(c.lit == 0 ? 50 : 30 + 10 * c.lit) +
              "\nwait 3\nup L\nwait 3\n";
    Rig r(Variant::kPanelEditor, script), want;
    test::Flood(r.m().video, 2);
    test::Flood(want.m().video, 2);
    const std::string result = RunBar(r, bar);
    DrawOpenFirstMenu(want, " Input ", 60, captions, c.lit);
    const PngImage shot = ReadPng(dir.Path("open.png"));
    ASSERT_TRUE(shot.error.empty()) << shot.error;
    EXPECT_EQ(ShotDiffers(shot, r, want, 150, c.rows.back()), "");
    EXPECT_EQ(result, c.result);
  }
}

TEST(ToolboxMenuBar, HoverHighlightsTheItem) {
  test::ScratchDir dir;
  Rig r(Variant::kPanelEditor, "click 20 23\nwait 400\nmove 50 40\nwait 3\nmove 50 50\nwait 3\nshot " +
                                   dir.Path("hover.png") + "\nmove 50 200\nwait 2\nclick 50 40\n");
  Rig want;
  EXPECT_EQ(RunBar(r, kInput), "keybd");
  // While the pointer rested on the second item: it lit, the first plain again.
  DrawOpenFirstMenu(want, " Input ", 60, {"Keyboard input routines", "Mouse sensing"}, 2);
  const PngImage shot = ReadPng(dir.Path("hover.png"));
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  EXPECT_EQ(ShotDiffers(shot, r, want, 50, 50), "");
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
    // button down then chooses the item under the pointer.
    Rig r(Variant::kPanelEditor, "move 20 23\ndown L\nwait 300\nmove 80 23\nwait 300\nup L\nwait 300\n"
                                 "move 80 200\nwait 3\nmove 70 50\n");
    EXPECT_EQ(RunBar(r, bar), "scr");
  }
}

TEST(ToolboxMenuBar, AChoiceTakesTheItemUnderThePointerNow) {
  // A press on "Input", the pointer down onto an item, away from the menu
  // with the button held, released there: the menu stays open, and the
  // pointer entering it with no button down chooses where it enters.
  const std::string held = "move 20 23\ndown L\nwait 300\n";
  struct Case {
    const char* label;
    std::string script;
    std::string chosen;
  } cases[] = {
      {"lit the first, left the menu, came back on the second",
       held + "move 50 40\nwait 3\nmove 300 40\nwait 3\nup L\nwait 5\nmove 50 50\n", "mousense"},
      {"lit the second, back onto the title, came down on the first",
       held + "move 50 50\nwait 3\nmove 20 23\nwait 3\nup L\nwait 5\nmove 50 40\n", "keybd"},
      {"lit the first, left the menu, came back on the box's margin",
       held + "move 50 40\nwait 3\nmove 300 40\nwait 3\nup L\nwait 5\nmove 50 33\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, c.script);
    EXPECT_EQ(RunBar(r, kInput), c.chosen);
  }
}

TEST(ToolboxMenuBar, APressBegunBelowTheBarChoosesNothing) {
  // The press begins in the work area and is dragged up onto "Input"
  // before the bar is called; the menus see it only once it is let go.
  const std::string dragged_up = "move 20 200\ndown L\nmove 20 23\n";
  struct Case {
    const char* label;
    std::string script;
    std::string chosen;
  } cases[] = {
      {"held on the title, down onto an item and let go there",
       dragged_up + "wait 300\nmove 50 50\nwait 3\nup L\nwait 5\n", ""},
      {"let go on the title, then clicked there: the menu is the click's",
       dragged_up + "wait 300\nup L\nwait 3\ndown L\nwait 3\nup L\nwait 300\nmove 50 40\nwait 3\ndown L\nwait 3\nup L\nwait 3\n",
       "keybd"},
      {"a press begun on the title chooses as before",
       "move 20 23\ndown L\nmove 20 23\nwait 300\nmove 50 50\nwait 3\nup L\nwait 3\n", "mousense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (Variant v : {Variant::kPanelEditor, Variant::kDemo}) {
      Rig r(v, c.script);
      int16_t x = 0, y = 0, buttons = 0;
      for (int i = 0; i < 2; ++i) MOUSEPOS(r.t(), x, y, buttons);  // the press begins before the bar
      EXPECT_EQ(RunBar(r, kInput), c.chosen);
    }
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
  EXPECT_EQ(r.t().pointer.mode, 2);  // the arrow still shows after "BAIL!"
}

// The callers redraw after "BAIL!"; the pull-down's save block must not
// stay taken, or after a few bails the next pull-down finds no DOS memory
// and stays on the screen when it closes.
TEST(ToolboxMenuBar, EveryBailGivesItsSaveBlockBack) {
  // Room for seven of the Input menu's blocks (232 units each), not eight.
  MachineConfig config;
  config.dos.free_memory_bytes = 32000;
  const std::string bail = "move 20 23\ndown L\nwait 3\nmove 10 8\n";
  std::string script;
  for (int i = 0; i < 8; ++i) script += bail;
  script += "move 20 23\nwait 300\nmove 50 50\nwait 3\nup L\nwait 3\n";
  Rig r(Variant::kPanelEditor, script, config);
  auto pattern = [](int x, int y) { return uint8_t((x / 3 + y) % 7 + 1); };
  const uint16_t free_before = r.m().dos.LargestFreeBlock();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    test::Paint(r.m().video, pattern);  // as the callers redraw
    ASSERT_EQ(RunBar(r, kInput), "BAIL!");
    EXPECT_TRUE(r.t().screen.live_blocks.empty());
    EXPECT_EQ(r.m().dos.LargestFreeBlock(), free_before);
  }
  test::Paint(r.m().video, pattern);
  ASSERT_EQ(RunBar(r, kInput), "mousense");
  // Below the bar the pull-down and its shadow are gone again.
  EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), pattern, {0, 31, 639, 349}), "");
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
  test::Flood(r.m().video, 3);  // not black, so that the shadow shows
  EXPECT_EQ(RunBar(r, bar), "BAIL!");
  // Nineteen titles of three characters: nothing drawn past column 1 + 8 * 57.
  for (int x = 460; x < 630; ++x)
    for (int y = 19; y < 29; ++y) ASSERT_NE(r.Px(x, y), 15) << x;
  // Twenty-one items: the box ends at row 1 + 10 * 21 + 36 = 247, its
  // shadow covers the two rows below, from column 4 + 2 on.
  EXPECT_EQ(r.Px(20, 246), 7);
  EXPECT_EQ(r.Px(20, 247), 0);
  EXPECT_EQ(r.Px(20, 249), 0);
  EXPECT_EQ(r.Px(20, 250), 3);
  EXPECT_EQ(r.Px(5, 248), 3);
  EXPECT_EQ(r.Px(20, 260), 3);
}

}  // namespace
}  // namespace qvx
