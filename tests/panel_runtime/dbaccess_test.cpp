#include "panel_runtime/dbaccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/basic/val.h"
#include "platform/dbkit/dbf.h"
#include "platform/dbkit/dbx.h"
#include "tests/panel_runtime/runtime_rig.h"
#include "tests/support/file_size_limit.h"

namespace qvx {
namespace {

using test::RuntimeRig;

std::string Pad(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// A field record of 260 characters: name in 1-15, width in 23-24, the key
// flag 14th from the end.
std::string FieldRecord(const std::string& name, int width, bool key) {
  std::string r = Pad(name, 15) + "   07  " + (width < 10 ? "0" : "") + std::to_string(width);
  r = Pad(r, 260);
  r[246] = key ? '1' : '0';
  return r;
}
std::string SwitchRecord(const std::string& name) { return Pad(name, 15) + "07100100"; }

// NAME (10, the key), CITY (8) and the switch MEMBER: records of 19.
class DbAccess : public ::testing::Test {
 protected:
  DbAccess() {
    std::array<uint8_t, 14> init{};
    init[4] = 3;
    EXPECT_EQ(rig_.m().dbkit.Call(init), 0);  // as the program's start-up does
    Panel({FieldRecord("Name", 10, true), FieldRecord("City", 8, false)}, {SwitchRecord("Member")});
  }
  void Panel(const std::vector<std::string>& fields, const std::vector<std::string>& switches) {
    PanelRuntime& rt = rig_.rt();
    for (size_t i = 0; i < fields.size(); ++i) rt.fields[i + 2] = fields[i];
    rt.field_count = int16_t(fields.size() + 2);
    for (size_t i = 0; i < switches.size(); ++i) rt.switches[i + 2] = switches[i];
    rt.switch_count = int16_t(switches.size() + 2);
    rt.record_length = 0;
    for (const std::string& f : fields)
      if (f.size() > 24) rt.record_length = int16_t(rt.record_length + IntVal(f.substr(22, 2)));
    rt.record_length = int16_t(rt.record_length + int16_t(switches.size()));
  }
  // One call: the record and the op as they come back.
  std::string Call(int16_t& op, std::string record, const std::string& base = "CLUB") {
    int16_t spare1 = 0, spare2 = 0;
    DBACCESS(rig_.rt(), op, spare1, spare2, record, base);
    return record;
  }
  std::string Call(int op, const std::string& record = "") {
    int16_t o = int16_t(op);
    return Call(o, record);
  }

  RuntimeRig rig_;
};

std::string Member(const std::string& name, const std::string& city, bool member = true) {
  return Pad(name, 10) + Pad(city, 8) + (member ? "1" : "0");
}

// The operations in sequence from a missing database: each step's record
// and op as they come back.
TEST_F(DbAccess, OperationSequences) {
  const std::string a = Member("Adams", "Leeds"), b = Member("Brown", "York"), c = Member("Cole", "Hull", false);
  struct Step {
    int16_t op;
    std::string in;
    std::string out;
    int16_t op_out;
  };
  struct Sequence {
    const char* label;
    std::vector<Step> steps;
  } sequences[] = {
      {"open creates both files and empties the record; first and last of nothing are empty",
       {{10, "left over", "", 10}, {6, "x", "", 6}, {7, "x", "", 7}, {5, "x", "", 5}, {4, "x", "", 4}, {11, "x", "x", 11}}},
      {"insert returns its status; find cuts a long key and fills a short one",
       {{10, "", "", 10}, {1, b, b, 0}, {3, "Brown     and more", b, 3}, {3, "Brown", b, 3}, {3, "brown", b, 3},
        {3, "Nobody", "Not Found...", 3}, {11, "", "", 11}}},
      {"next past the last is empty, then empty without the kit, then previous gives the last",
       {{10, "", "", 10}, {1, b, b, 0}, {1, a, a, 0}, {6, "", a, 6}, {4, "", b, 4}, {4, "", "", 4}, {4, "", "", 4},
        {5, "", b, 5}, {5, "", a, 5}, {5, "", a, 5}, {11, "", "", 11}}},
      {"last is empty and previous right after it gives the last",
       {{10, "", "", 10}, {1, a, a, 0}, {1, b, b, 0}, {7, "", "", 7}, {5, "", b, 5}, {4, "", "", 4}, {11, "", "", 11}}},
      {"update of an absent key inserts, of a present one rewrites",
       {{10, "", "", 10}, {2, c, c, 0}, {3, "Cole", c, 3}, {2, Member("Cole", "Derby"), Member("Cole", "Derby"), 0},
        {6, "", Member("Cole", "Derby"), 6}, {4, "", "", 4}, {11, "", "", 11}}},
      {"delete gives an empty record and the position past the end",
       {{10, "", "", 10}, {1, a, a, 0}, {1, b, b, 0}, {1, c, c, 0}, {8, "Brown", "", 8}, {4, "", "", 4},
        {5, "", c, 5}, {5, "", a, 5}, {3, "Brown", "Not Found...", 3}, {8, "Nobody", "Nobody    ", 8},
        {11, "", "", 11}}},
      {"a record of blanks comes back empty",
       {{10, "", "", 10}, {1, std::string(19, ' '), "", 0}, {3, "", "", 3}, {6, "", "", 6}, {11, "", "", 11}}},
      {"operation 9 changes nothing",
       {{10, "", "", 10}, {1, a, a, 0}, {9, "keep me", "keep me", 9}, {0, "keep me", "keep me", 0},
        {12, "keep me", "keep me", 12}, {6, "", a, 6}, {11, "", "", 11}}},
  };
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.label);
    for (const char* f : {"CLUB.DBF", "CLUB.DBX"}) std::remove(rig_.Path(f).c_str());
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const Step& step = s.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1) + ", op " + std::to_string(step.op));
      int16_t op = step.op;
      EXPECT_EQ(Call(op, step.in), step.out);
      EXPECT_EQ(op, step.op_out);
    }
  }
}

// Open on missing files: one character field per field record with its
// width, one of width 1 per switch record, an index on the key field.
TEST_F(DbAccess, OpenCreatesTheFilesFromTheDefinitionRecords) {
  Panel({FieldRecord("Nick", 6, false), "NOOP", FieldRecord("Swarepath123", 30, true),
         FieldRecord("Second Key", 4, true)},
        {SwitchRecord("Sysop"), SwitchRecord("Guest")});
  int16_t op = 10;
  EXPECT_EQ(Call(op, "x"), "");
  EXPECT_EQ(op, 10);
  const std::string dbf = test::ReadFile(rig_.Path("CLUB.DBF"));
  DbfLayout layout;
  ASSERT_EQ(ParseDbfHeader({reinterpret_cast<const uint8_t*>(dbf.data()), dbf.size()}, uint32_t(dbf.size()), layout),
            0);
  ASSERT_EQ(layout.fields.size(), 5u);
  const std::pair<std::string, int> want[] = {{"NICK", 6}, {"SWAREPATH1", 30}, {"SECOND KEY", 4}, {"SYSOP", 1},
                                              {"GUEST", 1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(layout.fields[i].name, want[i].first);
    EXPECT_EQ(layout.fields[i].type, 'C');
    EXPECT_EQ(layout.fields[i].length, want[i].second);
  }
  EXPECT_EQ(layout.count, 0u);
  const std::string dbx = test::ReadFile(rig_.Path("CLUB.DBX"));
  ASSERT_EQ(dbx.size(), 512u);
  EXPECT_EQ(dbx.substr(24, 11), std::string("SWAREPATH1\0", 11));  // the first key field
  EXPECT_EQ(uint8_t(dbx[10]), 32);
  Call(11);
}

TEST_F(DbAccess, KeyOrderAndReopen) {
  ASSERT_EQ(Call(10), "");
  std::mt19937 random(3);
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) {
    std::string name = "M" + std::to_string(random() % 100000);
    if (std::any_of(records.begin(), records.end(), [&](const std::string& r) { return r.substr(0, 10) == Pad(name, 10); }))
      continue;
    records.push_back(Member(name, "C" + std::to_string(i), i % 2));
    int16_t op = 1;
    Call(op, records.back());
    ASSERT_EQ(op, 0);
  }
  Call(11);
  std::sort(records.begin(), records.end());
  ASSERT_EQ(Call(10), "");
  std::vector<std::string> walked;
  for (std::string r = Call(6); !r.empty(); r = Call(4)) walked.push_back(r);
  EXPECT_EQ(walked, records);
  EXPECT_EQ(Call(3, records[17].substr(0, 10)), records[17]);
  Call(11);
  EXPECT_EQ(rig_.m().dbkit.open_files(), 0);
}

// The icon editor's start-up: one description line with the key field
// SWAREPATH, record length 1024, then open, first and close.
TEST_F(DbAccess, IconEditorReadsTheFirstProfileRecord) {
  Panel({FieldRecord("SWAREPATH", 30, true), FieldRecord("BBSNAME", 20, false)}, {});
  int16_t open = 10;
  Call(open, "", "QVXPROFI");
  for (const char* path : {"C:\\QUORVEX\\WARE", "C:\\BBS\\DOORS", "D:\\FILES"}) {
    int16_t op = 1;
    Call(op, Pad(path, 30) + Pad("Quorvex", 20), "QVXPROFI");
  }
  int16_t close = 11;
  Call(close, "", "QVXPROFI");
  std::remove(rig_.Path("QVXPROFI.DBX").c_str());  // the configuration program keeps none

  PanelRuntime& rt = rig_.rt();
  rt.fields[2] = "SWAREPATH      1  010030284087 10000000001000";
  rt.field_count = 3;
  rt.switch_count = 1;
  rt.record_length = 1024;
  std::string profile;
  for (int16_t op : {10, 6, 11}) {
    int16_t o = op;
    std::string got = Call(o, profile, "QVXPROFI");
    if (op == 6) profile = got;
  }
  // The first by key, then the rest of the 1,024-byte buffer: the record
  // length counts from the second character.
  EXPECT_EQ(profile, Pad("C:\\BBS\\DOORS", 30) + Pad("Quorvex", 20) + std::string(1023 - 50, ' '));
  EXPECT_EQ(test::ReadFile(rig_.Path("QVXPROFI.DBX")).substr(24, 10), std::string("SWAREPATH\0", 10));
  EXPECT_EQ(rig_.m().dbkit.open_files(), 0);
}

// With the key field second, an update still finds the record by its key.
TEST_F(DbAccess, UpdateFindsTheRecordByItsKeyField) {
  Panel({FieldRecord("City", 8, false), FieldRecord("Name", 10, true)}, {});
  ASSERT_EQ(Call(10), "");
  int16_t op = 1;
  Call(op, Pad("Leeds", 8) + Pad("Adams", 10));
  op = 2;
  Call(op, Pad("York", 8) + Pad("Adams", 10));
  EXPECT_EQ(op, 0);
  EXPECT_EQ(Call(6), Pad("York", 8) + Pad("Adams", 10));
  EXPECT_EQ(Call(4), "");  // one record, not two
  Call(11);
}

// Records longer than 1,023 characters go in and come back whole, with
// nothing in their tail of the record read before them.
TEST_F(DbAccess, RecordsLongerThanOneKilobyteStayWhole) {
  std::vector<std::string> fields;
  for (int i = 0; i < 12; ++i) fields.push_back(FieldRecord("F" + std::to_string(i), i == 0 ? 10 : 99, i == 0));
  Panel(fields, {});  // records of 1,099 characters
  auto record = [](const std::string& name, char fill) { return Pad(name, 10) + std::string(11 * 99, fill); };
  const std::string a = record("Adams", 'a'), b = record("Brown", 'b'), moved = record("Brown", 'c');
  int16_t op = 10;
  ASSERT_EQ(Call(op, ""), "");
  ASSERT_EQ(op, 10);
  op = 1;
  Call(op, a);
  ASSERT_EQ(op, 0);
  EXPECT_EQ(Call(6), a);  // the record buffer holds Adams
  op = 1;
  Call(op, b);
  ASSERT_EQ(op, 0);
  EXPECT_EQ(Call(3, "Brown"), b);
  op = 2;  // its find reads the old Brown first
  Call(op, moved);
  ASSERT_EQ(op, 0);
  EXPECT_EQ(Call(3, "Brown"), moved);
  Call(11);

  const std::string dbf = test::ReadFile(rig_.Path("CLUB.DBF"));
  DbfLayout layout;
  ASSERT_EQ(ParseDbfHeader({reinterpret_cast<const uint8_t*>(dbf.data()), dbf.size()}, uint32_t(dbf.size()), layout),
            0);
  ASSERT_EQ(layout.count, 2u);
  EXPECT_EQ(dbf.substr(layout.header_length, 1100), " " + a);
  EXPECT_EQ(dbf.substr(layout.header_length + 1100u, 1100), " " + moved);
}

// An insert that finds no room says so and stores nothing: made again once
// there is room, the record is there once.
TEST_F(DbAccess, InsertWithoutRoomStoresNothing) {
  ASSERT_EQ(Call(10), "");
  for (int i = 0; i < 30; ++i) {
    int16_t op = 1;
    Call(op, Member("M" + std::to_string(i), "Leeds"));
    ASSERT_EQ(op, 0);
  }
  const std::string dbf = test::ReadFile(rig_.Path("CLUB.DBF")), dbx = test::ReadFile(rig_.Path("CLUB.DBX"));
  const std::string late = Member("Zed", "York");
  {
    test::FileSizeLimit full(dbf.size());
    int16_t op = 1;
    Call(op, late);
    EXPECT_EQ(op, kit_status::kDiskFull);
    EXPECT_TRUE(test::ReadFile(rig_.Path("CLUB.DBF")) == dbf);
    EXPECT_TRUE(test::ReadFile(rig_.Path("CLUB.DBX")) == dbx);
  }
  int16_t op = 1;
  Call(op, late);
  EXPECT_EQ(op, 0);
  Call(11);
  ASSERT_EQ(Call(10), "");
  int copies = 0, records = 0;
  for (std::string r = Call(6); !r.empty(); r = Call(4), ++records) copies += r == late;
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(records, 31);
  Call(11);
}

// What the database access refuses, with the status in op and no file made
// or changed.
TEST_F(DbAccess, OpenThatCannotBeDone) {
  // 99 fields and 39 switches: more than 120 descriptors.
  std::vector<std::string> fields, switches;
  for (int i = 0; i < 99; ++i) fields.push_back(FieldRecord("F" + std::to_string(i), 1, i == 0));
  for (int i = 0; i < 39; ++i) switches.push_back(SwitchRecord("S" + std::to_string(i)));
  Panel(fields, switches);
  int16_t op = 10;
  Call(op, "");
  EXPECT_EQ(op, kit_status::kBadFieldList);
  EXPECT_FALSE(std::filesystem::exists(rig_.Path("CLUB.DBF")));

  // No key field: the data file is made, the index cannot be.
  Panel({FieldRecord("Name", 10, false)}, {});
  op = 10;
  Call(op, "");
  EXPECT_EQ(op, kit_status::kBadKeyExpression);
  EXPECT_FALSE(std::filesystem::exists(rig_.Path("CLUB.DBX")));
  op = 11;
  Call(op, "");

  // A damaged data file is reported and left alone.
  Panel({FieldRecord("Name", 10, true)}, {});
  rig_.Write("BROKEN.DBF", "\x03 not really a data file");
  op = 10;
  Call(op, "", "BROKEN");
  EXPECT_EQ(op, kit_status::kDamagedData);
  EXPECT_EQ(test::ReadFile(rig_.Path("BROKEN.DBF")), "\x03 not really a data file");
  EXPECT_FALSE(std::filesystem::exists(rig_.Path("BROKEN.DBX")));

  // A base that does not fit the name buffer with ".DBF" does nothing.
  op = 10;
  EXPECT_EQ(Call(op, "as it came", std::string(60, 'A')), "as it came");
  EXPECT_EQ(op, 10);
  EXPECT_EQ(rig_.m().dbkit.open_files(), 0);
}

}  // namespace
}  // namespace qvx
