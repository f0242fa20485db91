// Every wait on the time of day lasts as long across midnight as at any
// other time: each run starts at 23:59:59, so that the wait it shows has
// its start before midnight and its end after.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "panel_runtime/test_run.h"
#include "platform/frontend/png.h"
#include "tests/suite/suite_rig.h"
#include "tests/support/rig.h"
#include "tests/support/screen.h"
#include "toolbox/sparkle.h"
#include "toolbox/textedit.h"

namespace qvx {
namespace {

using namespace test;

// "" when `seconds` lies in [low, high], else what it was.
std::string Within(double seconds, double low, double high) {
  if (seconds >= low && seconds <= high) return "";
  return "took " + std::to_string(seconds) + " s, not " + std::to_string(low) + " to " + std::to_string(high);
}

std::string Started(const SuiteRun& r, const std::string& program) {
  if (r.Started() == program) return "";
  return "started \"" + r.Started() + "\", not " + program + " (" + LastLine(r.result.exit) + ")";
}
// Started `program` when the run had taken `low` to `high` seconds.
std::string StartedAfter(const SuiteRun& r, const std::string& program, double low, double high) {
  const std::string s = Started(r, program);
  return s.empty() ? Within(r.Seconds(), low, high) : s;
}

// Sparkle passes a quiet stretch held: each pass over one sparkler counts
// 1800 steps of machine time, which is how much longer the same polls take
// with the sparkle flag than without.
double SparklePasses(const std::function<double(bool sparkle)>& run) {
  return (run(true) - run(false)) / (1800.0 * kSparkleCountUs);
}

MachineConfig AtOneSecondToMidnight() {
  MachineConfig config;
  config.start_seconds = kOneSecondToMidnight;
  return config;
}

// A double click on the pointer editor's Load list's first row, its
// second press `gap_ms` after the first release.
std::string DoubleClickFirstRow(int gap_ms) {
  using test::Down, test::Ms, test::Up;
  return test::Move(At(300, 81), 2) + Down(Ms(100)) + Up(Ms(gap_ms)) + Down(Ms(100)) + Up(5);
}

const std::string kLoad = Press(At(346, 164));

TEST(SuiteMidnight, EveryWaitOnTheTimeOfDayLastsItsTimeAcrossMidnight) {
  RunRows({
      {"icon editor: the title pause ends, the editor runs, its exit starts TARSTOUR.EXE",
       [](SuiteRun& r) -> std::string {
         // Exit at 3.5 s, then the exit pause of five seconds.
         r.Pixsmith("sleep 3500\n" + Press(At(110, 274)), kOneSecondToMidnight);
         return StartedAfter(r, "TARSTOUR.EXE", 8.0, 10.0);
       }},
      {"icon editor: the exit pause, five seconds",
       [](SuiteRun& r) -> std::string {
         // Started by the configuration program, which is not there to go back to.
         r.dir.Write("RUVEVOZI.TMP", "1");
         r.Pixsmith(Press(At(110, 274)), kOneSecondToMidnight);
         return StartedAfter(r, "TARSTOUR.EXE", 4.0, 6.5);
       }},
      {"panel editor: the exit screen, four to five seconds",
       [](SuiteRun& r) -> std::string {
         r.dir.Write("RUVEVOZI.TMP", "1");
         r.Glyforge(Press(At(10, 8)), kOneSecondToMidnight);
         return StartedAfter(r, "TARSTOUR.EXE", 4.0, 6.5);
       }},
      {"pointer editor: the exit screen, four to five seconds",
       [](SuiteRun& r) -> std::string {
         r.Arrowkit(Press(At(346, 181)), kOneSecondToMidnight);
         return StartedAfter(r, "TARSTOUR.EXE", 4.0, 6.5);
       }},
      {"menu bar: a menu opened in the last quarter second settles and takes a click",
       [](SuiteRun& r) -> std::string {
         // A quick click on File at 23:59:59.8 leaves it open; a click on Quit ends the editor.
         r.dir.Write("RUVEVOZI.TMP", "1");
         r.Glyforge("sleep 780\nmove 20 23\nwait 3\ndown L\nsleep 100\nup L\nsleep 300\nmove 20 130\nsleep 200\n"
                    "down L\nsleep 100\nup L\nwait 5\n",
                    kOneSecondToMidnight);
         return Started(r, "TARSTOUR.EXE");
       }},
      {"text field: the idle sparkle after five quiet seconds",
       [](SuiteRun&) -> std::string {
         const double passes = SparklePasses([](bool sparkle) {
           test::Rig rig(Variant::kPanelEditor, "move 300 200\nwait 5600\nkey ENTER\n", AtOneSecondToMidnight());
           Toolbox& t = rig.t();
           t.field.sparkle_flag = sparkle ? 1 : 0;
           t.field.sparklers = {"", "", "300 150", ""};
           t.field.sparkler_count = 3;
           int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
           std::string text;
           TEXTEDIT(t, 100, 100, 10, 0, "", 1, error, esc, exit_code, function_key, text, "");
           return double(rig.m().clock.NowUs());
         });
         return passes >= 0.5 && passes <= 1.5 ? "" : std::to_string(passes) + " sparkle passes in 5.6 s, not 1";
       }},
      {"test run: the idle sparkle after ten quiet seconds",
       [](SuiteRun&) -> std::string {
         const double passes = SparklePasses([](bool sparkle) {
           test::RigSetup setup = test::Rig::Setup(Variant::kPanelEditor, "move 300 200\nwait 10600\nkey ESC\nwait 10\n",
                                                   AtOneSecondToMidnight());
           setup.runtime = true;
           setup.scratch = true;
           test::Rig rig(setup);
           rig.rt().panel_header[1] = "P";
           if (sparkle) {
             rig.t().field.sparklers = {"", "", "300 150", ""};
             rig.t().field.sparkler_count = 3;
           }
           RUNPANEL(rig.rt());
           return double(rig.m().clock.NowUs());
         });
         return passes >= 0.5 && passes <= 1.5 ? "" : std::to_string(passes) + " sparkle passes in 10.6 s, not 1";
       }},
      {"pointer editor: a notice stays three seconds",
       [](SuiteRun& r) -> std::string {
         OnlyPointerFile(r, "BAD.PTR", "too short");
         r.Arrowkit(kLoad + DoubleClickFirstRow(100) + "sleep 1500\nshot during.png\nsleep 3000\nshot after.png\n",
                    kOneSecondToMidnight);
         // The notice's red panel, at its top left inside the frame.
         auto notice_shown = [&](const char* shot) {
           const PngImage png = ReadPng(r.dir.Path(shot));
           return png.error.empty() && test::ShotIndexes(png, r.result.machine->video)(169, 129) == 4;
         };
         if (!notice_shown("during.png")) return std::string("gone after 1.5 s");
         return notice_shown("after.png") ? std::string("still there after 4.5 s") : std::string();
       }},
      {"pick list: the two presses of a double click on either side of midnight",
       [](SuiteRun& r) -> std::string {
         OnlyPointerFile(r, "GOOD.PTR", GoodPointerFile());
         r.Arrowkit("sleep 500\n" + kLoad + DoubleClickFirstRow(200), kOneSecondToMidnight);
         const PointerEditor& e = r.pointers->e;
         return e.hot_x == 4 && e.hot_y == 3 ? "" : "the file was not loaded";
       }},
      {"demonstration: the clock goes on into the new day",
       [](SuiteRun& r) -> std::string {
         r.Tarstour("move 630 345\nsleep 2500\nshot clock.png\n" + Press(At(60, 140)), kOneSecondToMidnight);
         const PngImage png = ReadPng(r.dir.Path("clock.png"));
         const test::PixelAt shown = test::ShotIndexes(png, r.result.machine->video);
         for (const char* text : {"00:00:01", "00:00:02", "00:00:03"}) {
           test::Rig led(Variant::kDemo);
           LEDTEXT(led.t(), text, 445, 148, 0, 8);
           if (test::FirstDifference(shown, test::Page(led.m().video), {445, 148, 533, 157}).empty()) return "";
         }
         return "the clock does not show 00:00:01 to 00:00:03";
       }},
  });
}

}  // namespace
}  // namespace qvx
