// Icon files through the editor: Save, the list with its preview, Load and
// Delete, their dialogs and their names, and what a damaged or refused
// file does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixsmith_rig.h"
#include "platform/frontend/png.h"
#include "tests/support/screen.h"
#include "toolbox/picture/icon_file.h"

namespace qvx {
namespace {

using namespace test;
using namespace tool_code;

class IconFiles : public PixsmithRun {
 protected:
  // The colours of an icon file's pixels, decoded from its rows as the
  // layout has them: 28 bytes a row, 7 of each plane, bit 7 leftmost.
  static Icon Decode(const std::string& file) {
    Icon icon = Blank(0);
    for (int j = 0; j < 40; ++j)
      for (int i = 0; i < 50; ++i) {
        int16_t colour = 0;
        for (int plane = 0; plane < 4; ++plane) {
          const uint8_t byte = uint8_t(file[size_t(11 + 28 * j + 7 * plane + i / 8)]);
          if (byte & (0x80 >> (i % 8))) colour = int16_t(colour | 1 << plane);
        }
        Pix(icon, i, j) = colour;
      }
    return icon;
  }
};

// Something of every colour, drawn with four tools.
const std::string kDrawing =
    Click(ToolButton(kSolidBox)) + Drag(Cell(3, 3), Cell(46, 36), kToolDrag) + Click(Swatch(14)) +
    Click(ToolButton(kLine)) + Drag(Cell(0, 0), Cell(49, 39), kToolDrag) + Click(Swatch(1)) +
    Click(ToolButton(kCircle)) + Drag(Cell(25, 20), Cell(33, 20), kToolDrag) + Click(Swatch(15)) +
    Click(ToolButton(kPencil)) + Click(Cell(49, 0)) + Click(Swatch(0)) + Click(Cell(0, 39)) + "move 300 320\nwait 3\n";

TEST_F(IconFiles, ASavedIconLoadsBackAsItselfAndTheFileHasTheLayout) {
  Run("wait 3\n" + kDrawing + SaveAs("ROUND") + Click(kNewButton) + Click(kLoadButton) + "wait 10\n" +
      PickRow(4) + "wait 10\nshot preview.png\nkey ENTER\nwait 10\nmove 300 320\nwait 5\nshot loaded.png\n" +
      SaveAs("AGAIN"));
  const std::string file = Read("ROUND.ICO");
  ASSERT_EQ(file.size(), 1138u);
  EXPECT_EQ(file.substr(0, 1), "\xFD");
  EXPECT_EQ(file.substr(5, 6), std::string("\x6B\x04\x32\x00\x28\x00", 6));
  // What the editor shows is what the rows say, and what it saves again.
  const Icon shown = Image();
  EXPECT_EQ(IconDifference(Decode(file), shown), "");
  EXPECT_EQ(IconDifference(Canvas(), shown), "");
  EXPECT_EQ(Read("AGAIN.ICO"), file);
  int colours[16] = {};
  for (int16_t c : shown) ++colours[c & 15];
  for (int c : {0, 1, 12, 14, 15}) EXPECT_GT(colours[c], 0) << c;
  EXPECT_EQ(editor().icon_name, "AGAIN.ico");
  EXPECT_FALSE(Exists("NEWTEMP.$$$"));
  EXPECT_EQ(Beeps(), 0);
  for (const char* shot : {"preview.png", "loaded.png"}) EXPECT_TRUE(Exists(shot)) << shot;
}

TEST_F(IconFiles, SaveNames) {
  struct Case {
    const char* typed;
    const char* file;  // nullptr: none is written
    const char* kept;  // the icon name afterwards
  } cases[] = {
      {"abc", "ABC.ICO", "abc.ico"},
      {"ABCDEFGHIJ", "ABCDEFGH.ICO", "ABCDEFGH.ico"},
      {"", "ICONNAME.ICO", "ICONNAME.ico"},
      {"NAME.ICO", "NAME.ICO", "NAME.ICO"},
      {"NAME.TXT", nullptr, "NAME.TXT.ico"},
      {"*", nullptr, "*.ico"},
      {"a?c", nullptr, "a?c.ico"},
  };
  Write("RUVEVOZI.TMP", "1");
  const std::vector<std::string> before = dir_.Names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Run("wait 3\n" + Click(Cell(5, 5)) + SaveAs(c.typed));
    EXPECT_EQ(editor().icon_name, c.kept);
    if (c.file) {
      EXPECT_EQ(Read(c.file).size(), 1138u);
      EXPECT_EQ(Beeps(), 0);
      fs::remove(dir_ / dir_.Host(c.file));
    } else {
      EXPECT_EQ(Beeps(), 1);  // the trap's one beep, nothing else
    }
    EXPECT_EQ(dir_.Names(), before);
  }
}

TEST_F(IconFiles, AnEarlierFileIsReplacedWhole) {
  Write("OLD.ICO", std::string(3000, 'x'));
  Run("wait 3\n" + Click(Cell(5, 5)) + SaveAs("OLD"));
  EXPECT_EQ(Read("OLD.ICO").size(), 1138u);
  EXPECT_EQ(Decode(Read("OLD.ICO"))[size_t(40 * 5 + 5)], 12);
}

TEST_F(IconFiles, TheNameDialogsOfferTheLastName) {
  // After a load from the list the Save dialog offers that name; Cancel
  // keeps every file as it was.
  Run("wait 3\n" + Click(kLoadButton) + "wait 10\n" + PickRow(2) + "key ENTER\nwait 10\n" + Click(kSaveButton) +
      "wait 10\n" + Press(kDialogCancel, kDialogPress));
  EXPECT_EQ(editor().icon_name, "KWZICON2.ico");
  // After a delete: ICONNAME.ico.
  Write("GONE.ICO", Read("KWZICON1.ICO"));
  Run("wait 3\n" + Click(kDelButton) + "wait 10\n" + PickRow(1) + "key ENTER\nwait 10\nshot delete.png\n" +
      Press(kDialogAction, kDialogPress) + Click(kSaveButton) + "wait 10\n");
  EXPECT_FALSE(Exists("GONE.ICO"));
  EXPECT_EQ(editor().icon_name, "ICONNAME.ico");
  EXPECT_TRUE(Exists("KWZICON1.ICO"));
}

TEST_F(IconFiles, DeleteAsksEveryTimeAndOnlyItsButtonDeletes) {
  Write("GONE.ICO", Read("KWZICON1.ICO"));
  for (const std::string& way : {kDialogCancel, kDialogClose, kDialogRail}) {
    SCOPED_TRACE(way);
    Run("wait 3\n" + Click(kDelButton) + "wait 10\n" + PickRow(1) + "key ENTER\nwait 10\n" + Press(way, kDialogPress) +
        "move 300 320\nwait 5\n");
    EXPECT_TRUE(Exists("GONE.ICO"));
    EXPECT_EQ(Beeps(), 0);
  }
  // A wildcard typed in the dialog deletes nothing and beeps.
  const std::vector<std::string> before = dir_.Names();  // the marker included
  Run("wait 3\n" + Click(kDelButton) + "wait 10\n" + PickRow(1) + "key ENTER\nwait 10\n" + Retype("*") +
      Press(kDialogAction, kDialogPress) + "wait 5\n");
  EXPECT_EQ(dir_.Names(), before);
  EXPECT_EQ(Beeps(), 1);
  // Escape in the list: no dialog, nothing deleted.
  Run("wait 3\n" + Click(kDelButton) + "wait 10\nkey ESC\nwait 10\n");
  EXPECT_EQ(dir_.Names(), before);
  EXPECT_EQ(editor().icon_name, "");
}

// Saved as MINE, then a Delete of KWZICON1 called off: the next Save
// offers MINE again, and the icon picked for deleting keeps its file.
TEST_F(IconFiles, ADeleteCalledOffLeavesTheNameOfTheIconBeingEdited) {
  const std::string installed = Read("KWZICON1.ICO");
  const std::string picked = PickRow(1) + "key ENTER\nwait 10\n";
  struct Case {
    const char* label;
    std::string steps;
  } cases[] = {
      {"Cancel", picked + Press(kDialogCancel, kDialogPress)},
      {"the dialog's close box", picked + Press(kDialogClose, kDialogPress)},
      {"the title rail", picked + Press(kDialogRail, kDialogPress)},
      {"the help choice, then Cancel", Click(At(418, 128)) + "wait 10\n" + Press(kDialogCancel, kDialogPress)},
      {"Escape in the list", "key ESC\nwait 10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run("wait 3\n" + SaveAs("MINE") + Click(Cell(5, 5)) + Click(kDelButton) + "wait 10\n" + c.steps +
        "move 300 320\nwait 5\n" + Click(kSaveButton) + "wait 10\n" + Press(kDialogAction, kDialogPress) + "wait 5\n");
    EXPECT_EQ(editor().icon_name, "MINE.ico");
    EXPECT_EQ(Decode(Read("MINE.ICO"))[size_t(40 * 5 + 5)], 12) << "the second save went to MINE";
    EXPECT_TRUE(Read("KWZICON1.ICO") == installed) << "the icon picked for deleting kept";
    EXPECT_FALSE(Exists("ICONNAME.ICO"));
    EXPECT_EQ(Beeps(), 0);
  }
}

TEST_F(IconFiles, ThePreviewNeverStaysOnTheIconBeingEdited) {
  Write("BAD.ICO", Read("KWZICON1.ICO").substr(0, 600));
  const std::string drawn = "wait 3\n" + Click(ToolButton(kSolidBox)) + Drag(Cell(10, 10), Cell(30, 30), kToolDrag);
  Icon want = Blank();
  for (int i = 10; i <= 30; ++i)
    for (int j = 10; j <= 30; ++j) Pix(want, i, j) = 12;
  struct Case {
    const char* label;
    std::string steps;
    int beeps;
  } cases[] = {
      {"Escape after a preview", PickRow(2) + "key ESC\nwait 10\n", 0},
      {"the close box after a preview", PickRow(2) + Click(At(160, 128)) + "wait 10\n", 0},
      {"a damaged file picked", PickRow(1) + "key ENTER\nwait 10\n", 2},
      {"the help choice, then Cancel",
       PickRow(2) + Click(At(418, 128)) + "wait 10\n" + Press(kDialogCancel, kDialogPress), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(drawn + Click(kLoadButton) + "wait 10\n" + c.steps + "move 300 320\nwait 5\n");
    ASSERT_TRUE(run_.exit.script_ended);
    ExpectIcon(want);
    EXPECT_EQ(Beeps(), c.beeps);  // a damaged icon: its preview and its load
  }
}

TEST_F(IconFiles, ThePickListPreviewsTheClickedIcon) {
  // A name shorter than 8 is padded in the list; the preview finds it.
  Write("ABC.ICO", Read("KWZICON2.ICO"));
  Run("wait 3\n" + Click(kLoadButton) + "wait 10\n" + PickRow(1) + "shot preview.png\nkey ESC\nwait 10\n");
  PngImage shot = ReadPng((dir_ / "preview.png").string());
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  const test::PixelAt shown = test::ShotIndexes(shot, run_.machine->video);
  const Icon want = Decode(Read("ABC.ICO"));
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 40; ++j) ASSERT_EQ(shown(87 + i, 86 + j), uint32_t(want[size_t(40 * i + j)])) << i << ", " << j;
  EXPECT_EQ(Beeps(), 0);
  ExpectIcon(Blank());  // and gone again after Escape
}

TEST_F(IconFiles, TheHelpChoiceOpensTheLoadDialogWithIconname) {
  Run("wait 3\n" + Click(kLoadButton) + "wait 10\n" + Click(At(418, 128)) + "wait 20\nshot loaddialog.png\n" +
      Retype("KWZICON3") + Press(kDialogAction, kDialogPress) + "move 300 320\nwait 5\n");
  PngImage shot = ReadPng((dir_ / "loaddialog.png").string());
  ASSERT_TRUE(shot.error.empty());
  EXPECT_EQ(editor().icon_name, "KWZICON3.ico");
  IconBlock block{};
  const std::string file = Read("KWZICON3.ICO");
  ASSERT_EQ(ReadIconFile({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, block), IconFault::kNone);
  ExpectIcon(Decode(file));
}

TEST_F(IconFiles, LoadReadsOnlyWholeFiftyByFortyIcons) {
  const std::string good = Read("KWZICON1.ICO");
  auto with = [&](size_t at, char value) {
    std::string f = good;
    f[at] = value;
    return f;
  };
  struct Case {
    const char* label;
    std::string file;
    bool loads;
  } cases[] = {
      {"as installed", good, true},
      {"a longer file", good + std::string(5000, '\x55'), true},
      {"width 51", with(7, 51), false},
      {"height 20", with(9, 20), false},
      {"no memory image", with(0, 'x'), false},
      {"cut short", good.substr(0, 1000), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Write("TRY.ICO", c.file);
    // Chosen by key, so that no preview comes first.
    Run("wait 3\n" + Click(Cell(1, 1)) + Click(kLoadButton) + "wait 10\nkey DOWN\nwait 2\nkey DOWN\nwait 2\n" +
        "key DOWN\nwait 2\nkey ENTER\nwait 10\nmove 300 320\nwait 5\n");
    Icon want = Blank();
    Pix(want, 1, 1) = 12;
    ExpectIcon(c.loads ? Decode(good) : want);
    EXPECT_EQ(Beeps(), c.loads ? 0 : 1);
    EXPECT_EQ(Read("TRY.ICO"), c.file);  // never touched
  }
}

TEST_F(IconFiles, TheInstalledIconsLookAsOnTheExitScreen) {
  struct Placed {
    const char* name;
    int row, x, y;
  } icons[] = {{"KWZICON1.ICO", 1, 480, 183}, {"KWZICON2.ICO", 2, 480, 143}, {"KWZICON3.ICO", 3, 408, 78}};
  // The exit screen as the tour's start finds it.
  Run("sleep 2500\n" + Click(kExitButton) + "sleep 6000\n", {}, false);
  ASSERT_EQ(LastLine(run_.exit), "start TARSTOUR.EXE");
  std::vector<std::vector<uint8_t>> exit_screen;
  for (const Placed& p : icons) {
    std::vector<uint8_t> area;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) area.push_back(Px(p.x + x, p.y + y));
    exit_screen.push_back(area);
  }
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(icons[k].name);
    Run("wait 3\n" + Click(kLoadButton) + "wait 10\n" + PickRow(icons[k].row) + "key ENTER\nwait 10\n" +
        "move 300 320\nwait 5\nshot " + std::to_string(k + 1) + ".png\n");
    // The exit screen's stars go over its icons: a few single pixels of 7 and 15.
    int stars = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const uint8_t there = exit_screen[k][size_t(50 * y + x)];
        if (Px(87 + x, 86 + y) == there) continue;
        EXPECT_TRUE(there == 7 || there == 15) << x << ", " << y;
        ++stars;
      }
    EXPECT_LE(stars, 6);
    EXPECT_EQ(IconDifference(Canvas(), Image()), "");
  }
}

}  // namespace
}  // namespace qvx
