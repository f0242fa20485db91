// The demonstration run whole from scripts: start-up, the main window's
// close box, every page its menu opens and how each is left, the editors
// the pages start, and the field page.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "tests/demo/demo_rig.h"
#include "platform/mouse/mouse.h"
#include "toolbox/mod/interface.h"

namespace qvx {
namespace {

using namespace test;
using namespace test::tour_bar;

class Tarstour : public DemoRun {};

TEST_F(Tarstour, StartsWithTitlePictureWindowBarClockAndMusic) {
  const RunResult& r = Run(kAway + "shot tarstour_main.png\n" + kQuit);
  EXPECT_EQ(LastLine(r.exit), "exit 0");
  const test::PixelAt up = Shot("tarstour_main.png");
  // The title picture round the window (its sky at the top, its floor at the foot).
  EXPECT_EQ(up(5, 2), 0);
  EXPECT_NE(up(320, 115), up(320, 5)) << "the horizon";
  // The window: light blue inside, the bar in dark grey below its title rail.
  EXPECT_EQ(up(300, 250), 9);
  EXPECT_EQ(up(400, 150), 8);
  // The clock 10:00:00 at (445, 148): its first digit's upper right stroke.
  EXPECT_EQ(up(452, 150), 0);
  EXPECT_EQ(up(446, 150), 8) << "a 1 has no upper left stroke";
  EXPECT_EQ(r.machine->mouse.Visible(), true);
}

// The eight frames of the title window follow each other with no poll
// between them; each stays on the screen for a frame, so shots a frame
// apart show the window growing from its centre.
TEST_F(Tarstour, TheTitleWindowGrowsFromItsCentreFrameByFrame) {
  const RunResult& r =
      RunFromStart("shot " + ShotName("tarstour_zoom", 1) + "\n" + FrameShots("tarstour_zoom", 2, 8) + kAway + kQuit);
  EXPECT_EQ(LastLine(r.exit), "exit 0");
  constexpr int kCentreX = 300, kCentreY = 215;
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    ZoomFrame(k, 130, 50, 300, 550, top, left, bottom, right);
    const test::PixelAt shot = Shot(ShotName("tarstour_zoom", k));
    // Raised: top and left edges light grey, bottom and right black, light blue within.
    EXPECT_EQ(shot(left, kCentreY), 7);
    EXPECT_EQ(shot(right, kCentreY), 0);
    EXPECT_EQ(shot(kCentreX, top), 7);
    EXPECT_EQ(shot(kCentreX, bottom), 0);
    EXPECT_EQ(test::FirstDifference(shot, test::Colour(9), {left + 1, kCentreY, right - 1, kCentreY}), "");
    EXPECT_EQ(test::FirstDifference(shot, test::Colour(9), {kCentreX, top + 1, kCentreX, bottom - 1}), "");
    if (k < 8) {
      EXPECT_NE(shot(left - 1, kCentreY), 9) << "the next frame not yet drawn";
    }
  }
}

TEST_F(Tarstour, WithoutAMouseDriverItSaysSoInTextModeAndEnds) {
  MachineConfig config;
  config.mouse = MachineConfig::MouseVector::kEmpty;
  const RunResult& r = Run("", config);
  EXPECT_EQ(LastLine(r.exit), "exit 0");
  EXPECT_NE(r.host->Text().find("You must have a Mouse or TouchScreen to use this Application!!"), std::string::npos);
  EXPECT_EQ(MODPLAYQ(tour_->t), 0) << "no music started";
}

// A pointer file copied through DOS often ends in an end-of-file byte:
// its first record is still the finger.
TEST_F(Tarstour, AFingerFileWithAnEndOfFileByteIsStillTheFinger) {
  const std::string finger = Read("finger01.ptr");
  ASSERT_EQ(finger.size(), 68u);
  Write("finger01.ptr", finger + "\x1A");
  Run("wait 5\n");
  EXPECT_EQ(tour_->t.pointer.kept_record, finger.substr(0, 66));
  const MouseDriver& d = run_.machine->mouse;
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.HotX(), uint8_t(finger[0]));
  EXPECT_EQ(d.HotY(), uint8_t(finger[1]));
  auto word = [&](int i) { return uint16_t(uint8_t(finger[size_t(2 + 2 * i)]) | uint8_t(finger[size_t(3 + 2 * i)]) << 8); };
  for (int r = 0; r < 16; ++r) {
    EXPECT_EQ(d.ScreenMask()[size_t(r)], word(r)) << r;
    EXPECT_EQ(d.CursorMask()[size_t(r)], word(16 + r)) << r;
  }
}

TEST_F(Tarstour, MusicPlaysUntilTheCloseBoxEndsTheProgram) {
  Run(kAway + "sleep 400\n");
  EXPECT_EQ(MODPLAYQ(tour_->t), -1) << "Quorzone.MOD plays";
  Run(kAway + kQuit);
  EXPECT_EQ(MODPLAYQ(tour_->t), 0) << "stopped at the end";
}

// The menu bar draws its row again, over the clock, whenever the pointer
// passes through the bar's band; the clock comes back at once, not only
// when its text next changes.
TEST_F(Tarstour, TheClockShowsAgainAfterThePointerCrossesTheBar) {
  Run("move 600 152\nwait 30\nmove 400 250\nwait 1\nshot tarstour_clock.png\n");
  const test::PixelAt clock = Shot("tarstour_clock.png");
  EXPECT_EQ(clock(452, 150), 0) << "10:00:00: the upper right stroke of its 1";
  EXPECT_EQ(clock(500, 150), 8);
}

// A pull-down that the pointer left for the main window's close box within
// its settle time is taken off with the clean copy of the main screen.
TEST_F(Tarstour, APullDownLeftForTheCloseBoxGoes) {
  const RunResult& r = Run("move " + std::to_string(kAbout) + " 152\nwait 3\ndown L\nwait 5\nmove 60 138\nwait 5\n"
                           "up L\nwait 10\n" + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script") << "a release there does not end the program";
  EXPECT_EQ(MainScreenDifference(), "");
}

TEST_F(Tarstour, CloseBoxTakesTheLeftButtonAloneInsideItsBounds) {
  struct Case {
    const char* label;
    std::string press;
    bool ends;
  } cases[] = {
      {"top left corner (50, 129)", Click(At(50, 129), 10), true},
      {"(68, 146)", Click(At(68, 146), 10), true},
      {"left of it (49, 140)", Click(At(49, 140), 10), false},
      {"right of it (69, 140)", Click(At(69, 140), 10), false},
      {"above it (60, 128)", Click(At(60, 128), 10), false},
      {"right button", "move 60 140\nwait 2\ndown R\nwait 5\nup R\nwait 5\n", false},
      {"both buttons", "move 60 140\nwait 2\ndown R\ndown L\nwait 5\nup L\nup R\nwait 5\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult& r = Run(kAway + c.press + kAway);
    EXPECT_EQ(LastLine(r.exit), c.ends ? "exit 0" : "exit script");
  }
}

// Every page the menu opens, left through zone 1 and through zone 2.
struct PageCase {
  const char* keyword;
  int title_x, item;
  // A point strictly inside each zone (zone 1 {0, 0}: none), and one on
  // zone 2's left bound.
  int z1x, z1y, z2x, z2y, bound_x, bound_y;
};
const PageCase kPages[] = {
    {"tars", kAbout, 1, 151, 60, 160, 316, 149, 316},
    {"gifs", kMultiMedia, 2, 0, 0, 370, 270, 358, 270},
    {"mods", kMultiMedia, 3, 271, 76, 280, 300, 269, 300},
    {"boxes", kGraphics, 4, 0, 0, 390, 300, 382, 300},
    {"CASE", kGraphics, 7, 98, 56, 360, 294, 351, 294},
    {"icos", kGraphics, 8, 205, 51, 405, 257, 395, 257},
    {"mptrs", kGraphics, 9, 54, 71, 330, 300, 322, 300},
    {"keybd", kInput, 1, 137, 111, 145, 262, 133, 262},
    {"mousense", kInput, 2, 53, 131, 65, 285, 53, 285},
};

TEST_F(Tarstour, EveryPageOpensAndItsZonesReturnToTheMainScreen) {
  for (const PageCase& p : kPages) {
    for (int zone : {1, 2}) {
      if (zone == 1 && p.z1x == 0) continue;
      SCOPED_TRACE(std::string(p.keyword) + " zone " + std::to_string(zone));
      const int x = zone == 1 ? p.z1x : p.z2x, y = zone == 1 ? p.z1y : p.z2y;
      // A press held long enough for the field page, whose fields take the first one.
      const std::string shot = std::string("tarstour_") + p.keyword + ".png";
      const RunResult& r =
          Run(Choose(p.title_x, p.item) + kAway + "shot " + shot + "\n" + Press(At(x, y), kPagePress) + kAway + kQuit);
      EXPECT_EQ(LastLine(r.exit), "exit 0") << "the main screen's close box ends the run";
      // The target under zone 2 is a light grey face or panel.
      EXPECT_EQ(Shot(shot)(p.bound_x + 3, p.bound_y), 7) << "the page is drawn";
      EXPECT_EQ(MainScreenDifference(), "");
      EXPECT_TRUE(DefaultPalette());
    }
  }
}

TEST_F(Tarstour, AClickOnAZonesBoundOrOutsideItStaysOnThePage) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.keyword);
    const RunResult& r = Run(Choose(p.title_x, p.item) + kAway + Press(At(p.bound_x, p.bound_y), kPagePress) +
                             Press(At(p.bound_x - 30 < 5 ? 600 : p.bound_x - 30, 340), kPagePress) + kAway +
                             "shot tarstour_bound.png\n");
    EXPECT_EQ(LastLine(r.exit), "exit script");
    EXPECT_EQ(Shot("tarstour_bound.png")(p.bound_x + 3, p.bound_y), 7) << "still on the page";
  }
}

TEST_F(Tarstour, PicturePagesChainAndOnlyTheThirdRestores) {
  const RunResult& r =
      Run(Choose(kMultiMedia, 1) + kAway + "shot tarstour_pcxslib1.png\n" + Click(At(360, 326), 10) + kAway +
          "shot tarstour_pcxslib2.png\n" + Click(At(60, 65), 10) + kAway + "shot tarstour_pcxslib3.png\nsleep 300\n" +
          Click(At(300, 280), 10) + kAway + "shot tarstour_back.png\n" + "sleep 300\n");
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const test::PixelAt p1 = Shot("tarstour_pcxslib1.png"), p2 = Shot("tarstour_pcxslib2.png"), p3 = Shot("tarstour_pcxslib3.png");
  EXPECT_EQ(p1(361, 326), 7) << "the first page's button";
  EXPECT_EQ(p2(5, 340), 7) << "the second is drawn over the first, whose picture shows round it";
  EXPECT_EQ(p2(58, 310), 7) << "the second page's button";
  EXPECT_EQ(p3(183, 280), 7) << "the third page's button";
  EXPECT_EQ(p3(58, 310), 7) << "drawn over the second";
  EXPECT_EQ(MainScreenDifference(), "");
  EXPECT_EQ(MODPLAYQ(tour_->t), -1) << "the music again";
  EXPECT_EQ(MODTITLE(tour_->t).substr(0, 8), "Quorzone");
}

TEST_F(Tarstour, ThirdPicturePagePlaysItsOwnTune) {
  Run(Choose(kMultiMedia, 1) + Click(At(360, 326), 10) + Click(At(60, 65), 10) + "sleep 300\n");
  EXPECT_EQ(MODPLAYQ(tour_->t), -1);
  EXPECT_EQ(MODTITLE(tour_->t).substr(0, 7), "Tarsjig");
}

// The editors' start zones, the music as the launcher leaves it.
TEST_F(Tarstour, StartZonesStartTheEditors) {
  struct Case {
    int item, x, y;
    const char* start;
  } cases[] = {
      {9, 100, 300, "start ARROWKIT.EXE"},
      {7, 100, 300, "start GLYFORGE.EXE"},
      {8, 300, 250, "start PIXSMITH.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const RunResult& r = Run(Choose(kGraphics, c.item) + Click(At(c.x, c.y), 10) + kAway);
    EXPECT_EQ(LastLine(r.exit), c.start);
    EXPECT_EQ(MODPLAYQ(tour_->t), 0) << "no music when the editor starts";
  }
  // The box page has no start zone there.
  const RunResult& r = Run(Choose(kGraphics, 4) + Click(At(100, 300), 10) + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
}

// The sound of the last half second before the editor starts, captured as
// a WAV: the pointer editor's page keeps the music to the click that
// stops it; the icon editor's page is shown with the music stopped.
TEST_F(Tarstour, TheCapturedSoundShowsWhereTheMusicStops) {
  struct Case {
    int item, x, y;
    bool music_on_the_page;
  } cases[] = {{9, 100, 300, true}, {8, 300, 250, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    MachineConfig config;
    config.sound.wav_path = dir_.Path("tour.wav");
    Run("sleep 500\n" + Choose(kGraphics, c.item) + "sleep 1000\n" + Click(At(c.x, c.y), 10), config);
    EXPECT_EQ(MODPLAYQ(tour_->t), 0);
    tour_.reset();
    run_.machine.reset();  // finishes the capture
    const std::string wav = Read("tour.wav");
    ASSERT_GT(wav.size(), 44u + 2 * 44100);
    // Peak to peak: a card's converter holds its last level when the music stops.
    auto swing = [&](size_t from, size_t to) {
      int low = 32767, high = -32768;
      for (size_t at = 44 + 2 * from; at + 1 < wav.size() && at < 44 + 2 * to; at += 2) {
        const int v = int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8);
        low = std::min(low, v), high = std::max(high, v);
      }
      return high - low;
    };
    const size_t frames = (wav.size() - 44) / 2;
    EXPECT_GT(swing(0, 22050), 2000) << "the music on the main screen";
    if (c.music_on_the_page)
      EXPECT_GT(swing(frames - 22050, frames), 2000) << "the music up to the click";
    else
      EXPECT_LT(swing(frames - 22050, frames), 100) << "no music on the page";
  }
}

TEST_F(Tarstour, LeavingAPageWaitsForTheButtonSoTheMainCloseBoxUnderItDoesNotEndTheProgram) {
  // The mouse page's close box (42-64, 123-139) lies over the main window's (50-68, 129-148).
  const RunResult& r = Run(Choose(kInput, 2) + Press(At(55, 132), kPagePress) + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(MainScreenDifference(), "");
}

TEST_F(Tarstour, WhileThePressThatLeftAPageIsHeldThePointerShowsAndTheClockGoesOn) {
  Run(Choose(kGraphics, 4) + "move 480 300\nwait 3\ndown L\nwait 20\nshot held1.png\nsleep 1200\nshot held2.png\n"
      "up L\nwait 10\n" + kAway);
  const test::PixelAt first = Shot("held1.png"), second = Shot("held2.png");
  const test::PixelAt main = [](int x, int y) -> uint32_t { return MainScreen()[size_t(y) * Video::kWidth + size_t(x)]; };
  const test::Area under_pointer{470, 290, 500, 320};
  EXPECT_NE(test::FirstDifference(first, main, under_pointer), "") << "no pointer";
  EXPECT_NE(test::FirstDifference(second, main, under_pointer), "") << "no pointer a second later";
  EXPECT_NE(test::FirstDifference(first, second, {kClockLeft, kClockTop, kClockRight, kClockBottom}), "")
      << "the clock stood still";
}

TEST_F(Tarstour, APressThatChoosesAnItemDoesNotActOnThePage) {
  // A quick click opens the About menu; the next press on its item chooses
  // it, and the page comes up under a held button.
  const RunResult& r = Run("move 80 152\nwait 3\n" + Click(At(80, 152), 10) +
                           "sleep 300\nmove 80 169\nwait 3\ndown L\nwait 40\n"
                           "move 151 60\nwait 40\nup L\nwait 10\n" +
                           kAway + "shot tarstour_held.png\n");
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(Shot("tarstour_held.png")(152, 316), 7) << "the About page stays";
}

TEST_F(Tarstour, AMissingPageBeepsAndTheMainScreenStays) {
  std::filesystem::remove(dir_ / "boxeslib.pan");
  const RunResult& r = Run(Choose(kGraphics, 4) + kAway);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(r.machine->sound.BeepCount(), 1);
  EXPECT_EQ(MainScreenDifference(), "");
}

// ---------------------------------------------------------------- the field page

TEST_F(Tarstour, FieldPageMovesBetweenItsFieldsAndChecksThem) {
  const std::string script = Choose(kInput, 1) + kAway +
                             // Up in field 1 goes to field 5; Up there beeps and goes to field 4.
                             "key UP\nwait 6\ntype 12\nwait 8\nkey UP\nwait 6\n"
                             // "ab" in field 4 comes out as "AB"; Enter goes on to field 5.
                             "type ab\nwait 8\nkey ENTER\nwait 6\n"
                             // A letter in field 5 is refused: two beeps, the old text again.
                             "type 3a\nwait 8\nkey ENTER\nwait 6\nkey ENTER\nwait 6\n"
                             // Enter in field 5 went to field 1.
                             "type one\nwait 10\nkey TAB\nwait 6\n" +
                             "shot tarstour_fieldlib_typed.png\n";
  const RunResult& r = Run(script);
  EXPECT_EQ(LastLine(r.exit), "exit script");
  const std::array<std::string, 5> want = {"one", "", "", "AB", "12"};
  EXPECT_EQ(tour_->field_texts, want);
  EXPECT_EQ(r.machine->sound.BeepCount(), 3);
}

TEST_F(Tarstour, FieldPageStartsEmptyEachTime) {
  const RunResult& r = Run(Choose(kInput, 1) + kAway + "type hello\nwait 14\n" + Press(At(137, 111), kPagePress) +
                           kAway + Choose(kInput, 1) + kAway + "shot tarstour_fieldlib_again.png\n");
  EXPECT_EQ(LastLine(r.exit), "exit script");
  for (const std::string& text : tour_->field_texts) EXPECT_EQ(text, "");
  // Field 1's box is empty again: its first cell is the field colour.
  EXPECT_EQ(Shot("tarstour_fieldlib_again.png")(333, 133), 1);
}

TEST_F(Tarstour, AClickOutsideTheZonesPutsTheCursorBackIntoTheFirstField) {
  const RunResult& r = Run(Choose(kInput, 1) + kAway + "key TAB\nwait 6\nkey TAB\nwait 6\n" +
                           Press(At(400, 200), kPagePress) + "type x\nwait 6\nkey ENTER\nwait 6\n");
  EXPECT_EQ(LastLine(r.exit), "exit script");
  EXPECT_EQ(tour_->field_texts[0], "x");
  EXPECT_EQ(tour_->field_texts[2], "");
}

}  // namespace
}  // namespace qvx
