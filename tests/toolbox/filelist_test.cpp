/*
 * Checks the route from files in a folder to a list on screen. Directory entries and help text
 * become fixed-width lines, the lines go under a counting header into a temporary list file, and
 * PICKLIST shows that file and hands back the chosen line. The tests work on real files in a
 * scratch folder, with scripted keys where a window has to be closed. A search needs its buffer
 * set with SETDTA first, then FINDFRST, and FINDNEXT carries on from there. Refused names,
 * read-only leftovers and absent help end in an empty list or a beep, not in an old list.
 */
#include "toolbox/filelist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "list_files.h"
#include "platform/frontend/png.h"
#include "tests/support/rig.h"
#include "tests/toolbox/mod_rig.h"
#include "toolbox/picklist.h"

namespace qvx {
namespace {

using test::Rig;

// Builds an entry by hand, so line formatting can be tested without a disk. The date is packed the
// DOS way, years since 1980 from bit 9, month from bit 5, day below: 1994-06-15 gives 14 * 512 + 6
// * 32 + 15 = 7375. Years before 1980 do not fit.
DirRecord Named(const std::string& name, uint32_t size, int year, int month, int day) {
  DirRecord e;
  e.name.fill(' ');
  for (size_t i = 0; i < name.size() && i < 12; ++i) e.name[i] = name[i];
  // The zero byte goes right after the name, at index 12 at the latest, and the blanks behind it
  // stay. A name longer than 12 characters is cut.
  e.name[std::min<size_t>(name.size(), 12)] = '\0';
  e.size = size;
  e.date = uint16_t(((year - 1980) << 9) | (month << 5) | day);
  return e;
}

// ---------------------------------------------------------------- lines

TEST(ToolboxFileList, LineTable) {
  // A line is 31 visible characters and 8 zeros, 39 in all: name 8, blank, extension 3, two
  // blanks, the size right-aligned in at least 7, two blanks, and the date. A size of 8 digits
  // therefore pushes the date one place right and costs it its last digit; 10 digits cost it three
  // characters.
  struct Case {
    const char* label;
    DirRecord entry;
    std::string line;
  } cases[] = {
      {"name and extension", Named("README.TXT", 1234, 1994, 6, 15),
       "README   TXT     1234  06-15-94" "00000000"},
      {"eight-letter name", Named("ABCDEFGH.PCX", 0, 1980, 1, 1), "ABCDEFGH PCX        0  01-01-80" "00000000"},
      {"9,999,999 still fits", Named("A.B", 9999999, 1999, 12, 31), "A        B    9999999  12-31-99" "00000000"},
      {"10,000,000 pushes the date right; cut at 31", Named("BIG.DAT", 10000000, 2003, 2, 7),
       "BIG      DAT  10000000  02-07-0" "00000000"},
      {"4 GiB - 1", Named("HUGE.DAT", 4294967295u, 2001, 10, 9), "HUGE     DAT  4294967295  10-09" "00000000"},
      {"no point: all name, the extension blank", Named("NOEXT", 5, 2010, 3, 4), "NOEXT               5  03-04-10" "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FileListLine(c.entry), c.line);
    // The length is fixed because the list file is read by position; a long size must shorten the
    // date and not lengthen the line.
    EXPECT_EQ(FileListLine(c.entry).size(), 39u);
  }
}

TEST(ToolboxFileList, HelpLineTable) {
  // Help lines have 40 characters of text where file lines have 31, and the 8 characters behind
  // are blanks instead of zeros, which makes 48.
  struct Case {
    const char* label;
    std::string in, out;
  } cases[] = {
      {"short line padded", "Press F1", "Press F1" + std::string(32 + 8, ' ')},
      {"empty line", "", std::string(48, ' ')},
      {"41 characters cut at 40", std::string(40, 'x') + "y", std::string(40, 'x') + std::string(8, ' ')},
      {"a zero byte becomes a blank", std::string("a\0b", 3), "a b" + std::string(45, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(HelpListLine(c.in), c.out);
  }
}

TEST(ToolboxFileList, MaskPrefixTable) {
  // The folder is chosen by the mask's extension, compared in capitals only, so "*.pcx" stays
  // bare. PTR shares the icon folder, PAN gets no folder, and the icon editor leaves even "*.ICO"
  // as it is.
  struct Case {
    Variant variant;
    std::string mask, full;
  } cases[] = {
      {Variant::kPanelEditor, "*.PWK", "PAN\\*.PWK"},   {Variant::kPanelEditor, "*.PCX", "MED\\*.PCX"},
      {Variant::kPanelEditor, "*.GIF", "MED\\*.GIF"},   {Variant::kPanelEditor, "*.MOD", "MED\\*.MOD"},
      {Variant::kPanelEditor, "*.ICO", "ICO\\*.ICO"},   {Variant::kDemo, "*.PTR", "ICO\\*.PTR"},
      {Variant::kPanelEditor, "*.PAN", "*.PAN"},        {Variant::kPanelEditor, "*.pcx", "*.pcx"},
      {Variant::kIconEditor, "*.ICO", "*.ICO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Rig r(c.variant);
    // The folders carry their own closing backslash; the expected masks are folder and mask simply
    // joined, with no separator added.
    r.t().dirs.panel = "PAN\\";
    r.t().dirs.media = "MED\\";
    r.t().dirs.icon = "ICO\\";
    EXPECT_EQ(ListMask(r.t(), c.mask), c.full);
  }
}

// ---------------------------------------------------------------- the search

TEST(ToolboxFileList, FindFirstAndNextThroughTheBuffer) {
  // The files are written out of order and come back as A, B, LONGNAME, so the search sorts by
  // name. The sizes 0, 5 and 300 cover an empty file and one too large for a single byte, and
  // LONGNAME.PCX fills all 12 characters of a name.
  test::ScratchDir dir;
  dir.Write("B.PCX", "12345");
  dir.Write("A.PCX", "");
  dir.Write("LONGNAME.PCX", std::string(300, 'x'));
  dir.Write("C.GIF", "1");
  Rig r(Variant::kPanelEditor, "", dir.Config());
  SETDTA(r.t(), dos_buffer::kSearch);
  DirRecord e;
  ASSERT_EQ(FINDFRST(r.t(), 0, "*.PCX", e, dos_buffer::kSearch), 0);
  EXPECT_EQ(e.Name(), "A.PCX");
  EXPECT_EQ(e.size, 0u);
  ASSERT_EQ(FINDNEXT(r.t(), e, dos_buffer::kSearch), 0);
  EXPECT_EQ(e.Name(), "B.PCX");
  EXPECT_EQ(e.size, 5u);
  // After "B.PCX" and its zero byte the name field holds the blanks FINDNEXT put there.
  EXPECT_EQ(std::string(e.name.begin() + 6, e.name.end()), std::string(7, ' '));
  ASSERT_EQ(FINDNEXT(r.t(), e, dos_buffer::kSearch), 0);
  EXPECT_EQ(e.Name(), "LONGNAME.PCX");
  EXPECT_EQ(e.size, 300u);
  EXPECT_EQ(e.attribute & dos_attr::kDirectory, 0);
  // This copy is the yardstick for the failing calls below: a search that finds nothing or is
  // refused must leave the caller's entry as it was.
  const DirRecord last = e;
  EXPECT_EQ(FINDNEXT(r.t(), e, dos_buffer::kSearch), dos_error::kNoMoreFiles);
  EXPECT_EQ(e, last);
  EXPECT_EQ(FINDFRST(r.t(), 0, "*.XYZ", e, dos_buffer::kSearch), dos_error::kNoMoreFiles);
  EXPECT_EQ(e, last);
  // An overlong mask is reported as a bad path, not as an empty result. For the parent folder
  // below, any error code will do.
  EXPECT_EQ(FINDFRST(r.t(), 0, std::string(200, 'A'), e, dos_buffer::kSearch), dos_error::kPathNotFound);
  EXPECT_NE(FINDFRST(r.t(), 0, "..\\*.PCX", e, dos_buffer::kSearch), 0);
  EXPECT_EQ(e, last);
}

// The root "C:\" already ends in a backslash and is returned with it, while other folders come
// back without one. A subfolder is joined on with a single backslash.
TEST(ToolboxFileList, CurrentDirectoryTable) {
  struct Case {
    std::string dos_directory, sub, expected;
  } cases[] = {
      {"C:\\SUITE", "", "C:\\SUITE"},
      {"C:\\", "", "C:\\"},
      {"D:\\QVX\\TOOLS", "", "D:\\QVX\\TOOLS"},
      {"C:\\SUITE", "PANELS", "C:\\SUITE\\PANELS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_directory + " " + c.sub);
    test::ScratchDir dir;
    MachineConfig config = dir.Config();
    config.dos.dos_directory = c.dos_directory;
    // The folder has to exist on the host before ChangeDirectory can enter it.
    if (!c.sub.empty()) std::filesystem::create_directories(dir.Path(c.sub));
    Rig r(Variant::kPanelEditor, "", config);
    if (!c.sub.empty()) {
      ASSERT_EQ(r.m().dos.ChangeDirectory(c.sub), 0);
    }
    // The old text shows that CURDIR replaces the string and does not append to it.
    std::string d = "old";
    CURDIR(r.t(), d);
    EXPECT_EQ(d, c.expected);
  }
}

// ---------------------------------------------------------------- FILELIST

TEST(ToolboxFileList, ListFileOfTheMatchingFiles) {
  test::ScratchDir dir;
  dir.Write("ONE.PCX", "1");
  dir.Write("TWO.PCX", "22");
  dir.Write("OTHER.GIF", "333");
  std::filesystem::create_directories(dir.Path("SUB.PCX"));  // a directory is not a normal file
  Rig r(Variant::kPanelEditor, "", dir.Config());
  FILELIST(r.t(), "*.PCX");
  const std::string file = dir.Read("newtemp.$$$");
  // Each line is 39 characters plus CR LF, 41 bytes. Two matching files and the header make three
  // lines.
  ASSERT_EQ(file.size(), 3u * 41);
  // The count in the header includes the header itself, hence 3 for two files. Then come "01" and
  // blanks up to the 39 characters of the other lines.
  EXPECT_EQ(file.substr(0, 41), "00000003" "01" + std::string(29, ' ') + "\r\n");

  // The lines are the entries as the search reports them, in its order.
  SETDTA(r.t(), dos_buffer::kSearch);
  DirRecord e;
  std::vector<std::string> lines;
  // The expected lines come from a second search with the same mask, so the test does not fix the
  // order of the files.
  for (int16_t rc = FINDFRST(r.t(), 0, "*.PCX", e, dos_buffer::kSearch); rc == 0;
       rc = FINDNEXT(r.t(), e, dos_buffer::kSearch))
    lines.push_back(FileListLine(e) + "\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(file.substr(41, 41), lines[0]);
  EXPECT_EQ(file.substr(82, 41), lines[1]);
  // The first 13 characters are name, blank, extension and blank; the size ends 8 characters
  // later, at column 21.
  EXPECT_EQ(file.substr(41, 13), "ONE      PCX ");
  EXPECT_EQ(file.substr(41 + 13, 8), "       1");

  // The same list file name again: replaced completely.
  FILELIST(r.t(), "*.GIF");
  // The list shrinks from 123 bytes to 82, so anything left of the longer list would show in the
  // size.
  EXPECT_EQ(dir.Read("newtemp.$$$").size(), 2u * 41);
  EXPECT_EQ(dir.Read("newtemp.$$$").substr(0, 10), "0000000201");
  // Nothing matches: only the header.
  FILELIST(r.t(), "*.MOD");
  EXPECT_EQ(dir.Read("newtemp.$$$"), "00000001" "01" + std::string(29, ' ') + "\r\n");
  // A mask DOS refuses lists nothing either.
  FILELIST(r.t(), "..\\*.*");
  EXPECT_EQ(dir.Read("newtemp.$$$").substr(0, 10), "0000000101");
}

// A list file left read-only in the folder holds the list of an earlier
// run: the new list is empty rather than that one, after one beep.
TEST(ToolboxFileList, AListThatCannotBeMadeAfreshIsEmpty) {
  // An old list with one entry, in the same format and width as a real one, so that only its
  // contents tell it from a new list.
  const std::string old_list = test::ListFile({"OLD      PCX"}, 31);
  struct Case {
    const char* label;
    std::vector<std::string> read_only;  // left there holding the old list
    std::string shown;                   // the list FILELIST names
    int beeps;
  } cases[] = {
      {"written afresh", {}, "newtemp.$$$", 0},
      {"NEWTEMP.$$$ read-only", {"NEWTEMP.$$$"}, "templist.$$$", 1},
      {"both read-only: no list at all", {"NEWTEMP.$$$", "TEMPLIST.$$$"}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("NEW.PCX", "1");
    for (const std::string& name : c.read_only) {
      dir.Write(name, old_list);
      // With write permission gone, FILELIST cannot replace the file and has to take the next
      // name, or none.
      std::filesystem::permissions(dir / name, std::filesystem::perms::owner_read);
    }
    Rig r(Variant::kPanelEditor, "", dir.Config());
    // The returned name is what the caller must show: the fallback name when NEWTEMP.$$$ is
    // locked, and an empty string when both are. Two locked files still beep only once.
    EXPECT_EQ(FILELIST(r.t(), "*.PCX"), c.shown);
    EXPECT_EQ(r.m().sound.BeepCount(), c.beeps);
    if (!c.shown.empty()) {
      const std::string list = dir.Read(c.shown);
      // Count 2 is the header and NEW.PCX. The fallback list has count 1, a header alone, even
      // though NEW.PCX matches the mask.
      EXPECT_EQ(list.substr(0, 8), c.beeps == 0 ? "00000002" : "00000001") << "the new file only, or nothing";
    }
    for (const std::string& name : c.read_only) {
      EXPECT_EQ(dir.Read(name), old_list);
      // Write permission comes back before the scratch folder goes out of scope, as some systems
      // refuse to delete a read-only file.
      std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
    }
  }
}

TEST(ToolboxFileList, MasklistShowsTheBusyPointerAndListsThroughThePicker) {
  test::ScratchDir dir;
  dir.Write("DEMO.PAN", "*DEMO");
  dir.Write("MORE.PAN", "*MORE");
  // DOWN moves from DEMO to MORE, the wait lets the picker take the key, and ENTER chooses.
  Rig r(Variant::kPanelEditor, "key DOWN\nwait 2\nkey ENTER\n", dir.Config());
  MASKLIST(r.t(), "*.PAN");
  // MASKLIST leaves the busy pointer, mode 3, switched on. It is back at mode 2 only after
  // PICKLIST, so the two calls belong together.
  EXPECT_EQ(r.t().pointer.mode, 3);
  int16_t bottom = 234;
  // Both strings go in and come out: list enters as the file name and returns as the chosen line's
  // 31 visible characters, mode enters as the kind of picker and returns as eight zeros, like the
  // end of a list line.
  std::string list = "newtemp.$$$", mode = "PCOPY";
  PICKLIST(r.t(), 56, 196, bottom, 9, 1, 4, list, mode, "KWZ Application List");
  EXPECT_EQ(list.substr(0, 8), "MORE    ");
  EXPECT_EQ(list.size(), 31u);
  EXPECT_EQ(mode, "00000000");
  EXPECT_EQ(r.t().pointer.mode, 2);
}

TEST(ToolboxFileList, MasklistAndHelpStopAPlayingTune) {
  struct Case {
    const char* label;
    Variant variant;
    bool help;  // SHOWHELP, else MASKLIST
    bool stopped;
  } cases[] = {
      {"MASKLIST", Variant::kPanelEditor, false, true},
      {"MASKLIST in the icon editor, which plays none", Variant::kIconEditor, false, false},
      {"SHOWHELP, through the pick list", Variant::kPanelEditor, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // ESC is for the SHOWHELP case, where a pick list opens and has to be closed; MASKLIST opens
    // no window.
    test::RigSetup setup = Rig::Setup(c.variant, "key ESC\n");
    setup.scratch = true;
    Rig r(setup);
    r.Write("P.HLP", "A line of help.\r\n");
    test::StartTune(r);
    if (c.help) {
      r.t().field.current_panel_name = "P";
      SHOWHELP(r.t());
    } else {
      MASKLIST(r.t(), "*.HLP");
    }
    // MODPLAYQ answers 0 once the tune has stopped and -1 while it still plays, which it does
    // after MASKLIST in the icon editor.
    EXPECT_EQ(MODPLAYQ(r.t()), c.stopped ? 0 : -1);
  }
}

// ---------------------------------------------------------------- help

TEST(ToolboxFileList, HelpListTable) {
  // An empty line in the text stays as a blank entry, and a last line without CR LF still counts,
  // but the end of the text after a final CR LF adds no entry.
  struct Case {
    const char* label;
    std::string help;
    std::vector<std::string> entries;
  } cases[] = {
      {"no lines: only the header", "", {}},
      {"lines ended by CR LF", "First line\r\nSecond\r\n", {"First line", "Second"}},
      {"a last line without an end", "a\r\nb", {"a", "b"}},
      {"long lines cut at 40", std::string(50, 'x') + "\r\n", {std::string(40, 'x')}},
      {"an empty line in the middle", "a\r\n\r\nc\r\n", {"a", "", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("FIELDDEF.HLP", c.help);
    Rig r(Variant::kPanelEditor, "", dir.Config());
    ASSERT_TRUE(WriteHelpList(r.t(), "FIELDDEF"));
    // The header counts itself, so two help lines give 3 and an empty help file gives 1.
    std::string expected = test::Header(int(c.entries.size()) + 1, 40) + "\r\n";
    for (const std::string& e : c.entries) expected += test::Entry(e, 40, "") + "\r\n";
    EXPECT_EQ(dir.Read("FIELDDEF.TMP"), expected);
  }
}

TEST(ToolboxFileList, HelpListReplacesAnOldOne) {
  test::ScratchDir dir;
  dir.Write("P.HLP", "one\r\n");
  dir.Write("P.TMP", std::string(500, 'z'));
  Rig r(Variant::kPanelEditor, "", dir.Config());
  ASSERT_TRUE(WriteHelpList(r.t(), "P"));
  // Header and one line, 50 bytes each with CR LF. The old file's 500 bytes must not show through
  // behind them.
  EXPECT_EQ(dir.Read("P.TMP").size(), 100u);
}

TEST(ToolboxFileList, ShowHelpRunsThePickListAndDeletesItsList) {
  test::ScratchDir dir;
  dir.Write("SAVEFILE.HLP", "Type a name.\r\nThen Accept.\r\n");
  const std::string shot = dir.Path("help.png");
  // The pointer is parked at 630, 345, outside the help window, so it cannot cover the pixels read
  // below. The picture is taken before the keys that close the window.
  Rig r(Variant::kPanelEditor, "move 630 345\nwait 3\nshot " + shot + "\nkey DOWN\nwait 2\nkey ENTER\n", dir.Config());
  test::Flood(r.m().video, 3);
  r.t().field.current_panel_name = "SAVEFILE";
  SHOWHELP(r.t());
  // Only the generated list is removed; the help text itself stays.
  EXPECT_FALSE(dir.Exists("SAVEFILE.TMP"));
  EXPECT_TRUE(dir.Exists("SAVEFILE.HLP"));
  const PngImage p = ReadPng(shot);
  ASSERT_TRUE(p.error.empty());
  // Help's window: T 76, L 146, W 40 gives R 496 and B 254; no highlight bar
  // (list and highlight colour both 1), so row 1 stays blue.
  EXPECT_EQ(p.At(496 + 7, 150), 0u);
  EXPECT_EQ(p.At(146 + 4, 76 + 11 + 9), 0x0000AAu);
  // The page was flooded with colour 3 before the call, so any trace of the window left after
  // closing shows up as a difference.
  EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), test::Colour(3)), "");
}

// A help list left read-only holds the help of an earlier run: the help
// beeps and shows no window rather than that list.
TEST(ToolboxFileList, ShowHelpNeverShowsAnOldHelpList) {
  test::ScratchDir dir;
  dir.Write("P.HLP", "New help.\r\n");
  const std::string old_list = test::ListFile({"Old help."}, 40);
  dir.Write("P.TMP", old_list);
  std::filesystem::permissions(dir / "P.TMP", std::filesystem::perms::owner_read);
  Rig r(Variant::kPanelEditor, "key ENTER\n", dir.Config());
  r.t().field.current_panel_name = "P";
  const uint64_t before = r.m().video.Generation();
  SHOWHELP(r.t());
  EXPECT_EQ(r.m().sound.BeepCount(), 1);
  // An unchanged generation count means nothing was drawn, not even a window that was opened and
  // taken away again.
  EXPECT_EQ(r.m().video.Generation(), before) << "no window";
  EXPECT_EQ(dir.Read("P.TMP"), old_list);
  std::filesystem::permissions(dir / "P.TMP", std::filesystem::perms::owner_all);
}

TEST(ToolboxFileList, ShowHelpWithoutAHelpFileBeepsOnce) {
  // Three ways to have no help text: the file is absent, the panel name is empty, or the name
  // leads out of the folder. Each ends the same way, with one beep, no drawing and no list file
  // left behind.
  struct Case {
    const char* label;
    std::string panel;
  } cases[] = {{"no help file", "NOHELP"}, {"no panel name", ""}, {"a name DOS refuses", "..\\X"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    Rig r(Variant::kPanelEditor, "", dir.Config());
    test::Flood(r.m().video, 3);
    r.t().field.current_panel_name = c.panel;
    const uint64_t before = r.m().video.Generation();
    const int beeps = r.m().sound.BeepCount();
    SHOWHELP(r.t());
    EXPECT_EQ(r.m().sound.BeepCount(), beeps + 1);
    EXPECT_EQ(r.m().video.Generation(), before);
    EXPECT_TRUE(dir.Names().empty());
    // The failing path too must end with the normal pointer, mode 2.
    EXPECT_EQ(r.t().pointer.mode, 2);
  }
}

}  // namespace
}  // namespace qvx
