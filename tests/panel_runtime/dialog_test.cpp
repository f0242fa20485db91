// The dialog runner: results of the button commands, close boxes and keys;
// the field loop by every exit code; the click dispatch; the keyboard button
// selection; the prefilled requesters; the file pickers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialog_rig.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"

namespace qvx {
namespace {

using namespace test;
namespace fs = std::filesystem;

const std::string kTrim = "000100000000";
constexpr int16_t kUntouched = 7;  // a result no command gives

// A test requester: a frame, `fields` fields of 8 characters at x 100,
// y 100, 120, 140, `switches` switches at x 300, y 100, 120, and one
// button per command at y 200, 80 by 16, from x 100 on, 90 apart.
std::vector<std::string> Form(const std::vector<std::string>& commands, int fields = 3, int switches = 2,
                              const std::string& options1 = kTrim) {
  std::vector<std::string> lines = {"CALL SMLPANEL( 80, 80, 240, 560, 9, 7, 0)"};
  for (int i = 0; i < fields; ++i) lines.push_back(FieldDef(8, 100, 100 + 20 * i, 1, i == 0 ? options1 : kTrim));
  for (int i = 0; i < switches; ++i) lines.push_back(SwitchDef(300, 100 + 20 * i));
  for (size_t i = 0; i < commands.size(); ++i)
    lines.push_back(ButtonDef("B" + std::to_string(i + 1), commands[i], 100 + 90 * int(i), 80, 200, 16));
  return lines;
}
const std::string kLeave = "move 300 10\nwait 30\n";  // the pointer into the menu bar band

class Dialog : public DialogRig {};

TEST_F(Dialog, ButtonCommands) {
  struct Case {
    std::string command;
    bool leaves;
    int16_t result;
  } cases[] = {
      {"ACCEPT", true, 0},       {"SAVEFILE", true, 0},    {"LOADITUP", true, 0},
      {"CANCELLOAD", true, 9},   {"CANCEL", true, 2},      {"EXIT", true, kUntouched},
      {"CONTINUE", true, kUntouched}, {"FILENOTFOUND", true, kUntouched},
      {"NOSUCH", false, kUntouched}, {"accept", false, kUntouched},  // compared exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    WriteRequester("testreq", Form({c.command}, 1, 0));
    // After the click, a typed x reaches field 1 only while the dialog goes on.
    Run("testreq", "wait 20\n" + test::Click(test::RowButton(1), 100) + "type x\nwait 30\n" + kLeave, {}, kUntouched);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(rt().field_values[1], c.leaves ? "" : "x");
    EXPECT_EQ(rt().tb.pointer.mode, 0) << "the pointer is hidden on return";
  }
}

TEST_F(Dialog, CloseBoxesOfTheInstalledRequesters) {
  for (const HotSpot& h : HotSpots()) {
    if (h.action != HotSpotAction::kLeave && h.action != HotSpotAction::kCancel) continue;
    const std::string name(h.requester);
    SCOPED_TRACE(name);
    Install(name);
    const int x = (h.box.left + h.box.right) / 2, y = (h.box.top + h.box.bottom) / 2;
    Run(name, "wait 20\nclick " + std::to_string(x) + " " + std::to_string(y) + "\nwait 30\n", {}, kUntouched);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, h.action == HotSpotAction::kCancel ? 2 : kUntouched);
  }
}

TEST_F(Dialog, EscCancelsOnlyTheImportSaveAndOpenRequesters) {
  for (const char* name : {"savefile", "iconpanl", "pcxovlay", "gifovlay", "audiodef", "LOADPANL"}) {
    SCOPED_TRACE(name);
    Install(name);
    Run(name, "wait 20\nkey ESC\nwait 30\n", {}, kUntouched);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, 2);
  }
  // Elsewhere Esc leaves the field for the next one.
  WriteRequester("testreq", Form({}, 3, 0));
  Run("testreq", "wait 20\ntype a\nwait 20\nkey ESC\nwait 30\ntype b\nwait 30\n" + kLeave, {}, kUntouched);
  EXPECT_EQ(result, kUntouched);
  EXPECT_EQ(rt().field_values[1], "a") << "Esc returns the text unprocessed, and it is kept";
  EXPECT_EQ(rt().field_values[2], "b");
  // Without fields Esc leaves, the result unchanged.
  WriteRequester("testreq", Form({"ACCEPT"}, 0, 0));
  Run("testreq", "wait 20\nkey ESC\nwait 30\n", {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched);
}

// Every requester shows its switches as the states it will act on, those
// the caller left included.
TEST_F(Dialog, EverySwitchShowsItsState) {
  WriteRequester("testreq", Form({"ACCEPT"}, 1, 2));
  Run("testreq", "wait 40\nshot states.png\n" + kLeave, [](PanelRuntime& rt) {
    rt.switch_states[1] = 1;
    rt.switch_states[2] = 0;
  });
  const PngImage shot = Shot("states.png");
  EXPECT_EQ(shot.At(300 + 4, 100 + 7), 0xFF5555u) << "switch 1 marked";
  EXPECT_NE(shot.At(300 + 4, 120 + 7), 0xFF5555u) << "switch 2 clear";
  EXPECT_EQ(rt().switch_states[1], 1);
}

// A requester file that is not there or gives no line: one beep, a notice
// of the runner's own, and the dialog ends as cancelled, the screen clean.
TEST_F(Dialog, ARequesterThatCannotBeReadIsToldAndCancelled) {
  struct Case {
    const char* label;
    std::function<void()> make;
  } cases[] = {
      {"missing", [] {}},
      {"a folder of that name", [&] { fs::create_directory(dir_ / "testreq.REQ"); }},
      {"empty", [&] { Write("testreq.REQ", ""); }},
      {"no line decodes", [&] { Write("testreq.REQ", "A\x01\x7F\r\nB\x02\x7E\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_ / "testreq.REQ");
    c.make();
    Run("testreq", "wait 40\nshot told.png\n" + std::string("click 320 175\nwait 20\n"), {}, kUntouched);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(Shot("told.png").At(200, 67), 0xAA0000u) << "the notice's title rail";
    EXPECT_EQ(Px(200, 67), 0) << "the screen is clean again";
  }
}

TEST_F(Dialog, MenuBandEndsTheDialog) {
  Install("pcxovlay");
  Run("pcxovlay", "wait 20\n" + kLeave, {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, 2) << "cancelled in the five";
  WriteRequester("testreq", Form({}, 1, 0));
  Run("testreq", "wait 20\n" + kLeave, {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched) << "elsewhere just left";
}

// Every exit code of the text entry field moves the loop as the table says;
// each field is typed into once it holds the cursor.
TEST_F(Dialog, FieldLoopByExitCode) {
  WriteRequester("testreq", Form({"CANCEL"}, 3, 0));
  const std::string w = "wait 40\n";
  Run("testreq",
      "wait 20\ntype a\n" + w + "key ENTER\n" + w +       // 0: field 2
          "type b\n" + w + "key DOWN\n" + w +              // 2: field 3
          "type c\n" + w + "key TAB\n" + w + "wait 60\n" +  // 4: past the last, then field 1
          "type d\n" + w + "key UP\n" + w +                // 1: before field 1, the last
          "type e\n" + w + "key SHIFT-TAB\n" + w +         // 3: field 2
          "type f\n" + w + "click 500 300\n" + w +         // 5: nothing hit, the same field
          "type g\n" + w + "key RIGHT\n" + w + "key x\n" + w +  // 6: a key ends the selection
          "type h\n" + w + kLeave,
      {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched);
  EXPECT_EQ(rt().field_values[1], "ad");
  EXPECT_EQ(rt().field_values[2], "bfgh");
  EXPECT_EQ(rt().field_values[3], "ce");
  EXPECT_EQ(rt().second_colour, 1) << "the field's colour went to the text entry";
}

TEST_F(Dialog, RefusedTextBeepsAndStaysInTheField) {
  WriteRequester("testreq", Form({}, 2, 0, "100000000000"));  // field 1: numbers only
  Run("testreq", "wait 20\ntype ab\nwait 30\nkey ENTER\nwait 30\nkey BKSP\nkey BKSP\nwait 30\ntype 12\nwait 30\n"
                 "key ENTER\nwait 30\ntype z\nwait 30\n" + kLeave);
  EXPECT_EQ(rt().field_values[1], "12");
  EXPECT_EQ(rt().field_values[2], "z");
  EXPECT_EQ(m().sound.BeepCount(), 2) << "the field's own and the runner's";
}

TEST_F(Dialog, KeyboardSelectionWrapsBothWays) {
  WriteRequester("testreq", Form({"ACCEPT", "CANCEL", "CANCELLOAD"}, 1, 0));
  const std::string w = "wait 20\n";
  // Right starts on button 1; three more go 2, 3 and round to 1.
  Run("testreq", w + "key RIGHT\n" + w + "key RIGHT\n" + w + "shot sel2.png\nkey RIGHT\n" + w + "key RIGHT\n" + w +
                     "key ENTER\n" + w, {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, 0);
  PngImage shot = Shot("sel2.png");
  EXPECT_EQ(shot.At(187, 198), 0x00AA00u) << "button 2's frame, colour 2";
  EXPECT_EQ(shot.At(97, 198), 0x555555u) << "button 1's unmarked, colour 8";
  EXPECT_EQ(shot.At(187 + 86, 218), 0x00AA00u);
  EXPECT_EQ(Px(187, 198), 0) << "the clean page is back";
  // Left from button 1 goes to the last.
  Run("testreq", w + "key RIGHT\n" + w + "key LEFT\n" + w + "key ENTER\n" + w, {}, kUntouched);
  EXPECT_EQ(result, 9);
  // A mouse press ends the selection; the press then reaches the dispatch.
  Run("testreq", w + "key RIGHT\n" + w + "move 230 208\ndown L\nwait 30\nup L\n" + w, {}, kUntouched);
  EXPECT_EQ(result, 2);
}

TEST_F(Dialog, TenButtonLinesAnswerNothing) {
  std::vector<std::string> commands(10, "ACCEPT");
  std::vector<std::string> lines = Form({}, 1, 0);
  for (int i = 0; i < 10; ++i) lines.push_back(ButtonDef("B", "ACCEPT", 100 + 45 * i, 40, 200, 16));
  WriteRequester("testreq", lines);
  Run("testreq", "wait 20\nclick 120 208\nwait 40\nkey RIGHT\nwait 20\nkey ENTER\nwait 20\nmove 600 300\nwait 5\nshot ten.png\n" + kLeave,
      {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched);
  PngImage ten = Shot("ten.png");
  EXPECT_EQ(ten.At(105, 205), 0x0000AAu) << "yet all ten are drawn";
  EXPECT_EQ(ten.At(100 + 45 * 9 + 5, 205), 0x0000AAu);
}

// Without fields the dispatch runs on every pass; a switch flips on a
// click, not while the pointer rests on it, and so do the buttons.
TEST_F(Dialog, WithoutFieldsOnlyClicksCount) {
  WriteRequester("testreq", Form({"CANCEL"}, 0, 1));
  Run("testreq", "wait 20\nmove 305 104\nwait 100\nmove 140 208\nwait 100\n" + kLeave + "key ESC\nwait 20\n", {},
      kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched);
  EXPECT_EQ(rt().switch_states[1], 0);
  Run("testreq", "wait 20\nclick 305 104\nwait 60\nkey ESC\nwait 20\n", {}, kUntouched);
  EXPECT_EQ(rt().switch_states[1], 1);
  Run("testreq", "wait 20\nclick 140 208\nwait 60\n", {}, kUntouched);
  EXPECT_EQ(result, 2);
  Run("testreq", "wait 20\nkey RIGHT\nwait 20\nkey ENTER\nwait 20\n", {}, kUntouched);
  EXPECT_EQ(result, 2) << "the keyboard selection";
}

// After a click in the field loop that hit nothing, a pointer that rests on
// a button when the loop passes its end is no click.
TEST_F(Dialog, APressDealtWithIsNotHeldOver) {
  WriteRequester("testreq", Form({"CANCEL"}, 1, 1));
  Run("testreq", "wait 20\nclick 500 300\nwait 40\nmove 140 208\nwait 20\nkey ENTER\nwait 60\nmove 305 104\nwait 20\n"
                 "key ENTER\nwait 60\n" + kLeave, {}, kUntouched);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, kUntouched);
  EXPECT_EQ(rt().switch_states[1], 0);
}

TEST_F(Dialog, SwitchesToggleOnAClickAndPcxKeepsOneOn) {
  Install("pcxovlay");
  // Switch 1 at (186, 93), switch 2 at (186, 109).
  Run("pcxovlay", "wait 20\nclick 191 97\nwait 60\nmove 600 300\nwait 5\nshot one.png\nclick 191 113\nwait 60\nmove 600 300\n"
                  "wait 5\nshot two.png\n" + kLeave, {},
      kUntouched);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(rt().switch_states[1], 0);
  EXPECT_EQ(rt().switch_states[2], 1);
  PngImage one = Shot("one.png");
  EXPECT_EQ(one.At(186 + 4, 93 + 7), 0xFF5555u) << "switch 1's mark, colour 12";
  PngImage two = Shot("two.png");
  EXPECT_EQ(two.At(186 + 4, 93 + 7), 0xFFFFFFu) << "switch 1 redrawn off";
  EXPECT_EQ(two.At(186 + 4, 109 + 7), 0xFF5555u) << "switch 2 on";
  // Elsewhere two switches may be on together.
  WriteRequester("testreq", Form({}, 1, 2));
  Run("testreq", "wait 20\nclick 305 104\nwait 60\nclick 305 124\nwait 60\n" + kLeave);
  EXPECT_EQ(rt().switch_states[1], 1);
  EXPECT_EQ(rt().switch_states[2], 1);
}

TEST_F(Dialog, SaveAndMusicRequestersArePrefilled) {
  Install("savefile");
  Run("savefile", "wait 40\nshot save.png\nkey ESC\nwait 20\n", [](PanelRuntime& rt) {
    rt.panel_name = "DEMO";
    rt.panel_header[2] = "NEXTONE  ";
    rt.link_options = {1, 0};
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(rt().field_values[1], "DEMO");
  EXPECT_EQ(rt().field_values[2], "NEXTONE") << "trailing blanks off";
  EXPECT_EQ(rt().switch_states[1], 1);
  EXPECT_EQ(rt().switch_states[2], 0);
  EXPECT_EQ(rt().record_length, 8 + 8 + 2);
  PngImage save = Shot("save.png");
  int white = 0;  // field 2's value, drawn before the loop reaches it
  for (int y = 107; y < 115; ++y)
    for (int x = 206; x < 270; ++x) white += save.At(x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 20);

  Install("audiodef");
  Run("audiodef", "wait 40\nkey ESC\nwait 20\n", [](PanelRuntime& rt) {
    rt.music_name = "TUNE";
    rt.music_flags = {0, 1, 0};
  });
  EXPECT_EQ(rt().field_values[1], "TUNE");
  EXPECT_EQ(rt().switch_states[2], 1);
  EXPECT_EQ(rt().record_length, 0) << "the music requester sets no record length";
}

// Button 1 accepts: a typed name, Right arrow and Enter.
TEST_F(Dialog, TypingANameRightAndEnterAccepts) {
  for (const char* name : {"savefile", "LOADPANL", "pcxovlay", "gifovlay", "iconpanl", "audiodef"}) {
    SCOPED_TRACE(name);
    Install(name);
    Run(name, "wait 40\ntype logo\nwait 30\nkey RIGHT\nwait 30\nkey ENTER\nwait 30\n", {}, 0);
    EXPECT_TRUE(finished);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RTRIM(rt().field_values[1]), "LOGO") << "upper-cased by the field's options";
  }
}

TEST_F(Dialog, AKeyTypedBeforeTheDialogBeganIsNotItsKey) {
  // An Esc left over from where nothing read it would cancel the save at once.
  Install("savefile");
  Run("savefile", "wait 40\ntype logo\nwait 30\nkey RIGHT\nwait 30\nkey ENTER\nwait 30\n",
      [](PanelRuntime& rt) { rt.tb.m.keyboard.Push(*KeyForName("ESC")); }, 0);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(RTRIM(rt().field_values[1]), "LOGO");
}

// The pick list through a picker: the chosen entry's first 8 characters in
// field 1, the list file gone, the form drawn again as it stood.
TEST_F(Dialog, FilePickers) {
  EXPECT_EQ(PickerMask(HotSpotAction::kModPicker), "*.MOD");
  EXPECT_EQ(PickerMask(HotSpotAction::kPcxPicker), "*.PCX");
  EXPECT_EQ(PickerMask(HotSpotAction::kGifPicker), "*.GIF");
  EXPECT_EQ(PickerMask(HotSpotAction::kIconPicker), "*.ICO");
  Install("pcxovlay");
  Write("ZEBRA.PCX", "x");
  Write("OTHER.GIF", "x");
  Run("pcxovlay", "wait 20\nclick 191 97\nwait 60\nclick 457 71\nwait 100\nshot " + ShotPath("picker-list.png") +
                      "\nkey ENTER\nwait 100\nshot " + ShotPath("picker-back.png") + "\n" + kLeave);
  EXPECT_EQ(rt().field_values[1], "ZEBRA") << "the field loop took it without its padding";
  EXPECT_FALSE(fs::exists(dir_ / "newtemp.$$$"));
  EXPECT_EQ(rt().switch_states[1], 1);
  PngImage back = Shot(ShotPath("picker-back.png"));
  EXPECT_EQ(back.At(186 + 4, 93 + 7), 0xFF5555u) << "switch 1 still shows its mark";
  PngImage list = Shot(ShotPath("picker-list.png"));
  EXPECT_EQ(list.At(200, 200), 0x0000AAu) << "the pick list's list area";

  // Esc in the list keeps what field 1 held.
  Run("pcxovlay", "wait 20\ntype OLD\nwait 30\nclick 457 71\nwait 100\nkey ESC\nwait 100\n" + kLeave);
  EXPECT_EQ(rt().field_values[1], "OLD");

  // The icon picker moves the loop on past the name field (the only one here).
  Install("iconpanl");
  Write("ABC.ICO", "x");
  Run("iconpanl", "wait 20\nclick 478 81\nwait 100\nkey ENTER\nwait 100\ntype Q\nwait 40\n" + kLeave);
  EXPECT_EQ(rt().field_values[1], "ABCQ") << "field 1 again, with the picked name";
}


// A mask that matches nothing gives an empty list: Enter does nothing there,
// "?" and Esc leave it, and field 1 keeps its value.
TEST_F(Dialog, AnEmptyPickListKeepsTheName) {
  Install("gifovlay");
  for (const char* leave : {"key ?\n", "key ESC\n"}) {
    SCOPED_TRACE(leave);
    Run("gifovlay", "wait 20\ntype OLD\nwait 30\nclick 457 71\nwait 100\nkey ENTER\nwait 20\n" + std::string(leave) +
                        "wait 100\ntype X\nwait 30\n" + kLeave);
    EXPECT_TRUE(finished);
    EXPECT_EQ(rt().field_values[1], "OLDX");
    EXPECT_FALSE(fs::exists(dir_ / "newtemp.$$$"));
  }
}

// The press that picks from the list is the picker's: where the list was,
// pcxovlay's Import button lies now, and it is not pressed by it.
TEST_F(Dialog, APickReachesNoButtonUnderTheList) {
  Install("pcxovlay");
  for (int i = 1; i <= 8; ++i) Write("A" + std::to_string(i) + ".PCX", "x");
  // Row 7 of the list answers at rows 142-152; Import covers 200-290, 141-157.
  Run("pcxovlay", "wait 20\nclick 457 71\nwait 100\nclick 245 147\nwait 5\nclick 245 147\nwait 150\n" + kLeave);
  EXPECT_TRUE(finished);
  EXPECT_EQ(result, 2) << "left by the band, not accepted";
  EXPECT_EQ(rt().field_values[1].substr(0, 1), "A");
}

// FILENFND loads its notice, shows it over the clean page and runs it, then
// empties what it used, as every caller of the runner does.
TEST_F(Dialog, FileNotFoundNoticeEmptiesWhatItUsed) {
  std::vector<std::string> lines = {"CALL SMLPANEL( 100, 100, 200, 300, 4, 7, 0)"};
  for (int i = 1; i <= 13; ++i) lines.push_back(FieldDef(4, 110, 100 + 7 * i));
  for (int i = 1; i <= 35; ++i) lines.push_back(SwitchDef(400, 10 * i));
  for (int i = 1; i <= 7; ++i) lines.push_back(ButtonDef("B", "NONE", 20 + 60 * i, 40, 300, 16));
  WriteRequester("FILENFND", lines);
  RunBody("wait 20\nshot in.png\n" + kLeave,
          [](PanelRuntime& rt) {
            for (size_t i = 1; i <= 13; ++i) rt.field_values[i] = "value";
            for (size_t i = 1; i <= 35; ++i) rt.switch_states[i] = 1;
          },
          [](PanelRuntime& rt) {
            rt.tb.m.gfx.Line(0, 0, 50, 50, 14);  // page 0 shows what page 1 does not
            FILENFND(rt);
          });
  EXPECT_TRUE(finished);
  PanelRuntime& r = rt();
  EXPECT_EQ(r.tb.field.current_panel_name, "FILENFND");
  for (size_t i = 1; i <= 12; ++i) EXPECT_EQ(r.req_fields[i] + r.field_values[i], "") << i;
  EXPECT_EQ(r.req_fields[13], lines[13]);
  EXPECT_EQ(r.field_values[13], "value");
  for (size_t i = 1; i <= 34; ++i) EXPECT_EQ(r.req_switches[i].size() + size_t(r.switch_states[i]), 0u) << i;
  EXPECT_EQ(r.req_switches[35], lines[13 + 35]);
  EXPECT_EQ(r.switch_states[35], 1);
  for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(r.req_buttons[i], "") << i;
  EXPECT_FALSE(r.req_buttons[7].empty());
  EXPECT_EQ(r.tb.pointer.mode, 0);
  EXPECT_EQ(Px(10, 10), 0) << "the clean page is back";
  PngImage in = Shot("in.png");
  EXPECT_EQ(in.At(10, 10), 0u) << "the notice went up over the clean page";
  EXPECT_EQ(in.At(150, 102), 0xAA0000u) << "the notice's own drawing";
}

TEST_F(Dialog, InstalledNoticeLeavesByItsButtonOrEsc) {
  Install("FILENFND");
  for (const char* leave : {"click 320 202\n", "key ESC\n", "key RIGHT\nwait 20\nkey ENTER\n"}) {
    SCOPED_TRACE(leave);
    RunBody("wait 40\n" + std::string(leave) + "wait 40\n", {}, [](PanelRuntime& rt) { FILENFND(rt); });
    EXPECT_TRUE(finished);
    EXPECT_LT(run_.host->Polls(), 120u) << "left before the safety tail";
  }
}

}  // namespace
}  // namespace qvx
