// The Interaction menu's definition commands on glyforge headless, and the
// placement of fields, switches, buttons and icon buttons: the palette
// first, then the item follows the mouse until a click sets it down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_designer/commands.h"
#include "panel_runtime/definition_records.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"
#include "tests/support/test_panels.h"

namespace qvx {
namespace {

using namespace test;

// A click once the dialog has settled.
std::string SettledClick(int x, int y, test::Wait then) { return test::Pause(20) + test::Click(At(x, y), then); }
const std::string kEnter = test::Key("ENTER", 4);

// The palette: a swatch of the top strip, a grid cell, the no-fill cell.
std::string Swatch(int colour) { return SettledClick(192 + 25 * colour, 74, 20); }
// Cells step 25 pixels across and 15 down, so Cell(0, 2) clicks (192, 122) and Cell(10, 12) clicks
// (442, 272). Columns line up with the swatches above, which start at the same x.
std::string Cell(int column, int row) { return SettledClick(192 + 25 * column, 92 + 15 * row, 20); }
// Lies left of swatch 0, whose click is at x 192. Choosing it stores colour 17, as
// ColourAndButtonSizeColumns checks.
const std::string kNoFill = SettledClick(160, 75, 20);
// The drag: the item follows the pointer there, a click sets it down.
std::string PlaceAt(int x, int y) { return test::Move(At(x, y), 10) + SettledClick(x, y, 100); }

// "fielddef": name, colour, spare, width, ...; Place and Done in the button
// row at y 278.
std::string DefineField(const std::string& name, const std::string& width) {
  // The bare ENTER in the middle passes over the spare entry, so the width lands in the fourth
  // one. The colour typed here is only a filler: Place opens the palette, and the swatch clicked
  // there replaces it.
  return Pick(kInteraction, 1) + "wait 300\n" + Type(name, kTypeAfter) + kEnter + Type("1", kTypeAfter) + kEnter +
         kEnter + Type(width, kTypeAfter) + kEnter;
}
// The field form is left by Done, whereas the switch, button and icon forms below are left by
// their close boxes after Place. In both cases the placed record must already be in its list.
const std::string kFieldPlace = SettledClick(496, 287, 100), kFieldDone = SettledClick(576, 287, 300);
// "swtchdef": name, colour, x, y; Place and Done in the second button row.
const std::string kDefineSwitch =
    Pick(kInteraction, 2) + "wait 300\n" + Type("SW1", kTypeAfter) + kEnter + Type("1", kTypeAfter) + kEnter;
// The second click is on the close box, not on Done, which EveryFormsDoneStoresItAndLeaves presses
// at (579, 212).
const std::string kSwitchPlace = SettledClick(427, 212, 100), kSwitchClose = SettledClick(311, 96, 300);
// "bbutndef": label, colour, width, height, x, y, command.
const std::string kDefineButton = Pick(kInteraction, 3) + "wait 300\n" + Type("OK", kTypeAfter) + kEnter +
                                  Type("1", kTypeAfter) + kEnter + kEnter + kEnter + kEnter + kEnter +
                                  Type("ACCEPT", kTypeAfter) + kEnter;
// Width, height, x and y were passed over with bare ENTERs above, so Place has to supply the usual
// size, 150 by 15, and the drag supplies the position.
const std::string kButtonPlace = SettledClick(404, 228, 100), kButtonClose = SettledClick(280, 64, 300);
// "bicbdefs": icon name, x, y, command.
std::string DefineIconButton(const std::string& icon) {
  // The two bare ENTERs after the name leave x and y blank, because the drag fills them in. This
  // form has no colour entry, and scripts that place an icon click no palette.
  return Pick(kInteraction, 4) + "wait 300\n" + Type(icon, kTypeAfter) + kEnter + kEnter + kEnter +
         Type("HELP", kTypeAfter) + kEnter;
}
const std::string kIconPlace = SettledClick(362, 168, 100), kIconClose = SettledClick(274, 54, 300);

// Tests reach placement in two ways. Some script the whole path with Run, from the menu through
// the requester, its Place button and the palette to the drop. Others use RunHandler to call one
// placing command directly on a prepared record, which leaves the requester out and makes rows
// with odd records or positions cheap.
class Placement : public test::EditorRun {
 protected:
  void SetUp() override {
    Install({"fielddef.REQ", "swtchdef.REQ", "bbutndef.REQ", "bicbdefs.REQ", "funcdefs.REQ", "savefile.REQ",
             "FILENFND.REQ", "KWZICON1.ICO"});
  }
  // The editor with one record in a list as the record being edited; the
  // handler runs on it from the script once the desktop is drawn.
  // `after` sees the screen the handler left, before the editor's loop
  // draws its desktop again.
  void RunHandler(const std::string& script, void (*handler)(Designer&), std::vector<std::string> PanelRuntime::*list,
                  int16_t PanelRuntime::*count, const std::string& record,
                  const std::function<void(Glyforge&)>& after = {}) {
    // The handler is called from inside the run, so it reads its mouse input from the script: the
    // palette click and the drop must be the first things in it. Whatever the script holds after
    // the drop goes to the editor's loop.
    Run(script, {}, "1", {}, [&](Glyforge& e) {
      (e.rt.*list)[2] = record;
      // Records start at index 2 and the count is one past the last, so a single record means a
      // count of 3. The same holds in the checks of field_count, switch_count and the others
      // below.
      e.rt.*count = 3;
      e.rt.record_edited = 2;
      // Page 1 is the clean copy of the panel that placement restores the screen from and draws
      // the finished item on. It has to match page 0 before the handler starts.
      e.t.m.gfx.Pcopy(0, 1);
      handler(e.d);
      if (after) after(e);
    });
    // A failed ASSERT here leaves only this helper. The calling test goes on to its own checks, so
    // their failures may follow from this one.
    ASSERT_TRUE(run_.error.empty()) << run_.error;
  }
};

std::string FieldOfWidth(int width) {
  FieldRecord f;
  f.name = "CUSTNAME";
  f.number = "1";
  f.width = int16_t(width);
  return f.Format();
}
std::string SwitchRecordNamed(const std::string& name) {
  SwitchRecord s;
  s.name = name;
  return s.Format();
}
// Width and height are written as text into the formatted record, not through the number members,
// so that a test can store blanks as well as zeros. Pass three characters for each, or the
// neighbouring columns no longer line up.
std::string ButtonOfSize(const std::string& width, const std::string& height) {
  ButtonRecord b;
  b.label = "OK";
  b.command = "ACCEPT";
  std::string r = b.Format();
  PutColumns(r, button_columns::kWidth.first, width);
  PutColumns(r, button_columns::kHeight.first, height);
  return r;
}

// Defines, places and saves one item of three kinds in a single session, then checks the same
// result in three places: the records in the lists, the pixels before and after a refresh, and the
// lines of the saved file.
TEST_F(Placement, AFieldASwitchAndAButtonArePlacedShownAndSaved) {
  const std::string define = DefineField("CUSTNAME", "10") + kFieldPlace + Swatch(4) + PlaceAt(100, 60) + kFieldDone +
                             kDefineSwitch + kSwitchPlace + Swatch(14) + PlaceAt(300, 60) + kSwitchClose +
                             kDefineButton + kButtonPlace + Cell(0, 2) + PlaceAt(400, 200) + kButtonClose;
  // A box over the whole work area, then Refresh: what shows over the box
  // is drawn from the records.
  Run(define + "move 300 300\nwait 5\nshot placed.png\n" + Pick(kGraphics, 12) + Draw(10, 40, 630, 335) +
      Pick(kEdit, 5) + "move 300 300\nwait 5\nshot refreshed.png\n" + Pick(kFile, 4) + "wait 10\n" +
      Type("PLACED", kTypeAfter) + kAccept + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PanelRuntime& rt = editor().rt;

  ASSERT_EQ(rt.field_count, 3);
  const FieldRecord field = FieldRecord::Parse(rt.fields[2]);
  // Text columns are padded with blanks: 15 characters for a field or switch name, 20 for a
  // button's label and command.
  EXPECT_EQ(field.name, "CUSTNAME       ");
  EXPECT_EQ(field.width, 10);
  EXPECT_EQ(field.colour, 4);
  EXPECT_EQ(field.x, 100);
  EXPECT_EQ(field.y, 60);
  ASSERT_EQ(rt.switch_count, 3);
  // The whole record: the name in 15 columns, colour 14, x 300 and y 060, with leading zeros and
  // no separators.
  EXPECT_EQ(rt.switches[2], "SW1            14300060");
  ASSERT_EQ(rt.button_count, 3);
  const ButtonRecord button = ButtonRecord::Parse(rt.buttons[2]);
  EXPECT_EQ(button.label, "OK                  ");
  EXPECT_EQ(button.colour, 20);
  EXPECT_EQ(button.width, 150) << "a blank size gets the usual one";
  EXPECT_EQ(button.height, 15);
  EXPECT_EQ(button.x, 400);
  EXPECT_EQ(button.y, 200);
  EXPECT_EQ(button.command, "ACCEPT              ");

  // Field box (100, 60)-(184, 71), switch box (300, 60)-(311, 68), button
  // face from (400, 200), 150 by 15, in pair (0, 2).
  for (const char* file : {"placed.png", "refreshed.png"}) {
    SCOPED_TRACE(file);
    const PngImage png = ReadPng((dir_ / file).string());
    ASSERT_TRUE(png.error.empty()) << png.error;
    EXPECT_EQ(png.At(140, 65), 0xAA0000u) << "field fill";
    EXPECT_EQ(png.At(140, 60), 0x000000u) << "field top border";
    EXPECT_EQ(png.At(140, 71), 0xAAAAAAu) << "field bottom border";
    // Column 185 is the first one right of the box. It is compared with itself 16 rows lower, well
    // under the box's bottom at 71, so the check holds on the plain panel and on the big box
    // alike.
    EXPECT_EQ(png.At(185, 65), png.At(185, 81)) << "nothing right of the field box";
    EXPECT_EQ(png.At(305, 64), 0xFFFF55u) << "switch fill";
    // A pair alternates its two colours from pixel to pixel, so neighbours on one row show colour
    // 0 and colour 2. A solid face would fail one of these two checks.
    EXPECT_EQ(png.At(410, 205), 0x000000u) << "button face";
    EXPECT_EQ(png.At(411, 205), 0x00AA00u) << "button face";
  }
  const PngImage refreshed = ReadPng((dir_ / "refreshed.png").string());
  // (250, 250) is inside the big box but clear of the three items. If it had not changed, the box
  // was not drawn, and the refreshed checks above would prove nothing about drawing from the
  // records.
  EXPECT_NE(refreshed.At(250, 250), ReadPng((dir_ / "placed.png").string()).At(250, 250)) << "the box lies under them";

  ASSERT_TRUE(Exists("PLACED.PAN"));
  const std::string file = Read("PLACED.PAN");
  // After the line type 50 come the name in 15 columns, colour 04, width 10, x 100 and y 060, then
  // 20 blanks and 14 zeros for the entries left unset.
  const std::string field_line = "50CUSTNAME       0410100060" + std::string(20, ' ') + std::string(14, '0');
  const std::string& b = rt.buttons[2];
  // The file line leaves out offsets 20 to 22 of the record in memory. The 34 characters from
  // offset 23 are colour (2), width, height, x and y (3 each) and command (20); the last 37 follow
  // as they are.
  const std::string button_line = "52" + b.substr(0, 20) + b.substr(23, 34) + b.substr(b.size() - 37);
  EXPECT_EQ(button_line.substr(22, 34), "20150015400200ACCEPT              ") << "[" << b << "]";
  // The line breaks on both sides make this a match of a whole line, so extra or missing columns
  // at either end fail.
  for (const std::string& line : {field_line, std::string("51SW1            14300060"), button_line})
    EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << file;
}

TEST_F(Placement, TheItemStaysInsideTheWorkArea) {
  // to_x and to_y are where the pointer clicks, x and y what the record must hold. Items are kept
  // within (6, 35)-(634, 341). A field is 8 pixels per character plus 4, so 30 characters take 244
  // and 634 - 244 gives 390; a switch gives 634 - 11 = 623 and 341 - 8 = 333. A button keeps 4
  // more pixels free at the sides and 3 above and below: 634 - 4 - 150 = 480, 341 - 3 - 15 = 323.
  struct Case {
    const char* label;
    void (*handler)(Designer&);
    std::vector<std::string> PanelRuntime::*list;
    int16_t PanelRuntime::*count;
    std::string record;
    int to_x, to_y;
    RecordColumn x_column, y_column;
    int x, y;
  } cases[] = {
      {"a 30-character field no further right than 390", DFLDPLAC, &PanelRuntime::fields, &PanelRuntime::field_count,
       FieldOfWidth(30), 600, 120, field_columns::kX, field_columns::kY, 390, 120},
      {"a field's top-left bounds", DFLDPLAC, &PanelRuntime::fields, &PanelRuntime::field_count, FieldOfWidth(30), 0,
       33, field_columns::kX, field_columns::kY, 6, 35},
      {"a field near the bottom", DFLDPLAC, &PanelRuntime::fields, &PanelRuntime::field_count, FieldOfWidth(10), 200,
       345, field_columns::kX, field_columns::kY, 200, 330},
      {"a switch in the bottom-right corner", DSWCPLAC, &PanelRuntime::switches, &PanelRuntime::switch_count,
       SwitchRecordNamed("SW1"), 639, 349, switch_columns::kX, switch_columns::kY, 623, 333},
      {"a switch's top-left bounds", DSWCPLAC, &PanelRuntime::switches, &PanelRuntime::switch_count,
       SwitchRecordNamed("SW1"), 0, 33, switch_columns::kX, switch_columns::kY, 6, 35},
      {"a button in the bottom-right corner", DBUTPLAC, &PanelRuntime::buttons, &PanelRuntime::button_count,
       ButtonOfSize("150", "015"), 600, 340, button_columns::kX, button_columns::kY, 480, 323},
      {"a button's top-left bounds", DBUTPLAC, &PanelRuntime::buttons, &PanelRuntime::button_count,
       ButtonOfSize("150", "015"), 0, 33, button_columns::kX, button_columns::kY, 10, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The item as drawn where it was set down, on the screen and on the
    // clean copy.
    uint8_t shown = 0, kept = 0;
    RunHandler(Swatch(4) + PlaceAt(c.to_x, c.to_y) + "move 300 300\nwait 5\n", c.handler, c.list, c.count, c.record,
               [&](Glyforge& e) {
                 // Five pixels in from the corner is inside even the smallest item, the switch of
                 // 11 by 8. The pixels are read in the callback because the editor's loop would
                 // draw the desktop over them.
                 shown = e.t.m.video.Pixel(0, c.x + 5, c.y + 5);
                 kept = e.t.m.video.Pixel(1, c.x + 5, c.y + 5);
               });
    const std::string& r = (editor().rt.*c.list)[2];
    // Place overwrites columns of the existing record. A changed length would mean that text was
    // inserted and every later column had moved.
    EXPECT_EQ(r.size(), c.record.size()) << "written in place";
    EXPECT_EQ(ColumnNumber(r, c.x_column), c.x);
    EXPECT_EQ(ColumnNumber(r, c.y_column), c.y);
    EXPECT_EQ(shown, 4) << "the colour the palette chose";
    EXPECT_EQ(kept, 4);
  }
}

TEST_F(Placement, ColourAndButtonSizeColumns) {
  // The colour has two columns. Pair 135 has three digits, so only its first two, 13, are kept;
  // the check of x after it shows that the third digit did not push the position along.
  struct Colour {
    const char* label;
    std::string pick;
    const char* stored;
  } colours[] = {{"plain 7", Swatch(7), "07"}, {"no fill", kNoFill, "17"}, {"pair 135", Cell(10, 12), "13"}};
  for (const Colour& c : colours) {
    SCOPED_TRACE(c.label);
    RunHandler(c.pick + PlaceAt(300, 100), DSWCPLAC, &PanelRuntime::switches, &PanelRuntime::switch_count,
               SwitchRecordNamed("SW1"));
    EXPECT_EQ(ColumnText(editor().rt.switches[2], switch_columns::kColour), c.stored);
    EXPECT_EQ(ColumnText(editor().rt.switches[2], switch_columns::kX), "300") << "the colour stays in its columns";
  }
  // Blank and zero both count as no size, and width and height are filled in separately: 000 by
  // 020 becomes 150 by 020.
  struct Size {
    const char* width;
    const char* height;
    const char* stored_width;
    const char* stored_height;
  } sizes[] = {{"   ", "   ", "150", "015"}, {"000", "000", "150", "015"}, {"080", "020", "080", "020"},
               {"000", "020", "150", "020"}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::string(s.width) + "x" + s.height);
    RunHandler(Swatch(2) + PlaceAt(300, 100), DBUTPLAC, &PanelRuntime::buttons, &PanelRuntime::button_count,
               ButtonOfSize(s.width, s.height));
    const std::string& r = editor().rt.buttons[2];
    EXPECT_EQ(ColumnText(r, button_columns::kWidth), s.stored_width);
    EXPECT_EQ(ColumnText(r, button_columns::kHeight), s.stored_height);
    EXPECT_EQ(ColumnText(r, button_columns::kColour), "02");
  }
}

// The palette runs before the record is looked at, so the chosen colour changes even where nothing
// can be stored. These rows call DFLDPLAC through Run and not RunHandler, as they need their own
// record_edited and a screen that differs from the clean copy.
TEST_F(Placement, ARecordTooShortGetsThePaletteButNothingWritten) {
  // The colour sits at offsets 18 and 19, so a record needs 20 characters to take it. With 21, the
  // first two x's become 04 and the last one stays. In the last row record_edited is 200 while the
  // record is at index 2, which must stay as it was.
  struct Case {
    const char* label;
    std::string record;
    int16_t edited;
    std::string after;
  } cases[] = {
      {"shorter than 20 characters", "SHORTREC", 2, "SHORTREC"},
      // The colour fits; the width is not there (0) and x and y lie beyond.
      {"21 characters", std::string(18, 'A') + "xxx", 2, std::string(18, 'A') + "04x"},
      {"an index past the list", FieldOfWidth(10), 200, FieldOfWidth(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    uint8_t shown = 0;
    Run(Swatch(4) + PlaceAt(300, 100) + "move 300 300\nwait 5\n", {}, "1", {}, [&](Glyforge& e) {
      e.rt.fields[2] = c.record;
      e.rt.field_count = 3;
      e.rt.record_edited = c.edited;
      // Page 1 the clean panel, page 0 something over it.
      e.t.m.gfx.Pcopy(0, 1);
      // Covers (150, 150) on page 0 only. Reading 8 there afterwards, and not 12, shows that page
      // 1 was copied back.
      e.t.m.gfx.Line(100, 100, 200, 200, 12, LineKind::kFilledBox);
      DFLDPLAC(e.d);
      shown = e.t.m.video.Pixel(0, 150, 150);
    });
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(editor().d.current_colour, 4) << "the palette ran";
    EXPECT_EQ(editor().rt.fields[2], c.after);
    EXPECT_EQ(shown, 8) << "the panel shows again";
  }
}

// Once the item is down the requester returns with Done right under the pointer, while the button
// is still held. If that held press counted as a new one, Done would fire and close the dialog.
TEST_F(Placement, ThePressThatPlacesDoesNotReachTheRequester) {
  // Set down over the requester's Done button, which is drawn again there,
  // with a press held as long as a hand holds it.
  Run(DefineField("F", "1") + kFieldPlace + Swatch(4) + "move 570 286\nwait 10\ndown L\nwait 40\nup L\n" +
      "wait 50\nshot after.png\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  // At 570 the one-character field, 12 pixels wide, ends at 582, so the right limit does not move
  // it and x is the pointer's own.
  EXPECT_EQ(FieldRecord::Parse(editor().rt.fields[2]).x, 570);
  const PngImage png = ReadPng((dir_ / "after.png").string());
  ASSERT_TRUE(png.error.empty()) << png.error;
  EXPECT_EQ(png.At(320, 300), 0x5555FFu) << "the dialog's frame: it is still open";
}

// Each command clears the form entries its requester may use, up to a bound of its own. The test
// fills the arrays first, opens the form and leaves by the close box, then checks that everything
// up to the bound is empty and that what lies past it is untouched.
TEST_F(Placement, EachCommandEmptiesExactlyItsEntries) {
  // fields, switches and buttons are the last index cleared, counted from 1. They differ per
  // command, so a changed bound in one command shows up in its own row.
  struct Case {
    int item;
    const char* requester;
    int close_x, close_y;
    int fields, switches, buttons;
  } cases[] = {{1, "fielddef", 60, 66, 14, 14, 8},
               {2, "swtchdef", 311, 96, 14, 14, 8},
               {3, "bbutndef", 280, 64, 12, 34, 7},
               {4, "bicbdefs", 274, 54, 9, 34, 7},
               {8, "funcdefs", 27, 127, 4, 6, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requester);
    // Values the form opens with, and lines past each bound that the
    // runner's scan never reaches (it stops at the first empty line).
    auto prepare = [&](Glyforge& e) {
      for (size_t i = 1; i < e.rt.field_values.size(); ++i) e.rt.field_values[i] = "V";
      for (size_t i = 1; i < e.rt.switch_states.size(); ++i) e.rt.switch_states[i] = 1;
      // Two past the bound, not one: the entry at bound + 1 stays empty and is where the scan
      // stops, so this text does not become part of the form.
      e.rt.req_fields[size_t(c.fields + 2)] = "past";
      // With a bound of 34 the index is 36, which the array may not have. The check at the end has
      // the same condition, and the two must stay alike.
      if (size_t(c.switches + 2) < e.rt.req_switches.size()) e.rt.req_switches[size_t(c.switches + 2)] = "past";
      e.rt.req_buttons[size_t(c.buttons + 2)] = "past";
    };
    // The X goes into the open form before it is closed, so the checks below also show that typed
    // text does not stay behind in field_values.
    Run(Pick(kInteraction, c.item) + "wait 300\n" + Type("X", kTypeAfter) + SettledClick(c.close_x, c.close_y, 300) +
            "move 300 300\nwait 5\n",
        {}, "1", prepare);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    const PanelRuntime& rt = editor().rt;
    EXPECT_EQ(rt.tb.field.current_panel_name, c.requester);
    // Joining the two strings lets one comparison cover both: it is empty only if the line and its
    // value are.
    for (int i = 1; i <= c.fields; ++i) EXPECT_EQ(rt.req_fields[size_t(i)] + rt.field_values[size_t(i)], "") << i;
    for (int i = 1; i <= c.switches; ++i) {
      EXPECT_EQ(rt.req_switches[size_t(i)], "") << i;
      EXPECT_EQ(rt.switch_states[size_t(i)], 0) << i;
    }
    for (int i = 1; i <= c.buttons; ++i) EXPECT_EQ(rt.req_buttons[size_t(i)], "") << i;
    // Values and states were filled to the end of their arrays, so the first entry past the bound
    // can be checked directly. It catches a loop that clears one too many.
    EXPECT_EQ(rt.field_values[size_t(c.fields + 1)], "V");
    EXPECT_EQ(rt.switch_states[size_t(c.switches + 1)], 1);
    EXPECT_EQ(rt.req_fields[size_t(c.fields + 2)], "past");
    EXPECT_EQ(rt.req_buttons[size_t(c.buttons + 2)], "past");
    if (size_t(c.switches + 2) < rt.req_switches.size()) {
      EXPECT_EQ(rt.req_switches[size_t(c.switches + 2)], "past");
    }
    EXPECT_EQ(Px(300, 200), 8) << "the panel is back";
  }
}

// Each definition form's Done: the form typed is stored, and the dialog
// leaves.
TEST_F(Placement, EveryFormsDoneStoresItAndLeaves) {
  // The points are the Done buttons, not the close boxes of the test above. list and count say
  // where the command has to store the form.
  struct Case {
    int item;
    const char* requester;
    int done_x, done_y;
    std::vector<std::string> PanelRuntime::*list;
    int16_t PanelRuntime::*count;
  } cases[] = {
      {1, "fielddef", 576, 287, &PanelRuntime::fields, &PanelRuntime::field_count},
      {2, "swtchdef", 579, 212, &PanelRuntime::switches, &PanelRuntime::switch_count},
      {3, "bbutndef", 568, 228, &PanelRuntime::buttons, &PanelRuntime::button_count},
      {4, "bicbdefs", 494, 168, &PanelRuntime::icon_buttons, &PanelRuntime::icon_button_count},
      {8, "funcdefs", 576, 256, &PanelRuntime::functions, &PanelRuntime::function_count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requester);
    Run(Pick(kInteraction, c.item) + "wait 300\n" + Type("DONE", kTypeAfter) +
        test::Press(At(c.done_x, c.done_y), test::kHandPress) + "move 320 330\nwait 20\n");
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    const PanelRuntime& rt = editor().rt;
    ASSERT_EQ(rt.*c.count, 3) << "stored";
    // Only the typed text is compared, since the five kinds of record differ in length and in what
    // follows the first entry.
    EXPECT_EQ((rt.*c.list)[2].substr(0, 4), "DONE");
    EXPECT_EQ(Px(300, 200), 8) << "the dialog has left";
  }
}

// A field, a switch, a button and an icon button saved and opened again
// are placed as they were when new: a colour (for the icon, nothing), then
// a click.
TEST_F(Placement, AnOpenedRecordIsPlacedAsANewOne) {
  Install({"KWZICON1.ICO"});
  // first_x and first_y are clicked before Place, so that it is the opened record that gets placed
  // and not a blank form. colour is the palette click that follows Place; it is empty for the icon
  // button, which goes straight to the drag.
  struct Case {
    int item;
    const char* label;
    int first_x, first_y, place_x, place_y, done_x, done_y;
    std::string colour;
    std::vector<std::string> PanelRuntime::*list;
    RecordColumn x_column, y_column;
  } cases[] = {
      {1, "field", 176, 287, 496, 287, 576, 287, Swatch(4), &PanelRuntime::fields, field_columns::kX, field_columns::kY},
      {2, "switch", 427, 186, 427, 212, 579, 212, Swatch(4), &PanelRuntime::switches, switch_columns::kX,
       switch_columns::kY},
      {3, "button", 404, 202, 404, 228, 568, 228, Swatch(4), &PanelRuntime::buttons, button_columns::kX,
       button_columns::kY},
      {4, "icon button", 362, 142, 362, 168, 494, 168, "", &PanelRuntime::icon_buttons, icon_button_columns::kX,
       icon_button_columns::kY},
  };
  // The four as placement left them, at (100, 60).
  auto panel = [](Glyforge& e) {
    IconButtonRecord icon;
    icon.name = "KWZICON1";
    icon.x = 100;
    icon.y = 60;
    PanelRuntime& rt = e.rt;
    // Everything starts at (100, 60) and is dropped at (200, 200), so a placement that wrote
    // nothing, or wrote to another record, shows up in both coordinates.
    rt.fields[2] = test::PanelField("F1", 100, 60, 5).Format();
    rt.switches[2] = test::PanelSwitch(100, 60);
    rt.buttons[2] = test::PanelButton("B1", 100, 60, "");
    rt.icon_buttons[2] = icon.Format();
    rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = 3;
  };
  // Sending the records through a file matters because the file's lines are not copies of those in
  // memory: a button's, for one, lacks three columns. What is opened has been rebuilt from the
  // line.
  const std::string save_and_open = Pick(kFile, 4) + "wait 10\n" + Type("OPENED", kTypeAfter) + kAccept +
                                    Pick(kFile, 1) + Pick(kFile, 3) +
                                    "wait 20\nkey ENTER\nwait 20\nmove 300 300\nwait 5\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(save_and_open + Pick(kInteraction, c.item) + "wait 300\n" + SettledClick(c.first_x, c.first_y, 100) +
            SettledClick(c.place_x, c.place_y, 100) + c.colour + "move 300 200\nwait 10\n" + PlaceAt(200, 200) +
            SettledClick(c.done_x, c.done_y, 300) + "move 320 330\nwait 20\n",
        {}, "1", {}, panel);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(editor().rt.panel_name, "OPENED");
    const std::string& r = (editor().rt.*c.list)[2];
    EXPECT_EQ(ColumnNumber(r, c.x_column), 200) << r;
    EXPECT_EQ(ColumnNumber(r, c.y_column), 200);
  }
}

TEST_F(Placement, AnIconButtonFollowsThePointerAndStaysInTheWorkArea) {
  // The icon goes down at the corner the pointer reached, held to 585, 302.
  const std::string define = DefineIconButton("KWZICON1") + kIconPlace + "move 300 200\nwait 10\n" +
                             PlaceAt(620, 345) + kIconClose + "move 300 300\nwait 5\n";
  Run(define);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_EQ(editor().rt.icon_button_count, 3);
  const IconButtonRecord icon = IconButtonRecord::Parse(editor().rt.icon_buttons[2]);
  // The click was at (620, 345). The icon covers 50 by 40 pixels, so held to 585 and 302 its last
  // column is 634 and its last row 341, the same edges that hold a field or a switch.
  EXPECT_EQ(icon.x, 585);
  EXPECT_EQ(icon.y, 302);
  EXPECT_EQ(icon.command, "HELP                ");
  // Taken before the next Run, which plays the whole definition again in a new editor and replaces
  // this screen.
  const std::vector<uint8_t> placed = test::Capture(run_.machine->video);
  EXPECT_EQ(Px(400, 250), 8) << "nothing left where the icon passed";

  // SHOWDEFS draws it from the record on the same pixels.
  Run(define + Pick(kEdit, 5) + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  // The copy is stored row by row, 640 pixels each, hence y * 640 + x. Only the icon's own
  // rectangle is compared, and an empty result means no pixel differs.
  EXPECT_EQ(test::FirstDifference(test::Page(run_.machine->video),
                                  [&](int x, int y) { return placed[size_t(y * 640 + x)]; }, {585, 302, 634, 341}),
            "");
  // Two blank rectangles would also compare as equal, so at least one pixel must differ from the
  // panel's colour 8.
  bool drawn = false;
  for (int y = 302; y <= 341; ++y)
    for (int x = 585; x <= 634; ++x) drawn |= Px(x, y) != 8;
  EXPECT_TRUE(drawn) << "the icon is there";
}

// There is no move after Place, so the pointer is still on that button when the icon goes down,
// with a press held for a while. Had the press reached the button, a second placement would start
// and the close box click would be spent on it.
TEST_F(Placement, AnIconSetDownOnTheRequestersPlaceButtonDoesNotPressIt) {
  Run(DefineIconButton("KWZICON1") + kIconPlace + "wait 10\ndown L\nwait 40\nup L\nwait 20\n" + kIconClose +
      "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const IconButtonRecord icon = IconButtonRecord::Parse(editor().rt.icon_buttons[2]);
  EXPECT_EQ(icon.x, 362);
  EXPECT_EQ(icon.y, 168);
  EXPECT_EQ(Px(300, 200), 8) << "the close box left the dialog";
}

TEST_F(Placement, AFileThatIsNoIconStillGetsAPlace) {
  Write("BROKEN.ICO", "not an icon");
  Run(DefineIconButton("BROKEN") + kIconPlace + PlaceAt(200, 100) + kIconClose + "move 300 300\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_GE(Beeps(), 1);
  const IconButtonRecord icon = IconButtonRecord::Parse(editor().rt.icon_buttons[2]);
  EXPECT_EQ(icon.x, 200);
  EXPECT_EQ(icon.y, 100);
  EXPECT_EQ(Px(220, 120), 0) << "a black block of the icon's size marks the place";
  // Placing only reads the icon file, so its content must be the same afterwards.
  EXPECT_EQ(Read("BROKEN.ICO"), "not an icon");
}

}  // namespace
}  // namespace qvx
