// The panel file: its lines byte for byte, the reading rules, and saving
// that never loses an earlier file.
#include "panel_runtime/panel_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime_rig.h"

namespace qvx {
namespace {

using test::ReadFile;
using test::RuntimeRig;

// A record whose every column is told apart: column c holds 'A' + c % 26.
std::string Marked(int length) {
  std::string r;
  // Columns count from 1, so column 1 is 'B', column 25 is 'Z' and column 26 is 'A'. A shift by
  // anything but a multiple of 26 columns changes the text.
  for (int c = 1; c <= length; ++c) r += char('A' + c % 26);
  return r;
}

// `record` with the columns outside the kept ranges (1-based, inclusive) blanked.
std::string Kept(const std::string& record, std::vector<std::pair<int, int>> ranges) {
  std::string out(record.size(), ' ');
  // Range {19, 20} copies indexes 18 and 19. The record must reach the highest `to`, since the
  // index is not checked here.
  for (auto [from, to] : ranges)
    for (int c = from; c <= to; ++c) out[size_t(c - 1)] = record[size_t(c - 1)];
  return out;
}

void OneOfEach(PanelRuntime& rt) {
  // Definition records start at index 2, and a count is one past the last used index, so 3 means a
  // single record.
  rt.fields[2] = Marked(260);
  rt.field_count = 3;
  rt.switches[2] = Marked(143);
  rt.switch_count = 3;
  rt.buttons[2] = Marked(214);
  rt.button_count = 3;
  rt.icon_buttons[2] = Marked(189);
  rt.icon_button_count = 3;
  rt.functions[2] = Marked(116);
  rt.function_count = 3;
}

TEST(PanelFile, LinesAsSaveWritesThem) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  rt.elements[1] = "020340053426350080700";
  rt.elements[2] = "NOOP";
  rt.elements[3] = "1300603563434112";
  // Element lines start at index 1, not 2, but the count is again one past the last used index:
  // three entries give 4.
  rt.element_count = 4;
  OneOfEach(rt);
  const PanelFileHead head{"DEMO", "", 0, 1, "950314", "12:30:45"};
  const std::vector<std::string> lines = PanelFileLines(rt, head);
  // Two head lines, the two elements other than NOOP, and one line for each of the five definition
  // kinds.
  ASSERT_EQ(lines.size(), 9u) << "no menu bar line without a menu bar";
  // The name is padded to eight characters, so the date starts at the same column whatever the
  // name's length.
  EXPECT_EQ(lines[0], "*DEMO    95031412:30:45");
  EXPECT_EQ(lines[1], "&        01");
  EXPECT_EQ(lines[2], "020340053426350080700");
  EXPECT_EQ(lines[3], "1300603563434112") << "the NOOP line is left out";
  const std::string f = Marked(260), s = Marked(143), b = Marked(214), i = Marked(189), fn = Marked(116);
  // The offsets count from 0: substr(18, 2) is columns 19-20 and substr(246) is columns 247-260.
  // Columns in between are not saved.
  EXPECT_EQ(lines[4], "50" + f.substr(0, 15) + f.substr(18, 2) + f.substr(22, 8) + f.substr(60, 20) + f.substr(246));
  EXPECT_EQ(lines[5], "51" + s.substr(0, 23));
  EXPECT_EQ(lines[6], "52" + b.substr(0, 20) + b.substr(23, 34) + b.substr(177));
  EXPECT_EQ(lines[7], "53" + i.substr(0, 8) + i.substr(11, 21) + i.substr(152));
  EXPECT_EQ(lines[8], "90" + fn.substr(0, 48) + fn.substr(108));
  // Two characters of line code plus the kept columns: 2 + 15 + 2 + 8 + 20 + 14 = 61.
  EXPECT_EQ(lines[4].size(), 61u);
  EXPECT_EQ(lines[5].size(), 25u);
  EXPECT_EQ(lines[6].size(), 93u);
  EXPECT_EQ(lines[7].size(), 68u);
  EXPECT_EQ(lines[8].size(), 58u);
}

TEST(PanelFile, MenuBarLineAndFullNames) {
  RuntimeRig r;
  // The literal is split after \xBA because the F of "File" is a hex digit and would be read as
  // part of the escape.
  r.t().field.panel_menu_bar = "\xBA" "File\xB3Quit\xB1QUIT";
  const auto lines = PanelFileLines(r.rt(), {"ABCDEFGH", "NEXTONE", 1, 0, "991231", "23:59:59"});
  ASSERT_EQ(lines.size(), 3u);
  // An eight-character name fills its columns, so the date follows with no blank between.
  EXPECT_EQ(lines[0], "*ABCDEFGH99123123:59:59");
  EXPECT_EQ(lines[1], "&NEXTONE 10");
  EXPECT_EQ(lines[2], "54\xBA" "File\xB3Quit\xB1QUIT");
}

TEST(PanelFile, ReadingRebuildsTheListsWithBlankColumns) {
  RuntimeRig w;
  OneOfEach(w.rt());
  w.rt().elements[1] = "0132020004";
  w.rt().elements[2] = "SET SPARKLER( 320, 200)";
  w.rt().element_count = 3;
  w.t().field.panel_menu_bar = "\xBAMenu\xB3Item\xB1KEY";
  const auto lines = PanelFileLines(w.rt(), {"DEMO", "NEXT", 1, 1, "950314", "12:30:45"});

  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  // The sparkler indexes expected below depend on this start value: from 1, the single entry lands
  // at index 2 and the count ends at 3.
  rt.sparkler_count = 1;
  ReadPanelLines(rt, lines);
  EXPECT_EQ(rt.panel_header[1], "DEMO    ");
  EXPECT_EQ(rt.panel_header[2], "NEXT    ");
  EXPECT_EQ(rt.next_panel_name, "NEXT    ");
  EXPECT_EQ(rt.link_options[0], 1);
  EXPECT_EQ(rt.link_options[1], 1);
  ASSERT_EQ(rt.element_count, 3);
  EXPECT_EQ(rt.elements[1], "0132020004");
  EXPECT_EQ(rt.elements[2], "SET SPARKLER( 320, 200)");
  EXPECT_EQ(rt.sparkler_count, 3) << "one entry, then the count raised once more";
  // Only the text between the parentheses is stored, without its leading blank.
  EXPECT_EQ(rt.sparklers[2], "320, 200");
  EXPECT_EQ(rt.sparklers[3], "");
  EXPECT_EQ(r.t().field.panel_menu_bar, "\xBAMenu\xB3Item\xB1KEY");
  for (int16_t count : {rt.field_count, rt.switch_count, rt.button_count, rt.icon_button_count, rt.function_count})
    EXPECT_EQ(count, 3) << "one record at 2, then raised once more";
  // The record returns at its full 260 characters: the saved columns go back to their old places,
  // and those left out of the line are blanks.
  EXPECT_EQ(rt.fields[2], Kept(Marked(260), {{1, 15}, {19, 20}, {23, 30}, {61, 80}, {247, 260}}));
  EXPECT_EQ(rt.switches[2], Kept(Marked(143), {{1, 23}}));
  EXPECT_EQ(rt.buttons[2], Kept(Marked(214), {{1, 20}, {24, 57}, {178, 214}}));
  EXPECT_EQ(rt.icon_buttons[2], Kept(Marked(189), {{1, 8}, {12, 32}, {153, 189}}));
  EXPECT_EQ(rt.functions[2], Kept(Marked(116), {{1, 48}, {109, 116}}));

  // Saved again and read again: nothing moves any more.
  RuntimeRig again;
  again.rt().sparkler_count = 1;
  // This saves the records already read once, not the marked originals. The first pass blanks the
  // unsaved columns, so only from here on can a round trip leave a record equal.
  ReadPanelLines(again.rt(), PanelFileLines(rt, {"DEMO", "NEXT", 1, 1, "950314", "12:30:45"}));
  EXPECT_EQ(again.rt().fields[2], rt.fields[2]);
  EXPECT_EQ(again.t().field.panel_menu_bar, r.t().field.panel_menu_bar);
  EXPECT_EQ(again.rt().elements[2], rt.elements[2]);
}

// Stretch/Move deletes a definition by turning its record into "NOOP";
// written out, such a record would come back as a record of blanks.
TEST(PanelFile, DeletedDefinitionsStayDeleted) {
  RuntimeRig w;
  PanelRuntime& rt = w.rt();
  OneOfEach(rt);
  // The good record moves to index 3 behind a deleted one at 2, so the test also shows that
  // reading closes the gap.
  for (auto* list : {&rt.fields, &rt.switches, &rt.buttons, &rt.icon_buttons, &rt.functions}) {
    (*list)[3] = (*list)[2];
    (*list)[2] = "NOOP";
  }
  rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = rt.function_count = 4;
  const auto lines = PanelFileLines(rt, {"DEMO", "", 0, 0, "950314", "12:30:45"});
  ASSERT_EQ(lines.size(), 7u) << "one line of each kind, for the record that is left";

  RuntimeRig r;
  ReadPanelLines(r.rt(), lines);
  // Count 3 puts the surviving record back at index 2, although it was saved from index 3.
  for (int16_t count : {r.rt().field_count, r.rt().switch_count, r.rt().button_count, r.rt().icon_button_count,
                        r.rt().function_count})
    EXPECT_EQ(count, 3);
  EXPECT_EQ(r.rt().switches[2], Kept(Marked(143), {{1, 23}}));
}

TEST(PanelFile, ShortLinesDroppedAndListsNeverOverrun) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  rt.sparkler_count = 1;
  // "abcd" has exactly four characters and is dropped like the empty line, while "NOOP " has five
  // and becomes element 1.
  std::vector<std::string> lines = {"abcd", "", "NOOP ", "01300300004"};
  for (int n = 0; n < 400; ++n) lines.push_back("1300603563434112");
  // 2 + 59 = 61 characters, the length of a saved field line.
  for (int n = 0; n < 150; ++n) lines.push_back("50" + std::string(59, 'x'));
  for (int n = 0; n < 40; ++n) lines.push_back("SET SPARKLER( 100, 100)");
  ReadPanelLines(rt, lines);
  EXPECT_EQ(rt.elements[1], "NOOP ") << "longer than 4 characters: kept as an element line";
  EXPECT_EQ(rt.element_count, int16_t(rt.elements.size()));
  EXPECT_EQ(rt.field_count, int16_t(rt.fields.size()));
  // Strictly less, because the count is raised once more after the last entry and must itself
  // remain a valid index.
  EXPECT_LT(rt.sparkler_count, int16_t(rt.sparklers.size()));
}

TEST(PanelFile, AFullPanelReadsBackWhole) {
  // Save can write more than 300 lines; all of them come back.
  RuntimeRig w;
  PanelRuntime& full = w.rt();
  // 200 elements, 99 fields (records 2 to 100) and two head lines make 301 lines, just over 300.
  for (int i = 1; i <= 200; ++i) full.elements[size_t(i)] = "1300603563434112";
  full.element_count = 201;
  for (int i = 2; i <= 100; ++i) full.fields[size_t(i)] = Marked(260);
  full.field_count = 101;
  const auto lines = PanelFileLines(full, {"BIG", "", 0, 0, "950314", "12:30:45"});
  ASSERT_GT(lines.size(), 300u);
  ASSERT_EQ(SavePanelFile(w.t(), "BIG.PAN", lines), 0);
  std::vector<std::string> back;
  ASSERT_EQ(LoadPanelFile(w.t(), "BIG.PAN", back), 0);
  EXPECT_EQ(back, lines);
  RuntimeRig r;
  ReadPanelLines(r.rt(), back);
  EXPECT_EQ(r.rt().element_count, 201);
  EXPECT_EQ(r.rt().field_count, 101);
}

TEST(PanelFile, SavingKeepsAnEarlierFileWhenItCannotWrite) {
  RuntimeRig r;
  r.Write("DEMO.PAN", "old panel\r\n");
  ASSERT_EQ(SavePanelFile(r.t(), "DEMO.PAN", {"*DEMO    95031412:30:45", "&        00"}), 0);
  // The new text replaces the old completely, and each line ends in CR LF, the last one included.
  EXPECT_EQ(ReadFile(r.Path("DEMO.PAN")), "*DEMO    95031412:30:45\r\n&        00\r\n");
  // The temporary file shares the panel's base name and must be gone after a successful save.
  EXPECT_FALSE(std::filesystem::exists(r.Path("DEMO.$$P")));

  // Something in the way of the temporary file: the old file stays whole.
  std::filesystem::create_directory(r.Path("DEMO.$$P"));
  EXPECT_NE(SavePanelFile(r.t(), "DEMO.PAN", {"*new"}), 0);
  EXPECT_EQ(ReadFile(r.Path("DEMO.PAN")), "*DEMO    95031412:30:45\r\n&        00\r\n");
  // A name DOS refuses writes nothing.
  EXPECT_NE(SavePanelFile(r.t(), "NUL.PAN", {"*x"}), 0);
}

TEST(PanelFile, LoadingAMissingFileSaysSo) {
  RuntimeRig r;
  // The old entry shows that a failed load empties the list, so a caller cannot mistake earlier
  // lines for the file's.
  std::vector<std::string> lines{"stale"};
  EXPECT_EQ(LoadPanelFile(r.t(), "NONE.PAN", lines), 53);
  EXPECT_TRUE(lines.empty());
  // Trying to load must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(r.Path("NONE.PAN")));
}

}  // namespace
}  // namespace qvx
