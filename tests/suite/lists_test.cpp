// A list that cannot be made afresh is empty, never stale: a read-only
// NEWTEMP.$$$ left in the folder still holds the list of an earlier run,
// and no program shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/frontend/png.h"
#include "tests/panel_designer/editor_rig.h"
#include "tests/suite/suite_rig.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;
using namespace test;
using test::Pick;  // the panel editor's menus, as its own tests pick them

constexpr double kMorning = 36000.5;

// The list an earlier run left, naming a file that is there.
std::string StaleList(const std::string& extension) {
  return "0000000201" + std::string(29, ' ') + "\r\nSTALE    " + extension + "     1138  06-15-94" + "00000000\r\n";
}

// What is wrong with the pick list shown in list.png (top T, left L, 31
// characters wide), with what Enter did to it (picked.png) and with the
// folder afterwards: the empty list stands in for the stale one, after one
// beep, Enter picks nothing from it, and the stale file is left alone.
std::string EmptyListShown(SuiteRun& r, const std::string& stale, int top, int left) {
  const PngImage list = ReadPng(r.dir.Path("list.png")), picked = ReadPng(r.dir.Path("picked.png"));
  if (!list.error.empty() || !picked.error.empty()) return list.error + picked.error;
  const int right = 8 * 31 + left + 30;
  if (list.At(left + 10, top + 40) != 0x0000AAu) return "no list window";
  auto each = [&](int bottom, auto differs) {
    for (int y = top + 18; y <= bottom; ++y)
      for (int x = left + 3; x <= right - 24; ++x)
        if (differs(x, y)) return true;
    return false;
  };
  if (each(top + 31, [&](int x, int y) { return list.At(x, y) == 0xFFFFFFu; })) return "an entry in the first row";
  if (each(top + 60, [&](int x, int y) { return picked.At(x, y) != list.At(x, y); })) return "Enter took an entry";
  if (r.result.machine->sound.BeepCount() != 1) return std::to_string(r.result.machine->sound.BeepCount()) + " beeps";
  if (r.dir.Read("NEWTEMP.$$$") != stale) return "the old list was changed";
  if (r.dir.Exists("TEMPLIST.$$$")) return "the empty list was left behind";
  return "";
}

// Shows the list, presses Enter (which picks the first entry, if any) and
// leaves with Esc.
const std::string kLook = "wait 30\nshot list.png\nkey ENTER\nwait 20\nshot picked.png\nkey ESC\nwait 30\n";


TEST(SuiteLists, AListThatCannotBeMadeAfreshIsEmptyNeverStale) {
  struct Case {
    const char* label;
    const char* extension;  // of the stale entry's file
    std::function<void(SuiteRun&)> run;  // opens the list, then kLook
    int top, left;
  } cases[] = {
      {"icon editor: Load", "ICO", [](SuiteRun& r) { r.Pixsmith("key F9\n" + kLook, kMorning); }, 120, 150},
      {"icon editor: Delete", "ICO", [](SuiteRun& r) { r.Pixsmith(Press(At(110, 199)) + kLook, kMorning); }, 120, 150},
      {"panel editor: File > Open", "PAN", [](SuiteRun& r) { r.Glyforge(Pick(20, 3) + kLook, kMorning); }, 56, 196},
      {"panel editor: the PCX import's file picker", "PCX",
       [](SuiteRun& r) { r.Glyforge(Pick(130, 1) + "wait 60\n" + Press(At(457, 71)) + kLook, kMorning); }, 56, 56},
      {"panel editor: the icon import's file picker", "ICO",
       [](SuiteRun& r) { r.Glyforge(Pick(130, 3) + "wait 60\n" + Press(At(478, 81)) + kLook, kMorning); }, 56, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SuiteRun r;
    r.dir.Write("RUVEVOZI.TMP", "1");
    const std::string extension = c.extension;
    const char* like = extension == "PAN" ? "boxeslib.pan" : extension == "PCX" ? "HARBOUR.PCX" : "KWZICON1.ICO";
    r.dir.Write("STALE." + extension, r.dir.Read(like));
    const std::string stale = StaleList(c.extension);
    r.dir.Write("NEWTEMP.$$$", stale);
    fs::permissions(r.dir / "NEWTEMP.$$$", fs::perms::owner_read | fs::perms::group_read);
    c.run(r);
    EXPECT_EQ(EmptyListShown(r, stale, c.top, c.left), "");
    fs::permissions(r.dir / "NEWTEMP.$$$", fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace qvx
