/*
 * Drives the one-line text field with scripted keys and mouse moves and checks what it hands back:
 * the text, an error, Esc, an exit code, a function key and the beeps made. Two helpers are tested
 * on their own first: ApplyFieldOptions, which checks and reshapes a text, and CHKVALID, which
 * tests a character against a list. The field cases then run through RunField or call TEXTEDIT
 * directly, once per program where the programs differ. The last cases cover the idle sparkle and
 * the clock readings it can be timed with.
 */
#include "toolbox/textedit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/sparkle.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// ---------------------------------------------------------------- options

TEST(ToolboxTextEdit, OptionTable) {
  // The position in the option string selects the option: 1 numbers, 2 right-justify, 3 centre, 4
  // trim, 5 money, 6 zero fill, 7 hour, 8 minute, 9 upper case, 10 month, 11 day, 12 year. A
  // string that ends early leaves the remaining options off.
  struct Case {
    const char* label;
    std::string options;
    int16_t width;
    std::string in, out;
    int16_t error;
    int beeps;
    bool redraw;
  } cases[] = {
      {"no options", "", 8, "a b ", "a b ", 0, 0, false},
      {"all zeros", "000000000000", 8, " x1 ", " x1 ", 0, 0, false},
      {"numbers: digits, point, blank, comma", "1", 8, "1 2,5.0", "1 2,5.0", 0, 0, false},
      {"numbers: a letter", "1", 8, "12a", "12a", 1, 1, false},
      {"right-justify", "01", 6, " 12 ", "    12", 0, 0, true},
      {"right-justify, too long", "01", 2, "abc", "abc", 0, 0, true},
      {"centre, end first", "001", 6, "ab", "  ab  ", 0, 0, true},
      {"centre, odd", "001", 5, " ab", " ab  ", 0, 0, true},
      {"trim", "0001", 8, "  x  ", "  x", 0, 0, false},
      {"right-justify then zero fill", "010001", 4, "12", "0012", 0, 0, true},
      {"money 12", "00001", 8, "12", "   12.00", 0, 0, true},
      {"money 12.5", "00001", 8, "12.5", "   12.50", 0, 0, true},
      {"money 1.2345", "00001", 8, "1.2345", "    1.23", 0, 0, true},
      {"money cut to the width", "00001", 4, "12345", "1234", 0, 0, true},
      {"money with a letter", "00001", 8, "1a", "   1a.00", 1, 1, true},
      {"zero fill", "000001", 5, " 7 ", "00007", 0, 0, true},
      {"hour 7", "0000001", 2, "7", "07", 0, 0, true},
      {"hour 24", "0000001", 2, "24", "24", 1, 0, true},
      {"hour with a letter", "0000001", 2, "x", "0x", 1, 1, true},
      {"minute 59", "00000001", 2, "59", "59", 0, 0, true},
      {"minute 60", "00000001", 2, "60", "60", 1, 0, true},
      {"upper case", "000000001", 8, "abc{z9", "ABC[Z9", 0, 0, true},
      {"month empty", "0000000001", 2, "", "00", 1, 0, true},
      {"month 12", "0000000001", 2, "12", "12", 0, 0, true},
      {"month 13", "0000000001", 2, "13", "13", 1, 0, true},
      {"day 31", "00000000001", 2, "31", "31", 0, 0, true},
      {"day 0", "00000000001", 2, "0", "00", 1, 0, true},
      {"year", "000000000001", 2, "94", "94", 0, 0, false},
      {"year with a letter", "000000000001", 2, "9x", "9x", 1, 1, false},
      {"numbers and money both check", "100010000000", 8, "x", "    x.00", 1, 2, true},
      {"a flag other than 1 is off", "2x", 8, "a", "a", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string text = c.in;
    // Filling comes before the range check, so hour 7 becomes 07 and an empty month becomes 00,
    // which is then refused. A value out of range sets the error silently; a wrong character also
    // beeps, once for each option that checks it.
    const FieldOptionsResult r = ApplyFieldOptions(c.options, c.width, text);
    // Upper case lowers the codes from a to { by 32, which is why { turns into [. In the centred
    // case of width 5, ab has three blanks to share and gets one in front and two behind.
    EXPECT_EQ(text, c.out);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.beeps, c.beeps);
    // The flag does not follow from a changed text: trimming alters the text without asking for a
    // redraw, and right-justifying a text that is too long asks for one though nothing changed.
    EXPECT_EQ(r.redraw, c.redraw);
  }
}

// ---------------------------------------------------------------- valid entries

TEST(ToolboxTextEdit, ValidEntriesTable) {
  std::string many;  // 21 ranges a-a ... u-u; the 21st is not looked at
  // The ranges follow each other without commas. This matters because a character that merely
  // occurs in the list counts only when the list has a comma, so u is refused although it is in
  // there.
  for (char c = 'a'; c <= 'u'; ++c) many += std::string(1, c) + "-" + c;
  // Bounds of mixed case accept capitals: A-z and a-Z both take Q and refuse q, while a-z takes
  // only the small letter.
  struct Case {
    std::string list, entry;
    int16_t ok;
  } cases[] = {
      {"A-F,0-9", "C", 1}, {"A-F,0-9", "5", 1}, {"A-F,0-9", "g", 0}, {"A-F,0-9", "G", 0},
      {"A-F,0-9", ",", 1}, {"A-F,0-9", "-", 1},  // they occur in the list
      {"YN", "Y", 0},      {"YN", "n", 0},        {"YN", " ", 1},  // no range, no comma
      {"Y,N", "N", 1},     {"Y,N", "n", 0},       {"", "x", 1},      {"   ", "~", 1},
      {"a-z", "q", 1},     {"a-z", "Q", 0},       {"A-z", "Q", 1},   {"A-z", "q", 0},
      {"a-Z", "Q", 1},     {"a-Z", "q", 0},       {"0 - 9", "7", 1}, {"-9", "5", 1},
      {"A-", "B", 0},      {many, "t", 1},        {many, "u", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.list + "' with '" + c.entry + "'");
    // The result has to be 0 before each call, since a refused entry leaves it as it was.
    int16_t ok = 0;
    CHKVALID(c.list, c.entry, ok);
    EXPECT_EQ(ok, c.ok);
  }
  int16_t ok = 1;
  CHKVALID("YN", "x", ok);
  EXPECT_EQ(ok, 1);  // never cleared
}

// ---------------------------------------------------------------- the field

constexpr int16_t kY = 100, kX = 200;

// The codes start at -1, a value TEXTEDIT is not expected to return, so an output it failed to
// write would fail the comparison.
struct Outcome {
  int16_t error = -1, esc = -1, exit_code = -1, function_key = -1;
  std::string text;
  int beeps = 0;
};

// The text goes in as the field's first content and comes back edited. Beeps are counted over the
// whole life of the rig, so a case that checks them needs a fresh one.
Outcome RunField(Rig& r, std::string text, int16_t width = 8, const std::string& options = "",
            const std::string& valid = "", int16_t colour = 1) {
  Outcome o;
  o.text = std::move(text);
  TEXTEDIT(r.t(), kY, kX, width, 0, options, colour, o.error, o.esc, o.exit_code, o.function_key, o.text, valid);
  o.beeps = r.m().sound.BeepCount();
  return o;
}

TEST(ToolboxTextEdit, KeysAndExitCodes) {
  // Enter, Esc and the function keys all leave with exit code 0 and are told apart by esc and
  // function_key. The other ways out have codes of their own: 1 Up, 2 Down, 3 Shift+Tab, 4 Tab, 5
  // a mouse button, 6 Left or Right.
  struct Case {
    const char* label;
    std::string script, text, options;
    int16_t exit_code, esc, function_key;
    std::string out;
    int beeps;
    // Rows that give no width get 8; the narrow ones use 3 to reach a full field quickly.
    int16_t width = 8;
  } cases[] = {
      {"typing and Enter", "type ab c\nkey ENTER\n", "", "", 0, 0, 0, "ab c", 0},
      {"trailing blanks of the text go", "key ENTER\n", "xy   ", "", 0, 0, 0, "xy", 0},
      {"Up", "key UP\n", "a", "", 1, 0, 0, "a", 0},
      {"Down", "key DOWN\n", "a", "", 2, 0, 0, "a", 0},
      {"Shift+Tab", "key SHIFT-TAB\n", "a", "", 3, 0, 0, "a", 0},
      {"Tab", "key TAB\n", "a", "", 4, 0, 0, "a", 0},
      {"left button", "click 300 200\n", "a", "", 5, 0, 0, "a", 0},
      {"right button", "down R\n", "a", "", 5, 0, 0, "a", 0},
      {"Right arrow", "key RIGHT\n", "a", "", 6, 0, 0, "a", 0},
      {"Left arrow", "key LEFT\n", "a", "", 6, 0, 0, "a", 0},
      {"F1", "key F1\n", "a", "", 0, 0, 1, "a", 0},
      {"F10", "key F10\n", "a", "", 0, 0, 10, "a", 0},
      {"F11", "key F11\n", "a", "", 0, 0, 11, "a", 0},
      {"F12", "key F12\n", "a", "", 0, 0, 12, "a", 0},
      {"Esc skips the options", "key ESC\n", "7", "000001", 0, 1, 0, "7", 0},
      {"Tab runs the options", "key TAB\n", "7", "000001", 4, 0, 0, "00000007", 0},
      {"a mouse exit runs the options", "click 300 200\n", "7", "000001", 5, 0, 0, "00000007", 0},
      {"Backspace", "key BKSP\ntype Z\nkey ENTER\n", "abc", "", 0, 0, 0, "abZ", 0},
      {"Backspace on nothing beeps", "key BKSP\nkey ENTER\n", "", "", 0, 0, 0, "", 1},
      {"Ctrl+Y empties", "key CTRL-Y\ntype q\nkey ENTER\n", "hello", "", 0, 0, 0, "q", 0},
      {"an extended key beeps", "key HOME\nkey ENTER\n", "", "", 0, 0, 0, "", 1},
      {"a control key beeps", "key CTRL-A\nkey ENTER\n", "", "", 0, 0, 0, "", 1},
      {"code 123 beeps", "type {\nkey ENTER\n", "", "", 0, 0, 0, "", 1},
      {"z is typed", "type z\nkey ENTER\n", "", "", 0, 0, 0, "z", 0},
      {"a key into a full field leaves", "type abcd\n", "", "", 0, 0, 0, "abc", 0, 3},
      {"a long text shows whole; a key leaves", "type x\n", "abcdef", "", 0, 0, 0, "abcdef", 0, 3},
      {"a long text still takes Backspace", "key BKSP\nkey ENTER\n", "abcdef", "", 0, 0, 0, "abcde", 0, 3},
      {"a refused number beeps once", "key ENTER\n", "1a", "1", 0, 0, 0, "1a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The pointer is first parked at y 200, well below the menu bar band, because the panel
    // editor's field also leaves when the pointer enters that band.
    Rig r(Variant::kPanelEditor, "move 300 200\n" + c.script);
    // With width 3, typing abcd keeps abc, and the d ends the field without being stored or
    // beeping.
    const Outcome o = RunField(r, c.text, c.width, c.options);
    EXPECT_EQ(o.exit_code, c.exit_code);
    EXPECT_EQ(o.esc, c.esc);
    EXPECT_EQ(o.function_key, c.function_key);
    EXPECT_EQ(o.text, c.out);
    EXPECT_EQ(o.beeps, c.beeps);
    EXPECT_EQ(r.t().pointer.mode, 2);
  }
}

TEST(ToolboxTextEdit, BothButtonsDoNotLeave) {
  Rig r(Variant::kPanelEditor, "wait 40\nup L\nkey ENTER\n");
  // The value 3 is both buttons, left in bit 0 and right in bit 1, held before the field opens. A
  // single button would give exit code 5, so 0 means that Enter ended it.
  r.m().mouse.HostButtons(3);
  const Outcome o = RunField(r, "a");
  EXPECT_EQ(o.exit_code, 0);
}

TEST(ToolboxTextEdit, ValidEntriesListRefusesWithTwoBeeps) {
  Rig r(Variant::kPanelEditor, "move 300 200\ntype Cg5\nkey CTRL-A\nkey ENTER\n");
  const Outcome o = RunField(r, "", 8, "", "A-F,0-9");
  EXPECT_EQ(o.text, "C5");
  EXPECT_EQ(o.beeps, 3);  // two for g; Ctrl+A passes the list and is refused by the field
}

// The band reaches down to row 33, and entering it gives 7, or 8 while the bar editor runs. The
// panel's own bar gives 8, but only if a bar text is set and both the close box and the help box
// have a position.
TEST(ToolboxTextEdit, PointerExits) {
  struct Case {
    const char* label;
    int16_t editor_active;
    std::string bar;
    int16_t close_x, close_y, help_x;
    std::string move;
    int16_t exit_code;
  } cases[] = {
      {"into the menu bar band", 0, "", 0, 0, 0, "move 300 33", 7},
      {"the band while the bar editor runs", 1, "", 0, 0, 0, "move 300 20", 8},
      {"the bar editor's sample bar", 1, "", 0, 0, 0, "move 77 85", 7},
      {"over the panel's own bar", 0, "\xBA" "File", 100, 50, 400, "move 200 70", 8},
      {"the panel bar only with both boxes", 0, "\xBA" "File", 0, 50, 400, "move 200 70", 0},
      {"the panel bar only with a bar", 0, "", 100, 50, 400, "move 200 70", 0},
      {"row 34 stays", 0, "", 0, 0, 0, "move 300 34", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Where the move does not end the field, the Enter after it does, with exit code 0.
    Rig r(Variant::kPanelEditor, "move 300 200\n" + c.move + "\nwait 5\nkey ENTER\n");
    r.t().field.menu_editor_active = c.editor_active;
    r.t().field.panel_menu_bar = c.bar;
    r.t().field.close_box_x = c.close_x;
    r.t().field.close_box_y = c.close_y;
    r.t().field.help_box_x = c.help_x;
    // The close box and the help box share one row, so a single value serves both.
    r.t().field.help_box_y = c.close_y;
    // Zero fill at width 4 shows which way the field ended: Enter runs the options and turns 7
    // into 0007, a pointer exit skips them.
    const Outcome o = RunField(r, "7", 4, "000001");
    EXPECT_EQ(o.exit_code, c.exit_code);
    EXPECT_EQ(o.text, c.exit_code == 0 ? "0007" : "7");  // no options on a pointer exit
  }
}

TEST(ToolboxTextEdit, EveryWayOutErasesTheCursor) {
  // A typed character shows the cursor at once; whichever way the field is
  // left, the cursor goes with it, a pointer exit included.
  struct Case {
    const char* label;
    std::string leave;
  } cases[] = {{"pointer exit", "move 300 20"}, {"enter", "key ENTER"}, {"esc", "key ESC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The wait after the typed character gives the field time to show its cursor before it is
    // left.
    Rig r(Variant::kPanelEditor, "move 300 200\ntype a\nwait 2\n" + c.leave + "\nwait 5\nkey ENTER\n");
    // Colour 17 draws no box, so the cell goes back to the black of the fresh screen.
    RunField(r, "", 8, "", "", 17);
    EXPECT_EQ(r.Px(kX + 8 + 2, kY + 4), 0);  // the cursor cell after one character
  }
}

TEST(ToolboxTextEdit, OtherProgramsHaveNoPointerExits) {
  for (Variant v : {Variant::kIconEditor, Variant::kPointerEditor, Variant::kDemo}) {
    SCOPED_TRACE(int(v));
    // Row 10 lies in the band that makes the panel editor's field leave with 7; here the field
    // stays until Enter and returns 0.
    Rig r(v, "move 300 10\nwait 5\nkey ENTER\n");
    EXPECT_EQ(RunField(r, "a").exit_code, 0);
  }
}

// This form keeps the user in the field: Esc and Ctrl+Y do nothing to the text, and a key into a
// full field is dropped, where the panel editor's field would leave. With ab in a width of 3, c
// still fits and d, e and f are lost.
TEST(ToolboxTextEdit, IconEditorForm) {
  struct Case {
    const char* label;
    std::string script;
    std::string out;
  } cases[] = {
      {"Esc is refused", "key ESC\nkey ENTER\n", "ab"},
      {"Ctrl+Y is refused", "key CTRL-Y\nkey ENTER\n", "ab"},
      {"a full field drops the character and stays", "type cdef\nkey ENTER\n", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kIconEditor, "move 300 200\n" + c.script);
    const Outcome o = RunField(r, "ab", 3);
    EXPECT_EQ(o.text, c.out);
    EXPECT_EQ(o.esc, 0);
    EXPECT_EQ(o.exit_code, 0);
    EXPECT_EQ(o.beeps, 0);  // its refusals play a tune instead
  }
  // Backspace in an empty field is refused, which sets off the tune.
  Rig r(Variant::kIconEditor, "move 300 200\nkey BKSP\nkey ENTER\n");
  RunField(r, "");
  EXPECT_EQ(r.m().sound.BeepCount(), 0);
  // The timer divides 1193182 Hz by its reload value, so 130.81 Hz needs 9121. The value found
  // here is the one loaded last.
  EXPECT_EQ(r.m().clock.pit().Channel(2).reload, uint16_t(1193182 / 130.81));  // C in octave 2
  // The two low bits of port 0x61 are the timer gate and the speaker data; both must be 0 for
  // silence.
  EXPECT_EQ(r.m().In(0x61) & 3, 0);                                            // speaker off again
}

// Whether "interrupts off" is taken: another thread asks for it and is
// given 100 ms. A thread still waiting goes on once the lock is free and is
// joined afterwards.
class InterruptsProbe {
 public:
  explicit InterruptsProbe(Sound& sound) : sound_(sound) {}
  ~InterruptsProbe() {
    // This waits for threads that are still asking, so the probe must not be destroyed by a thread
    // that holds the lock, or neither could go on.
    for (std::thread& t : waiting_) t.join();
  }
  bool Taken() {
    // The promise is shared because the thread may fulfil it after this method has timed out and
    // returned.
    auto got = std::make_shared<std::promise<void>>();
    std::future<void> done = got->get_future();
    waiting_.emplace_back([this, got] {
      auto cli = sound_.InterruptsOff();
      got->set_value();
    });
    // A timeout means that someone else has interrupts off. The question is asked from a second
    // thread because the caller runs inside the port writes and may be the holder itself.
    return done.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout;
  }

 private:
  Sound& sound_;
  std::vector<std::thread> waiting_;
};

// The tune loads timer channel 2 and switches the speaker, which the music
// interrupt drives too: each group of port writes has interrupts off.
TEST(ToolboxTextEdit, IconEditorTuneWritesThePortsWithInterruptsOff) {
  Rig r(Variant::kIconEditor, "move 300 200\nkey BKSP\nkey ENTER\n");
  InterruptsProbe probe(r.m().sound);
  std::vector<bool> taken;  // at each load of channel 2
  // The listener runs during the load, while the group of port writes is still under way, so the
  // probe samples the right moment.
  r.m().clock.pit().SetLoadListener([&](int channel, uint16_t, uint64_t) {
    if (channel == 2) taken.push_back(probe.Taken());
  });
  RunField(r, "");
  EXPECT_EQ(taken, std::vector<bool>(2, true));  // one load a note
  EXPECT_EQ(r.m().In(0x61) & 3, 0);
}

TEST(ToolboxTextEdit, PointerEditorForm) {
  // The right button is held for five polls and released before the keys, so a field that left on
  // it would return without Esc being set.
  Rig r(Variant::kPointerEditor, "move 300 200\ndown R\nwait 5\nup R\nkey CTRL-Y\nkey ESC\n");
  int16_t error = -1, esc = -1, exit_code = -1, fkey = -1;
  std::string text = "ab";
  TEXTEDIT(r.t(), kY, kX, 8, 0, "", 1, error, esc, exit_code, fkey, text);
  EXPECT_EQ(esc, 1);  // the right button did not leave
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(r.m().sound.BeepCount(), 1);  // Ctrl+Y refused
}

TEST(ToolboxTextEdit, DemoFormDrawsLargerBoxAndItsTextColour) {
  Rig r(Variant::kDemo, "move 300 200\ntype I\nkey ENTER\n");
  test::Flood(r.m().video, 9);
  // The value 0x18 makes the letter a stroke two pixels wide and eight rows high, or 16 pixels in
  // all.
  for (int row = 0; row < 8; ++row) r.t().text.font_buffer[8 * 'I' + row] = 0x18;  // its font comes from a file
  int16_t error = -1, esc = -1, exit_code = -1, fkey = -1;
  std::string text;
  // This form takes one more colour after the first: 1 for the box and 14 for the text.
  TEXTEDIT(r.t(), kY, kX, 4, 0, "", 1, 14, error, esc, exit_code, fkey, text, "A-C");
  EXPECT_EQ(text, "I");  // the list is not used
  EXPECT_EQ(r.Px(kX - 1, kY - 1), 0);           // top-left edge
  // For width 4 the edge is at kX + 35, and the next pixel must still have the flood colour 9.
  EXPECT_EQ(r.Px(kX + 8 * 4 + 3, kY + 10), 7);  // bottom-right edge
  EXPECT_EQ(r.Px(kX + 8 * 4 + 4, kY + 10), 9);
  int yellow = 0;
  for (int y = kY + 1; y <= kY + 8; ++y)
    for (int x = kX; x < kX + 8; ++x) yellow += r.Px(x, y) == 14;
  EXPECT_GT(yellow, 4);
  EXPECT_EQ(r.t().pointer.switch_state, 1);
}

TEST(ToolboxTextEdit, GeometryAndCursorLeavesNoTrace) {
  // A long idle stretch blinks the cursor many times; what stays on the
  // screen is the box and the text, in rows y+1..y+8 from column x.
  Rig blinked(Variant::kPanelEditor, "move 300 200\ntype AB\nwait 777\nkey BKSP\nwait 333\ntype B\nkey ENTER\n");
  // Both rigs end with the text AB. The other one gets there after long pauses and a Backspace, so
  // a difference between the screens would be a leftover of the cursor or of the erased letter.
  Rig quick(Variant::kPanelEditor, "move 300 200\ntype AB\nkey ENTER\n");
  for (Rig* r : {&blinked, &quick}) test::Flood(r->m().video, 9);
  RunField(blinked, "", 5, "", "", 4);
  RunField(quick, "", 5, "", "", 4);
  int differing = 0, box = 0, white = 0, outside = 0;
  for (int y = kY - 5; y <= kY + 15; ++y)
    for (int x = kX - 10; x <= kX + 50; ++x) {
      const uint8_t p = blinked.Px(x, y);
      differing += p != quick.Px(x, y);
      // The box runs from one column left of x to 38 right of it, 40 columns by 8 rows or 320
      // pixels; the two letters take only part of them.
      const bool in_box = y >= kY + 1 && y <= kY + 8 && x >= kX - 1 && x <= kX + 8 * 5 - 2;
      if (!in_box) outside += p != 9;
      else if (p == 4) ++box;
      else if (p == 15 && x >= kX && x < kX + 16) ++white;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(outside, 0);
  EXPECT_GT(box, 200);
  EXPECT_GT(white, 10);
  for (int y = kY + 1; y <= kY + 7; ++y)  // where the cursor stood after "AB"
    for (int x = kX + 17; x <= kX + 19; ++x) EXPECT_EQ(quick.Px(x, y), 4);
}

TEST(ToolboxTextEdit, RedrawAfterOptions) {
  struct Case {
    const char* label;
    Variant variant;
    std::string options;
    int16_t colour;
    uint8_t inside;
  } cases[] = {
      {"zero fill, colour 4", Variant::kPanelEditor, "000001", 4, 4},
      {"zero fill, no box", Variant::kPanelEditor, "000001", 17, 9},  // colour 9 shows through
      {"trim only, no box", Variant::kPanelEditor, "0001", 17, 2},    // no redraw
      {"icon editor, no box", Variant::kIconEditor, "000001", 17, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(c.variant, "move 300 200\nkey ENTER\n");
    // The flood in colour 2 marks what was not repainted: a pixel that still reads 2 was left
    // alone by the field.
    test::Flood(r.m().video, 2);
    RunField(r, "", 4, c.options, "", c.colour);
    // The point is 20 pixels in, inside the 32 that a width of 4 covers.
    EXPECT_EQ(r.Px(kX + 20, kY + 4), c.inside);
  }
}

TEST(ToolboxTextEdit, IdleSparkleAfterFiveQuietSeconds) {
  // Each sparkle pass over one sparkler counts 1800 steps of machine time;
  // that is how much longer the same number of polls takes.
  auto run = [](int16_t flag, const char* panel) {
    // All runs start at the same time of day and play the same script, so their times differ only
    // by the sparkle passes.
    MachineConfig config;
    config.start_seconds = 3600;
    Rig r(Variant::kPanelEditor, "move 300 200\nwait 13000\nkey ENTER\n", config);
    r.t().field.sparkle_flag = flag;
    r.t().field.current_panel_name = panel;
    // As in the list for SPARKLE, entries count from index 2. The last index is 3 and that entry
    // is empty, which leaves one sparkler to play.
    r.t().field.sparklers = {"", "", "300 150", ""};
    r.t().field.sparkler_count = 3;
    RunField(r, "");
    return double(r.m().clock.NowUs());
  };
  const double pass_us = 1800.0 * kSparkleCountUs;
  // The flag 0 gives the time without sparkles. What another run takes beyond it, divided by the
  // length of one pass, is the number of passes.
  const double quiet = run(0, "x");
  const double passes = (run(1, "x") - quiet) / pass_us;
  // The limits of 1.5 and 2.5 leave room for two passes and allow for small differences in timing.
  EXPECT_GE(passes, 1.5);  // about 6.5 s of polls: one pass every 5 s or so
  EXPECT_LE(passes, 2.5);
  EXPECT_GT((run(1, "ssa") - quiet) / pass_us, 5.0);  // no delay in "ssa"
}

TEST(ToolboxTextEdit, ClockReadings) {
  MachineConfig config;
  // The half second keeps the readings below away from a change of second, so they can be compared
  // exactly.
  config.start_seconds = 3 * 3600 + 25 * 60 + 47.5;
  Rig r(Variant::kPanelEditor, {}, config);
  int32_t s = 0;
  CLOCKSEC(r.t(), s);
  // The reading counts whole seconds since midnight and drops the fraction: 10800 + 1500 + 47 =
  // 12347.
  EXPECT_EQ(s, 3 * 3600 + 25 * 60 + 47);
  int16_t armed = 0;
  int32_t at = 0;
  // Arming sets the flag to 1 and notes the current second, the same value CLOCKSEC has just
  // given.
  CLOCKARM(r.t(), armed, at);
  EXPECT_EQ(armed, 1);
  EXPECT_EQ(at, s);
  // This reading is only the seconds within the minute.
  EXPECT_EQ(CLOCKSS(r.t()), 47);
}

}  // namespace
}  // namespace qvx
