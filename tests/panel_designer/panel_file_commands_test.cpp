// File > Save and File > Open on glyforge headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/render.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"

namespace qvx {
namespace {

using namespace test;

// Drives Save and Open through their menus and dialogs, then checks three things against each
// other: the .PAN file on disk, the element and definition lists in memory, and the pixels on
// screen. The usual path is to draw or preset a panel, save it, open it again and compare. Other
// tests leave a dialog early or give a bad name, and there the design must stay as it was. The
// constants are menu positions handed to Pick, and they depend on the order of the items in the
// editor's menus.
constexpr int kNew = 1, kOpen = 3, kSave = 4, kReliefBox = 12;


class PanelFileCommands : public EditorRun {
 protected:
  // Installed before each test, since the runs need these requesters in their directory. The
  // empty-name test counts the directory's files, so adding one here changes the limit there.
  void SetUp() override { Install({"savefile.REQ", "LOADPANL.REQ", "FILENFND.REQ"}); }
};

TEST_F(PanelFileCommands, SaveThenOpenFromTheListAndByName) {
  // Reads as code 02, then top 100, left 100, bottom 150, right 200 and fill 000. The line puts y
  // before x, while Draw(100, 100, 200, 150) below gives x first.
  const std::string box = "02100100150200000" "0007";
  // Shared by the three runs, so that each begins with the box drawn and saved, whatever the run
  // before it did.
  const std::string save = Pick(kGraphics, kReliefBox) + Draw(100, 100, 200, 150) + Pick(kFile, kSave) + "wait 10\n" +
                           Type("BOXES", kTypeAfter) + kAccept;
  Run(save + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_TRUE(Exists("BOXES.PAN"));
  const std::string file = Read("BOXES.PAN");
  // The name is padded to eight columns after the star. The "&" line that follows has the same
  // eight columns for the next panel, blank here because none was entered.
  EXPECT_EQ(file.substr(0, 9), "*BOXES   ");
  EXPECT_NE(file.find("\r\n&        00\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n" + box + "\r\n"), std::string::npos) << file;
  EXPECT_EQ(RTRIM(editor().rt.panel_header[1]), "BOXES");
  const std::vector<uint8_t> drawn = test::Capture(run_.machine->video);

  // New, then Open and Enter on the list's first row.
  Run(save + Pick(kFile, kNew) + Pick(kFile, kOpen) + "wait 20\nkey ENTER\nwait 20\nmove 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  // One element gives a count of 2, as the count stands one past the last line.
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), box);
  EXPECT_EQ(editor().rt.panel_name, "BOXES");
  // The work area as drawn (the box's edges are redrawn by the panel's drawing).
  EXPECT_EQ(test::FirstDifference(test::Page(run_.machine->video), [&](int x, int y) { return drawn[size_t(y * 640 + x)]; },
                                  {6, 35, 634, 341}),
            "");
  EXPECT_FALSE(Exists("newtemp.$$$"));

  // New, then Open, "?" for the name dialog, the name typed.
  Run(save + Pick(kFile, kNew) + Pick(kFile, kOpen) + "wait 20\nkey ?\nwait 20\n" + Type("boxes", kTypeAfter) +
      kAccept + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), box);
}

// After the notice, a click and two Escs back out of what Open has put up. The box drawn
// beforehand must still be the only element, and the missing name must not have come into being as
// a file.
TEST_F(PanelFileCommands, AMistypedNameKeepsThePanel) {
  Run(Pick(kGraphics, kReliefBox) + Draw(100, 100, 200, 150) + Pick(kFile, kOpen) + "wait 20\nkey ?\nwait 20\n" +
      Type("NOSUCH", kTypeAfter) + kAccept + "shot notfound.png\n" +
      "click 320 200\nwait 5\nkey ESC\nwait 10\nkey ESC\nwait 10\n" + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Count(), 2) << "the design is kept";
  EXPECT_EQ(Line(1).substr(0, 2), "02");
  EXPECT_FALSE(Exists("NOSUCH.PAN")) << "the file test creates nothing";
}

// Open's name dialog left any way but Load: Open ends, and the design is
// the one drawn before, in the lists and on the screen.
TEST_F(PanelFileCommands, ANameDialogLeftWithoutLoadingKeepsTheDesign) {
  // A valid panel that could be loaded, so only the way the dialog is left keeps it out. Its one
  // box covers rows 200 to 250 and columns 200 to 300 with fill 4, so the pixel at 220, 225 would
  // show 4 instead of the work area's 8 had it been opened.
  Write("OTHER.PAN", "*OTHER   950314 12:30:45\r\n&        00\r\n022002002503000040007\r\n");
  const std::string box = "02100100150200000" "0007";
  struct Case {
    const char* label;
    std::string typed, leave;
  } cases[] = {
      {"Cancel with a name typed", Type("OTHER", kTypeAfter), Press(At(410, 197), kHandPress)},
      {"Esc with a name typed", Type("OTHER", kTypeAfter), "key ESC\nwait 20\n"},
      {"the pointer up in the band with a name typed", Type("OTHER", kTypeAfter), "move 300 32\nwait 20\n"},
      {"Cancel with nothing typed", "", Press(At(410, 197), kHandPress)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(Pick(kGraphics, kReliefBox) + Draw(100, 100, 200, 150) + Pick(kFile, kOpen) + "wait 20\nkey ?\nwait 20\n" +
        c.typed + c.leave + "move 300 300\nwait 20\n");
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Line(1), box);
    // The design was never saved, so it has no name, and the one typed into the dialog must not
    // become its name.
    EXPECT_EQ(editor().rt.panel_name, "");
    EXPECT_EQ(Px(150, 125), 0) << "the box is still drawn";
    EXPECT_EQ(Px(220, 225), 8) << "the other panel is not";
    EXPECT_EQ(Px(300, 140), 8) << "no dialog or notice is left open";
  }
}

// A new panel saved, changed and saved again as the dialog offers it: the
// second Save proposes the name the first wrote under.
TEST_F(PanelFileCommands, ASecondSaveOffersTheNameTheFirstWrote) {
  const std::string box = "02100100150200000" "0007";
  // The first Save writes a panel without elements. The second one types nothing before accepting,
  // so the name can only come from the dialog's own proposal.
  Run(Pick(kFile, kSave) + "wait 10\n" + Type("FIRST", kTypeAfter) + kAccept + Pick(kGraphics, kReliefBox) +
      Draw(100, 100, 200, 150) + Pick(kFile, kSave) + "wait 10\n" + kAccept + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  // Accepting an empty name beeps, as the empty-name test shows, so silence means that a name was
  // offered.
  EXPECT_EQ(Beeps(), 0) << "no empty name";
  ASSERT_TRUE(Exists("FIRST.PAN"));
  EXPECT_NE(Read("FIRST.PAN").find("\r\n" + box + "\r\n"), std::string::npos) << "written again with the box";
}

// Save to a name DOS refuses: the notice shows on the clean screen, with
// nothing of the save dialog about it, and the next Save offers what was
// typed for the link to the next panel.
TEST_F(PanelFileCommands, ARefusedSaveKeepsWhatWasTyped) {
  // CON is a DOS device name, so no panel file can be made under it. Enter moves on to the
  // next-panel field, which takes NEXTP. The notice is shot while it is up and then closed by the
  // press at 320, 202.
  const std::string refused = Pick(kFile, kSave) + "wait 10\n" + Type("CON", kTypeAfter) + "key ENTER\nwait 4\n" +
                              Type("NEXTP", kTypeAfter) + Press(At(103, 129), kHandPress) +
                              Press(At(165, 174), kHandPress) + "wait 20\nshot notice.png\n" +
                              Press(At(320, 202), kHandPress) + "move 300 300\nwait 10\n";
  Run(refused + Pick(kFile, kSave) + "wait 10\nshot again.png\n" + Type("GOOD", kTypeAfter) + kAccept +
      "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage again = ReadPng((dir_ / "again.png").string());
  ASSERT_TRUE(again.error.empty()) << again.error;
  int white = 0;  // the next-panel name drawn in its box
  // The area is 64 by 8 pixels, room for eight glyphs of 8 by 8.
  for (int y = 107; y < 115; ++y)
    for (int x = 206; x < 270; ++x) white += again.At(x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 20) << "the second dialog offers it";
  const PngImage notice = ReadPng((dir_ / "notice.png").string());
  ASSERT_TRUE(notice.error.empty()) << notice.error;
  EXPECT_EQ(notice.At(166, 200), 0x5555FFu) << "the notice is up";
  // 0x555555 is colour 8, the bare work area, at a spot where the dialog stood before.
  EXPECT_EQ(notice.At(210, 93), 0x555555u) << "the save dialog's name box is gone";
  EXPECT_EQ(notice.At(300, 181), 0x555555u) << "and so is its Cancel button";
  ASSERT_TRUE(Exists("GOOD.PAN"));
  // NEXTP was typed only in the refused dialog, so finding it here proves that it was carried into
  // the second Save and written.
  EXPECT_NE(Read("GOOD.PAN").find("\r\n&NEXTP   10\r\n"), std::string::npos) << Read("GOOD.PAN");
}

TEST_F(PanelFileCommands, SaveWithAnEmptyNameBeepsAndWritesNothing) {
  Run(Pick(kFile, kSave) + "wait 10\n" + kAccept + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_GE(Beeps(), 3);
  // Three requesters from SetUp and the marker make the four names allowed.
  EXPECT_TRUE(dir_.Names().size() <= 4) << "only the requesters and the marker";
  for (const std::string& n : dir_.Names()) EXPECT_EQ(n.find(".PAN"), std::string::npos) << n;
}

// A panel with every element code, every definition kind, sparklers and a
// menu bar, saved and opened again: the same lists (with the columns the
// file does not keep blank) and the same screen.
TEST_F(PanelFileCommands, EverythingComesBack) {
  // The literal is split after \xBA because a hex escape takes in all hex digits that follow, and
  // the 0 and 4 of the next part would be read as part of it.
  const std::vector<std::string> elements = {
      "0132020004",       "020340053426350080700",      "031051061451941230007", "0405006007008015" "3",
      "05001002003004005", "08KWZICON1040100",          "11QUORZONE001",          "12Hello\xBA" "04506015",
      "1300603563434112",  "1432018005014",             "SET SPARKLER( 320, 200)", "SET SPARKLER( 400, 100)",
  };
  auto preset = [&](Glyforge& e) {
    PanelRuntime& rt = e.rt;
    for (size_t i = 0; i < elements.size(); ++i) rt.elements[i + 1] = elements[i];
    // Lines start at slot 1, so the twelve elements fill 1 to 12 and the count is 13.
    rt.element_count = int16_t(elements.size() + 1);
    rt.sparklers[2] = "320, 200";
    rt.sparklers[3] = "400, 100";
    rt.sparkler_count = 3;
    FieldRecord f;
    f.name = "NAME";
    f.colour = 1;
    f.width = 10;
    f.x = 100;
    f.y = 200;
    // Definition records start at slot 2 in each list, so one record goes with a count of 3.
    // Format gives the text line that the list holds.
    rt.fields[2] = f.Format();
    rt.field_count = 3;
    SwitchRecord s;
    s.name = "MEMBER";
    s.colour = 15;
    s.x = 300;
    s.y = 200;
    rt.switches[2] = s.Format();
    rt.switch_count = 3;
    ButtonRecord b;
    b.label = "OK";
    b.colour = 2;
    b.width = 60;
    b.height = 16;
    b.x = 400;
    b.y = 250;
    b.command = "DONE";
    rt.buttons[2] = b.Format();
    rt.button_count = 3;
    IconButtonRecord ib;
    ib.name = "KWZICON2";
    ib.x = 500;
    ib.y = 60;
    ib.command = "ROCKET";
    rt.icon_buttons[2] = ib.Format();
    rt.icon_button_count = 3;
    FunctionRecord fn;
    fn.event = "DONE";
    fn.panel = "NEXT";
    rt.functions[2] = fn.Format();
    rt.function_count = 3;
    // Split after \xBA for the same reason as above: the F of "File" is a hex digit.
    e.t.field.panel_menu_bar = "\xBA" "File\xB3Quit\xB1QUIT";
  };
  Install({"KWZICON1.ICO", "KWZICON2.ICO", "twincap2.req", "twincap4.req"});
  // Refresh Screen draws the preset panel as Open will.
  Run(Pick(kEdit, 5) + "move 300 300\nwait 5\n" + Pick(kFile, kSave) + "wait 10\n" + Type("ALL", kTypeAfter) + kAccept +
          "move 300 300\nwait 5\n",
      {}, "1", {}, preset);
  // Taken before the second Run, which replaces the machine whose screen this is.
  const std::vector<uint8_t> drawn = test::Capture(run_.machine->video);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_TRUE(Exists("ALL.PAN"));

  // What the reading rules make of the saved lines is what Open must give.
  std::vector<std::string> lines;
  {
    const std::string file = Read("ALL.PAN");
    size_t at = 0;
    while (at < file.size()) {
      const size_t end = file.find("\r\n", at);
      lines.push_back(file.substr(at, end - at));
      at = end + 2;
    }
  }
  // The hook that filled the lists in the first run now only copies screen page 0 to page 1.
  // Whatever the checks below find in the lists therefore came out of ALL.PAN.
  Run("move 300 300\nwait 5\n" + Pick(kFile, kOpen) + "wait 20\nkey ENTER\nwait 20\nmove 300 300\nwait 5\n", {}, "1",
      [](Glyforge&) {}, [](Glyforge& e) { e.t.m.gfx.Pcopy(0, 1); });
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  PanelRuntime& rt = editor().rt;
  for (size_t i = 0; i < elements.size(); ++i) EXPECT_EQ(rt.elements[i + 1], elements[i]) << i;
  EXPECT_EQ(rt.element_count, int16_t(elements.size() + 1));
  EXPECT_EQ(rt.sparklers[2], "320, 200");
  EXPECT_EQ(rt.sparklers[3], "400, 100");
  // Slots 2 and 3 are filled and the count comes back one past them, where the preset had 3.
  EXPECT_EQ(rt.sparkler_count, 4);
  EXPECT_EQ(editor().t.field.panel_menu_bar, "\xBA" "File\xB3Quit\xB1QUIT");
  // Parsed and compared by single members, since whole lines can differ in the columns that the
  // file does not keep. RTRIM drops the padding of the fixed-width names.
  EXPECT_EQ(RTRIM(FieldRecord::Parse(rt.fields[2]).name), "NAME");
  EXPECT_EQ(FieldRecord::Parse(rt.fields[2]).x, 100);
  EXPECT_EQ(SwitchRecord::Parse(rt.switches[2]).x, 300);
  EXPECT_EQ(RTRIM(ButtonRecord::Parse(rt.buttons[2]).command), "DONE");
  EXPECT_EQ(RTRIM(IconButtonRecord::Parse(rt.icon_buttons[2]).name), "KWZICON2");
  EXPECT_EQ(RTRIM(FunctionRecord::Parse(rt.functions[2]).panel), "NEXT");
  for (int16_t count : {rt.field_count, rt.switch_count, rt.button_count, rt.icon_button_count, rt.function_count})
    EXPECT_EQ(count, 3) << "one record at 2, then raised once more";
  EXPECT_EQ(rt.panel_header[1], "ALL     ");
  // Compares the whole screen, not just the work area, so both scripts must end with the pointer
  // at 300, 300.
  EXPECT_EQ(test::FirstDifference(test::Capture(run_.machine->video), drawn), "");
}

}  // namespace
}  // namespace qvx
