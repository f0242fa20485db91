// Page 1 keeps the clean copy of the screen that the next command restores
// from. Every command of the editor's bar, used as a person uses it, leaves
// it equal to page 0, so that the rubber band of the box drawn next leaves
// the panel on the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"
#include "tests/support/test_panels.h"

namespace qvx {
namespace {

using namespace test;

const std::string kPark = "move 320 330\nwait 5\n";

// The panel: a red relief box, a yellow label and two buttons. "Go" chains
// to SECOND, "Lost" to a panel file that is not there.
const std::string kBox = "02" "060" "040" "120" "200" "004" "00" "07";
const std::string kLabel = "12Panel\xBA" "250" "200" "14";
// Inside the buttons, clear of their captions.
constexpr int kGoX = 66, kGoY = 158, kLostX = 66, kLostY = 188;

test::TestPanel Form() {
  test::TestPanel p;
  p.name = "FORM";
  p.elements = {kBox, kLabel};
  p.buttons = {test::PanelButton("Go", 60, 150, "GOEVENT"), test::PanelButton("Lost", 60, 180, "LOSTEVENT")};
  p.functions = {test::PanelFunction("GOEVENT", "SECOND", "", {1, 0, 0, 0, 0, 0}),
                 test::PanelFunction("LOSTEVENT", "NOSUCH", "", {1, 0, 0, 0, 0, 0})};
  return p;
}
// Green where the form is red; its buttons chain back to the form and to
// the panel file that is not there.
test::TestPanel Second() {
  test::TestPanel p;
  p.name = "SECOND";
  p.elements = {"02" "060" "040" "120" "200" "002" "00" "07"};
  p.buttons = {test::PanelButton("Back", 300, 150, "BACK"), test::PanelButton("Lost", 300, 180, "LOSTEVENT")};
  p.functions = {test::PanelFunction("BACK", "FORM", "", {1, 0, 0, 0, 0, 0}),
                 test::PanelFunction("LOSTEVENT", "NOSUCH", "", {1, 0, 0, 0, 0, 0})};
  return p;
}

// The box drawn after each command, and where its rubber band goes.
constexpr int kReliefBox = 12;
const Area kBand{400, 220, 560, 320};
const std::string kBoxAfter = Pick(kGraphics, kReliefBox) + Draw(kBand.left, kBand.top, kBand.right, kBand.bottom);

// The requesters' buttons and hot spots.
const std::string kContinue = Click(At(320, 202), 60);  // the file-not-found notice
std::string PictureSwitch(int n) { return Click(At(191, 97 + 16 * (n - 1)), 40); }
const std::string kImportButton = Click(At(245, 149), 60);
const std::string kAcceptTune = Click(At(264, 187), 60);
const std::string kPlaceIcon = Click(At(296, 143), 60);
// "bbutndef": First, Next, Delete and the confirmation's Confirm; its close box.
const std::string kFirst = Click(At(404, 202), 200), kNext = Click(At(568, 202), 200),
                  kDelete = Click(At(322, 228), 100), kConfirm = Click(At(480, 217), 200),
                  kButtonsClose = Click(At(280, 64), 300);

class CleanCopy : public test::EditorRun {
 protected:
  void SetUp() override {
    Install({"LOADPANL.REQ", "FILENFND.REQ", "savefile.REQ", "pcxovlay.REQ", "gifovlay.REQ", "iconpanl.REQ",
             "audiodef.REQ", "fielddef.REQ", "swtchdef.REQ", "bbutndef.REQ", "bicbdefs.REQ", "funcdefs.REQ",
             "twincap2.req", "twincap4.req", "HARBOUR.PCX", "STARMAP.GIF", "Quorzone.MOD", "KWZICON1.ICO",
             "HELPLEFT.ICO", "HELPRITE.ICO"});
  }
  // The form on the screen and on page 1 (Undo takes a spare line off and
  // draws it), then `script`, then the pointer parked below the work area.
  const RunResult& RunOnForm(const std::string& script) {
    return Run(Pick(kEdit, 1) + script + kPark, {}, "1",
               [](Glyforge& e) { ASSERT_TRUE(test::SavePanel(e.rt, Second())); },
               [](Glyforge& e) {
                 test::PutPanel(e.rt, Form());
                 e.rt.elements[size_t(e.rt.element_count++)] = "13" "300" "300" "310" "310" "15";
               });
  }
};

// Where the command leaves a colour that tells it did what it should.
struct Probe {
  int x, y;
  uint8_t colour;
  const char* what;
};

TEST_F(CleanCopy, EveryCommandOfTheBarLeavesTheCleanCopyOnPageOne) {
  // A drag in progress: the button still down.
  const std::string band = "move 300 250\nwait 3\ndown L\nwait 3\nmove 350 290\nwait 3\n";
  struct Case {
    const char* label;
    std::string script;
    std::vector<Probe> probes;
  } cases[] = {
      // File (Quit leaves the editor: no command follows it)
      {"New", Pick(kFile, 1), {}},
      {"ClearCode", Pick(kFile, 2), {}},
      {"Open from the list", Pick(kFile, 3) + "wait 20\n" + Key("ENTER", 40), {{100, 90, 2, "the opened panel"}}},
      {"Open left with Esc", Pick(kFile, 3) + "wait 20\n" + Key("ESC", 40), {{100, 90, 4, "the form"}}},
      {"Save", Pick(kFile, 4) + "wait 10\n" + Type("KEPT", kTypeAfter) + kAccept, {}},
      {"Save cancelled", Pick(kFile, 4) + "wait 10\n" + Key("ESC", 40), {}},
      {"Execute", Pick(kFile, 5) + "move 320 250\nwait 10\n" + Key("ESC", 10), {}},
      {"Execute with a chain",
       Pick(kFile, 5) + "move 320 250\nwait 10\n" + Press(At(kGoX, kGoY), kSlowPress) + "wait 10\n" + Key("ESC", 10),
       {{100, 90, 2, "the panel chained to"}}},
      {"Execute with a chain to a missing panel",
       Pick(kFile, 5) + "move 320 250\nwait 10\n" + Press(At(kLostX, kLostY), kSlowPress) + "wait 20\n" + kContinue,
       {{100, 90, 4, "the form"}}},
      {"About", Pick(kFile, 7) + "move 600 320\nwait 20\ndown R\nwait 3\nup R\nwait 10\n", {}},
      {"Shell", Pick(kFile, 9), {{8, 2, 8, "the close box"}}},
      // Edit
      {"Undo", Pick(kEdit, 1), {{280, 205, 8, "the label taken off"}}},
      {"Stretch/Move",
       Pick(kEdit, 3) + Press(At(300, 300), kSlowPress) +
           "move 120 90\nwait 3\ndown L\nwait 20\nmove 170 110\nwait 3\n"
           "move 220 130\nwait 6\nup L\nwait 6\nmove 300 8\nwait 10\n",
       {{200, 110, 4, "the box moved"}}},
      {"Stretch/Move left with the right button",
       Pick(kEdit, 3) + Press(At(300, 300), kSlowPress) + "down R\nwait 6\nup R\nwait 6\n",
       {}},
      {"Refresh Screen", Pick(kEdit, 5), {}},
      {"ClearCode, then Refresh Screen", Pick(kFile, 2) + Pick(kEdit, 5), {{100, 90, 8, "the empty work area"}}},
      // Import
      {"Import .PCX",
       Pick(kImport, 1) + "wait 60\n" + Type("HARBOUR", kTypeAfter) + PictureSwitch(1) + kImportButton,
       {}},
      {"Import .PCX cancelled", Pick(kImport, 1) + "wait 60\n" + Key("ESC", 40), {}},
      {"Import .GIF",
       Pick(kImport, 2) + "wait 60\n" + Type("STARMAP", kTypeAfter) + PictureSwitch(1) + kImportButton,
       {}},
      {"Import .GIF cancelled", Pick(kImport, 2) + "wait 60\n" + Key("ESC", 40), {}},
      {"Import .ICO",
       Pick(kImport, 3) + "wait 60\n" + Type("KWZICON1", kTypeAfter) + kPlaceIcon + Press(At(450, 150), kSlowPress),
       {}},
      {"Import .ICO cancelled", Pick(kImport, 3) + "wait 60\n" + Key("ESC", 40), {}},
      {"Import .MOD",
       Pick(kImport, 5) + "wait 60\n" + Type("Quorzone", kTypeAfter) + Click(At(210, 135), 40) + kAcceptTune,
       {}},
      {"Import .MOD cancelled", Pick(kImport, 5) + "wait 60\n" + Key("ESC", 40), {}},
      // Graphics
      {"Colour Palette", Pick(kGraphics, 1) + "wait 20\n" + Click(At(192, 74), 40), {}},
      {"Colour Palette left with Esc", Pick(kGraphics, 1) + "wait 20\n" + Key("ESC", 10), {}},
      {"Line", Pick(kGraphics, 3) + band + "up L\nwait 5\n", {}},
      {"Line left with Esc", Pick(kGraphics, 3) + Key("ESC", 10), {}},
      {"Circle", Pick(kGraphics, 4) + band + "up L\nwait 5\n", {}},
      {"Circle left with Esc", Pick(kGraphics, 4) + Key("ESC", 10), {}},
      {"Text", Pick(kGraphics, 5) + "click 300 250\nwait 5\ntype Hi\nwait 6\n" + Key("ENTER", 10) + Key("ESC", 10), {}},
      {"Text left with Esc", Pick(kGraphics, 5) + "click 300 250\nwait 5\n" + Key("ESC", 10), {}},
      {"Paint", Pick(kGraphics, 6) + Press(At(300, 250), kSlowPress), {}},
      {"Paint left with Esc", Pick(kGraphics, 6) + Key("ESC", 10), {}},
      {"Zone Box", Pick(kGraphics, 8) + Draw(250, 100, 350, 150), {}},
      {"Outline Box", Pick(kGraphics, 9) + Draw(250, 100, 350, 150), {}},
      {"Shadow Box", Pick(kGraphics, 10) + Draw(250, 100, 350, 150), {}},
      {"Inset Box", Pick(kGraphics, 11) + Draw(250, 100, 350, 150), {}},
      {"Relief Box", Pick(kGraphics, 12) + Draw(250, 100, 350, 150), {}},
      {"Relief Box left with Esc", Pick(kGraphics, 12) + band + Key("ESC", 10) + "up L\nwait 5\n", {}},
      {"Bevel Box", Pick(kGraphics, 13) + Draw(250, 100, 350, 150), {}},
      {"Tech Box", Pick(kGraphics, 14) + Draw(250, 100, 350, 150), {}},
      // Interaction
      {"Field Definitions", Pick(kInteraction, 1) + "wait 300\n" + Click(At(60, 66), 300), {}},
      {"Switch Definitions", Pick(kInteraction, 2) + "wait 300\n" + Click(At(311, 96), 300), {}},
      {"Button Definitions", Pick(kInteraction, 3) + "wait 300\n" + kButtonsClose, {{kGoX, kGoY, 4, "Go"}}},
      {"Button Definitions: a button deleted",
       Pick(kInteraction, 3) + "wait 300\n" + kFirst + kDelete + kConfirm + kButtonsClose,
       {{kGoX, kGoY, 8, "Go gone"}, {kLostX, kLostY, 4, "Lost"}}},
      {"Button Definitions: a button moved in its form, without Place",
       Pick(kInteraction, 3) + "wait 300\n" + kFirst + Key("ENTER", 10) + Key("ENTER", 10) + Key("ENTER", 10) +
           Key("ENTER", 10) + Key("CTRL-Y", 10) + Type("300", kTypeAfter) + Key("ENTER", 10) + kNext + kButtonsClose,
       {{kGoX, kGoY, 8, "Go gone from its place"}, {306, kGoY, 4, "Go where the form put it"}}},
      {"IconButton Definitions", Pick(kInteraction, 4) + "wait 300\n" + Click(At(274, 54), 300), {}},
      {"MenuBar Definition", Pick(kInteraction, 5) + "wait 100\n" + Click(At(87, 76), 100), {}},
      {"MenuBar Definition cancelled", Pick(kInteraction, 5) + "wait 100\n" + Click(At(140, 270), 100), {}},
      {"HelpText Definition", Pick(kInteraction, 6), {}},
      {"Function Definitions", Pick(kInteraction, 8) + "wait 300\n" + Click(At(27, 127), 300), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOnForm(c.script);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    ASSERT_TRUE(run_.exit.script_ended) << LastLine(run_.exit);
    const Video& video = run_.machine->video;
    const std::vector<uint8_t> after = Capture(video, 0);
    EXPECT_EQ(FirstDifference(Capture(video, 1), after), "") << "page 1 after the command";
    for (const Probe& p : c.probes) EXPECT_EQ(Px(p.x, p.y), p.colour) << p.what;

    RunOnForm(c.script + kBoxAfter);
    EXPECT_EQ(Px(kBand.left + 50, kBand.top + 50), 0) << "the box drawn next";
    // Outside the box, the screen the command left.
    EXPECT_EQ(FirstDifference(test::Page(run_.machine->video),
                              [&](int x, int y) {
                                const bool in_box = x >= kBand.left && x <= kBand.right && y >= kBand.top &&
                                                    y <= kBand.bottom;
                                return in_box ? run_.machine->video.Pixel(0, x, y) : after[size_t(y * 640 + x)];
                              }),
              "")
        << "after the next rubber band";
  }
}

// The test run's file-not-found notice comes over the panel it chained
// from, not over the one the run started on.
TEST_F(CleanCopy, AChainsNoticeStandsOverThePanelOnTheScreen) {
  RunOnForm(Pick(kFile, 5) + "move 320 250\nwait 10\n" + Press(At(kGoX, kGoY), kSlowPress) + "wait 10\n" +
            Press(At(306, 158), kSlowPress) + "wait 20\nshot notice.png\n" + kContinue);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PngImage shot = ReadPng((dir_ / "notice.png").string());
  ASSERT_EQ(shot.width, 640);
  const test::PixelAt shown = test::ShotIndexes(shot, run_.machine->video);
  EXPECT_EQ(shown(200, 200), 9) << "the notice";
  EXPECT_EQ(shown(100, 90), 2) << "beside it, the second panel";
  EXPECT_EQ(Px(100, 90), 2) << "the editor holds the second panel afterwards";
}

// Opening every pull-down of the bar in one drag and letting go over an
// item without a command leaves the screen as it was: the menu bar's save
// blocks find DOS memory after a GIF, too.
TEST_F(CleanCopy, PullDownsComeOffAgainAfterAGif) {
  Install({"gifslib1.pan", "NEBULA.GIF"});
  std::string sweep = "move 20 23\nwait 3\ndown L\nwait 300\n";
  for (int title : {kEdit, kImport, kGraphics, kInteraction}) sweep += "move " + At(title, 23) + "\nwait 300\n";
  sweep += "move " + At(kInteraction, 90) + "\nwait 3\nup L\nwait 10\n";  // HelpText Definition
  const std::string gif_element = "10" "NEBULA  " "300" "100" "600" "300" "+300" "+100" "0";
  struct Case {
    const char* label;
    std::string script;
    bool gif_on_the_form;
  } cases[] = {
      {"Import .GIF left with Esc", Pick(kImport, 2) + "wait 60\n" + Key("ESC", 40), false},
      {"a panel holding a GIF refreshed", Pick(kEdit, 5), true},
      {"the demonstration's GIF page opened",
       Pick(kFile, 3) + "wait 20\n" + Key("?", 20) + Type("gifslib1", kTypeAfter) + kAccept + "wait 20\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto form = [&](Glyforge& e) {
      test::PutPanel(e.rt, Form());
      if (c.gif_on_the_form) e.rt.elements[size_t(e.rt.element_count++)] = gif_element;
      e.rt.elements[size_t(e.rt.element_count++)] = "13" "300" "300" "310" "310" "15";
    };
    Run(Pick(kEdit, 1) + c.script + kPark, {}, "1", {}, form);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    const std::vector<uint8_t> before = Capture(run_.machine->video, 0);
    Run(Pick(kEdit, 1) + c.script + sweep + kPark, {}, "1", {}, form);
    // Under the bar, which the sweep draws afresh over a page that covers it.
    const test::PixelAt was = [&](int x, int y) { return before[size_t(y * 640 + x)]; };
    const Area below_bar{0, 31, 639, 349};
    const Video& video = run_.machine->video;
    EXPECT_EQ(FirstDifference(test::Page(video, 0), was, below_bar), "") << "the pull-downs gone";
    EXPECT_EQ(FirstDifference(test::Page(video, 1), was, below_bar), "") << "and not on page 1";
  }
}

// A session as a person has it: a panel holding a GIF opened, every
// pull-down opened and closed, a box drawn, the panel test-run through a
// chain and back, ClearCode and Refresh Screen, Shell, a tune's import
// cancelled. It ends with the desktop, the menu bar and the empty panel
// exactly as Refresh Screen draws them on a fresh editor, on both pages.
TEST_F(CleanCopy, AWholeSessionEndsWithTheScreenRefreshScreenDraws) {
  Install({"NEBULA.GIF"});
  Run(Pick(kEdit, 5) + kPark);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const std::vector<uint8_t> fresh = Capture(run_.machine->video, 0);

  test::TestPanel form = Form();
  form.elements.push_back("10" "NEBULA  " "300" "060" "600" "200" "+300" "+060" "0");
  std::string sweep = "move 20 23\nwait 3\ndown L\nwait 300\n";
  for (int title : {kEdit, kImport, kGraphics, kInteraction}) sweep += "move " + At(title, 23) + "\nwait 300\n";
  sweep += "move " + At(kInteraction, 90) + "\nwait 3\nup L\nwait 10\n";  // HelpText Definition
  const std::string session =
      Pick(kFile, 3) + "wait 20\n" + Key("?", 20) + Type("FORM", kTypeAfter) + kAccept + "wait 20\nshot opened.png\n" +
      sweep + Pick(kGraphics, kReliefBox) + Draw(420, 250, 560, 320) + Pick(kFile, 5) + "move 320 250\nwait 10\n" +
      Press(At(kGoX, kGoY), kSlowPress) + "wait 10\n" + Press(At(306, 158), kSlowPress) + "wait 10\n" + Key("ESC", 10) +
      Pick(kFile, 2) + Pick(kEdit, 5) + Pick(kFile, 9) + Pick(kImport, 5) + "wait 60\n" + Key("ESC", 40) + kPark;
  Run(session, {}, "1", [&](Glyforge& e) {
    ASSERT_TRUE(test::SavePanel(e.rt, form));
    ASSERT_TRUE(test::SavePanel(e.rt, Second()));
  });
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_TRUE(run_.exit.script_ended) << LastLine(run_.exit);
  const PngImage opened = ReadPng((dir_ / "opened.png").string());
  ASSERT_EQ(opened.width, 640);
  EXPECT_NE(opened.At(450, 130), opened.At(450, 250)) << "the picture was on the opened panel";
  EXPECT_EQ(Count(), 1) << "ClearCode emptied the panel";
  const Video& video = run_.machine->video;
  EXPECT_EQ(FirstDifference(Capture(video, 0), fresh), "");
  EXPECT_EQ(FirstDifference(Capture(video, 1), fresh), "") << "page 1";
  std::array<uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[size_t(i)] = video.PaletteRegister(i);
  EXPECT_EQ(palette, kDefaultEgaPalette);
}

// The sparkler command, which no item of the bar carries, keeps the rule too.
TEST_F(CleanCopy, ASparklerPlacedIsOnTheCleanCopy) {
  std::string pages;
  Run("move 300 200\nwait 3\ndown L\nwait 3\nup L\nwait 3\n", {}, "1", {}, [&](Glyforge& e) {
    ASSERT_TRUE(DispatchCommand(e.d, "SIZZLE"));
    EXPECT_EQ(e.rt.sparkler_count, 2);
    pages = FirstDifference(Capture(e.t.m.video, 1), Capture(e.t.m.video, 0));
  });
  EXPECT_EQ(pages, "");
}

// A pull-down that the pointer left for the close box within its settle
// time is taken off with the clean page.
TEST_F(CleanCopy, APullDownLeftForTheCloseBoxGoesToo) {
  RunOnForm("");
  const std::vector<uint8_t> before = Capture(run_.machine->video, 0);
  RunOnForm("move 20 23\nwait 3\ndown L\nwait 5\nmove 10 8\nwait 5\nup L\nwait 5\nmove 300 200\nwait 5\n");
  ASSERT_TRUE(run_.exit.script_ended) << "the release in the close box does not leave the editor";
  EXPECT_EQ(FirstDifference(Capture(run_.machine->video, 0), before), "");
}

// Graphics > Text draws what it stores, in the current colour, and
// nothing else: the field's own white text and its cursor go.
TEST_F(CleanCopy, TextLeavesOnlyTheStoredText) {
  struct Case {
    const char* label;
    std::string typed;
  } cases[] = {
      {"Enter, then Esc", "type Hello\nwait 12\n" + Key("ENTER", 10) + Key("ESC", 10)},
      {"the pointer into the top rows", "type Top\nwait 10\nmove 300 10\nwait 60\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Colour 4 for the text, so it shows apart from the field's white.
    const std::string text = Pick(kGraphics, 1) + "wait 20\n" + Click(At(192 + 25 * 4, 74), 40) + Pick(kGraphics, 5) +
                             "click 300 250\nwait 5\n" + c.typed;
    RunOnForm(text);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    const std::vector<uint8_t> left = Capture(run_.machine->video, 0);
    RunOnForm(text + Pick(kEdit, 5));
    EXPECT_EQ(FirstDifference(left, Capture(run_.machine->video, 0)), "") << "as Refresh Screen draws it";
  }
}

// A GIF whose image breaks off after its colour table was loaded keeps
// nothing, and so leaves the screen's colours.
TEST_F(CleanCopy, AGifThatBreaksOffLeavesTheScreensColours) {
  // The installed picture's first half, its colour table made all white.
  std::string gif = Read("STARMAP.GIF");
  gif.resize(gif.size() / 2);
  const int colours = 2 << (uint8_t(gif[10]) & 7);
  for (int i = 0; i < 3 * colours; ++i) gif[size_t(13 + i)] = '\xFF';
  Write("BROKEN.GIF", gif);
  RunOnForm(Pick(kImport, 2) + "wait 60\n" + Type("BROKEN", kTypeAfter) + PictureSwitch(1) + kImportButton);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(Count(), 3) << "nothing kept";
  EXPECT_GE(Beeps(), 1);
  std::array<uint8_t, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[size_t(i)] = run_.machine->video.PaletteRegister(i);
  EXPECT_EQ(palette, kDefaultEgaPalette);
}

}  // namespace
}  // namespace qvx
