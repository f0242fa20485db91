// The five definition record kinds: their columns, each writer beside its
// reader, the flags read from the end, the forms the panel file rebuilds,
// and SHOWDEFS drawing each kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/show_definitions.h"
#include "panel_runtime/panel_file.h"
#include "platform/basic/strings.h"
#include "runtime_rig.h"

namespace qvx {
namespace {

using test::RuntimeRig;

// One expected column of a record: a label for the failure trace, where the column lies, and its
// exact text with the padding blanks included.
struct Col {
  const char* what;
  RecordColumn c;
  std::string value;
};

// Every column of a formatted record holds its value, and the columns
// tile the record from column 1 without a gap.
void ExpectLayout(const std::string& record, const std::vector<Col>& cols, int form_columns) {
  // Columns count from 1, as MID does. Each column has to begin where the previous one ended: a
  // name at 1 with width 15 makes the next start 16, so a gap or an overlap fails at the column
  // that causes it.
  int next = 1;
  for (const Col& col : cols) {
    SCOPED_TRACE(col.what);
    EXPECT_EQ(col.c.first, next);
    EXPECT_EQ(MID(record, col.c.first, col.c.width), col.value);
    next = col.c.first + col.c.width;
  }
  // After the loop next is one past the last column covered, so next - 1 is the total width. This
  // catches a missing column at the end, which the checks inside the loop can't see.
  EXPECT_EQ(next - 1, form_columns);
}

TEST(DefinitionRecords, FieldRecordColumns) {
  using namespace field_columns;
  FieldRecord f;
  f.name = "CUSTNAME";
  // The number is text and is padded on the right to "7  ", unlike colour, width, x and y, which
  // are written as digits with leading zeros: 4 becomes "04" and 50 becomes "050".
  f.number = "7";
  f.colour = 4;
  f.width = 10;
  f.x = 100;
  f.y = 50;
  f.pre_entry = "FILLNAME";
  f.post_entry = "CHECKNAME";
  f.valid_entries = "A-Z,0-9";
  f.lookup_file = "CITIES";
  f.lookup_entry = "CITY";
  f.lookup_trigger = "ZIP";
  f.key = true;
  f.options = "000100001000";
  const std::string r = f.Format();
  // The fourteen columns add up to 126 characters, and 14 flag characters follow them: key, not in
  // record and the 12 options. 126 + 14 = 140.
  ASSERT_EQ(r.size(), 140u);
  ExpectLayout(r,
               {{"name", kName, "CUSTNAME       "},
                {"number", kNumber, "7  "},
                {"colour", kColour, "04"},
                {"spare", kSpare1, "  "},
                {"width", kWidth, "10"},
                {"x", kX, "100"},
                {"y", kY, "050"},
                {"pre-entry", kPreEntry, "FILLNAME       "},
                {"post-entry", kPostEntry, "CHECKNAME      "},
                {"valid entries", kValidEntries, "A-Z,0-9             "},
                {"spare", kSpare2, "        "},
                {"look-up file", kLookupFile, "CITIES  "},
                {"look-up entry", kLookupEntry, "CITY           "},
                {"look-up trigger", kLookupTrigger, "ZIP            "}},
               kFormColumns);
  EXPECT_EQ(RIGHT(r, 14), "10000100001000") << "key, not in record, the options";
  const FieldRecord back = FieldRecord::Parse(r);
  // Parsed texts keep their padding, so formatting them again must neither trim nor pad further.
  EXPECT_EQ(back.Format(), r);
  EXPECT_EQ(back.name, "CUSTNAME       ") << "texts come back with the blanks of their columns";
  EXPECT_EQ(back.x, 100);
  EXPECT_TRUE(back.key);
  EXPECT_EQ(back.options, f.options);
}

// Each kind has its own block because the column namespaces share names such as kName and kX,
// which would be ambiguous if two were in use at once.
TEST(DefinitionRecords, OtherRecordColumns) {
  {
    using namespace switch_columns;
    // The empty last member adds nothing, so the length is that of the columns alone: 15 + 2 + 3 +
    // 3 = 23.
    const std::string r = SwitchRecord{"AGREE", 15, 200, 80, ""}.Format();
    ASSERT_EQ(r.size(), 23u);
    ExpectLayout(r, {{"name", kName, "AGREE          "}, {"colour", kColour, "15"}, {"x", kX, "200"}, {"y", kY, "080"}},
                 kFormColumns);
  }
  {
    using namespace button_columns;
    const std::string r = ButtonRecord{"Ok", "3", 2, 150, 15, 40, 300, "GOON", ""}.Format();
    ASSERT_EQ(r.size(), 57u);
    ExpectLayout(r,
                 {{"label", kLabel, "Ok" + std::string(18, ' ')},
                  {"number", kNumber, "3  "},
                  {"colour", kColour, "02"},
                  {"width", kWidth, "150"},
                  {"height", kHeight, "015"},
                  {"x", kX, "040"},
                  {"y", kY, "300"},
                  {"command", kCommand, "GOON" + std::string(16, ' ')}},
                 kFormColumns);
  }
  {
    using namespace icon_button_columns;
    const std::string r = IconButtonRecord{"KWZICON1", "1", 320, 99, "SHOWICON", ""}.Format();
    ASSERT_EQ(r.size(), 37u);
    ExpectLayout(r,
                 {{"name", kName, "KWZICON1"},
                  {"number", kNumber, "1  "},
                  {"x", kX, "320"},
                  {"y", kY, "099"},
                  {"command", kCommand, "SHOWICON" + std::string(12, ' ')}},
                 kFormColumns);
  }
  {
    using namespace function_columns;
    // The empty text before the flags is the reserved part and takes no room here: 20 + 8 + 20 +
    // 60 = 108 columns and 6 flags make 114. With two reserved characters the same record is 116
    // long, as in the round-trip test below.
    FunctionRecord f{"GOON", "NEXTPAN", "", "A+B", "", {1, 0, 1, 0, 0, 1}};
    const std::string r = f.Format();
    ASSERT_EQ(r.size(), 114u);
    ExpectLayout(r,
                 {{"event", kEvent, "GOON" + std::string(16, ' ')},
                  {"panel", kPanel, "NEXTPAN "},
                  {"command", kCommand, std::string(20, ' ')},
                  {"formula", kFormula, "A+B" + std::string(57, ' ')}},
                 kFormColumns);
    EXPECT_EQ(RIGHT(r, 6), "101001") << "chain, follow-up, pop-over, pop-back, reset, clear";
  }
}

// What each reader gives back from records of the lengths the panel file
// rebuilds, and from odd ones: Format(Parse(r)) is r again.
TEST(DefinitionRecords, WritersGiveBackWhatTheReadersRead) {
  // Built up by columns: 15 for the name, 15 for number, colour, spare, width, x and y, 30 for the
  // blank pre- and post-entry, 20 for the valid entries, then 166 blanks and 14 flags, 260 in all.
  // The flags begin "01", so the record is not a key and is marked as not in record.
  const std::string field260 = "NAME" + std::string(11, ' ') + "   04  10100050" + std::string(30, ' ') +
                               "Y,N" + std::string(17, ' ') + std::string(166, ' ') + "01000100001000";
  ASSERT_EQ(field260.size(), 260u);
  struct Case {
    const char* label;
    std::string record;
    std::string (*round)(const std::string&);
  } cases[] = {
      {"field, as the panel file rebuilds it", field260,
       [](const std::string& r) { return FieldRecord::Parse(r).Format(); }},
      {"switch with the 120 blanks the panel file adds", "SW1            0720008000" + std::string(118, ' '),
       [](const std::string& r) { return SwitchRecord::Parse(r).Format(); }},
      {"button, 214 long", "Go" + std::string(18, ' ') + "   02150015040300GOON" + std::string(16, ' ') +
                               std::string(120, ' ') + std::string(37, 'k'),
       [](const std::string& r) { return ButtonRecord::Parse(r).Format(); }},
      {"icon button, 189 long", "KWZICON1   100200SHOWICON" + std::string(12, ' ') + std::string(152, ' '),
       [](const std::string& r) { return IconButtonRecord::Parse(r).Format(); }},
      {"function, 116 long", "GOON" + std::string(16, ' ') + "NEXTPAN " + std::string(20, ' ') + std::string(60, ' ') +
                                 "xx101001",
       [](const std::string& r) { return FunctionRecord::Parse(r).Format(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The whole string is compared, so characters beyond the known columns must survive too, such
    // as the 37 k's that end the button record.
    EXPECT_EQ(c.round(c.record), c.record);
  }
  // A round trip alone would still pass if reader and writer mixed up two columns in the same way,
  // so the parsed members are checked by value as well.
  const FieldRecord f = FieldRecord::Parse(field260);
  EXPECT_EQ(f.colour, 4);
  EXPECT_EQ(f.width, 10);
  EXPECT_EQ(f.x, 100);
  EXPECT_EQ(f.y, 50);
  EXPECT_FALSE(f.key);
  EXPECT_TRUE(f.not_in_record);
  EXPECT_EQ(f.options, "000100001000");
  // Index 4 is the function case, so the order of the table above matters here.
  const FunctionRecord fn = FunctionRecord::Parse(cases[4].record);
  EXPECT_EQ(fn.flags, (std::array<int16_t, 6>{1, 0, 1, 0, 0, 1}));
  EXPECT_EQ(fn.reserved, "xx") << "columns 109-110";
}

// The flag's place is counted from the end, so it moves with the length: index 6 in a record of
// 20, inside the name columns, index 126 in one of 140 and index 246 in one of 260.
TEST(DefinitionRecords, KeyFlagIsTheFourteenthFromTheEndAtAnyLength) {
  for (const size_t length : {20u, 140u, 260u, 400u}) {
    SCOPED_TRACE(length);
    std::string r(length, ' ');
    r[length - 14] = '1';
    const FieldRecord f = FieldRecord::Parse(r);
    EXPECT_TRUE(f.key);
    // The character after the key flag is a blank here, and a blank reads as not set.
    EXPECT_FALSE(f.not_in_record);
  }
  // Thirteen characters, the first of them a "1": a reader that fell back on the first character
  // would wrongly report a key.
  EXPECT_FALSE(FieldRecord::Parse("1234567890123").key) << "too short to have one";
}

TEST(DefinitionRecords, PutColumnsNeverLengthensARecord) {
  std::string r = "abcdef";
  // Only columns 5 and 6 exist, so X and Y replace "ef" and Z is dropped. A start past the end or
  // before column 1, as in the next two calls, changes nothing.
  PutColumns(r, 5, "XYZ");
  EXPECT_EQ(r, "abcdXY");
  PutColumns(r, 9, "Q");
  EXPECT_EQ(r, "abcdXY");
  PutColumns(r, 0, "Q");
  EXPECT_EQ(r, "abcdXY");
  EXPECT_TRUE(IsEmptySlot(""));
  EXPECT_TRUE(IsEmptySlot("NOOP"));
  // The comparison is exact: one trailing blank makes it an ordinary record.
  EXPECT_FALSE(IsEmptySlot("NOOP "));
}

// The records the requesters make go through the panel file and come back
// with every column the file keeps.
TEST(DefinitionRecords, PanelFileKeepsTheColumnsItCarries) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  FieldRecord field;
  field.name = "AMOUNT";
  field.colour = 1;
  field.width = 8;
  field.x = 120;
  field.y = 60;
  field.valid_entries = "0-9";
  field.pre_entry = "LOST";  // not carried by the file
  field.key = true;
  field.options = "100010000000";
  rt.fields[2] = field.Format();
  rt.switches[2] = SwitchRecord{"AGREE", 15, 200, 80, ""}.Format();
  rt.buttons[2] = ButtonRecord{"Ok", "3", 2, 150, 15, 40, 300, "GOON", ""}.Format();
  rt.icon_buttons[2] = IconButtonRecord{"KWZICON1", "1", 320, 99, "SHOWICON", ""}.Format();
  rt.functions[2] = FunctionRecord{"GOON", "NEXTPAN", "", "A+B", "", {1, 0, 1, 0, 0, 1}}.Format();
  // Records start at slot 2 and a count is one past the last used slot, so 3 means one record of
  // each kind.
  rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = rt.function_count = 3;
  const std::vector<std::string> lines = PanelFileLines(rt, PanelFileHead{"DEMO", "", 0, 0, "950314", "12:30:45"});

  // A second runtime is filled from the lines alone, so nothing set in the first one can make the
  // checks below pass.
  RuntimeRig back;
  ReadPanelLines(back.rt(), lines);
  PanelRuntime& b = back.rt();
  ASSERT_EQ(b.field_count, 3);
  FieldRecord f = FieldRecord::Parse(b.fields[2]);
  // The record went out with 140 characters and comes back with 260. Key and options still read
  // correctly because they are found from the end.
  EXPECT_EQ(b.fields[2].size(), 260u);
  EXPECT_EQ(RTRIM(f.name), "AMOUNT");
  EXPECT_EQ(f.colour, 1);
  EXPECT_EQ(f.width, 8);
  EXPECT_EQ(f.x, 120);
  EXPECT_EQ(f.y, 60);
  EXPECT_EQ(RTRIM(f.valid_entries), "0-9");
  EXPECT_EQ(RTRIM(f.pre_entry), "");
  EXPECT_TRUE(f.key);
  EXPECT_EQ(f.options, "100010000000");
  EXPECT_EQ(SwitchRecord::Parse(b.switches[2]).x, 200);
  const ButtonRecord btn = ButtonRecord::Parse(b.buttons[2]);
  EXPECT_EQ(btn.width, 150);
  EXPECT_EQ(RTRIM(btn.command), "GOON");
  const IconButtonRecord icon = IconButtonRecord::Parse(b.icon_buttons[2]);
  EXPECT_EQ(icon.x, 320);
  EXPECT_EQ(RTRIM(icon.command), "SHOWICON");
  const FunctionRecord fn = FunctionRecord::Parse(b.functions[2]);
  EXPECT_EQ(RTRIM(fn.panel), "NEXTPAN");
  EXPECT_EQ(fn.flags, (std::array<int16_t, 6>{1, 0, 1, 0, 0, 1}));
}

// ---------------------------------------------------------------- SHOWDEFS

TEST(Showdefs, DrawsEachKind) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  // The icon is copied into the rig's own directory, where the drawing code looks for it. NOSUCH
  // has no such file.
  r.Write("KWZICON1.ICO", test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/KWZICON1.ICO"));
  FieldRecord field;
  field.width = 10;
  field.x = 100;
  field.y = 50;
  field.colour = 4;
  rt.fields[2] = field.Format();
  rt.fields[3] = "NOOP";
  rt.switches[2] = SwitchRecord{"S", 14, 200, 80, ""}.Format();
  rt.buttons[2] = ButtonRecord{"Go", "", 2, 80, 15, 300, 200, "", ""}.Format();
  rt.icon_buttons[2] = IconButtonRecord{"KWZICON1", "", 450, 100, "", ""}.Format();
  rt.icon_buttons[3] = IconButtonRecord{"NOSUCH", "", 500, 250, "", ""}.Format();
  // A count of 4 takes in slots 2 and 3, so the NOOP field and the icon without a file are both
  // reached.
  rt.field_count = 4;
  rt.switch_count = rt.button_count = 3;
  rt.icon_button_count = 4;
  SHOWDEFS(rt);
  // Probes in pairs pin the edges: the field box at x 100 with width 10 has its light edge at 184,
  // and 185 is background again. The button's outer frame already shows at 298, 198, two pixels
  // outside its position of 300, 200.
  struct Probe {
    const char* what;
    int x, y;
    uint8_t colour;
  } probes[] = {
      {"field box top-left: dark edge", 100, 50, 0},
      {"field box inside: its colour", 140, 55, 4},
      {"field box bottom-right: light edge", 184, 61, 7},
      {"just right of the field box", 185, 55, 0},
      {"just below the field box", 140, 62, 0},
      {"switch box top-left", 200, 80, 0},
      {"switch box inside", 205, 84, 14},
      {"switch box bottom-right", 211, 88, 7},
      {"just right of the switch box", 212, 84, 0},
      {"button face", 310, 205, 2},
      {"button outer frame", 298, 198, 8},
      {"icon's top-left pixel: the sky", 450, 100, 8},
      {"the missing icon draws nothing", 520, 270, 0},
  };
  for (const Probe& p : probes) EXPECT_EQ(r.Px(p.x, p.y), p.colour) << p.what;
  EXPECT_FALSE(std::filesystem::exists(r.Path("NOSUCH.ICO"))) << "no empty file left behind";
  EXPECT_EQ(rt.fields[3], "NOOP") << "skipped and kept";
  EXPECT_EQ(rt.tb.pointer.mode, 2);
}

TEST(Showdefs, ShortListsAndSlotsDrawNothing) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  FieldRecord field;
  field.width = 10;
  field.x = 100;
  field.y = 50;
  field.colour = 4;
  // Taken before anything is drawn, as the picture every later call must leave unchanged.
  const std::vector<uint8_t> empty = r.Screen();
  // Slot 2 becomes a record only when the count reaches 3, so with 1 or 2 the valid definitions
  // stored there must not be drawn.
  for (const int16_t count : {1, 2}) {
    SCOPED_TRACE(count);
    rt.fields[2] = field.Format();  // at the count: not a record yet
    rt.switches[2] = SwitchRecord{"S", 14, 200, 80, ""}.Format();
    rt.buttons[2] = ButtonRecord{"Go", "", 2, 80, 15, 300, 200, "", ""}.Format();
    rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = count;
    SHOWDEFS(rt);
    EXPECT_EQ(test::FirstDifference(r.Screen(), empty), "");
  }
  rt.fields[2] = "";
  rt.switches[2] = "NOOP";
  rt.buttons[2] = "";
  // Now the count does include slot 2, so it is the empty or NOOP content that keeps the screen
  // unchanged. The icon button count stays at 2 from the loop.
  rt.field_count = rt.switch_count = rt.button_count = 3;
  SHOWDEFS(rt);
  EXPECT_EQ(test::FirstDifference(r.Screen(), empty), "") << "empty and NOOP records";
}

}  // namespace
}  // namespace qvx
