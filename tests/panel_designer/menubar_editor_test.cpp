// Interaction > MenuBar Definition on glyforge headless, and its slot table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_designer/menubar_editor.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "platform/frontend/png.h"

namespace qvx {
namespace {

using namespace test;

// The marks, spelt short for the expected descriptions.
#define T_ "\xBA"
#define I_ "\xB3"
#define K_ "\xB1"

// The dialog's hot spots.
constexpr int kLeftArrow[] = {105, 145}, kRightArrow[] = {175, 145}, kComplete[] = {140, 200},
              kCancel[] = {140, 270}, kCloseBox[] = {87, 76};

// Edit > Refresh Screen shows the panel, then the dialog opens over it.
std::string Open() { return Pick(test::kEdit, 5) + Pick(kInteraction, 5) + "move 300 330\nwait 5\n"; }
// The fields take a key a poll: typed text waits a poll a key and 4 more,
// a key 4 polls.
// A press on a hot spot held `hold`, then the pointer away below the dialog.
std::string Hit(const int (&at)[2], test::Wait hold = 3) {
  return test::Press(test::At(at[0], at[1]), {.hold = hold}) + test::Move(test::At(300, 330), 4);
}
// Fills the fields from the current one on: each entry, then Tab.
std::string Fields(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& text : texts) s += (text.empty() ? "" : Type(text, 4, 1)) + Key("TAB", 4);
  return s;
}

// Ten one-item menus A..J, and the same with one title changed.
std::string TenMenus() {
  std::string ten;
  for (char c = 'A'; c <= 'J'; ++c) ten += std::string(T_) + c + I_ "i" K_ "K";
  return ten;
}
std::string TenWithTitle(char menu, const char* title) {
  std::string bar = TenMenus();
  bar.replace(bar.find(std::string(T_) + menu), 2, std::string(T_) + title);
  return bar;
}

class MenuBarEditor : public test::EditorRun {
 protected:
  void SetUp() override { Install({"HELPLEFT.ICO", "HELPRITE.ICO"}); }
  // Runs the script on a panel whose menu bar is `bar`, with one framed panel.
  const RunResult& RunOn(const std::string& bar, const std::string& script) {
    return Run(script, {}, "1", {}, [bar](Glyforge& e) {
      Element frame;
      frame.kind = ElementKind::kFramedPanel;
      frame.v = {60, 50, 300, 500, 1, 0, 7};  // blue inside; its bar goes along rows 76..89
      e.rt.elements[1] = WriteElementLine(frame);
      e.rt.element_count = 2;
      e.t.field.panel_menu_bar = bar;
    });
  }
  const std::string& Bar() { return editor().t.field.panel_menu_bar; }
};

TEST_F(MenuBarEditor, DefinesTwoMenusAndDrawsTheBarAlongThePanel) {
  RunOn("", Open() + Fields({"File", "Open", "open", "---", "", "Quit", "quit"}) + Hit(kRightArrow) +
                Fields({"Help", "About", "about"}) + "shot form.png\n" + Hit(kComplete));
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Bar(), T_ "File" I_ "Open" K_ "OPEN" I_ "---" K_ I_ "Quit" K_ "QUIT" T_ "Help" I_ "About" K_ "ABOUT");

  // While it ran: the form over the panel, the second menu on it.
  const PngImage form = ReadPng((dir_ / "form.png").string());
  ASSERT_EQ(form.width, 640);
  EXPECT_EQ(form.At(300, 200), 0x0000AAu) << "the item box in blue";
  EXPECT_EQ(form.At(100, 145), 0x0000AAu) << "the left arrow";
  EXPECT_EQ(form.At(88, 132), 0xAAAAAAu) << "on its grey face";

  // Afterwards: the panel again, its bar along the top in the idle look,
  // the titles in grey; no trace of the form; page 1 holds the same.
  EXPECT_EQ(Px(300, 82), 8);
  int title_pixels = 0;
  for (int y = 79; y <= 86; ++y)
    for (int x = 50; x <= 100; ++x) title_pixels += Px(x, y) == 7;
  EXPECT_GT(title_pixels, 10);
  EXPECT_EQ(Px(300, 200), 1) << "inside the framed panel";
  EXPECT_EQ(Px(540, 200), 8) << "the work area where the form stood";
  for (int y = 35; y <= 341; y += 3)
    for (int x = 6; x <= 634; x += 3) ASSERT_EQ(Px(x, y, 1), Px(x, y)) << "page 1 at " << x << "," << y;
  EXPECT_EQ(editor().t.field.menu_editor_active, 0);
  EXPECT_TRUE(editor().rt.req_fields[2].empty());
  EXPECT_TRUE(editor().rt.req_buttons[2].empty());

  // The panel file keeps the bar in its "54" line.
  PanelFileHead head;
  head.name = "MENUS";
  const std::vector<std::string> lines = PanelFileLines(editor().rt, head);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "54" + Bar());
  const std::string defined = Bar();
  CLEAR(editor().d);
  ReadPanelLines(editor().rt, lines);
  EXPECT_EQ(Bar(), defined);
}

TEST_F(MenuBarEditor, SaveAndOpenKeepTheBar) {
  Install({"savefile.REQ", "LOADPANL.REQ", "FILENFND.REQ"});
  const std::string accept = "key RIGHT\nwait 4\nkey ENTER\nwait 10\n";
  RunOn("", Open() + Fields({"File", "Quit", "quit"}) + Hit(kComplete) + Pick(test::kFile, 4) +
                "wait 10\ntype MENUS\nwait 20\n" + accept + Pick(test::kFile, 1) + Pick(test::kFile, 3) +
                "wait 20\nkey ENTER\nwait 20\nmove 300 330\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_NE(Read("MENUS.PAN").find("\r\n54" T_ "File" I_ "Quit" K_ "QUIT\r\n"), std::string::npos);
  EXPECT_EQ(Bar(), T_ "File" I_ "Quit" K_ "QUIT");
  EXPECT_EQ(Px(300, 200), 1) << "the opened panel drawn";
}

// A field's text is drawn as the dialogs draw a value: PUTTXT at x - 5,
// which puts the first glyph's left column at x + 4.
TEST_F(MenuBarEditor, FieldTextsStandWhereTheDialogsPutThem) {
  RunOn(T_ "T" I_ "M" K_ "M", Open() + "shot fields.png\n" + Hit(kComplete));
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage shot = ReadPng((dir_ / "fields.png").string());
  ASSERT_EQ(shot.width, 640);
  for (int field_x : {211, 379}) {  // the caption and the keyword of item 1 (row 113)
    SCOPED_TRACE(field_x);
    int leftmost = 640;
    for (int y = 115; y <= 122; ++y)
      for (int x = field_x + 1; x < field_x + 20; ++x)
        if (shot.At(x, y) == 0xFFFFFFu) leftmost = std::min(leftmost, x);
    EXPECT_EQ(leftmost, field_x + 4);
  }
}

TEST_F(MenuBarEditor, EndingTheDialog) {
  const std::string old = T_ "Old" I_ "Item" K_ "KW";
  struct Case {
    const char* label;
    std::string script;
    std::string bar;
  } cases[] = {
      {"Complete keeps the edits", Key("CTRL-Y", 4) + Fields({"New"}) + Hit(kComplete), T_ "New" I_ "Item" K_ "KW"},
      {"Cancel after a page change brings back the old bar",
       Key("CTRL-Y", 4) + Fields({"New"}) + Hit(kRightArrow) + Hit(kLeftArrow) + Hit(kCancel), old},
      {"the close box keeps the edits up to the last page change",
       Key("CTRL-Y", 4) + Fields({"New"}) + Hit(kRightArrow) + Fields({"Two", "Cap", "kw"}) + Hit(kCloseBox),
       T_ "New" I_ "Item" K_ "KW"},
      // The field being typed in is not kept; the fields left before are.
      {"the pointer up to the editor's bar",
       Key("TAB", 4) + Type("X", 4, 1) + Key("TAB", 4) + Type("Y", 4, 1) + "move 300 20\nwait 5\n" +
           "move 300 330\nwait 5\n",
       T_ "Old" I_ "ItemX" K_ "KW"},
      {"the sample bar keeps what the field holds",
       Type("Ab", 4, 1) + "move 300 91\nwait 5\nmove 300 330\nwait 5\n" + Key("TAB", 4) + Hit(kComplete),
       T_ "OldAb" I_ "Item" K_ "KW"},
      {"Up from the title goes round to the last item",
       Key("UP", 4) + Key("UP", 4) + Type("Last", 4, 1) + Key("TAB", 4) + Type("k", 4, 1) + Hit(kComplete),
       T_ "Old" I_ "Item" K_ "KW" I_ "Last" K_ "K"},
      {"Complete on an empty bar",
       Key("CTRL-Y", 4) + Key("TAB", 4) + Key("CTRL-Y", 4) + Key("TAB", 4) + Key("CTRL-Y", 4) + Hit(kComplete), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(old, Open() + c.script);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(Bar(), c.bar);
    EXPECT_EQ(editor().t.field.menu_editor_active, 0);
  }
}

TEST_F(MenuBarEditor, PagesBetweenMenus) {
  const std::string ten = TenMenus();
  const auto with_title = TenWithTitle;
  struct Case {
    const char* label;
    std::string bar;
    std::string clicks;
    std::string expected;
  } cases[] = {
      {"three menus open on the second", T_ "A" I_ "i" K_ "K" T_ "B" I_ "i" K_ "K" T_ "C" I_ "i" K_ "K", "",
       T_ "A" I_ "i" K_ "K" T_ "BX" I_ "i" K_ "K" T_ "C" I_ "i" K_ "K"},
      {"one click turns one page", T_ "A" I_ "i" K_ "K" T_ "B" I_ "i" K_ "K" T_ "C" I_ "i" K_ "K", Hit(kRightArrow),
       T_ "A" I_ "i" K_ "K" T_ "B" I_ "i" K_ "K" T_ "CX" I_ "i" K_ "K"},
      {"back one page from the ninth", ten, Hit(kLeftArrow), with_title('H', "HX")},
      {"one menu opens on it", T_ "A" I_ "i" K_ "K", "", T_ "AX" I_ "i" K_ "K"},
      {"left of the first stays", T_ "A" I_ "i" K_ "K", Hit(kLeftArrow), T_ "AX" I_ "i" K_ "K"},
      {"ten menus open on the ninth", ten, "", with_title('I', "IX")},
      {"right of the tenth stays", ten, Hit(kRightArrow) + Hit(kRightArrow), with_title('J', "JX")},
      {"an empty bar opens on the first", "", Hit(kRightArrow) + Hit(kLeftArrow), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(c.bar, Open() + c.clicks + Fields({"X"}) + Hit(kComplete));
    // An empty bar gets a title without items, which the bar leaves out.
    EXPECT_EQ(Bar(), c.expected);
  }
}

TEST_F(MenuBarEditor, AHeldArrowTurnsPagesAtATypematicPace) {
  // The dialog opens on the ninth of ten menus. A page turns at the
  // press, then after 400 ms and every 1/12 s: 0, 400, 483, 567, 650 ms.
  const std::string ten = TenMenus();
  const auto with_title = TenWithTitle;
  auto held = [](const int(&at)[2], int ms) { return Hit(at, test::Ms(ms)); };
  struct Case {
    const char* label;
    std::string presses;
    std::string expected;
  } cases[] = {
      {"a person's click turns one page", held(kLeftArrow, 120), with_title('H', "HX")},
      {"held 700 ms, five pages", held(kLeftArrow, 700), with_title('D', "DX")},
      {"held a second from the fourth, back to the first", held(kLeftArrow, 700) + held(kLeftArrow, 1000),
       with_title('A', "AX")},
      {"the right arrow stops at the tenth", held(kRightArrow, 1000), with_title('J', "JX")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(ten, Open() + c.presses + Fields({"X"}) + Hit(kComplete));
    EXPECT_EQ(Bar(), c.expected);
  }
}

TEST_F(MenuBarEditor, PreviewOpensTheMenus) {
  // The pointer into the sample bar, a press on "File" held while the
  // pointer goes down to "Quit", released there: the keyword goes nowhere.
  RunOn(T_ "File" I_ "Open" K_ "OPEN" I_ "---" K_ I_ "Quit" K_ "QUIT",
        Open() +
            "move 100 91\nwait 3\ndown L\nwait 300\nmove 100 128\nwait 5\nshot preview.png\nup L\nwait 5\n"
            "move 300 330\nwait 5\n" +
            Hit(kComplete));
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage shot = ReadPng((dir_ / "preview.png").string());
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(84, 102), 0xAAAAAAu) << "the pull-down under the sample bar";
  EXPECT_EQ(shot.At(120, 110), 0xAAAAAAu);
  EXPECT_EQ(Bar(), T_ "File" I_ "Open" K_ "OPEN" I_ "---" K_ I_ "Quit" K_ "QUIT");
  EXPECT_TRUE(run_.exit.script_ended) << "the QUIT chosen in the preview went nowhere";
}

TEST_F(MenuBarEditor, ClosingAPullDownAtOnceLeavesNoTrace) {
  // A quick click on "File" opens its menu; the pointer reaching the close
  // box before the menu has settled leaves the bar with the menu drawn.
  RunOn(T_ "File" I_ "Open" K_ "OPEN", Open() +
                                           "move 100 91\nwait 3\ndown L\nwait 2\nup L\nwait 2\nmove 87 76\nwait 3\n"
                                           "move 300 330\nwait 5\nshot after.png\n" +
                                           Hit(kComplete));
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage shot = ReadPng((dir_ / "after.png").string());
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(84, 102), 0x5555FFu) << "the dialog's frame where the pull-down was";
  EXPECT_EQ(Bar(), T_ "File" I_ "Open" K_ "OPEN");
}

// ---------------------------------------------------------------- the slot table

TEST(MenuSlots, ReadAndWrite) {
  std::string sixteen = T_ "M";
  for (int j = 1; j <= 16; ++j) sixteen += I_ "c" + std::to_string(j) + K_ "K" + std::to_string(j);
  std::string fifteen = T_ "M";
  for (int j = 1; j <= 15; ++j) fifteen += I_ "c" + std::to_string(j) + K_ "K" + std::to_string(j);
  std::string eleven, ten;
  for (int m = 0; m < 11; ++m) {
    const std::string menu = T_ "m" + std::to_string(m) + I_ "c" K_ "K";
    eleven += menu;
    if (m < 10) ten += menu;
  }
  struct Case {
    const char* label;
    std::string in;
    int menus;
    std::string out;
  } cases[] = {
      {"empty", "", 0, ""},
      {"two menus come back as they were", T_ "File" I_ "Open" K_ "OPEN" I_ "---" K_ T_ "Help" I_ "About" K_ "ABOUT", 2,
       T_ "File" I_ "Open" K_ "OPEN" I_ "---" K_ T_ "Help" I_ "About" K_ "ABOUT"},
      {"a keyword cut at 20", T_ "F" I_ "c" K_ "ABCDEFGHIJKLMNOPQRSTUVWXY", 1, T_ "F" I_ "c" K_ "ABCDEFGHIJKLMNOPQRST"},
      {"a keyword cut before a blank", T_ "F" I_ "c" K_ "MY CMD", 1, T_ "F" I_ "c" K_ "MY"},
      {"a sixteenth item does not fit", sixteen, 1, fifteen},
      {"an eleventh menu does not fit", eleven, 10, ten},
      {"an item without a caption is left out", T_ "F" I_ K_ "KW" I_ "c" K_ "K", 1, T_ "F" I_ "c" K_ "K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> slots;
    EXPECT_EQ(ReadMenuSlots(c.in, slots), c.menus);
    ASSERT_EQ(slots.size(), size_t(kMenuSlots));
    EXPECT_EQ(WriteMenuSlots(slots), c.out);
  }
}

TEST(MenuSlots, WhereTheSlotsGo) {
  std::vector<std::string> slots;
  ReadMenuSlots(T_ "File" I_ "Open" K_ "open" T_ "Help" I_ "About" K_ "ABOUT", slots);
  EXPECT_EQ(slots[1], "File");
  EXPECT_EQ(slots[2], "Open");
  EXPECT_EQ(slots[3], "open") << "the case of a parsed keyword is kept";
  EXPECT_EQ(slots[32], "Help");
  EXPECT_EQ(slots[33], "About");

  // Written back: a menu without a title adds its items to the one before;
  // a title without items, or items before any title, go nowhere.
  struct Case {
    const char* label;
    std::vector<std::pair<int, std::string>> filled;
    std::string bar;
  } cases[] = {
      {"untitled second menu", {{1, "A"}, {2, "a"}, {32, ""}, {33, "b"}, {34, "B"}}, T_ "A" I_ "a" K_ I_ "b" K_ "B"},
      {"title without items", {{1, "A"}, {32, "B"}, {33, "b"}}, T_ "B" I_ "b" K_},
      {"items before any title", {{2, "a"}, {3, "K"}, {32, "B"}, {33, "b"}}, T_ "B" I_ "b" K_},
      {"a gap between items", {{1, "A"}, {2, "a"}, {6, "c"}, {7, "C"}}, T_ "A" I_ "a" K_ I_ "c" K_ "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> table(kMenuSlots);
    for (const auto& [slot, text] : c.filled) table[size_t(slot)] = text;
    EXPECT_EQ(WriteMenuSlots(table), c.bar);
  }
}

#undef T_
#undef I_
#undef K_

}  // namespace
}  // namespace qvx
