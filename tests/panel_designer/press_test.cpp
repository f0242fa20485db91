// Presses as a hand makes them (about 100 ms): the editor's close box, its
// commands, its dialogs and its test run answer only to a press that began
// on what it acts on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_designer/commands.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"
#include "tests/support/test_panels.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

using namespace test;
using test::Drag;
using test::Press;

class EditorPress : public EditorRun {
 public:
  // What a row judges by: the run's last screenshot and the editor's lists.
  PngImage EndShot() const { return ReadPng((dir_ / "end.png").string()); }
  using EditorRun::Count;
  using EditorRun::editor;

 protected:
  // Each row starts from an empty folder.
  void EmptyFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(entry);
  }
};

TEST_F(EditorPress, TheCloseBoxAnswersOnlyToAPressThatBeganInIt) {
  struct Case {
    const char* label;
    std::string press;
    const char* last_line;
  } cases[] = {
      {"pressed in it", "move 10 8\nwait 2\ndown L\nsleep 100\nup L\n", "start TARSTOUR.EXE"},
      {"pressed in the work area, dragged onto it",
       "move 300 200\nwait 2\ndown L\nsleep 50\nmove 10 8\nsleep 100\nup L\nwait 5\nmove 300 200\n", "exit script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult& r = Run("move 300 200\nwait 5\n" + c.press + "sleep 6000\n");
    EXPECT_EQ(LastLine(r.exit), c.last_line);
  }
}

TEST_F(EditorPress, TheMenuBarAnswersOnlyToAPressThatBeganInIt) {
  // File's title at (20, 23), its Quit at (20, 128).
  struct Case {
    const char* label;
    std::string press;
    const char* last_line;
  } cases[] = {
      {"pressed on File, let go on Quit",
       "move 20 23\nwait 5\ndown L\nsleep 400\nmove 20 128\nsleep 100\nup L\n", "start TARSTOUR.EXE"},
      {"pressed in the work area, dragged onto File and let go on Quit",
       "move 300 200\nwait 2\ndown L\nsleep 50\nmove 20 23\nsleep 400\nmove 20 128\nsleep 100\nup L\nwait 5\n"
       "move 300 200\n",
       "exit script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult& r = Run("move 300 200\nwait 5\n" + c.press + "sleep 6000\n");
    EXPECT_EQ(LastLine(r.exit), c.last_line);
  }
}

// The test run's panel: a frame (close box x 49-70, y 59-75, help box x
// 480-501), a button at (100, 250), switches at (300, 120) and (350, 120),
// an icon button at (300, 150); its close box and the icon button lead to
// SECOND.
void StartTestRunPanel(Glyforge& e) {
  test::TestPanel second;
  second.name = "SECOND";
  second.elements = {test::PanelFrame(150, 200, 280, 450, 2)};
  ASSERT_TRUE(test::SavePanel(e.rt, second));
  test::TestPanel base;
  base.name = "BASE";
  base.next = "SECOND";
  base.elements = {test::PanelFrame(60, 50, 300, 500, 1)};
  base.buttons = {test::PanelButton("Pop", 100, 250, "POP")};
  base.switches = {test::PanelSwitch(300, 120), test::PanelSwitch(350, 120)};
  base.functions = {test::PanelFunction("ICON", "SECOND", "", {1, 0, 0, 0, 0, 0})};
  test::PutPanel(e.rt, base);
  IconButtonRecord icon;
  icon.name = "NOICON";
  icon.x = 300;
  icon.y = 150;
  icon.command = "ICON";
  test::SetRecords(e.rt.icon_buttons, e.rt.icon_button_count, {icon.Format()});
}

// Every place of the editor that a press acts on. A press that began
// elsewhere and reaches it (dragged onto it, or let go beside it and the
// pointer moved on to it) fires nothing; the place's own press still acts.
TEST_F(EditorPress, APressFromElsewhereFiresNothingWhereItEnds) {
  const std::string execute = Pick(kFile, 5) + "move 20 200\nwait 10\n";
  // A press on the test run's button, let go beside it.
  const std::string off_the_button = Drag("140 257", "200 320");
  const std::string button = test::PanelButton("Pop", 100, 250, "POP");
  const std::string box = [] {
    Element e;
    e.kind = ElementKind::kSmallPanel;
    e.v = {100, 100, 150, 200, 4, 0, 7};
    return WriteElementLine(e);
  }();
  // Acted: the notice's red button is off the screen.
  auto gone = [](int x, int y) {
    return [=](EditorPress& p) { return p.EndShot().At(x, y) != 0xAA0000u; };
  };
  struct Case {
    const char* label;
    std::vector<const char*> files;            // installed in the folder
    std::function<void(Glyforge&)> set_up;       // before the main loop
    std::string to;                            // brings the place up
    std::string from_elsewhere, own_press;     // what reaches it
    std::function<bool(EditorPress&)> acted;  // at the end of the script
  } cases[] = {
      // Interaction > Field Definitions without its requester file.
      {"the notice box's button", {}, {}, Pick(kInteraction, 1) + "wait 20\n", Drag("300 100", "320 175"),
       Press(At(320, 175), kHandPress), gone(200, 170)},
      {"the notice box's close box", {}, {}, Pick(kInteraction, 1) + "wait 20\n", Drag("300 100", "150 67"),
       Press(At(150, 67), kHandPress), gone(200, 170)},
      // Prev shows the one field record, Delete asks.
      {"the delete confirmation's Confirm",
       {"fielddef.REQ"},
       [](Glyforge& e) {
         test::SetRecords(e.rt.fields, e.rt.field_count, {test::PanelField("NAME", 100, 120, 10).Format()});
       },
       Pick(kInteraction, 1) + "wait 300\nclick 256 287\nwait 400\nclick 416 287\nwait 100\n",
       Drag("300 180", "480 215") + "wait 150\n", Press(At(480, 215), kHandPress) + "wait 150\n",
       [](EditorPress& p) { return p.editor().rt.field_count == 2; }},
      // The button fires a search; Enter takes the key field, Enter the
      // empty value, which is not found.
      {"the record-not-found notice's button",
       {},
       [](Glyforge& e) {
         test::TestPanel form;
         form.name = "FORM";
         FieldRecord key = test::PanelField("NAME", 100, 120, 10);
         key.key = true;
         form.elements = {test::PanelFrame(60, 50, 300, 500, 1)};
         form.fields = {key.Format()};
         form.buttons = {test::PanelButton("Go", 300, 200, "GOEVENT")};
         form.functions = {test::PanelFunction("GOEVENT", "", "DSKSRCH", {})};
         test::PutPanel(e.rt, form);
       },
       execute + "move 340 207\nwait 5\ndown L\nwait 15\nup L\nwait 20\nkey ENTER\nwait 10\nkey ENTER\nwait 20\n",
       Drag("300 150", "300 193"), Press(At(300, 193), kHandPress), gone(210, 193)},
      {"the test run's close box", {}, StartTestRunPanel, execute, off_the_button + "move 60 67\nwait 30\n",
       Press(At(60, 67), kHandPress) + "wait 20\n",
       [](EditorPress& p) { return RTRIM(p.editor().rt.panel_header[1]) == "SECOND"; }},
      {"the test run's help box",
       {},
       [](Glyforge& e) {
         StartTestRunPanel(e);
         e.rt.tb.m.dos.files.Open(1, "BASE.HLP", FileMode::kOutput);
         e.rt.tb.m.dos.files.Print(1, "A line of help.");
         e.rt.tb.m.dos.files.Close(1);
       },
       execute, off_the_button + "move 490 67\nwait 30\n", Press(At(490, 67), kHandPress) + "wait 20\n",
       [](EditorPress& p) { return p.EndShot().At(300, 78) == 0xAA00AAu; }},  // the help window's frame
      {"the test run's icon button", {}, StartTestRunPanel, execute, off_the_button + "move 325 170\nwait 30\n",
       Press(At(325, 170), kHandPress) + "wait 20\n",
       [](EditorPress& p) { return RTRIM(p.editor().rt.panel_header[1]) == "SECOND"; }},
      {"a test run's switch", {}, StartTestRunPanel, execute,
       Drag("305 124", "330 200") + "move 355 124\nwait 30\n", Press(At(355, 124), kHandPress),
       [](EditorPress& p) { return p.editor().rt.switch_states[3] == 1; }},
      {"Stretch/Move's pick of a definition",
       {},
       [=](Glyforge& e) { test::SetRecords(e.rt.buttons, e.rt.button_count, {button}); },
       Pick(kEdit, 3) + "move 300 300\nwait 5\n",
       "move 300 300\nwait 2\ndown L\nwait 5\nmove 140 257\nwait 5\nmove 200 200\nwait 5\nup L\nwait 5\n",
       Drag("140 257", "200 200"), [=](EditorPress& p) { return p.editor().rt.buttons[2] != button; }},
      {"Stretch/Move's pick of an element",
       {},
       [=](Glyforge& e) {
         e.rt.elements[1] = box;
         e.rt.element_count = 2;
       },
       Pick(kEdit, 3) + "move 300 300\nwait 5\n",
       "move 300 300\nwait 2\ndown L\nwait 5\nmove 150 125\nwait 5\nmove 250 200\nwait 5\nup L\nwait 5\n",
       Drag("150 125", "250 200"), [=](EditorPress& p) { return p.editor().rt.elements[1] != box; }},
      // From the desktop frame below the work area.
      {"the text's placing click", {}, {}, Pick(kGraphics, 5),
       Drag("300 346", "300 200") + "type abc\nwait 12\nkey ENTER\nwait 6\n",
       Press(At(300, 200), kHandPress) + "type xyz\nwait 12\nkey ENTER\nwait 6\nkey ESC\nwait 6\n",
       [](EditorPress& p) { return p.Count() >= 2; }},
      {"a box's rubber band", {}, {}, Pick(kGraphics, 12),
       "move 300 346\nwait 2\ndown L\nwait 2\nmove 300 200\nwait 2\nmove 400 250\nwait 2\nup L\nwait 5\n",
       Draw(100, 100, 200, 150), [](EditorPress& p) { return p.Count() == 2; }},
      {"the paint's fill", {}, [](Glyforge& e) { e.d.current_colour = 4; }, Pick(kGraphics, 6),
       Drag("300 346", "300 200"), Press(At(300, 200), kHandPress), [](EditorPress& p) { return p.Count() == 2; }},
      // The icon waits for the pointer to come into the work area.
      {"the icon import's placing click", {"iconpanl.REQ", "KWZICON1.ICO"}, {},
       Pick(kImport, 3) + "wait 60\ntype KWZICON1\nwait 22\nmove 600 200\nwait 5\n" + kAccept,
       Drag("600 200", "300 200"), Press(At(300, 200), kHandPress), [](EditorPress& p) { return p.Count() == 2; }},
      // A sparkler is placed only inside x 11-627, y 25-322.
      {"a sparkler's placing click", {}, [](Glyforge& e) { SIZZLE(e.d); }, "", Drag("5 200", "300 200"),
       Press(At(300, 200), kHandPress), [](EditorPress& p) { return p.editor().rt.sparkler_count == 2; }},
      // Opened over a press already held, that press ends nothing.
      {"the colour palette",
       {},
       [](Glyforge& e) {
         int16_t buttons = 0;
         while (buttons == 0) MOUSEPOS(e.t, e.t.pointer.x, e.t.pointer.y, buttons);
         PALETTE(e.d, 110, 75, 0);
       },
       "", "move 267 167\nwait 2\ndown L\nwait 5\nmove 317 137\nwait 5\nup L\nwait 10\n",
       Press(At(367, 212), kHandPress),
       // The colour is stored only as the palette ends (0 until then).
       [](EditorPress& p) { return p.editor().d.current_colour != 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (bool own : {false, true}) {
      SCOPED_TRACE(own ? "then its own press" : "a press from elsewhere");
      EmptyFolder();
      Install({"twincap2.req", "twincap4.req"});
      for (const char* file : c.files) Install({file});
      Run(c.to + c.from_elsewhere + (own ? c.own_press : "") + "shot end.png\n", {}, "1", {}, c.set_up);
      ASSERT_TRUE(run_.error.empty()) << run_.error;
      EXPECT_EQ(c.acted(*this), own);
    }
  }
}

}  // namespace
}  // namespace qvx
