// The pointer editor from start to end: start-up, the scenario of a whole
// session, and the exit.
#include <gtest/gtest.h>

#include <string>

#include "arrowkit_rig.h"
#include "platform/frontend/png.h"
#include "platform/frontend/shown_picture.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

using namespace test;

// Scripts of clicks and keys drive whole runs of the editor, and the checks then read what is
// left: the last line of the exit, the final screen, the files in the scratch folder or the
// editor's state. Run makes a new editor each time, but the folder lives through the whole test,
// so files pass from one run to the next. Screens that later steps replace are kept as shots.
class Arrowkit : public ArrowkitRun {};

TEST_F(Arrowkit, MarkerFileCasesAndTheSameDesktop) {
  struct Case {
    const char* label;
    const char* marker;  // nullptr: none
    bool exists_after;
    std::string after;
  } cases[] = {
      {"set", "1", false, ""},
      {"other byte", "0", true, "0"},
      {"absent: an empty one is made", nullptr, true, ""},
  };
  std::vector<uint8_t> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The runs share one folder: the "0" left by the second case would otherwise still be there
    // for the third, which needs no marker.
    fs::remove(dir_ / "NOTITLES.TMP");
    if (c.marker) Write("NOTITLES.TMP", c.marker);
    Run("move 500 300\nwait 5\n");
    EXPECT_TRUE(run_.exit.script_ended);
    EXPECT_EQ(Exists("NOTITLES.TMP"), c.exists_after);
    if (c.exists_after) {
      EXPECT_EQ(Read("NOTITLES.TMP"), c.after);
    }
    std::vector<uint8_t> page;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) page.push_back(Px(x, y));
    // The first run's page is the reference, so the marker must not change one pixel.
    if (first.empty()) first = page;
    EXPECT_EQ(page, first);
  }
  struct Sample {
    const char* what;
    int x, y;
    uint8_t colour;
  } samples[] = {
      {"work area", 500, 300, 8},       {"work area top edge", 500, 19, 0},
      {"window shadow", 403, 150, 0},   {"grid", 152, 152, 7},
      {"hot-spot box rail", 285, 100, 12}, {"close box", 112, 64, 8},
  };
  for (const Sample& s : samples) EXPECT_EQ(Px(s.x, s.y), s.colour) << s.what;
  // The title in the font file's glyphs: white over its black shadow.
  int white = 0, black = 0;
  // The title has 29 characters of 8 pixels from x 196, and 2 columns more take in the shadow: x
  // 196 to 429.
  for (int y = 5; y <= 14; ++y)
    for (int x = 196; x < 196 + 29 * 8 + 2; ++x) white += Px(x, y) == 15, black += Px(x, y) == 0;
  EXPECT_GT(white, 150);
  EXPECT_GT(black, 50);
}

TEST_F(Arrowkit, WithoutAFontFileTheProgramGoesOn) {
  fs::remove(dir_ / "stdfont.req");
  Run("wait 3\n" + Click(kExit) + Click("80 50"));
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
}

TEST_F(Arrowkit, NoMouseDriverPrintsOverTheGraphicsScreen) {
  // Start-up with a mouse removes a marker of "1", so one still there at the end shows that the
  // run stopped before that step.
  Write("NOTITLES.TMP", "1");
  MachineConfig config;
  config.mouse = MachineConfig::MouseVector::kIret;
  Run("", config);
  EXPECT_EQ(LastLine(run_.exit), "exit 0");
  EXPECT_FALSE(run_.machine->video.IsText());
  EXPECT_EQ(Read("NOTITLES.TMP"), "1");  // nothing touched
  int lit = 0;
  for (int y = 0; y < 23 * 14; ++y)
    for (int x = 0; x < 77 * 8; ++x) lit += Px(x, y) != 0;
  EXPECT_GT(lit, 5000);  // the 23 framed lines
  EXPECT_EQ(Px(320, 340), 0);
}

// Draw, save, New, load from the list, Test, Exit.
TEST_F(Arrowkit, WholeSessionEndsInTheTour) {
  fs::copy_file(fs::path(QVX_SUITE_DATA_DIR) / "finger01.ptr", dir_ / "FINGER01.PTR",
                fs::copy_options::overwrite_existing);
  std::string script = "move 200 250\nwait 5\nshot window.png\n";
  script += Click(kWhite);
  for (int r = 2; r <= 12; ++r) script += Click(Cell(7, r));
  script += Click(kBlack);
  for (int r = 2; r <= 12; ++r) script += Click(Cell(6, r)) + Click(Cell(8, r));
  script += Click(kHotSpot) + Click(Cell(7, 2));
  script +=
      Click(kSave) + "wait 5\n" + Type("STICK", kTypeAfter) + "move 300 250\nwait 3\nshot save.png\n" + Click(kAccept);
  script += Click(kNew) + Click(kLoad) + "wait 10\nshot list.png\nkey DOWN\nkey ENTER\nwait 10\n";
  script += Click(kTest) + "move 480 260\nwait 5\nshot tried.png\n";
  script += Click(kExit) + "sleep 6000\n";
  Run(script);
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  for (const char* shot : {"window.png", "save.png", "list.png", "tried.png"}) EXPECT_TRUE(Exists(shot)) << shot;
  ASSERT_EQ(Read("STICK.PTR").size(), 68u);
  // The file counts the hot spot from 1: cell (7, 2) gives the bytes 8 and 3.
  EXPECT_EQ(Read("STICK.PTR").substr(0, 2), std::string("\x08\x03", 2));
  EXPECT_EQ(editor().last_name, "STICK   ");  // the second entry, after FINGER01
  // The tried pointer was the stick: white at its hot spot, black beside it.
  PngImage tried = ReadPng((dir_ / "tried.png").string());
  ASSERT_TRUE(tried.error.empty()) << tried.error;
  // With the pointer at (480, 260) and the hot spot at (8, 3), column 7 falls on x 480 - 8 + 7 =
  // 479 and row 4 on y 260 - 3 + 4 = 261, inside the stick's rows 2 to 12.
  EXPECT_EQ(tried.At(480 - 1, 260 - 1 + 2), 0xFFFFFFu);
  EXPECT_EQ(tried.At(480 - 2, 260 - 1 + 2), 0u);
  EXPECT_EQ(tried.At(480 - 1, 260 - 3), 0x555555u);  // above the stick: transparent
  EXPECT_FALSE(Exists("NEWTEMP.$$$"));
}

TEST_F(Arrowkit, ExitScreenCloseBoxStartsTheTourAtOnce) {
  Run("wait 3\n" + Click(kExit) + "wait 20\nclick 80 50\n");
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  EXPECT_LT(run_.host->NowUs(), 2'000'000u);
  EXPECT_EQ(Px(300, 150), 9);  // the exit screen's panel
  // The right button goes down on the spot that ended the first run, the left one 20 pixels beside
  // it; the long sleep lets the exit screen run out by itself.
  Run("wait 3\n" + Click(kCloseBox) + "wait 20\nmove 80 50\ndown R\nwait 3\nup R\nmove 60 50\ndown L\nup L\nsleep 6000\n");
  EXPECT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  EXPECT_GT(run_.host->NowUs(), 4'000'000u);  // neither the right button nor a click outside ended the wait
}

}  // namespace
}  // namespace qvx
