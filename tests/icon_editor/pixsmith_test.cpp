// The icon editor from start to end: the marker file, the profile
// database, the title and its pause, the memory check, the mouse check,
// drawing sessions and the two ways out.
#include <gtest/gtest.h>

#include <string>

#include "panel_runtime/dbaccess.h"
#include "panel_runtime/kit_start.h"
#include "pixsmith_rig.h"
#include "platform/basic/strings.h"
#include "tests/support/rig.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"

namespace qvx {
namespace {

using namespace test;
using namespace tool_code;

class IconEditorRun : public PixsmithRun {
 protected:
  // A stand-in for the configuration program outside the suite.
  MachineConfig WithQvconfig() {
    MachineConfig config;
    config.dos.qvconfig_path = "/bin/true";
    return config;
  }
};

// Three tools, then a look at the result.
const std::string kSession = Click(ToolButton(kLineBox)) + Drag(Cell(2, 2), Cell(20, 15), kToolDrag) +
                             Click(ToolButton(kFill)) + Press(Swatch(14), kRightClick) +
                             Press(Cell(10, 10), kRightClick) + Click(ToolButton(kLine)) + Click(Swatch(1)) +
                             Drag(Cell(0, 39), Cell(49, 0), kToolDrag) + "move 300 320\nwait 5\n";

TEST_F(IconEditorRun, StartedByTheConfigurationProgramItGoesBackToIt) {
  Run("wait 3\n" + kSession + "shot marked.png\n" + Click(kExitButton), WithQvconfig());
  EXPECT_EQ(LastLine(run_.exit), "start QVCONFIG.EXE");
  EXPECT_EQ(Read("RUVEVOZI.TMP"), "1");
  // No title, no pause, no exit screen.
  EXPECT_LT(run_.host->NowUs(), 1'000'000u);
  EXPECT_FALSE(Exists("QVXPROFI.DBF"));
  EXPECT_EQ(Beeps(), 0);
  ASSERT_TRUE(Exists("marked.png"));
}

TEST_F(IconEditorRun, WithoutTheMarkerTheTitleShowsAndTheTourFollowsTheExitScreen) {
  Run("wait 5\nshot title.png\nsleep 1500\nwait 3\n" + kSession + "shot session.png\n" + Click(kExitButton) +
          "wait 30\nshot exit.png\nclick 80 50\nwait 3\nclick 80 50\nsleep 6000\n",
      WithQvconfig(), false);
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  // An empty marker is left behind, and no profile database.
  ASSERT_TRUE(Exists("RUVEVOZI.TMP"));
  EXPECT_EQ(Read("RUVEVOZI.TMP"), "");
  EXPECT_FALSE(Exists("QVXPROFI.DBF"));
  // A title pause of one to two seconds, an exit screen of four to five
  // that clicks on its close box do not cut short.
  EXPECT_GT(run_.host->NowUs(), 5'000'000u);
  EXPECT_LT(run_.host->NowUs(), 7'500'000u);

  PngImage title = ReadPng((dir_ / "title.png").string());
  ASSERT_TRUE(title.error.empty()) << title.error;
  EXPECT_EQ(title.At(20, 20), 0x555555u);   // the grey flood
  EXPECT_EQ(title.At(300, 200), 0xAAAAAAu);  // the panel
  PngImage exit = ReadPng((dir_ / "exit.png").string());
  ASSERT_TRUE(exit.error.empty()) << exit.error;
  EXPECT_EQ(exit.At(300, 150), 0x5555FFu);  // the exit screen's panel
  EXPECT_EQ(exit.At(30, 300), 0x555555u);   // the work area filled first
}

TEST_F(IconEditorRun, TheSessionDrawsTheSameWithOrWithoutTheMarker) {
  Run("wait 3\n" + kSession, WithQvconfig());
  const Icon marked = Image();
  Run("sleep 2500\n" + kSession, WithQvconfig(), false);
  EXPECT_EQ(IconDifference(Image(), marked), "");
  EXPECT_EQ(IconDifference(Canvas(), marked), "");
  EXPECT_EQ(marked[size_t(40 * 10 + 10)], 14);  // the filled inside
  EXPECT_EQ(marked[size_t(40 * 2 + 2)], 12);    // the box
  EXPECT_EQ(marked[size_t(40 * 0 + 39)], 1);    // the line
}

TEST_F(IconEditorRun, AFailedStartOfTheConfigurationProgramBeepsAndFallsThrough) {
  Run("wait 3\n" + Click(kExitButton) + "sleep 6000\n");
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_GT(run_.host->NowUs(), 4'000'000u);
}

TEST_F(IconEditorRun, TheProfileDatabaseIsLookedAtAndNothingElseIsTouched) {
  fs::create_directory(dir_ / "SUB");
  test::WriteFile((dir_ / "SUB" / "QVXPROFI.DBF").string(), "");
  Write("QVXPROFI.DBX", "old index");
  Write("QVXPROFI.TXT", "notes");
  Write("OTHER.DBF", "");
  Run("wait 3\n", WithQvconfig());
  EXPECT_FALSE(Exists("QVXPROFI.DBF"));
  EXPECT_FALSE(Exists("QVXPROFI.DBX"));
  EXPECT_TRUE(Exists("QVXPROFI.TXT"));
  EXPECT_TRUE(Exists("OTHER.DBF"));
  EXPECT_TRUE(fs::exists(dir_ / "SUB" / "QVXPROFI.DBF"));

  // A file with something in it stays, whatever it holds.
  const std::string record(40, 'x');
  Write("QVXPROFI.DBF", record);
  Run("wait 3\n", WithQvconfig());
  EXPECT_EQ(Read("QVXPROFI.DBF"), record);
}

TEST_F(IconEditorRun, TheProfileDatabaseIsReadAndGetsItsIndex) {
  {
    // A profile with one record, its index gone.
    test::RigSetup setup;
    setup.config = dir_.Config();
    setup.runtime = true;
    test::Rig rig(setup);
    StartKit(rig.m());
    PanelRuntime& rt = rig.rt();
    rt.fields[2] = "SWAREPATH      1  010030284087 10000000001000";
    rt.field_count = 3;
    rt.record_length = 30;
    std::string record;
    for (int16_t op : {10, 1, 11}) {
      if (op == 1) record = "C:\\QUORVEX\\SOFTWARE";  // the open empties it
      int16_t a = 0, b = 0, status = op;
      DBACCESS(rt, status, a, b, record, "QVXPROFI");
      if (op == 1) {
        ASSERT_EQ(status, 0);
      }
    }
  }
  fs::remove(dir_ / dir_.Host("QVXPROFI.DBX"));
  const std::string data = Read("QVXPROFI.DBF");
  ASSERT_GE(data.size(), 10u);
  Run("wait 3\n", WithQvconfig());
  EXPECT_TRUE(Exists("QVXPROFI.DBX"));
  EXPECT_EQ(Read("QVXPROFI.DBF"), data);
  EXPECT_EQ(RTRIM(pix_->profile_record), "C:\\QUORVEX\\SOFTWARE");
  EXPECT_EQ(run_.machine->dbkit.open_files(), 0);
}

// The desktop's close box answers a left press anywhere strictly inside
// x 1..50, y 1..20, round the box drawn at its corner.
TEST_F(IconEditorRun, TheDesktopCloseBoxAnswersInItsWholeArea) {
  struct Case {
    int x, y;
    bool leaves;
  } cases[] = {{10, 8, true},  {45, 18, true},  {2, 2, true},   {49, 19, true},  {30, 10, true},
               {1, 10, false}, {50, 10, false}, {10, 1, false}, {10, 20, false}, {60, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(At(c.x, c.y));
    Run("wait 3\nmove " + At(c.x, c.y) + "\ndown L\nsleep 100\nup L\nwait 5\n", WithQvconfig());
    EXPECT_EQ(LastLine(run_.exit), c.leaves ? "start QVCONFIG.EXE" : "exit script");
  }
  // The right button there does nothing.
  Run("wait 3\n" + Press(At(45, 18), kRightClick) + "wait 5\n", WithQvconfig());
  EXPECT_EQ(LastLine(run_.exit), "exit script");
  // The window's own close box and EXIT.
  for (const std::string& at : {At(93, 52), kExitButton}) {
    Run("wait 3\n" + Click(at), WithQvconfig());
    EXPECT_EQ(LastLine(run_.exit), "start QVCONFIG.EXE") << at;
  }
}

TEST_F(IconEditorRun, KitMemoryOfExactly32000BytesIsEnough) {
  struct Case {
    uint32_t dos_bytes;
    bool enough;
  } cases[] = {{36096, true}, {36080, false}, {400 * 1024, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_bytes);
    MachineConfig config = WithQvconfig();
    config.dos.free_memory_bytes = c.dos_bytes;
    Run("wait 3\n" + Click(kExitButton), config);
    if (c.enough) {
      EXPECT_EQ(LastLine(run_.exit), "start QVCONFIG.EXE");
    } else {
      EXPECT_EQ(LastLine(run_.exit), "exit 0");
      EXPECT_NE(run_.host->Text().find("Insufficient RAM!"), std::string::npos) << run_.host->Text();
    }
  }
}

TEST_F(IconEditorRun, NoMouseDriverPrintsOverTheGraphicsScreen) {
  MachineConfig config = WithQvconfig();
  config.mouse = MachineConfig::MouseVector::kIret;
  Run("", config, false);
  EXPECT_EQ(LastLine(run_.exit), "exit 0");
  EXPECT_FALSE(run_.machine->video.IsText());
  int lit = 0;
  for (int y = 0; y < 23 * 14; ++y)
    for (int x = 0; x < 77 * 8; ++x) lit += Px(x, y) != 0;
  EXPECT_GT(lit, 5000);
  EXPECT_FALSE(Exists("RUVEVOZI.TMP"));  // it ended before the marker
}

TEST_F(IconEditorRun, TheReadOutsFollowThePointer) {
  Run("wait 3\nmove " + Cell(12, 34) + "\nwait 3\n", WithQvconfig());
  // The column in the right box, the row in the left one.
  int right = 0, left = 0;
  for (int y = 135; y < 143; ++y) {
    for (int x = 116; x < 134; ++x) right += Px(x, y) == 15;
    for (int x = 91; x < 109; ++x) left += Px(x, y) == 15;
  }
  EXPECT_GT(right, 10);
  EXPECT_GT(left, 10);
  // Off the canvas: two dashes each; Alt-C adds the raw position.
  Run("wait 3\nmove " + Cell(12, 34) + "\nwait 3\nmove 600 300\nwait 3\nkey ALT-C\nwait 3\nmove 601 300\nwait 3\n",
      WithQvconfig());
  // A dash is a full row of its glyph: one row of 16 white pixels in a box.
  for (int left : {91, 116}) {
    int full_rows = 0, lit = 0;
    for (int y = 132; y < 145; ++y) {
      int row = 0;
      for (int x = left; x < left + 16; ++x) row += Px(x, y) == 15;
      full_rows += row == 16;
      lit += row;
    }
    EXPECT_EQ(full_rows, 1) << left;
    EXPECT_EQ(lit, 16) << left;
  }
  EXPECT_EQ(editor().readout, 1);
  int text = 0;
  for (int y = 300; y <= 310; ++y)
    for (int x = 20; x <= 150; ++x) text += Px(x, y) == 15;
  EXPECT_GT(text, 40);
}

}  // namespace
}  // namespace qvx
