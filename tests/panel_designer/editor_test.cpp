// The panel editor run whole, headless, from scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor_rig.h"
#include "panel_designer/designer.h"
#include "platform/frontend/png.h"
#include "platform/frontend/runner.h"
#include "platform/frontend/shown_picture.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

// Whole runs through the program's entry, each with its own result.
class Editor : public test::EditorRun {
 protected:
  // Goes through the entry point EDITMAIN and hides the rig's Run, so no marker file is written
  // here: a test that wants one calls Write first. The result comes back by value, and its machine
  // and host can still be examined after the program has ended.
  RunResult Run(const std::string& script, MachineConfig config = {}) {
    return RunHeadless(EDITMAIN, script, RunConfig(std::move(config)), RunOptions());
  }

  // Reads page 0 of the result passed in, not the rig's run_.
  uint8_t Px(const RunResult& r, int x, int y) const { return r.machine->video.Pixel(0, x, y); }
};

TEST_F(Editor, MarkerOneSkipsTheTitleAndDrawsTheDesktop) {
  Write("RUVEVOZI.TMP", "1");
  RunResult r = Run("move 300 200\nwait 5\n");
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.exit.script_ended);
  EXPECT_FALSE(fs::exists(dir_ / "RUVEVOZI.TMP"));
  struct Sample {
    const char* what;
    int x, y;
    // The two title rail samples are neighbours on row 3: column 100 must be 9 and column 101 must
    // be 1, so a pattern shifted by one pixel fails.
    uint8_t colour;
  } samples[] = {
      {"title rail top edge", 300, 0, 7},
      {"frame left edge (c2)", 0, 200, 0},
      {"help box right edge", 639, 8, 0},
      {"frame groove right (c1)", 639, 200, 7},
      {"title rail, pair (1, 9), odd phase", 100, 3, 9},
      {"title rail, pair (1, 9), even phase", 101, 3, 1},
      {"close box", 8, 2, 8},
      {"help box", 628, 2, 8},
      {"lower desktop", 320, 32, 8},
      {"lower desktop top edge", 320, 16, 0},
      {"work area box top edge", 320, 34, 0},
      {"work area box bottom edge", 320, 342, 7},
      {"work area", 320, 200, 8},
      {"close box right edge", 21, 8, 0},
  };
  for (const Sample& s : samples) EXPECT_EQ(Px(r, s.x, s.y), s.colour) << s.what;
  // The title: its shadow in black one pixel right and down of the white text.
  int white = 0, shadow = 0;
  // The box holds 29 characters of 8 columns, plus 2 columns to spare for the shadow: columns 196
  // to 429, rows 5 to 14.
  for (int y = 5; y <= 14; ++y)
    for (int x = 196; x < 196 + 29 * 8 + 2; ++x) {
      white += Px(r, x, y) == 15;
      shadow += Px(r, x, y) == 0;
    }
  // Lower bounds rather than exact counts, so the test asks for visible text and shadow without
  // fixing the shape of the letters.
  EXPECT_GT(white, 100);
  EXPECT_GT(shadow, 20);
}

TEST_F(Editor, MarkerOtherThanOneIsDeletedToo) {
  // The empty string makes an empty file here. That differs from the rig's Run, where an empty
  // marker means that no file is written.
  for (const char* content : {"0", ""}) {
    SCOPED_TRACE(content);
    Write("RUVEVOZI.TMP", content);
    RunResult r = Run("wait 5\n");
    EXPECT_FALSE(fs::exists(dir_ / "RUVEVOZI.TMP"));
  }
  RunResult r = Run("wait 5\n");  // none at all: none afterwards either
  EXPECT_FALSE(fs::exists(dir_ / "RUVEVOZI.TMP"));
}

TEST_F(Editor, ArrowHotSpotSitsAtTheMouse) {
  Write("RUVEVOZI.TMP", "1");
  // The hot spot is pixel (3, 2) of the arrow image, so with the mouse at (320, 200) the image's
  // corner falls on (317, 198). The colours are read from the screenshot as RGB values, not as
  // palette numbers.
  RunResult r = Run("move 320 200\nwait 5\nshot arrow.png\n");
  PngImage png = ReadPng((dir_ / "arrow.png").string());
  ASSERT_TRUE(png.error.empty()) << png.error;
  EXPECT_EQ(png.At(320, 200), 0xFFFFFFu);      // image (3, 2): white
  EXPECT_EQ(png.At(320 - 3 + 1, 200 - 2), 0u);  // image (1, 0): black
  EXPECT_EQ(png.At(320 - 3 + 4, 200 - 2), 0x555555u);  // transparent: the work area
}

TEST_F(Editor, CloseBoxShowsTheExitScreenThenStartsTheTour) {
  Write("RUVEVOZI.TMP", "1");
  RunResult r = Run("move 300 200\nsleep 2000\nmove 10 8\ndown L\nwait 3\nup L\nsleep 8000\n");
  EXPECT_EQ(LastLine(r.exit), "start TARSTOUR.EXE");
  // The click comes after 2 seconds, so these bounds give the exit screen between 4 and 5.2
  // seconds. The script itself sleeps 8 seconds after the click; an end by 7.2 seconds therefore
  // shows that the program left by itself.
  const double end_s = double(r.host->NowUs()) / 1e6;
  EXPECT_GE(end_s, 2.0 + 4.0);
  EXPECT_LE(end_s, 2.0 + 5.2);
  struct Sample {
    const char* what;
    int x, y;
    uint8_t colour;
  } samples[] = {
      {"panel fill", 300, 150, 9},
      {"drop shadow", 560, 238, 0},
      {"sky", 450, 100, 8},
      {"white star", 463, 91, 15},
      {"grey star", 434, 164, 7},
      {"two-pixel star", 470, 152, 15},
      {"right frame", 394, 150, 7},
  };
  for (const Sample& s : samples) EXPECT_EQ(Px(r, s.x, s.y), s.colour) << s.what;
}

TEST_F(Editor, ExitScreenCloseBoxEndsItAtOnce) {
  Write("RUVEVOZI.TMP", "1");
  // The second click must find the exit screen already up, hence the wait. Left alone, that screen
  // lasts at least 4 seconds, so an end before 2 seconds can come from the click alone.
  RunResult r = Run("click 10 8\nwait 20\nclick 80 50\n");
  EXPECT_EQ(LastLine(r.exit), "start TARSTOUR.EXE");
  EXPECT_LT(r.host->NowUs(), 2'000'000u);
}

TEST_F(Editor, QuitFromTheFileMenu) {
  Write("RUVEVOZI.TMP", "1");
  // "File" lies between the borders 4 and 52; "Quit" is item 10 (rows 126..135).
  RunResult r = Run("move 300 200\nwait 3\nmove 20 23\nwait 3\ndown L\nwait 300\nmove 40 130\nwait 3\n"
                    "up L\nsleep 8000\n");
  EXPECT_EQ(LastLine(r.exit), "start TARSTOUR.EXE");
  EXPECT_EQ(Px(r, 300, 150), 9);  // the exit screen's panel
  EXPECT_EQ(Px(r, 463, 91), 15);
}

TEST_F(Editor, QuickClickOpensTheGraphicsMenu) {
  Write("RUVEVOZI.TMP", "1");
  // The button is let go at once and the pointer then leaves the menu with no button down. The
  // pixels below are read after that, so they show that the menu stays open without being held.
  RunResult r = Run("move 200 23\nwait 3\nclick 200 23\nwait 400\nmove 200 250\nwait 5\nshot graphics.png\n");
  EXPECT_TRUE(r.exit.script_ended);
  EXPECT_TRUE(fs::exists(dir_ / "graphics.png"));
  EXPECT_EQ(Px(r, 166, 33), 7);   // the pull-down under "Graphics" stays open
  EXPECT_EQ(Px(r, 164, 40), 15);  // its raised frame
}

TEST_F(Editor, NoMouseDriverPrintsTheMessage) {
  MachineConfig config;
  config.mouse = MachineConfig::MouseVector::kEmpty;
  RunResult r = Run("", config);
  EXPECT_EQ(LastLine(r.exit), "exit 0");
  // Fatal when it fails, because the character checks below make sense only in text mode.
  ASSERT_TRUE(r.machine->video.IsText());
  const std::string text = ScreenText(r.machine->video);
  EXPECT_NE(text.find("You must have a Mouse or TouchScreen to use the KWZ Environment"), std::string::npos);
  EXPECT_NE(text.find("3E8, or 2E8. (Buss mouse users disregard this)"), std::string::npos);
  // 0xC8 is the lower left corner of a double-line box in code page 437.
  EXPECT_EQ(r.machine->video.TextChar(22, 0), 0xC8);
  EXPECT_EQ(r.machine->video.TextChar(23, 0), ' ');
}

TEST_F(Editor, TooLittleMemoryEndsAtOnce) {
  MachineConfig config;
  config.dos.free_memory_bytes = 30000;
  RunResult r = Run("", config);
  EXPECT_EQ(LastLine(r.exit), "exit 0");
  int lit = 0;
  // The message has 17 characters of 8 columns, in the top 14 rows. It is drawn as pixels, so lit
  // ones are counted, whatever their colour.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 17 * 8; ++x) lit += Px(r, x, y) != 0;
  EXPECT_GT(lit, 100);  // "Insufficient RAM!" on the graphics screen
}

// The File, Edit and Interaction items that only touch the lists and the
// screen, on a panel of one blue small panel.
class EditorCommands : public test::EditorRun {
 protected:
  // The element is put in after the desktop is drawn, so it stays invisible until the Refresh
  // Screen that precedes the case's own script. The last move takes the pointer away from the
  // menus and the sampled points.
  const RunResult& RunOnPanel(const std::string& script) {
    // Refresh Screen draws it first.
    return Run(test::Pick(test::kEdit, 5) + script + "move 320 330\nwait 5\n", {}, "1", {},
               [](auto& e) {
                 // The box is stored row before column: rows 100 to 200, columns 100 to 300.
                 // Picture lines store the column first. Both points sampled by these tests, (150,
                 // 150) and (250, 150), lie inside.
                 e.rt.elements[1] = "02100100200300004" "0700";
                 // The count is one more than the number of elements, since slot 0 is not used: 2
                 // means one element, 1 an empty panel.
                 e.rt.element_count = 2;
               });
  }
};

TEST_F(EditorCommands, CommandsThatOnlyTouchTheListsAndTheScreen) {
  using test::kEdit;
  using test::kFile;
  using test::kInteraction;
  using test::Pick;
  struct Case {
    const char* label;
    std::string script;
    int count;
    uint8_t on_screen;  // inside the small panel's place
  } cases[] = {
      {"ClearCode leaves the drawing on the screen", Pick(kFile, 2), 1, 4},
      {"until Refresh Screen draws the empty panel", Pick(kFile, 2) + Pick(kEdit, 5), 1, 8},
      {"New clears the work area at once", Pick(kFile, 1), 1, 8},
      {"Undo takes the one element off", Pick(kEdit, 1), 1, 8},
      {"Undo on an empty list does nothing", Pick(kFile, 1) + Pick(kEdit, 1), 1, 8},
      {"HelpText Definition does nothing", Pick(kInteraction, 6), 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOnPanel(c.script);
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_TRUE(run_.exit.script_ended);
    EXPECT_EQ(Count(), c.count);
    EXPECT_EQ(Px(150, 150), c.on_screen);
  }
}

// A press in the close-box corner that ends a screen or a command is that
// screen's: the editor goes on with its panel, unsaved as it is.
TEST_F(EditorCommands, APressThatEndsAScreenInTheCornerDoesNotQuit) {
  using test::kEdit;
  using test::kFile;
  using test::kGraphics;
  using test::kHandPress;
  using test::kImport;
  using test::Pick;
  using test::At;
  using test::Press;
  Install({"gifovlay.REQ", "STARMAP.GIF"});
  // The same gesture as Band(6, 100, 206, 200).
  const std::string band = "move 5 99\nwait 2\ndown L\nwait 2\nmove 6 100\nwait 2\nmove 206 200\nwait 2\nup L\nwait 5\n";
  struct Case {
    const char* label;
    std::string script;
    // 3 for the GIF, because the press that ends the pan also places the picture; the others add
    // nothing.
    int count;
  } cases[] = {
      {"About closed in the corner", Pick(kFile, 7) + "wait 20\n" + Press(At(10, 8), kHandPress), 2},
      {"the GIF placement pan ended there",
       Pick(kImport, 2) + "wait 60\ntype STARMAP\nwait 22\nclick 191 113\nwait 10\nclick 245 149\nwait 40\n" + band +
           "move 100 60\nwait 5\nmove 10 8\nwait 5\n" + Press(At(10, 8), kHandPress),
       3},
      {"the colour palette closed there", Pick(kGraphics, 1) + "wait 20\n" + Press(At(10, 8), kHandPress), 2},
      {"Stretch/Move left there", Pick(kEdit, 3) + "wait 10\n" + Press(At(10, 8), kHandPress), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The sleep outlasts the exit screen. Had the press also reached the editor's close box, the
    // program would have ended with the start of the tour before the script ran out.
    RunOnPanel(c.script + "move 300 300\nwait 20\nsleep 6000\n");
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_EQ(LastLine(run_.exit), "exit script");
    EXPECT_EQ(Count(), c.count);
    // Column 250 lies right of the GIF's box, which ends at 206 and would cover the point (150,
    // 150) used elsewhere.
    EXPECT_EQ(Px(250, 150), 4) << "the panel is still shown";
  }
}

// A command whose requester file is missing, a folder or empty beeps and
// tells so; acknowledged, the editor goes on (Undo then takes the panel's
// one element off).
TEST_F(EditorCommands, ARequesterFileThatCannotBeReadIsToldAndTheEditorGoesOn) {
  using test::kEdit;
  using test::kFile;
  using test::kHandPress;
  using test::kInteraction;
  using test::Pick;
  using test::At;
  using test::Press;
  struct Case {
    const char* label;
    std::function<void()> make;
    std::string script;
  } cases[] = {
      {"Save, its requester missing", [] {}, Pick(kFile, 4)},
      {"Field Definitions, its requester a folder", [&] { fs::create_directory(dir_ / "fielddef.REQ"); },
       Pick(kInteraction, 1)},
      {"Open's name dialog, its requester empty", [&] { Write("LOADPANL.REQ", ""); },
       Pick(kFile, 3) + "wait 20\nkey ?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the previous case left, file or folder, before make sets up this one. remove_all
    // accepts both, and a missing path as well.
    for (const char* name : {"savefile.REQ", "fielddef.REQ", "LOADPANL.REQ"}) fs::remove_all(dir_ / name);
    c.make();
    // The shot is taken while the notice is up. The press then acknowledges it, and Undo can work
    // only if the editor's loop is running again.
    RunOnPanel(c.script + "wait 40\nshot told.png\n" + Press(At(320, 175), kHandPress) + Pick(kEdit, 1));
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_GE(Beeps(), 1);
    EXPECT_EQ(ReadPng((dir_ / "told.png").string()).At(200, 67), 0xAA0000u) << "the notice's title rail";
    EXPECT_EQ(Count(), 1) << "Undo ran: the editor went on";
    EXPECT_EQ(Px(150, 150), 8);
  }
}

// The title requester is drawn unless the marker file said "1".
TEST_F(EditorCommands, TheTitleRequesterUnlessTheMarkerSaysOne) {
  Install({"ribbon.REQ"});
  for (const char* marker : {"1", "0"}) {
    SCOPED_TRACE(marker);
    Run("wait 5\n", {}, marker);
    EXPECT_EQ(editor().d.marker_flag, marker[0] == '1' ? 1 : 0);
    // Compares two truth values, so it fails both when the requester is missing after "0" and when
    // it is loaded despite "1".
    EXPECT_EQ(editor().rt.requester_element_count > 1, marker[0] != '1');
    EXPECT_FALSE(Exists("RUVEVOZI.TMP"));
  }
}

}  // namespace
}  // namespace qvx
