// Keys act where they were typed: a key pressed where nothing reads keys
// (a main loop, a menu, a help, a press held in a list) does not act on
// the list, dialog or page that comes next.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/frontend/png.h"
#include "tests/demo/demo_rig.h"
#include "tests/panel_designer/editor_rig.h"
#include "tests/suite/suite_rig.h"
#include "tests/support/screen.h"

namespace qvx {
namespace {

using namespace test;

// Runs one program per row on a script that types a key where nothing should take it, then opens a
// list, dialog or page that would react to it. The row looks for the trace the key would have left
// there, in a file, an editor field, a screen pixel or a shot, and returns "" or the fault in
// words. 36000.5 seconds is 10:00:00.5, far from midnight.
constexpr double kMorning = 36000.5;

// The menus of the panel editor and the demonstration, as their own tests pick them.
using test::Choose;
using test::Pick;

// Any pixel of `colour` in the area: the page's text is still up.
bool AnyPixel(const SuiteRun& r, int colour, int left, int top, int right, int bottom) {
  // Both edges are included; an area with right below left holds no pixel and gives false.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (r.Px(x, y) == colour) return true;
  return false;
}

const std::string kPointerLoad = Press(At(346, 164)), kPointerSave = Press(At(265, 147));
const std::string kDemoAway = "move 630 345\nwait 5\n";

TEST(SuiteKeys, AKeyTypedWhereNothingReadsKeysDoesNotActOnWhatComesNext) {
  RunRows({
      {"panel editor: Esc over the work area, then File > Save writes the file",
       [](SuiteRun& r) -> std::string {
         r.dir.Write("RUVEVOZI.TMP", "1");
         // A leftover Esc would close the save dialog before KEYS reaches it, and KEYS.PAN would
         // not be written.
         r.Glyforge("move 300 200\nwait 3\nkey ESC\nwait 5\n" + Pick(20, 4) +
                        "wait 10\ntype KEYS\nwait 20\nkey RIGHT\nwait 4\nkey ENTER\nwait 10\n",
                    kMorning);
         return r.dir.Exists("KEYS.PAN") ? "" : "the save dialog did not stay for the name";
       }},
      {"panel editor: Esc over the work area, then Graphics > Line draws the line",
       [](SuiteRun& r) -> std::string {
         r.dir.Write("RUVEVOZI.TMP", "1");
         r.Glyforge("move 300 200\nwait 3\nkey ESC\nwait 5\n" + Pick(200, 3) +
                        "move 100 100\nwait 2\ndown L\nwait 2\nmove 200 150\nwait 2\nup L\nwait 5\n",
                    kMorning);
         // One element is there from the start, as the File > Open row below counts, so a drawn
         // line makes two.
         return r.editor->rt.element_count == 2 ? "" : "no line drawn";
       }},
      {"panel editor: Enter over the work area, then File > Open keeps its list up",
       [](SuiteRun& r) -> std::string {
         r.dir.Write("RUVEVOZI.TMP", "1");
         // The closing Esc leaves the list without a pick, so the count stays 1 unless the earlier
         // Enter took an entry.
         r.Glyforge("move 300 200\nwait 3\nkey ENTER\nwait 5\n" + Pick(20, 3) + "wait 30\nkey ESC\nwait 30\n",
                    kMorning);
         return r.editor->rt.element_count == 1 ? "" : "the list took the first panel at once";
       }},
      {"pointer editor: Enter over the window, then Load keeps its list up",
       [](SuiteRun& r) -> std::string {
         OnlyPointerFile(r, "GOOD.PTR", GoodPointerFile());
         r.Arrowkit("move 300 300\nwait 3\nkey ENTER\nwait 5\n" + kPointerLoad + "wait 30\nkey ESC\nwait 30\n",
                    kMorning);
         // GOOD.PTR has its hot spot at (4, 3), so hot_x turns 4 once the file is loaded; 0 means
         // the list was left without a pick.
         return r.pointers->e.hot_x == 0 ? "" : "the list took the first file at once";
       }},
      {"pointer editor: letters over the window, then Save starts with the name field as it was",
       [](SuiteRun& r) -> std::string {
         r.Arrowkit("move 300 300\nwait 3\ntype zz\nwait 5\n" + kPointerSave + "wait 5\ntype NEW\nwait 12\n" +
                        Press(At(300, 250)) + "wait 5\n",
                    kMorning);
         // Leftover letters would come before the typed NEW and give zzNEW.PTR; asking this first
         // tells that case from no save at all.
         if (r.dir.Exists("zzNEW.PTR")) return "the letters went into the name";
         return r.dir.Exists("NEW.PTR") ? "" : "nothing saved";
       }},
      {"pointer editor: a key while the list waits for the release, then the notice stays",
       [](SuiteRun& r) -> std::string {
         // Nine bytes against the 68 of a good pointer file, so the load ends in the notice.
         OnlyPointerFile(r, "BAD.PTR", "too short");
         // The second press of a double click, held while the key is typed.
         r.Arrowkit(kPointerLoad + "move 300 81\nwait 2\ndown L\nsleep 100\nup L\nsleep 100\ndown L\nwait 5\n" +
                        "key X\nsleep 100\nup L\nsleep 1000\nshot notice.png\n",
                    kMorning);
         // The shot is taken about a second after the release, within the three seconds a notice
         // stays, so a missing red panel means the key closed it.
         const PngImage png = ReadPng(r.dir.Path("notice.png"));
         if (!png.error.empty()) return png.error;
         return test::ShotIndexes(png, r.result.machine->video)(169, 129) == 4 ? "" : "the notice closed at once";
       }},
      {"icon editor: F10 while its help is open, then the icon is still there",
       [](SuiteRun& r) -> std::string {
         r.dir.Write("RUVEVOZI.TMP", "1");
         r.Pixsmith(Press(At(203, 138)) + Press(At(526, 52)) +
                        "key F10\nwait 5\nmove 300 200\nwait 2\ndown R\nsleep 100\n" + "up R\nwait 20\n",
                    kMorning);
         // The first press landed on this very pixel; an F10 acting after the help closes would
         // wipe it.
         return r.Px(203, 138) == 12 ? "" : "the icon was cleared";
       }},
      {"icon editor: H over the title screen, then the editor opens no help",
       [](SuiteRun& r) -> std::string {
         // No RUVEVOZI.TMP is written here, so the title screen comes up and H falls on it.
         r.Pixsmith("key H\nsleep 3000\nwait 20\n", kMorning);
         return r.Px(480, 310) == 9 ? "the help strip is up" : "";
       }},
      {"demonstration: Esc on the main screen, then Colours stays",
       [](SuiteRun& r) -> std::string {
         // The run ends at most two seconds after the script, not thirty, and the pixel is read
         // from the screen as it then stands.
         r.Tarstour(kDemoAway + "key ESC\nwait 5\n" + Choose(245, 1) + "move 630 345\nwait 50\n", kMorning, 2000);
         return r.Px(312, 167) == 5 ? "" : "the colour page closed at once";
       }},
      {"demonstration: a key on the main screen, then Smooth Scrolling runs",
       [](SuiteRun& r) -> std::string {
         r.Tarstour(kDemoAway + "type x\nwait 5\n" + Choose(245, 2) + "wait 50\n", kMorning, 2000);
         return AnyPixel(r, 15, 80, 165, 530, 250) ? "" : "the page ended at once";
       }},
      {"demonstration: a key on the main screen, then Screen capture runs",
       [](SuiteRun& r) -> std::string {
         r.Tarstour(kDemoAway + "type x\nwait 5\n" + Choose(245, 3) + "wait 50\n", kMorning, 2000);
         return AnyPixel(r, 15, 80, 165, 530, 290) ? "" : "the page ended at once";
       }},
      {"demonstration: letters on the main screen, then Keyboard input starts empty",
       [](SuiteRun& r) -> std::string {
         // TAB moves on from field 1, so a leftover ab would be in its text by then.
         r.Tarstour(kDemoAway + "type ab\nwait 5\n" + Choose(313, 1) + "wait 20\nkey TAB\nwait 10\n", kMorning, 2000);
         const std::string& text = r.tour->field_texts[0];
         return text.empty() ? "" : "field 1 holds \"" + text + "\"";
       }},
  });
}

}  // namespace
}  // namespace qvx
