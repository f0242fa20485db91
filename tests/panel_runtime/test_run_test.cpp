// The test run: its pure steps as tables, and RUNPANEL on panels built in
// code, headless from a script; the lists stay for the test afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_rig.h"
#include "panel_runtime/lookup_list.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/render.h"
#include "panel_runtime/test_run.h"
#include "platform/basic/strings.h"
#include "runtime_rig.h"
#include "tests/support/screen.h"
#include "tests/support/test_panels.h"
#include "toolbox/buttons.h"
#include "toolbox/picklist.h"
#include "toolbox/textedit.h"

namespace qvx {
namespace {

using namespace test;

// NextField finds the current record number in the list and steps through the list, not through
// the numbers. Enter, Down, Tab and the panel bar wrap from 5 to 2, Up and Shift-Tab wrap from 2
// to 5, and the mouse and side arrow exits stay on the same field.
TEST(TestRunSteps, NextFieldByExitCode) {
  using namespace field_exit;
  const std::vector<int> fields = {2, 3, 5};  // record 4 is an empty slot
  struct Case {
    int16_t exit_code;
    int field, next;
  } cases[] = {
      {kEnter, 2, 3},     {kEnter, 5, 2},    {kDown, 3, 5},     {kTab, 5, 2},
      {kUp, 2, 5},        {kUp, 5, 3},       {kShiftTab, 2, 5}, {kMouse, 3, 3},
      {kSideArrow, 5, 5}, {kPanelBar, 5, 2}, {kMenuBand, 2, 3},
      {kMenuBand, 5, 0},  // past the last: the idle loop
      {kEnter, 4, 2},     // a field that is not there: the first
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextField(c.exit_code, fields, c.field), c.next) << "exit " << c.exit_code << " from " << c.field;
  // An empty list has no first field to fall back on, so the answer is 0, the value that also
  // stands for the idle loop.
  EXPECT_EQ(NextField(kEnter, {}, 2), 0);
}

// The flags are positions in the option string, counted from 1: 7 is the hour, 8 the minutes, 10
// the month, 11 the day and 12 the year. With 7 and 10 both on, the hour wins, so the result is
// "09" from the time and not "12" from the date. The year is cut to its last two digits.
TEST(TestRunSteps, AutoFillTakesTheFirstOptionThatIsOn) {
  struct Case {
    const char* options;
    const char* filled;
  } cases[] = {
      {"000000100100", "09"},                     // hour and month both on: the hour
      {"000000000100", "12"},                     // the month
      {"000000010000", "05"},                     // minutes
      {"000000000010", "24"},                     // day
      {"000000000001", "94"},                     // year
      {"000000000000", ""},   {"0000001", "09"},  // a short string: positions past its end are off
  };
  for (const Case& c : cases) EXPECT_EQ(AutoFill(c.options, "09:05:30", "12-24-1994"), c.filled) << c.options;
}

// Field records count from 2, so the first two fields are 2 and 3, and they answer false even
// where the text differs. For the later fields the texts are compared without trailing blanks, so
// "same" against "same  " is no change.
TEST(TestRunSteps, TheFirstTwoFieldsNeverChangeTheRecord) {
  struct Case {
    int field;
    const char* value;
    const char* entered;
    bool changed;
  } cases[] = {
      {2, "", "typed", false},    {3, "old", "new", false},     {4, "", "typed", true},
      {4, "same", "same", false}, {4, "same", "same  ", false},  // blanks an option leaves at the end
      {9, "a", "b", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangesRecord(c.field, c.value, c.entered), c.changed) << c.field;
}

// ---------------------------------------------------------------- look-up lists

const std::vector<LookupEntry> kCities = {{"CITY", 15, true}, {"STATE", 2, false}, {"ZIP", 5, true}};

// The last line gets its CR LF too, so the text goes to disk as a file of complete lines.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

TEST(LookupList, WrittenAndReadBack) {
  std::vector<std::string> lines = LookupListLines(kCities);
  // The stray line goes between the first and second entries. A reader that stopped there would
  // return one entry, and one that kept the line would return four and move ZIP away from index 2.
  lines.insert(lines.begin() + 1, "not an entry");  // skipped
  const LookupTable table = ReadLookupLines(lines);
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(RTRIM(FieldRecord::Parse(table.entries[2]).name), "ZIP");
  EXPECT_TRUE(FieldRecord::Parse(table.entries[0]).key);
  // The first character of a stored entry is '1' moved up by kCodingShift, so a line has to go
  // through the reader before it can be parsed as a record.
  for (const std::string& l : LookupListLines(kCities)) EXPECT_EQ(l[0], char('1' + kCodingShift)) << "stored shifted";

  // Each part is padded to its entry's width and the parts are joined without separators. CITY
  // takes positions 1 to 15, STATE 16 and 17, ZIP 18 to 22; "Springfield" has 11 characters and so
  // gets four blanks.
  const std::string row = LookupRow(kCities, {"Springfield", "IL", "62701"});
  EXPECT_EQ(row, "Springfield    IL62701");
  EXPECT_EQ(table.Part("STATE", row), "IL");
  // Blanks after the name asked for do not count, and the blanks that pad the part are taken off
  // the result.
  EXPECT_EQ(table.Part("CITY   ", row), "Springfield");
  // ZIP starts at position 18 and this row is 18 characters long, so a single character is left to
  // return.
  EXPECT_EQ(table.Part("ZIP", "Springfield    IL6"), "6") << "a row that stops short";
  EXPECT_EQ(table.Part("COUNTY", row), "");
  // Key entries are numbered in list order, CITY 1 and ZIP 2. STATE is no key and gets the number
  // of keys before it, 1. The second argument comes back when no entry has the name, as with
  // COUNTY.
  EXPECT_EQ(table.KeyNumber("CITY", 1), 1);
  EXPECT_EQ(table.KeyNumber("STATE", 7), 1) << "the key entries up to it";
  EXPECT_EQ(table.KeyNumber("ZIP", 1), 2);
  EXPECT_EQ(table.KeyNumber("COUNTY", 7), 7);
  // The digit has to fit into an eight-character name: trailing blanks are dropped first, and a
  // name that already has eight letters loses its last one.
  EXPECT_EQ(IndexListName("CITIES  ", 2), "CITIES2");
  EXPECT_EQ(IndexListName("LONGNAME", 1), "LONGNAM1");

  // More than 120 entries: the table keeps the first 120.
  std::vector<LookupEntry> many(130, {"E", 1, false});
  EXPECT_EQ(ReadLookupLines(LookupListLines(many)).entries.size(), kLookupEntries);
}

TEST(LookupList, TheIndexListReadsAsAListFile) {
  test::RuntimeRig r;
  const std::vector<std::string> rows = {LookupRow(kCities, {"Boston", "MA", "02101"}),
                                         LookupRow(kCities, {"Springfield", "IL", "62701"})};
  // 22 is the row width, 15 + 2 + 5 from the entries of kCities, and the reader has to come to the
  // same figure from the file.
  r.Write("CITIES1.IDX", Joined(IndexListLines(rows, 22)));
  ListReader list(r.t());
  ASSERT_EQ(list.Open("CITIES1.IDX"), ListFault::kNone);
  EXPECT_EQ(list.Width(), 22);
  EXPECT_EQ(list.Entries(), 2);
  // Entry counts from 0, so 1 is the Springfield row. The cut to 22 compares the row itself,
  // whatever the entry may hold after it.
  EXPECT_EQ(list.Entry(1).substr(0, 22), rows[1]);
}

// ---------------------------------------------------------------- runs

class TestRunRig : public test::DialogRig {
 protected:
  void SetUp() override { Install("FILENFND"); }
  // A screenshot line; QVX_KEEP_SHOTS=DIR keeps the picture.
  std::string Snap(const std::string& name) const { return "shot " + ShotPath(name + ".png") + "\n"; }
  // Draws the panel as File > Execute does and runs it; `finished` tells
  // whether the run ended before the script did.
  const RunResult& RunPanel(const std::string& script, const std::function<void(PanelRuntime&)>& prepare) {
    return RunBody(script, prepare, [](PanelRuntime& rt) {
      SHOWPANL(rt, 2);
      // The copy comes after the drawing so that page 1 holds the finished panel when RUNPANEL
      // starts; taken earlier, it would hold the screen from before the panel.
      rt.tb.m.gfx.Pcopy(0, 1);
      RUNPANEL(rt);
    });
  }
};

// A script that closes with this key lets the run end by itself, which the tests then read from
// `finished`.
const std::string kEsc = test::Key("ESC", 10);

// The chosen row is cut up by the entries of CITIES.PAN: TOWN takes the part its own look-up entry
// names, and the fields that name TOWN as their trigger take theirs from the same row. CITY is key
// 1 and so opens CITIES1, ZIP is key 2 and opens CITIES2.
TEST_F(TestRunRig, ALookUpFillsTheFieldAndTheFieldsItTriggers) {
  // The field's look-up entry decides the key, and so the index list shown.
  struct Case {
    const char* entry;
    const char* keys;  // the list's rows chosen with
    const char* own;   // what the field itself takes
    const char* state;
    const char* zip;
    const char* value = "";  // the field's value before the run
  } cases[] = {
      {"CITY", "key DOWN\nwait 4\nkey ENTER\n", "Springfield", "IL", "62701"},  // by city: Boston, Springfield
      {"ZIP", "key ENTER\n", "62701", "IL", "62701"},                           // by zip: 62701 first
      {"CITY", "key ESC\n", "", "", ""},                                        // the list left: nothing
      // A field with a value is not looked up; F1 leaves it as Enter does.
      {"CITY", "key F1\nwait 30\n", "Boston", "", "", "Boston"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Write("CITIES.PAN", Joined(LookupListLines(kCities)));
    const std::string boston = LookupRow(kCities, {"Boston", "MA", "02101"}),
                      springfield = LookupRow(kCities, {"Springfield", "IL", "62701"});
    // Both index lists hold the same two rows in opposite order, so the row reached by a given key
    // press shows which list was opened. Down and Enter reach Springfield in the first, Enter
    // alone does in the second.
    Write("CITIES1.IDX", Joined(IndexListLines({boston, springfield}, 22)));
    Write("CITIES2.IDX", Joined(IndexListLines({springfield, boston}, 22)));
    RunPanel("wait 30\n" + std::string(c.keys) + "wait 30\n" + kEsc, [&](PanelRuntime& rt) {
      FieldRecord town = PanelField("TOWN", 100, 100, 15);
      town.lookup_file = "CITIES";
      town.lookup_entry = c.entry;
      FieldRecord state = PanelField("ST", 100, 130, 2), zip = PanelField("POST", 100, 160, 5);
      // The trigger is the name of the field that owns the look-up. These two are given no look-up
      // file here; their entries just say which part of TOWN's row they take.
      state.lookup_trigger = zip.lookup_trigger = "TOWN";
      state.lookup_entry = "STATE";
      zip.lookup_entry = "ZIP";
      // SetRecords places the first record at index 2, so TOWN, ST and POST have their values in
      // field_values[2], [3] and [4].
      SetRecords(rt.fields, rt.field_count, {town.Format(), state.Format(), zip.Format()});
      rt.field_values[2] = c.value;
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(rt().field_values[2], c.own) << "the field takes its own entry's part";
    EXPECT_EQ(rt().field_values[3], c.state);
    EXPECT_EQ(rt().field_values[4], c.zip);
    // The run must leave no CITIES1.TMP in the scratch directory, also when the list is left with
    // Esc.
    EXPECT_FALSE(dir_.Exists("CITIES1.TMP"));
  }
}

TEST_F(TestRunRig, AMissingLookUpListBeepsAndTheFieldIsEnteredEmpty) {
  RunPanel("wait 30\ntype ab\nwait 10\n" + kEsc, [](PanelRuntime& rt) {
    FieldRecord f = PanelField("TOWN", 100, 100, 15);
    f.lookup_file = "NOSUCH";
    SetRecords(rt.fields, rt.field_count, {f.Format()});
  });
  EXPECT_TRUE(finished);
  // The count must be exactly one: a look-up tried again during typing would beep again.
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(rt().field_values[2], "ab");
  // Testing whether the list exists must not create an empty file under its name.
  EXPECT_FALSE(dir_.Exists("NOSUCH.PAN"));
}

TEST_F(TestRunRig, ASwitchFlipsOnAClickNotWhileThePointerRestsOnIt) {
  // A panel without fields: the idle loop dispatches on every pass.
  struct Case {
    const char* label;
    std::string script;
    int16_t state;
  } cases[] = {
      {"resting", "move 305 124\nwait 200\n", 0},
      {"one click", Press(At(305, 124), kSlowPress) + "wait 200\n", 1},
      {"two clicks", Press(At(305, 124), kSlowPress) + Press(At(305, 124), kSlowPress) + "wait 200\n", 0},
  };
  // The script waits long after the pointer action, so many idle passes see the pointer on the
  // switch. If each pass flipped it, the final state would depend on the number of passes instead
  // of the number of clicks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunPanel(c.script + kEsc,
             [](PanelRuntime& rt) { SetRecords(rt.switches, rt.switch_count, {PanelSwitch(300, 120)}); });
    EXPECT_TRUE(finished);
    EXPECT_EQ(rt().switch_states[2], c.state);
  }
}

// A switch that is on when the panel is drawn shows its mark.
TEST_F(TestRunRig, ASwitchShowsTheStateItHolds) {
  // The pointer is moved away from the switches first, so that its shape cannot cover the pixels
  // read from the picture.
  RunPanel("move 500 300\nwait 40\n" + Snap("on") + kEsc, [](PanelRuntime& rt) {
    SetRecords(rt.switches, rt.switch_count, {PanelSwitch(300, 120), PanelSwitch(300, 150)});
    rt.switch_states[2] = 1;
  });
  EXPECT_TRUE(finished);
  const PngImage shot = Shot(ShotPath("on.png"));
  // Both checks read the same offset, 4 across and 7 down from the switch's corner. The mark is
  // light red there, and the second switch proves that the colour comes from the state and not
  // from the switch's plain drawing.
  EXPECT_EQ(shot.At(300 + 4, 120 + 7), 0xFF5555u) << "the switch that is on";
  EXPECT_NE(shot.At(300 + 4, 150 + 7), 0xFF5555u) << "the one that is off";
  EXPECT_EQ(rt().switch_states[2], 1);
}

TEST_F(TestRunRig, WhenTheRunEnds) {
  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> fields;
    std::string name;
    bool ends;
  } cases[] = {
      {"GOODBYE1 with a field: shown, paused, ended", "", {PanelField("A", 100, 100, 5).Format()}, "GOODBYE1", true},
      {"GOODBYE1 without fields runs on", "wait 50\n", {}, "GOODBYE1", false},
      {"only empty slots: the idle loop, Esc ends it", kEsc, {"NOOP", "NOOP"}, "P", true},
      {"the pointer into the top band with no field active", "move 300 20\nwait 10\n", {}, "P", true},
      {"rows 29 to 33 end nothing", "move 300 31\nwait 50\n", {}, "P", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The pointer first goes to row 200, well below the top band, so that a case ends the run by
    // its own script and not by where the pointer happened to start.
    RunPanel("move 300 200\nwait 5\n" + c.script, [&](PanelRuntime& rt) {
      // The panel's name is kept in panel_header[1]; the GOODBYE1 cases depend on it.
      rt.panel_header[1] = c.name;
      SetRecords(rt.fields, rt.field_count, c.fields);
    });
    // `finished` is false when the script was used up while RUNPANEL still waited, which is how
    // the cases that must run on are recognised.
    EXPECT_EQ(finished, c.ends);
  }
}

TEST_F(TestRunRig, AComputedFieldOutsideTheRecordThatGivesZeroShowsBlank) {
  // Right arrow and Enter fire the button's KILL: the delete confirmation;
  // Reconsider, and the fields are shown from the (empty) record buffer.
  RunPanel("wait 30\ntype xyz\nwait 10\nkey RIGHT\nwait 5\nkey ENTER\nwait 20\n" + Press(At(300, 215), kSlowPress) +
               "wait 20\n" + kEsc,
           [](PanelRuntime& rt) {
             // The formula 2-2 gives 0 on purpose. B is 4 wide and lies outside the record, so
             // after the buffer is shown its value must be four blanks, neither "0" nor an empty
             // string.
             FieldRecord in = PanelField("A", 100, 100, 5), computed = PanelField("B", 100, 130, 4);
             computed.not_in_record = true;
             computed.pre_entry = "CALC";
             SetRecords(rt.fields, rt.field_count, {in.Format(), computed.Format()});
             SetRecords(rt.buttons, rt.button_count, {PanelButton("Kill", 300, 250, "KILL")});
             SetRecords(rt.functions, rt.function_count,
                        {PanelFunction("CALC", "", "", {}, "2-2"), PanelFunction("KILL", "", "DSKKILL")});
           });
  EXPECT_TRUE(finished);
  // "xyz" was typed but not stored in the record, so showing the fields from the buffer wipes it
  // out.
  EXPECT_EQ(rt().field_values[2], "") << "the record buffer is empty";
  EXPECT_EQ(rt().field_values[3], "    ");
}

TEST_F(TestRunRig, ABlankSearchShowsTheNoticeAndEmptiesTheRecordFields) {
  RunPanel(
      "wait 30\ntype abc\nwait 10\nkey RIGHT\nwait 5\nkey ENTER\nwait 10\nkey ENTER\nwait 10\nkey ENTER\nwait 20\n" +
          Snap("notice") + Press(At(300, 193), kSlowPress) + "wait 20\n" + Snap("after") + kEsc,
      [](PanelRuntime& rt) {
        FieldRecord key = PanelField("A", 100, 100, 5);
        key.key = true;
        SetRecords(rt.fields, rt.field_count, {key.Format()});
        SetRecords(rt.switches, rt.switch_count, {PanelSwitch(300, 100)});
        // The switch starts on, so that the 0 checked after the run proves the search cleared it.
        rt.switch_states[2] = 1;
        SetRecords(rt.buttons, rt.button_count, {PanelButton("Find", 300, 250, "FIND")});
        SetRecords(rt.functions, rt.function_count, {PanelFunction("FIND", "", "DSKSRCH")});
      });
  EXPECT_TRUE(finished);
  // Six blanks are five for field A and one for the switch, so switches have a place in the record
  // as well.
  EXPECT_EQ(rt().test_run.record_buffer, std::string(6, ' ')) << "as long as the record";
  EXPECT_EQ(rt().field_values[2], "");
  EXPECT_EQ(rt().switch_states[2], 0);
  const PngImage notice = Shot(ShotPath("notice.png"));
  // The same pixel is read twice: red while the notice stands, black once the click has closed it.
  // The second reading shows that the screen under the notice was restored.
  EXPECT_EQ(notice.At(200, 196), 0xAA0000u) << "the Acknowledge button";
  EXPECT_EQ(Shot(ShotPath("after.png")).At(200, 196), 0u) << "put back";
}

// A (big, blue), whose button GO fires one function record.
test::TestPanel PanelA(const std::string& chain_to, std::array<int16_t, 6> flags) {
  test::TestPanel p;
  p.name = "A";
  // The frame takes top, left, bottom, right and colour, so this one spans rows 60 to 300 and
  // columns 50 to 500. Fields, buttons and switches take x before y; mixing up the two orders
  // moves the spots that the scripts click.
  p.elements = {PanelFrame(60, 50, 300, 500, 1)};
  p.buttons = {PanelButton("Go", 100, 250, "GO")};
  // The flags decide how the named panel is opened: the tests pass {1, 0, 0, 0, 0, 0} to replace
  // the current panel and {1, 0, 1, 0, 0, 0} to pop over it.
  p.functions = {PanelFunction("GO", chain_to, "", flags)};
  return p;
}

TEST_F(TestRunRig, TheHelpBoxShowsThePanelsHelpFile) {
  // The help box of A's frame lies at x 480-501, y 59-75.
  ProgramRun::Install({"SAMPLE.HLP"});
  // The first Esc closes the help list and the second ends the run; the picture taken between them
  // shows the panel while it is still running.
  RunPanel(Press(At(490, 67), kSlowPress) + "wait 20\n" + Snap("help") + kEsc + "wait 10\n" + Snap("closed") + kEsc,
           [](PanelRuntime& rt) {
             test::TestPanel p = PanelA("", {});
             // The help file is found by the panel's name, so the panel has to be called SAMPLE to
             // reach SAMPLE.HLP.
             p.name = "SAMPLE";
             test::PutPanel(rt, p);
           });
  EXPECT_TRUE(finished);
  const PngImage help = Shot(ShotPath("help.png")), closed = Shot(ShotPath("closed.png"));
  EXPECT_EQ(help.At(300, 84), 0xFFFFFFu) << "the list's title";
  EXPECT_EQ(closed.At(300, 84), 0x0000AAu) << "the panel under it again";
  EXPECT_FALSE(dir_.Exists("SAMPLE.TMP"));
}

TEST_F(TestRunRig, AChainToAMissingFileEndsTheRunAndKeepsThePanel) {
  // The script has no Esc, so a finished run can be put down to the failed chain itself.
  RunPanel(Press(At(140, 257), kSlowPress) + "wait 20\n" + Press(At(320, 202), kSlowPress) + "wait 20\n",
           [](PanelRuntime& rt) {
             test::PutPanel(rt, PanelA("NOSUCH", {1, 0, 0, 0, 0, 0}));
           });
  EXPECT_TRUE(finished);
  // The count is the next free index, so 2 means that A's single frame is still in the list.
  EXPECT_EQ(rt().element_count, 2);
  EXPECT_EQ(rt().panel_header[1], "A");
  EXPECT_FALSE(dir_.Exists("NOSUCH.PAN")) << "the file test leaves nothing behind";
}

TEST_F(TestRunRig, APopBackWithNothingBelowDrawsThePanel) {
  // A's close box names B with link option 1, but nothing was popped over.
  RunPanel(Press(At(60, 67), kSlowPress) + "wait 20\n" + kEsc, [](PanelRuntime& rt) {
    test::TestPanel b;
    b.name = "B";
    b.elements = {PanelFrame(100, 150, 250, 450, 2)};
    test::SavePanel(rt, b);
    test::TestPanel a = PanelA("", {});
    a.next = "B";
    // Pop-back asks for a return to a panel underneath. With no level to return to, B has to be
    // loaded from its saved panel and drawn like any other.
    a.pop_back = 1;
    test::PutPanel(rt, a);
  });
  EXPECT_TRUE(finished);
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "B");
  // The point lies inside both frames, so colour 2 instead of A's 1 shows that B was really drawn
  // and not just loaded.
  EXPECT_EQ(Px(300, 200), 2) << "B drawn inside A";
}

TEST_F(TestRunRig, AReturnToTheFirstPopOverLevelDrawsThatPanelAgain) {
  // A pops B over itself, B pops C; C's close box returns to B (level 1),
  // whose screen no page kept: B is drawn again over A's screen. B's close
  // box then returns to A with A's screen from page 1.
  RunPanel(std::string("move 600 330\nwait 10\n") + Snap("a") + Press(At(140, 257), kSlowPress) +
               Press(At(240, 207), kSlowPress) + "wait 10\n" + Snap("c") + Press(At(309, 187), kSlowPress) +
               "move 600 330\nwait 10\n" + Snap("b") + Press(At(159, 107), kSlowPress) + "move 600 330\nwait 10\n" +
               Snap("back") + kEsc,
           [](PanelRuntime& rt) {
             test::TestPanel b, c;
             // The two pop-backs form a chain, C to B and B to A, and the frames are nested so
             // that each level leaves part of the one below in view.
             b.name = "B";
             b.next = "A";
             b.pop_back = 1;
             b.elements = {PanelFrame(100, 150, 250, 450, 2)};
             b.buttons = {PanelButton("Up", 200, 200, "UP")};
             b.functions = {PanelFunction("UP", "C", "", {1, 0, 1, 0, 0, 0})};
             c.name = "C";
             c.next = "B";
             c.pop_back = 1;
             c.elements = {PanelFrame(180, 300, 240, 440, 4)};
             test::SavePanel(rt, b);
             test::SavePanel(rt, c);
             // A is saved as well as put into the lists, so the name in B's `next` has a saved
             // panel behind it.
             test::SavePanel(rt, PanelA("B", {1, 0, 1, 0, 0, 0}));
             test::PutPanel(rt, PanelA("B", {1, 0, 1, 0, 0, 0}));
             rt.fields[5] = "NOOP";  // a slot whose value the pop-over keeps
             // The count has to go past index 5 for the slot to belong to the list.
             rt.field_count = 6;
             rt.field_values[5] = "kept";
           });
  EXPECT_TRUE(finished);
  const PngImage c = Shot(ShotPath("c.png")), b = Shot(ShotPath("b.png")), a = Shot(ShotPath("a.png")),
                 back = Shot(ShotPath("back.png"));
  EXPECT_NE(c.At(400, 220), b.At(400, 220)) << "C stood there, then B again";
  EXPECT_EQ(b.At(400, 220), b.At(200, 150)) << "B's inside where C was";
  EXPECT_EQ(b.At(80, 80), a.At(80, 80)) << "A's screen around B";
  // The pictures are captured by reference, so they have to outlive the functions made from them.
  auto at = [](const PngImage& p) { return [&p](int x, int y) { return p.At(x, y); }; };
  // An empty string means that no pixel differs. This works because the script parks the pointer
  // at 600,330 before both pictures; a pointer left at a click would count as a difference.
  EXPECT_EQ(test::FirstDifference(at(back), at(a)), "") << "A's screen as it was";
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "A");
  EXPECT_EQ(rt().field_values[5], "kept") << "A's values came back from their slot";
}

TEST_F(TestRunRig, AFieldsPreEntryFormulaFillsItFromTheFieldsBefore) {
  // The first Enter leaves Qty and enters Total, which is when the formula runs; the second leaves
  // Total with the computed text.
  RunPanel("wait 30\ntype 4\nwait 10\nkey ENTER\nwait 20\nkey ENTER\nwait 20\n" + kEsc, [](PanelRuntime& rt) {
    FieldRecord qty = PanelField("Qty", 100, 100, 5), total = PanelField("Total", 100, 130, 6);
    total.pre_entry = "CALC";
    SetRecords(rt.fields, rt.field_count, {qty.Format(), total.Format()});
    // The formula refers to the field by its name, so 4 typed into Qty gives 4 * 3 = 12, stored
    // without the leading blank that STR$ puts before a positive number.
    SetRecords(rt.functions, rt.function_count, {PanelFunction("CALC", "", "", {}, "Qty*3")});
  });
  EXPECT_TRUE(finished);
  EXPECT_EQ(rt().field_values[3], "12");
}

TEST_F(TestRunRig, ThePointerInTheTopBandEndsTheRunOnlyPastTheLastField) {
  // Each field is left with the pointer exit; past the last the idle loop
  // ends the run in rows 0 to 28, and goes back to the first field below.
  struct Case {
    int y;
    bool ends;
  } cases[] = {{20, true}, {31, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    // The pointer moves after a wait, so field A is already active when the band is reached. There
    // is no Esc, so at row 31 the run goes round the fields until the script is used up.
    RunPanel("wait 30\nmove 300 " + std::to_string(c.y) + "\nwait 200\n", [](PanelRuntime& rt) {
      SetRecords(rt.fields, rt.field_count,
                 {PanelField("A", 100, 100, 5).Format(), PanelField("B", 100, 130, 5).Format()});
    });
    EXPECT_EQ(finished, c.ends);
  }
}

TEST_F(TestRunRig, AClickWhileAFieldIsActiveFiresTheButtonAndTheFieldComesBack) {
  RunPanel("wait 30\ntype x\nwait 10\n" + Press(At(340, 257), kSlowPress) +
               "wait 20\ntype y\nwait 10\nkey ENTER\nwait 10\n" + kEsc,
           [](PanelRuntime& rt) {
             SetRecords(rt.fields, rt.field_count,
                        {PanelField("A", 100, 100, 5).Format(), PanelField("B", 100, 130, 5).Format()});
             SetRecords(rt.buttons, rt.button_count, {PanelButton("Mark", 300, 250, "MARK")});
             // MARK has no chain, no command and an empty formula, so firing it changes nothing
             // and the run goes back to the field.
             SetRecords(rt.functions, rt.function_count, {PanelFunction("MARK", "", "", {}, "")});
           });
  EXPECT_TRUE(finished);
  // "xy" needs both the same field and its old text: a move to B would leave "x", and a field
  // started afresh would hold "y".
  EXPECT_EQ(rt().field_values[2], "xy") << "the same field again, with its text";
}

TEST_F(TestRunRig, TheKeyboardSelectionStepsThroughEveryButtonRecord) {
  // Buttons ONE, an empty slot, TWO; each fires a chain to a panel of its name.
  struct Case {
    const char* keys;
    const char* reached;
  } cases[] = {
      {"", "ONE"},
      {"key RIGHT\nwait 5\n", "A"},  // the empty slot: nothing fires
      {"key RIGHT\nwait 5\nkey RIGHT\nwait 5\n", "TWO"},
      {"key LEFT\nwait 5\n", "TWO"},  // before the first, the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The first Right leaves the field and selects the first button record; the keys of the case
    // move on from there, and Enter fires whatever record is then selected.
    RunPanel("wait 30\nkey RIGHT\nwait 5\n" + std::string(c.keys) + "key ENTER\nwait 20\n" + kEsc + kEsc,
             [](PanelRuntime& rt) {
               for (const char* name : {"ONE", "TWO"}) {
                 test::TestPanel p;
                 p.name = name;
                 p.elements = {PanelFrame(100, 200, 200, 450, 2)};
                 test::SavePanel(rt, p);
               }
               // The name A stays in the header if nothing fires, which is what the empty-slot
               // case looks for.
               rt.panel_header[1] = "A";
               SetRecords(rt.fields, rt.field_count, {PanelField("F", 100, 100, 5).Format()});
               SetRecords(rt.buttons, rt.button_count,
                          {PanelButton("One", 300, 250, "ONE"), "NOOP", PanelButton("Two", 400, 250, "TWO")});
               SetRecords(rt.functions, rt.function_count,
                          {PanelFunction("ONE", "ONE", "", {1, 0, 0, 0, 0, 0}),
                           PanelFunction("TWO", "TWO", "", {1, 0, 0, 0, 0, 0})});
             });
    EXPECT_TRUE(finished);
    EXPECT_EQ(RTRIM(rt().panel_header[1]), c.reached);
  }
}

TEST_F(TestRunRig, APopOverLeavesTheOldButtonsDrawnDisabled) {
  RunPanel(Press(At(140, 257), kSlowPress) + "move 600 330\nwait 10\n" + Snap("popped") + kEsc, [](PanelRuntime& rt) {
    test::TestPanel b;
    b.name = "B";
    // B covers columns 200 to 450 and rows 100 to 200, so A's button at 100,250 stays visible and
    // its colours can be checked.
    b.elements = {PanelFrame(100, 200, 200, 450, 2)};
    test::SavePanel(rt, b);
    test::PutPanel(rt, PanelA("B", {1, 0, 1, 0, 0, 0}));
  });
  EXPECT_TRUE(finished);
  const PngImage p = Shot(ShotPath("popped.png"));
  EXPECT_EQ(p.At(110, 257), 0x555555u) << "A's button face, dark grey";
  // This point is three pixels left of the button's edge at 100, outside its face, where the
  // highlight is drawn.
  EXPECT_EQ(p.At(97, 257), 0x00AA00u) << "the fired button's highlight";
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "B");
}

// The icon's corner is 300,200. Offsets 1,1 and 48,38 fire, while column offset 49 and row offset
// 39 do not, so the last column and the last row of the fifty by forty area are already outside.
TEST_F(TestRunRig, AnIconButtonFiresInsideItsFiftyByFortyArea) {
  struct Case {
    int x, y;
    const char* reached;
  } cases[] = {{348, 238, "B"}, {301, 201, "B"}, {349, 220, "A"}, {320, 239, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    RunPanel("wait 30\n" + Press(At(c.x, c.y), kSlowPress) + "wait 20\n" + kEsc, [](PanelRuntime& rt) {
      test::TestPanel b;
      b.name = "B";
      b.elements = {PanelFrame(100, 200, 200, 450, 2)};
      test::SavePanel(rt, b);
      rt.panel_header[1] = "A";
      IconButtonRecord icon;
      icon.name = "ICON";
      icon.x = 300;
      icon.y = 200;
      // The command is the name of a function record, here the one that chains to B.
      icon.command = "ICO";
      SetRecords(rt.icon_buttons, rt.icon_button_count, {icon.Format()});
      SetRecords(rt.functions, rt.function_count, {PanelFunction("ICO", "B", "", {1, 0, 0, 0, 0, 0})});
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(RTRIM(rt().panel_header[1]), c.reached);
  }
}

}  // namespace
}  // namespace qvx
