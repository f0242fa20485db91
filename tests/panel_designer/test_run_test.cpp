// File > Execute on glyforge headless: the designed panel as a live
// screen, opened from panel files the test writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"
#include "tests/support/test_panels.h"
#include "toolbox/menubar.h"

namespace qvx {
namespace {

using namespace test;

constexpr int kOpen = 3, kExecute = 5;

using Panel = test::TestPanel;

std::string Field(const std::string& name, int16_t x, int16_t y, int16_t width, bool key = false) {
  FieldRecord f = test::PanelField(name, x, y, width);
  f.key = key;
  return f.Format();
}

// File > Open through the name dialog.
std::string Open(const std::string& name) {
  return Pick(kFile, kOpen) + "wait 20\nkey ?\nwait 20\n" + Type(name, kTypeAfter) +
         "key RIGHT\nwait 4\nkey ENTER\nwait 20\n" + "move 20 200\nwait 5\n";
}
std::string Execute() { return Pick(kFile, kExecute) + "move 20 200\nwait 10\n"; }
// Picks item `item` of the menu titled at `x` on a bar whose top is `top`.
std::string PanelMenu(int x, int top, int item) {
  return test::Drag(At(x, top + 22), At(x, top + 10 * item + 30), {.settle = 3, .hold = 300, .travel = 3, .after = 10});
}

// The form: a framed panel (inner area 60, 50 - 300, 500; close box x
// 49-70, y 59-75; its menu bar along rows 76-89), two fields, a switch and
// a button; the menu's one item fires HELLO, the button GOEVENT.
constexpr int kCloseX = 60, kCloseY = 67, kSwitchX = 305, kSwitchY = 124, kGoX = 340, kGoY = 207;

Panel Form(const std::vector<std::string>& functions) {
  Panel p;
  p.name = "FORM";
  p.elements = {PanelFrame(60, 50, 300, 500, 1)};
  p.fields = {Field("NAME", 100, 120, 10), Field("CITY", 100, 150, 10)};
  p.switches = {PanelSwitch(300, 120)};
  p.buttons = {PanelButton("Go", 300, 200, "GOEVENT")};
  p.functions = functions;
  p.bar = WriteMenuBar({{"Menu", {{"Hello", "HELLO"}}}});
  return p;
}

Panel Second(const std::string& next, int16_t pop_back) {
  Panel p;
  p.name = "SECOND";
  p.next = next;
  p.pop_back = pop_back;
  p.elements = {PanelFrame(150, 200, 280, 450, 2)};
  return p;
}

class TestRunScenario : public test::EditorRun {
 protected:
  void SetUp() override { Install({"LOADPANL.REQ", "FILENFND.REQ", "twincap2.req", "twincap4.req"}); }
  // QVX_KEEP_SHOTS=DIR keeps the screenshots, named after the test.
  void TearDown() override {
    const char* keep = std::getenv("QVX_KEEP_SHOTS");
    if (!keep) return;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(keep) / (test + "-" + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  const RunResult& RunWith(const std::vector<Panel>& panels, const std::string& script) {
    return Run(script, {}, "1", [&](Glyforge& e) {
      // The test writes the files; the run opens them through File > Open.
      for (const Panel& p : panels) ASSERT_TRUE(test::SavePanel(e.rt, p));
    });
  }
  PanelRuntime& rt() { return editor().rt; }
};

TEST_F(TestRunScenario, FieldsSwitchButtonAndMenuBarOfARunningPanel) {
  // HELLO runs the delete confirmation (a built-in command); GOEVENT pops
  // the second panel over the form, which takes the form's values and
  // states into its level's slot, where they stay when Esc ends the run.
  const Panel form =
      Form({PanelFunction("HELLO", "", "DSKKILL", {}), PanelFunction("GOEVENT", "SECOND", "", {1, 0, 1, 0, 0, 0})});
  // After the menu the field loop goes on with the field after the first.
  const std::string script = Open("FORM") + Execute() + PanelMenu(75, 60, 1) + "shot confirm.png\n" +
                             Press(At(300, 215), kSlowPress) +  // Reconsider
                             Type("Paris", kTypeAfter) + Key("TAB", 6) + Type("Alice", kTypeAfter) +
                             "shot typing.png\n" + Key("TAB", 6) + Press(At(kSwitchX, kSwitchY), kSlowPress) +
                             "wait 40\n" + Press(At(kSwitchX, kSwitchY), kSlowPress) +
                             Press(At(kSwitchX, kSwitchY), kSlowPress) + "wait 40\n" +
                             Press(At(kGoX, kGoY), kSlowPress) + "wait 10\n" + Key("ESC", 6);
  RunWith({form, Second("", 0)}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;

  // The menu's keyword fired: the confirmation dialog stood over the form.
  const PngImage confirm = ReadPng((dir_ / "confirm.png").string());
  ASSERT_EQ(confirm.width, 640);
  EXPECT_EQ(confirm.At(280, 225), 0xAA0000u) << "its Reconsider button over the form";

  const auto& levels = rt().test_run.levels;
  ASSERT_EQ(levels.size(), 1u) << "the button fired its chain: one pop-over";
  EXPECT_EQ(levels[0].values[2], "Alice");
  EXPECT_EQ(levels[0].values[3], "Paris");
  EXPECT_EQ(levels[0].states[2], 1) << "three clicks, three flips";
  // The editor holds the panel the run ended on.
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "SECOND");
  EXPECT_EQ(rt().panel_name, "SECOND");
  EXPECT_EQ(rt().field_count, 2);
}

TEST_F(TestRunScenario, TheCloseBoxEndsTheRunAndTheDesignerShowsThePanelEmptied) {
  // Without a next panel the close box leads to the file-not-found notice
  // and the end of the run.
  const std::string script = Open("FORM") + "shot opened.png\n" + Execute() + Type("Bob", kTypeAfter) + Key("TAB", 6) +
                             Press(At(kSwitchX, kSwitchY), kSlowPress) + Press(At(kCloseX, kCloseY), kSlowPress) +
                             "wait 20\nshot notice.png\n" + Press(At(320, 202), kSlowPress) + "move 20 200\nwait 10\n";
  RunWith({Form({})}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(rt().field_values[size_t(i)], "") << i;
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "FORM");
  EXPECT_EQ(rt().field_count, 4);
  // Back in the editor the form is drawn as Open drew it: no typed text,
  // no switch mark.
  const PngImage opened = ReadPng((dir_ / "opened.png").string());
  ASSERT_EQ(opened.width, 640);
  EXPECT_EQ(test::FirstDifference(test::Page(run_.machine->video), test::ShotIndexes(opened, run_.machine->video),
                                  {60, 70, 490, 290}),
            "");
}

TEST_F(TestRunScenario, AButtonChainsToASecondPanelAndItsCloseBoxBack) {
  // GOEVENT chains plainly to SECOND, whose close box names FORM again.
  const Panel form = Form({PanelFunction("GOEVENT", "SECOND", "", {1, 0, 0, 0, 0, 0})});
  const std::string script = Open("FORM") + Execute() + Press(At(kGoX, kGoY), kSlowPress) +
                             "wait 10\nshot second.png\n" + Press(At(210, 157), kSlowPress) +
                             "wait 10\nshot back.png\n" + Key("ESC", 6);
  RunWith({form, Second("FORM", 0)}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage second = ReadPng((dir_ / "second.png").string());
  const PngImage back = ReadPng((dir_ / "back.png").string());
  ASSERT_EQ(second.width, 640);
  ASSERT_EQ(back.width, 640);
  EXPECT_NE(second.At(300, 250), back.At(300, 250)) << "the second panel's inside, then the form's";
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "FORM");
  EXPECT_EQ(rt().button_count, 3);
}

TEST_F(TestRunScenario, APopOverClosedAgainRestoresTheScreenPixelForPixel) {
  // A panel without fields under a smaller one popped over it; the small
  // one's close box pops back (link option 1).
  Panel base;
  base.name = "BASE";
  base.elements = {PanelFrame(60, 50, 300, 500, 1)};
  base.buttons = {PanelButton("Pop", 100, 250, "POP")};
  base.functions = {PanelFunction("POP", "POPUP", "", {1, 0, 1, 0, 0, 0})};
  Panel popup;
  popup.name = "POPUP";
  popup.next = "BASE";
  popup.pop_back = 1;
  popup.elements = {PanelFrame(120, 200, 220, 400, 2)};
  const std::string rest = "move 600 330\nwait 10\n";
  const std::string script = Open("BASE") + Execute() + rest + "shot before.png\n" + Press(At(140, 257), kSlowPress) +
                             rest + "shot popped.png\n" + Press(At(210, 127), kSlowPress) + rest + "shot after.png\n" +
                             Key("ESC", 6);
  RunWith({base, popup}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage before = ReadPng((dir_ / "before.png").string());
  const PngImage popped = ReadPng((dir_ / "popped.png").string());
  const PngImage after = ReadPng((dir_ / "after.png").string());
  ASSERT_EQ(before.width, 640);
  ASSERT_EQ(after.width, 640);
  EXPECT_NE(popped.At(300, 170), before.At(300, 170)) << "the pop-over stood there";
  auto at = [](const PngImage& p) { return [&p](int x, int y) { return p.At(x, y); }; };
  EXPECT_EQ(test::FirstDifference(at(after), at(before)), "");
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "BASE");
  ASSERT_EQ(rt().test_run.levels.size(), 1u);
  EXPECT_TRUE(rt().test_run.levels[0].values[2].empty()) << "the slot emptied when restored";
}

TEST_F(TestRunScenario, TwoFunctionRecordsOfOneEventFireInRecordOrder) {
  // The search runs first on the form (its key field NAME), then the chain.
  Panel form =
      Form({PanelFunction("GOEVENT", "", "DSKSRCH", {}), PanelFunction("GOEVENT", "SECOND", "", {1, 0, 0, 0, 0, 0}),
            PanelFunction("GOEVENT", "", "DSKKILL", {})});
  form.fields[0] = Field("NAME", 100, 120, 10, true);
  const std::string script = Open("FORM") + Execute() + Press(At(kGoX, kGoY), kSlowPress) + "wait 10\n" +
                             Key("ENTER", 6) + Type("Smith", kTypeAfter) + Key("ENTER", 6) + "wait 20\n" +
                             Key("ESC", 6);
  RunWith({form, Second("", 0)}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(rt().test_run.record_buffer, "Smith     ") << "the search fired, with the form's key field";
  EXPECT_EQ(RTRIM(rt().panel_header[1]), "SECOND") << "then the chain, which ends the firing";
  EXPECT_EQ(Px(520, 200), 8) << "the third record never fired: no confirmation dialog waits";
}

// The panel's menu opened and the pointer on to the close box at once
// ("BAIL!"): the pull-down comes off, and the value typed under it shows
// again. The value lies where page 1, the run's first screen, has none.
TEST_F(TestRunScenario, APullDownLeftForTheCloseBoxComesOffAndTheValueTypedUnderItShows) {
  Panel form;
  form.name = "FORM";
  form.elements = {PanelFrame(60, 50, 300, 500, 1)};
  form.fields = {Field("NAME", 60, 100, 15), Field("CITY", 100, 200, 10)};
  form.bar = WriteMenuBar({{"Menu", {{"Hello", "HELLO"}}}});
  // The pull-down and its save area: x 53-109, y 90-114, under the bar.
  const std::string script = Open("FORM") + Execute() + Type("Alice Smith", kTypeAfter) + "move 300 250\nwait 10\n" +
                             "shot before.png\nmove 75 82\nwait 3\ndown L\nwait 3\nmove 60 67\nwait 3\nup L\n" +
                             "wait 10\nmove 300 250\nwait 10\nshot after.png\n" + Key("ESC", 6);
  RunWith({form}, script);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage before = ReadPng((dir_ / "before.png").string());
  const PngImage after = ReadPng((dir_ / "after.png").string());
  ASSERT_EQ(before.width, 640);
  ASSERT_EQ(after.width, 640);
  auto at = [](const PngImage& p) { return [&p](int x, int y) { return p.At(x, y); }; };
  EXPECT_EQ(test::FirstDifference(at(after), at(before), {50, 76, 109, 114}), "");
}

// A switch ticked in a test run is off again when the run ends: the next
// dialogs act on the states they show, which start clear.
TEST_F(TestRunScenario, ASwitchTickedInARunReachesNoLaterDialog) {
  using test::kImport;
  using test::kInteraction;
  Install({"fielddef.REQ", "pcxovlay.REQ", "HARBOUR.PCX"});
  const auto panel = [](Glyforge& e) { test::SetRecords(e.rt.switches, e.rt.switch_count, {PanelSwitch(300, 120)}); };
  const std::string tick =
      Execute() + Press(At(kSwitchX, kSwitchY), kSlowPress) + "wait 20\n" + Key("ESC", 6) + "move 300 300\nwait 10\n";

  // Field Definitions: a name, New stores the form, the close box leaves.
  Run(tick + Pick(kInteraction, 1) + "wait 300\n" + Type("F", kTypeAfter) + Press(At(96, 287), kSlowPress) +
          "wait 20\n" + Press(At(60, 66), kSlowPress) + "move 300 300\nwait 10\n",
      {}, "1", {}, panel);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(rt().switch_states[2], 0);
  ASSERT_EQ(rt().field_count, 3) << "the new field is stored";
  const FieldRecord f = FieldRecord::Parse(rt().fields[2]);
  EXPECT_EQ(RTRIM(f.name), "F");
  EXPECT_FALSE(f.not_in_record) << "as its form showed it";

  // A PCX import accepted with no option ticked asks for no rectangle: the
  // band and the click that would end its pan make no picture.
  Run(tick + Pick(kImport, 1) + "wait 60\n" + Type("HARBOUR", kTypeAfter) + Press(At(245, 149), kSlowPress) +
          "wait 40\n" +
          "move 99 99\nwait 2\ndown L\nwait 2\nmove 100 100\nwait 2\nmove 200 200\nwait 2\nup L\nwait 10\n" +
          Press(At(300, 300), kSlowPress) + "move 300 300\nwait 10\n",
      {}, "1", {}, panel);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Count(), 1);
}

}  // namespace
}  // namespace qvx
