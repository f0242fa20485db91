// The definition record editor: the record image of a form, storing,
// showing, the navigation commands, the delete with its confirmation, and
// the placement commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/record_editor.h"
#include "platform/frontend/png.h"
#include "runtime_rig.h"

namespace qvx {
namespace {

using namespace test;
namespace fs = std::filesystem;

RequesterField Field(int16_t length, int16_t x, int16_t y) { return {0, length, x, y, 1, "000100000000"}; }

// A form of two fields (5 and 3 characters) and one switch.
RequesterForm SmallForm() { return {{Field(5, 100, 100), Field(3, 100, 120)}, {{300, 100, 15}}}; }

// Records 2..6 of that form: "REC2 0020" ... "REC6 0061" (switch on for 6).
void FiveRecords(PanelRuntime& rt) {
  for (int i = 2; i <= 6; ++i)
    rt.fields[size_t(i)] = "REC" + std::to_string(i) + " 00" + std::to_string(i) + (i == 6 ? "1" : "0");
  rt.field_count = 7;
}

TEST(RecordImage, FieldsPaddedThenOneDigitPerSwitch) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  const RequesterForm form{{Field(15, 0, 0), Field(2, 0, 0), Field(3, 0, 0)}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
  rt.field_values[1] = "SW1";
  rt.field_values[2] = "04";
  rt.field_values[3] = "100";
  rt.switch_states[1] = 1;
  rt.switch_states[2] = 0;
  rt.switch_states[3] = 1;
  RecordEditor e(rt, "swtchdef", form);
  EXPECT_EQ(e.Image(), "SW1" + std::string(12, ' ') + "04100101");
  rt.field_values[1] = std::string(17, 'L');
  EXPECT_EQ(e.Image().substr(0, 18), std::string(17, 'L') + "0") << "a longer value stays whole";
}

TEST(RecordEditor, EmptyListAppendsRecordTwo) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  const RequesterForm form = SmallForm();
  RecordEditor e(rt, "fielddef", form);
  e.SetUp();
  EXPECT_EQ(e.Last(), 2);
  EXPECT_EQ(e.Current(), 2);
  rt.field_values[1] = "NEW";
  e.StoreForm(0);
  EXPECT_EQ(rt.field_count, 1) << "unchanged: nothing stored";
  EXPECT_EQ(rt.record_edited, 2) << "but the new-record slot is the record being edited";
  e.MarkChanged();
  e.StoreForm(1);
  EXPECT_EQ(rt.field_count, 1) << "result 1 never stores";
  e.StoreForm(0);
  EXPECT_EQ(rt.field_count, 3);
  EXPECT_EQ(rt.fields[2], "NEW     0");
  EXPECT_EQ(e.Current(), 2);
  EXPECT_EQ(e.Last(), 3);
  EXPECT_EQ(rt.field_values[1], "NEW  ") << "the form's values are padded in place";
  EXPECT_EQ(rt.field_values[2], "   ");
  EXPECT_FALSE(e.Changed());
}

TEST(RecordEditor, Navigation) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  FiveRecords(rt);
  const RequesterForm form = SmallForm();
  RecordEditor e(rt, "fielddef", form);
  e.SetUp();
  ASSERT_EQ(e.Current(), 7);
  struct Step {
    const char* label;
    int command;  // 0 top, 1 bottom, 2 next, 3 previous
    bool moves;
    int16_t current;
    std::string name;
  } steps[] = {
      {"DSKPRVS from the new-record form: the last record", 3, true, 6, "REC6"},
      {"DSKTOP", 0, true, 2, "REC2"},
      {"DSKTOP at the first record", 0, false, 2, "REC2"},
      {"DSKPRVS at the first record", 3, false, 2, "REC2"},
      {"DSKNEXT", 2, true, 3, "REC3"},
      {"DSKBOTM", 1, true, 7, ""},
      {"DSKNEXT at the new-record form", 2, false, 7, ""},
      {"DSKTOP from the new-record form", 0, true, 2, "REC2"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    bool moved = true;
    switch (s.command) {
      case 0: moved = e.Top(); break;
      case 1: e.Bottom(); break;
      case 2: moved = e.Next(); break;
      case 3: moved = e.Previous(); break;
    }
    EXPECT_EQ(moved, s.moves);
    EXPECT_EQ(e.Current(), s.current);
    EXPECT_EQ(rt.field_values[1], s.name);
  }
  e.Top();
  for (int i = 0; i < 4; ++i) e.Next();
  EXPECT_EQ(rt.field_values[2], "006");
  EXPECT_EQ(rt.switch_states[1], 1);
  // The form as drawn: field 1's value at (x - 5, y + 2), white.
  int white = 0;
  for (int y = 102; y < 110; ++y)
    for (int x = 104; x < 136; ++x) white += r.Px(x, y) == 15;
  EXPECT_GT(white, 15);
}

// A record the panel file rebuilt is longer than the form: its flags stay
// at its end and are read from there.
TEST(RecordEditor, ShowsTheFlagsOfALongerRecordFromItsEnd) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  const RequesterForm form{{Field(4, 100, 100)}, {{300, 100, 15}, {300, 120, 15}}};
  rt.fields[2] = "NAME" + std::string(30, ' ') + "01";
  rt.fields[2][4] = '\0';  // and a zero byte after the name
  rt.field_count = 3;
  RecordEditor e(rt, "fielddef", form);
  e.SetUp();
  ASSERT_TRUE(e.Previous());
  EXPECT_EQ(rt.field_values[1], "NAME");
  EXPECT_EQ(rt.switch_states[1], 0);
  EXPECT_EQ(rt.switch_states[2], 1);
  // A record as long as the form: the digits that follow the fields.
  rt.fields[2] = "AB  10";
  e.Bottom();
  ASSERT_TRUE(e.Previous());
  EXPECT_EQ(rt.field_values[1], "AB");
  EXPECT_EQ(rt.switch_states[1], 1);
  EXPECT_EQ(rt.switch_states[2], 0);
}

TEST(RecordEditor, FullListKeepsTheForm) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  const RequesterForm form = SmallForm();
  for (int i = 2; i <= 40; ++i) rt.switches[size_t(i)] = "S";
  rt.switch_count = 41;  // records 2..40: no room left
  RecordEditor e(rt, "swtchdef", form);
  e.SetUp();
  rt.field_values[1] = "MORE";
  e.MarkChanged();
  e.StoreForm(0);
  EXPECT_EQ(rt.switch_count, 41);
  EXPECT_EQ(rt.switches.size(), 41u);
  EXPECT_TRUE(e.Changed());
  EXPECT_EQ(rt.field_values[1], "MORE");
  EXPECT_EQ(r.m().sound.BeepCount(), 1);
}

TEST(RecordEditor, OtherRequestersHaveNoList) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  const RequesterForm form = SmallForm();
  rt.record_edited = 5;
  RecordEditor e(rt, "pcxovlay", form);
  e.SetUp();
  rt.field_values[1] = "LOGO";
  e.MarkChanged();
  e.StoreForm(0);
  EXPECT_EQ(rt.field_values[1], "LOGO ") << "still padded";
  EXPECT_EQ(rt.record_edited, 5);
  for (int i = 0; i < 41; ++i) EXPECT_EQ(rt.switches[size_t(i)], "");
}

// ---------------------------------------------------------------- in the dialog

// A "fielddef" of the small form, its buttons at y 200 from x 100, 90
// apart: 1 DSKTOP, 2 DSKPRVS, 3 DSKNEXT, 4 DSKBOTM, 5 DSKKILL, 6 DFLDPLAC.
std::vector<std::string> SmallFielddef() {
  std::vector<std::string> lines = {"CALL SMLPANEL( 80, 80, 240, 639, 9, 7, 0)", FieldDef(5, 100, 100),
                                    FieldDef(3, 100, 120), SwitchDef(300, 100)};
  const char* commands[] = {"DSKTOP", "DSKPRVS", "DSKNEXT", "DSKBOTM", "DSKKILL", "DFLDPLAC"};
  for (int i = 0; i < 6; ++i) lines.push_back(ButtonDef("B", commands[i], 100 + 90 * i, 80, 200, 16));
  return lines;
}
const std::string kPrevious = Click(RowButton(2), 150), kNext = Click(RowButton(3), 150),
                  kKill = Click(RowButton(5), 150), kPlace = Click(RowButton(6), 150);
// Presses held as long as a hand holds them, over the requester's own
// buttons, which the press must not reach once the dialog is gone.
constexpr test::PressPace kHeld{.settle = 0, .hold = 100, .after = 150};
const std::string kConfirm = Press(At(480, 215), kHeld), kReconsider = Press(At(290, 215), kHeld);
const std::string kLeave = "move 300 10\nwait 30\n";
constexpr uint32_t kMagenta = 0xAA00AA;

class RecordEditorDialog : public DialogRig {};

TEST_F(RecordEditorDialog, ChangeThenNextStoresFirstAndStartsAtFieldOne) {
  WriteRequester("fielddef", SmallFielddef());
  Run("fielddef", "wait 20\n" + kPrevious + kPrevious + kPrevious + kPrevious +  // record 3
                      "key TAB\nwait 30\nkey BKSP\nwait 30\ntype 9\nwait 30\n" + kNext + "type Y\nwait 30\n" + kLeave,
      FiveRecords);
  EXPECT_TRUE(finished);
  EXPECT_EQ(rt().fields[3], "REC3 0090");
  EXPECT_EQ(rt().fields[4], "REC4 0040") << "shown, not changed";
  EXPECT_EQ(rt().field_values[1], "REC4Y") << "editing went on at field 1";
  EXPECT_EQ(rt().field_count, 7);
  EXPECT_EQ(rt().record_edited, 3);
  EXPECT_EQ(rt().record_length, 5 + 3 + 1);
}

TEST_F(RecordEditorDialog, DeleteMovesTheLastRecordIntoTheGap) {
  WriteRequester("fielddef", SmallFielddef());
  Run("fielddef", "wait 20\n" + kPrevious + kPrevious + kPrevious + kPrevious + kKill + "shot confirm.png\n" +
                      kConfirm + "shot after.png\n" + kLeave,
      FiveRecords);
  EXPECT_TRUE(finished);
  EXPECT_EQ(rt().field_count, 6);
  EXPECT_EQ(rt().fields[3], "REC6 0061");
  EXPECT_EQ(rt().fields[6], "") << "the old slot is emptied";
  EXPECT_EQ(rt().field_values[1], "REC6") << "the form shows the moved record";
  EXPECT_EQ(rt().switch_states[1], 1);
  PngImage confirm = Shot("confirm.png");
  EXPECT_EQ(confirm.At(300, 195), kMagenta) << "the confirmation dialog's face (style 5)";
  PngImage after = Shot("after.png");
  EXPECT_NE(after.At(300, 195), kMagenta) << "put away again";
}

TEST_F(RecordEditorDialog, DeleteTheLastRecordAndReconsider) {
  WriteRequester("fielddef", SmallFielddef());
  Run("fielddef", "wait 20\n" + kPrevious + kKill + kConfirm + kLeave, FiveRecords);
  EXPECT_EQ(rt().field_count, 6);
  EXPECT_EQ(rt().fields[6], "");
  EXPECT_EQ(rt().field_values[1], "") << "the new-record form";
  Run("fielddef", "wait 20\n" + kPrevious + kKill + kReconsider + kLeave, FiveRecords);
  EXPECT_EQ(rt().field_count, 7);
  EXPECT_EQ(rt().fields[6], "REC6 0061");
  EXPECT_EQ(rt().field_values[1], "REC6");
  // On the new-record form there is nothing to delete, and no dialog.
  Run("fielddef", "wait 20\n" + kKill + "shot none.png\n" + kLeave, FiveRecords);
  EXPECT_EQ(rt().field_count, 7);
  PngImage none = Shot("none.png");
  EXPECT_NE(none.At(300, 195), kMagenta) << "no confirmation dialog";
}


TEST_F(RecordEditorDialog, PlacementWantsFieldTwo) {
  WriteRequester("fielddef", SmallFielddef());
  int calls = 0;
  int16_t edited = 0;
  auto prepare = [&](PanelRuntime& rt) {
    rt.placement.DFLDPLAC = [&](PanelRuntime& p) {
      ++calls;
      edited = p.record_edited;
      PutColumns(p.fields[size_t(p.record_edited)], 1, "PLACE");
    };
  };
  Run("fielddef", "wait 20\n" + kPlace + kLeave, prepare);
  EXPECT_EQ(calls, 0) << "an untouched new-record form: field 2 is empty";
  // A typed record is stored, and padded, before the command: field 2 is
  // blanks then, which is not empty.
  Run("fielddef", "wait 20\ntype AB\nwait 30\n" + kPlace + kLeave, prepare);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(edited, 2);
  EXPECT_EQ(rt().fields[2], "PLACE   0");
  EXPECT_EQ(rt().field_values[1], "PLACE") << "the record shown again after the step";
  EXPECT_EQ(rt().tb.field.close_box_x, 0) << "the requester redrawn, its frame not the panel's";
}

// DICBPLAC on the installed icon button requester; its Place button is
// button 6 at (334, 160), 56 by 16.
TEST_F(RecordEditorDialog, IconPlacement) {
  Install("bicbdefs");
  Install("FILENFND");
  Write("KWZICON1.ICO", test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/KWZICON1.ICO"));
  auto drag = [](PanelRuntime& rt) {
    rt.placement.DRAGICON = [](PanelRuntime& p) {
      p.tb.pointer.x = 123;
      p.tb.pointer.y = 45;
    };
  };
  Run("bicbdefs", "wait 20\ntype KWZICON1\nwait 40\nclick 362 168\nwait 300\n" + kLeave, drag);
  EXPECT_TRUE(finished);
  ASSERT_EQ(rt().icon_button_count, 3);
  EXPECT_EQ(rt().icon_buttons[2].substr(0, 17), "KWZICON1   123045");
  EXPECT_EQ(rt().field_values[2], "123");
  EXPECT_EQ(rt().field_values[3], "045");

  // A missing icon: the test's empty file is taken away again, the notice
  // shows, and the requester is loaded afresh over the stored record.
  Run("bicbdefs", "wait 20\ntype NOICON\nwait 40\nclick 362 168\nwait 300\nshot notice.png\nkey ESC\nwait 300\n" +
                      kLeave, drag);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(fs::exists(dir_ / "NOICON.ICO"));
  EXPECT_EQ(rt().icon_button_count, 3);
  EXPECT_EQ(rt().icon_buttons[2].substr(0, 17), "NOICON           ");
  EXPECT_EQ(rt().tb.field.current_panel_name, "bicbdefs");
  EXPECT_FALSE(rt().req_fields[1].empty()) << "loaded again";
  EXPECT_EQ(rt().field_values[1], "NOICON") << "the stored record on the form";
  PngImage notice = Shot("notice.png");
  EXPECT_EQ(notice.At(320, 165), 0x555555u) << "the notice's grey inset";

  // A name DOS refuses is missing too: the notice, and no file made.
  Run("bicbdefs", "wait 20\ntype A*B\nwait 40\nclick 362 168\nwait 300\nkey ESC\nwait 300\n" + kLeave, drag);
  EXPECT_TRUE(finished);
  EXPECT_EQ(rt().icon_buttons[2].substr(0, 17), "A*B              ");
  EXPECT_EQ(rt().field_values[1], "A*B");
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().extension() == ".ICO" ? entry.path().filename().string() : "KWZICON1.ICO", "KWZICON1.ICO");
}

// A button held down runs its command once.
TEST_F(RecordEditorDialog, OnePressOneCommand) {
  WriteRequester("fielddef", SmallFielddef());
  Run("fielddef", "wait 20\nmove 230 208\ndown L\nwait 300\nup L\nwait 100\ntype Z\nwait 30\n" + kLeave, FiveRecords);
  EXPECT_EQ(rt().field_values[1], "REC6Z");
}

}  // namespace
}  // namespace qvx
