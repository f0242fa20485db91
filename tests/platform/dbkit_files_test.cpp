// The database kit's files: dBASE III data files that other readers read
// and that other writers wrote, the index kept in key order and in step
// with its data file, and what damaged or foreign files get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/dbkit/dbf.h"
#include "platform/dbkit/dbx.h"
#include "tests/platform/kit_rig.h"
#include "tests/support/file_size_limit.h"

namespace qvx {
namespace {

using test::KitField;
using test::KitRig;
namespace fn = kit_function;

std::string Pad(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// NAME C(12) CITY C(8) AGE N(3): records of 24 bytes with the delete flag.
const std::vector<KitField> kPeople = {{"NAME", 'C', 12}, {"CITY", 'C', 8}, {"AGE", 'N', 3}};
std::string Person(const std::string& name, const std::string& city, int age) {
  char n[8];
  std::snprintf(n, sizeof n, "%3d", age);
  return " " + Pad(name, 12) + Pad(city, 8) + n;
}

class KitFiles : public ::testing::Test {
 protected:
  // PEOPLE.DBF indexed on NAME, open.
  void MakePeople(uint16_t flags = 2) {
    ASSERT_EQ(rig_.CreateData("PEOPLE.DBF", kPeople), 0);
    ASSERT_EQ(rig_.OpenData("PEOPLE.DBF", pair_.data), 0);
    ASSERT_EQ(rig_.CreateIndex("PEOPLE.DBX", "name", pair_.data, flags), 0);
    ASSERT_EQ(rig_.OpenIndex("PEOPLE.DBX", pair_.data, pair_.index), 0);
  }
  uint16_t Insert(const std::string& record, uint32_t* number = nullptr) {
    std::string r = record;
    uint32_t n = 0;
    const uint16_t s = rig_.Access(fn::kInsert, pair_.index, &r, nullptr, &n);
    if (number) *number = n;
    return s;
  }
  uint16_t Find(const std::string& key, std::string& record, uint32_t* number = nullptr) {
    std::string k = key;
    record = "";
    uint32_t n = 0;
    const uint16_t s = rig_.Access(fn::kEqual, pair_.index, &record, &k, &n, 24);
    if (number) *number = n;
    return s;
  }
  uint16_t Flush() {
    const uint16_t a = rig_.Handle(fn::kFlushIndex, pair_.index);
    const uint16_t b = rig_.Handle(fn::kFlushData, pair_.data);
    return a ? a : b;
  }
  // The data file's records as a fresh reader sees them, delete flag first.
  std::vector<std::string> DataRecords(const std::string& name) {
    std::vector<std::string> out;
    uint16_t h = 0;
    if (rig_.dos().Open(name, 0, h) != 0) return out;
    uint32_t length = 0;
    rig_.dos().FileLength(h, length);
    DataFile data(rig_.dos(), h, length, false);
    EXPECT_EQ(data.Load(), 0);
    std::vector<uint8_t> r(data.layout().record_length);
    for (uint32_t i = 1; i <= data.count(); ++i) {
      EXPECT_EQ(data.ReadRecord(i, r), 0);
      out.emplace_back(r.begin(), r.end());
    }
    rig_.dos().Close(h);
    return out;
  }

  KitRig rig_;
  KitRig::Pair pair_;
};

// ---------------------------------------------------------------- the formats

TEST(DbfHeader, WrittenAndReadBack) {
  uint16_t status = 99;
  DbfLayout made;
  const std::vector<uint8_t> bytes =
      BuildDbfHeader({{"name", 'C', 20, 0, 0}, {"AGE", 'N', 3, 0, 0}, {"BORN", 'D', 8, 0, 0}, {"OK", 'L', 1, 0, 0}},
                     {1994, 6, 15}, status, &made);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(bytes.size(), 32u + 4 * 32 + 1);
  EXPECT_EQ(bytes[0], 0x03);
  EXPECT_EQ(bytes[1], 94);
  EXPECT_EQ(bytes[2], 6);
  EXPECT_EQ(bytes[3], 15);
  EXPECT_EQ(bytes.back(), 0x0D);
  DbfLayout read;
  ASSERT_EQ(ParseDbfHeader(bytes, uint32_t(bytes.size()), read), 0);
  EXPECT_EQ(read.header_length, 161);
  EXPECT_EQ(read.record_length, 1 + 20 + 3 + 8 + 1);
  ASSERT_EQ(read.fields.size(), 4u);
  EXPECT_EQ(read.fields[0].name, "NAME");  // dBASE keeps names in capitals
  EXPECT_EQ(read.fields[1].offset, 21);
  EXPECT_EQ(read.fields[3].type, 'L');
  EXPECT_EQ(read.Find("born"), &read.fields[2]);
}

TEST(DbfHeader, FieldListsDbaseCannotHold) {
  struct Case {
    const char* label;
    std::vector<DbfField> fields;
  } cases[] = {
      {"no field", {}},
      {"empty name", {{"", 'C', 5, 0, 0}}},
      {"name of 11 characters", {{"ABCDEFGHIJK", 'C', 5, 0, 0}}},
      {"name with a control code", {{"A\x01", 'C', 5, 0, 0}}},
      {"the same name twice", {{"A", 'C', 5, 0, 0}, {"a", 'C', 3, 0, 0}}},
      {"width 0", {{"A", 'C', 0, 0, 0}}},
      {"width 255", {{"A", 'C', 255, 0, 0}}},
      {"memo field", {{"A", 'M', 10, 0, 0}}},
      {"date of 6", {{"A", 'D', 6, 0, 0}}},
      {"number with all decimals", {{"A", 'N', 3, 3, 0}}},
      {"record over 4000 bytes", std::vector<DbfField>(17, {"A", 'C', 250, 0, 0})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.fields.size() == 17)
      for (size_t i = 0; i < c.fields.size(); ++i) c.fields[i].name = "F" + std::to_string(i);
    uint16_t status = 0;
    EXPECT_TRUE(BuildDbfHeader(c.fields, {}, status).empty());
    EXPECT_EQ(status, kit_status::kBadFieldList);
  }
}

TEST(DbxHeader, AsCreateWritesItForAnEmptyIndex) {
  KitRig rig;
  ASSERT_EQ(rig.CreateData("P.DBF", {{"SWAREPATH", 'C', 30}}), 0);
  uint16_t data = 0;
  ASSERT_EQ(rig.OpenData("P.DBF", data), 0);
  ASSERT_EQ(rig.CreateIndex("P.DBX", "swarepath", data), 0);
  const std::string x = rig.Get("P.DBX");
  ASSERT_EQ(x.size(), 512u);
  auto byte = [&](size_t i) { return uint8_t(x[i]); };
  auto word = [&](size_t i) { return uint16_t(byte(i) | (byte(i + 1) << 8)); };
  EXPECT_EQ(byte(0), 20);
  EXPECT_EQ(word(8), 1);
  EXPECT_EQ(byte(10), 32);           // key length: width + 2
  EXPECT_EQ(byte(11), 509 / 37);     // keys a node
  EXPECT_EQ(word(12), 437);
  EXPECT_EQ(word(14), 1);
  EXPECT_EQ(word(22), 0x4002);
  EXPECT_EQ(x.substr(24, 10), std::string("SWAREPATH\0", 10));
  EXPECT_EQ(word(254), 256);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(byte(256 + size_t(c)), Dos::CollatingTable()[size_t(c)]) << c;
  for (size_t i : {1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21}) EXPECT_EQ(byte(i), 0) << i;
  for (size_t i = 34; i < 254; ++i) ASSERT_EQ(byte(i), 0) << i;

  std::array<uint8_t, 512> bytes{};
  std::copy(x.begin(), x.end(), bytes.begin());
  DbxHeader h;
  ASSERT_EQ(ParseDbxHeader(bytes, 512, h), 0);
  EXPECT_EQ(BuildDbxHeader(h), bytes);
}

// ---------------------------------------------------------------- records in key order

TEST_F(KitFiles, CreateInsertFindUpdateDeleteReopen) {
  MakePeople();
  uint32_t n = 0;
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40), &n), 0);
  EXPECT_EQ(n, 1u);
  ASSERT_EQ(Insert(Person("Jones", "York", 31), &n), 0);
  EXPECT_EQ(n, 2u);
  std::string r;
  ASSERT_EQ(Find(Pad("Jones", 12), r, &n), 0);
  EXPECT_EQ(r, Person("Jones", "York", 31));
  EXPECT_EQ(n, 2u);
  ASSERT_EQ(Find(Pad("Nobody", 12), r), kit_status::kKeyNotFound);

  // Update record 2 under a new key: the old key leaves the index.
  std::string changed = Person("Brown", "York", 32);
  uint32_t two = 2;
  std::string key;
  ASSERT_EQ(rig_.Access(fn::kUpdate, pair_.index, &changed, &key, &two), 0);
  EXPECT_EQ(key, Pad("Brown", 12));
  EXPECT_EQ(Find(Pad("Jones", 12), r), kit_status::kKeyNotFound);
  ASSERT_EQ(Find(Pad("brown", 12), r), 0);  // keys sort and match as their capitals
  EXPECT_EQ(r, Person("Brown", "York", 32));

  std::string gone = Pad("Smith", 12);
  uint32_t none = 0;
  ASSERT_EQ(rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &gone, &none), 0);
  EXPECT_EQ(none, 1u);
  EXPECT_EQ(rig_.Walk(pair_.index, 24), std::vector<std::string>{Person("Brown", "York", 32)});
  rig_.ClosePair(pair_);
  EXPECT_EQ(rig_.kit().open_files(), 0);

  rig_.Reboot();
  ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
  EXPECT_EQ(rig_.Walk(pair_.index, 24), std::vector<std::string>{Person("Brown", "York", 32)});
  // The deleted record stays in the file, marked as dBASE marks it.
  const std::vector<std::string> records = DataRecords("PEOPLE.DBF");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "*" + Person("Smith", "Leeds", 40).substr(1));
  EXPECT_EQ(rig_.Get("PEOPLE.DBF").back(), '\x1A');
}

TEST_F(KitFiles, KeyOrderOverManyRecords) {
  MakePeople();
  std::mt19937 random(7);
  std::multimap<std::string, std::string> expected;  // by the key's capitals, then insertion order
  const char* cities[] = {"Leeds", "York", "Hull", "Derby"};
  for (int i = 0; i < 6000; ++i) {
    std::string name;
    const int letters = 1 + int(random() % 12);
    for (int j = 0; j < letters; ++j) name += char((random() % 2 ? 'a' : 'A') + random() % 26);
    if (i % 50 == 0) name = "Twin";  // duplicates keep the order they came in
    const std::string record = Person(name, cities[i % 4], i % 100);
    ASSERT_EQ(Insert(record), 0) << i;
    std::string upper = Pad(name, 12);
    for (char& c : upper) c = char(toupper(static_cast<unsigned char>(c)));
    expected.emplace(upper, record);
    if (i % 1000 == 999) {
      ASSERT_EQ(Flush(), 0);
    }
  }
  rig_.ClosePair(pair_);
  rig_.Reboot();
  ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
  std::vector<std::string> want;
  for (const auto& [key, record] : expected) want.push_back(record);
  EXPECT_EQ(rig_.Walk(pair_.index, 24), want);
  std::reverse(want.begin(), want.end());
  // Backwards, duplicates come last-in first: the reverse of the same order.
  EXPECT_EQ(rig_.Walk(pair_.index, 24, true), want);
  std::string r;
  ASSERT_EQ(Find(Pad("TWIN", 12), r), 0);
  EXPECT_EQ(r, expected.find(Pad("TWIN", 12))->second);  // the first of them
}

TEST_F(KitFiles, UniqueIndexRefusesAnEqualKeyBeforeWriting) {
  MakePeople(3);
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40)), 0);
  EXPECT_EQ(Insert(Person("SMITH", "York", 1)), kit_status::kKeyExists);
  ASSERT_EQ(Insert(Person("Jones", "York", 31)), 0);
  std::string moved = Person("smith", "Hull", 2);
  uint32_t two = 2;
  EXPECT_EQ(rig_.Access(fn::kUpdate, pair_.index, &moved, nullptr, &two), kit_status::kKeyExists);
  rig_.ClosePair(pair_);
  EXPECT_EQ(DataRecords("PEOPLE.DBF"),
            (std::vector<std::string>{Person("Smith", "Leeds", 40), Person("Jones", "York", 31)}));
}

TEST_F(KitFiles, CursorAtTheEnds) {
  MakePeople();
  std::string r;
  EXPECT_EQ(rig_.Access(fn::kFirst, pair_.index, &r, nullptr, nullptr, 24), kit_status::kNoRecord);
  EXPECT_EQ(rig_.Access(fn::kLast, pair_.index, &r, nullptr, nullptr, 24), kit_status::kNoRecord);
  ASSERT_EQ(Insert(Person("B", "", 0)), 0);
  ASSERT_EQ(Insert(Person("A", "", 0)), 0);
  struct Step {
    uint16_t function;
    uint16_t status;
    std::string name;  // of the record that comes back
  } steps[] = {
      {fn::kLast, 0, "B"},          {fn::kNext, kit_status::kPastLast, ""},
      {fn::kNext, kit_status::kPastLast, ""}, {fn::kPrevious, 0, "B"},
      {fn::kPrevious, 0, "A"},      {fn::kPrevious, kit_status::kBeforeFirst, ""},
      {fn::kNext, 0, "A"},          {fn::kFirst, 0, "A"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.function) + " -> " + s.name);
    EXPECT_EQ(rig_.Access(s.function, pair_.index, &r, nullptr, nullptr, 24), s.status);
    if (!s.name.empty()) {
      EXPECT_EQ(r, Person(s.name, "", 0));
    }
  }
  // After a find that fails the next key is the one above the value.
  std::string k = Pad("AA", 12);
  EXPECT_EQ(rig_.Access(fn::kEqual, pair_.index, &r, &k, nullptr, 24), kit_status::kKeyNotFound);
  EXPECT_EQ(rig_.Access(fn::kNext, pair_.index, &r, nullptr, nullptr, 24), 0);
  EXPECT_EQ(r, Person("B", "", 0));
}

// ---------------------------------------------------------------- other readers and writers

// dbfread (Debian: python3-dbfread) reads what the kit wrote.
TEST_F(KitFiles, IndependentReaderReadsOurFile) {
  const char* python = "/usr/bin/python3";
  if (std::system((std::string(python) + " -c 'import dbfread' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "python3-dbfread is not installed (apt-get install python3-dbfread)";
  MakePeople();
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40)), 0);
  ASSERT_EQ(Insert(Person("Jones", "York", 31)), 0);
  ASSERT_EQ(Insert(Person("Gone", "Hull", 5)), 0);
  std::string gone = Pad("Gone", 12);
  ASSERT_EQ(rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &gone), 0);
  ASSERT_EQ(Insert(Person("Ng", "", 7)), 0);
  rig_.ClosePair(pair_);

  const std::string out = rig_.Path("dbfread.txt");
  const std::string script =
      "import dbfread\n"
      "t = dbfread.DBF('" + rig_.Path("PEOPLE.DBF") + "', char_decode_errors='strict')\n"
      "o = open('" + out + "', 'w')\n"
      "o.write('%d %s %s\\n' % (len(t), t.date, [f.name + f.type + str(f.length) for f in t.fields]))\n"
      "for r in t: o.write('%r\\n' % (list(r.values()),))\n"
      "for r in t.deleted: o.write('deleted %r\\n' % (list(r.values()),))\n";
  rig_.Put("read.py", script);
  ASSERT_EQ(std::system((std::string(python) + " " + rig_.Path("read.py")).c_str()), 0);
  EXPECT_EQ(rig_.Get("dbfread.txt"),
            "3 1994-06-15 ['NAMEC12', 'CITYC8', 'AGEN3']\n"
            "['Smith', 'Leeds', 40]\n"
            "['Jones', 'York', 31]\n"
            "['Ng', '', 7]\n"
            "deleted ['Gone', 'Hull', 5]\n");
}

std::string Fixture(const std::string& name) { return test::ReadFile(std::string(QVX_TEST_DATA_DIR) + "/dbf/" + name); }

// Files that python3-dbf and shapelib wrote (tools/make_dbf_fixtures.sh):
// an index built over them finds the records that are not deleted.
TEST_F(KitFiles, ReadsFilesOtherToolsWrote) {
  struct Case {
    const char* file;
    const char* key;
    size_t length;
    std::vector<std::string> in_key_order;  // the records' first characters after the flag
  } cases[] = {
      {"PYDBF.DBF", "NAME", 1 + 20 + 15 + 3 + 8 + 1,
       {" adam Berg           Bergen          2719911224F", " Mia Holm            Tromso          51        ?",
        " Zoe Quist           Oslo            3419930401T"}},
      {"SHAPELIB.DBF", "name", 1 + 12 + 6, {" alpha         3.00", " Bravo        12.50", " Charlie     100.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    rig_.Put("OTHER.DBF", Fixture(c.file));
    std::remove(rig_.Path("OTHER.DBX").c_str());
    KitRig::Pair p;
    ASSERT_EQ(rig_.OpenData("OTHER.DBF", p.data), 0);
    ASSERT_EQ(rig_.CreateIndex("OTHER.DBX", c.key, p.data), 0);
    ASSERT_EQ(rig_.OpenIndex("OTHER.DBX", p.data, p.index), 0);
    EXPECT_EQ(rig_.Walk(p.index, c.length), c.in_key_order);
    rig_.ClosePair(p);
    EXPECT_EQ(rig_.Get("OTHER.DBF"), Fixture(c.file));  // reading changes nothing
  }
}

// ---------------------------------------------------------------- bad files

TEST_F(KitFiles, DamagedOrForeignDataFilesGetAStatus) {
  MakePeople();
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40)), 0);
  ASSERT_EQ(Insert(Person("Jones", "York", 31)), 0);
  rig_.ClosePair(pair_);
  const std::string good = rig_.Get("PEOPLE.DBF");  // 32 + 3 x 32 + 1 = 129 bytes of header
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* label;
    std::string bytes;
    uint16_t status;
  } cases[] = {
      {"empty", "", kit_status::kDamagedData},
      {"shorter than a header", good.substr(0, 20), kit_status::kDamagedData},
      {"header cut", good.substr(0, 100), kit_status::kDamagedData},
      {"records cut", good.substr(0, 129 + 30), kit_status::kDamagedData},
      {"dBASE III with memo", Fixture("MEMO.DBF"), kit_status::kNotDbase},
      {"Visual FoxPro", Fixture("FOXPRO.DBF"), kit_status::kNotDbase},
      {"dBASE IV with memo", with(0, "\x8B"), kit_status::kNotDbase},
      {"dBASE 7", with(0, "\x04"), kit_status::kNotDbase},
      {"a billion records", with(4, std::string("\x00\xCA\x9A\x3B", 4)), kit_status::kDamagedData},
      {"header longer than the file", with(8, "\xFF\xFF"), kit_status::kDamagedData},
      {"header of no field", with(8, std::string("\x21\x00", 2)), kit_status::kDamagedData},
      {"record length off by one", with(10, std::string("\x19\x00", 2)), kit_status::kDamagedData},
      {"no terminator", with(128, " "), kit_status::kDamagedData},
      {"field of width 0", with(32 + 16, std::string(1, '\0')), kit_status::kDamagedData},
      {"memo field", with(32 + 11, "M"), kit_status::kNotDbase},
      {"nameless field", with(32, std::string(1, '\0')), kit_status::kDamagedData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rig_.Put("BAD.DBF", c.bytes);
    uint16_t h = 0;
    EXPECT_EQ(rig_.OpenData("BAD.DBF", h), c.status);
    EXPECT_EQ(rig_.kit().open_files(), 0);
    EXPECT_EQ(rig_.Get("BAD.DBF"), c.bytes);
  }
  // A file longer than its records (a write that went no further than the
  // records) is still read as its header says.
  rig_.Put("LONG.DBF", good + "half a record");
  uint16_t h = 0;
  ASSERT_EQ(rig_.OpenData("LONG.DBF", h), 0);
  EXPECT_EQ(rig_.Handle(fn::kCloseData, h), 0);
}

TEST_F(KitFiles, DamagedIndexFilesGetAStatus) {
  MakePeople();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Insert(Person("N" + std::to_string(i * 7919 % 1000), "", i)), 0);
  rig_.ClosePair(pair_);
  const std::string good = rig_.Get("PEOPLE.DBX");  // key length 14: 26 keys a node
  ASSERT_GT(good.size(), 2048u);
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const uint8_t root = uint8_t(good[4]);
  // The root's first child pointer, at 3 + 14 in its node.
  const size_t root_child = size_t(root) * 512 + 3 + 14;
  struct Case {
    const char* label;
    std::string bytes;
    uint16_t open;   // the open's status
    uint16_t walk;   // then the first record's, when the open succeeded
  } cases[] = {
      {"empty", "", kit_status::kDamagedIndex, 0},
      {"cut in the header", good.substr(0, 300), kit_status::kDamagedIndex, 0},
      {"cut in the nodes", good.substr(0, 1024), kit_status::kDamagedIndex, 0},
      {"another format", with(0, "\x21"), kit_status::kDamagedIndex, 0},
      {"key length of another field", with(10, "\x0A"), kit_status::kDamagedIndex, 0},
      {"keys a node that do not fit", with(11, "\x30"), kit_status::kDamagedIndex, 0},
      {"key of no field", with(24, "NAMEX"), kit_status::kDamagedIndex, 0},
      {"expression without its end", with(24, std::string(230, 'A')), kit_status::kDamagedIndex, 0},
      {"root beyond the nodes", with(4, "\xFF\xFF"), kit_status::kDamagedIndex, 0},
      {"collating table lost", with(254, std::string(2, '\0')), kit_status::kDamagedIndex, 0},
      {"root of another kind", with(size_t(root) * 512, "\x07"), 0, kit_status::kDamagedIndex},
      {"root holding too many", with(size_t(root) * 512 + 1, "\xFF"), 0, kit_status::kDamagedIndex},
      {"child beyond the nodes", with(root_child, "\xFF\xFF\xFF\x00"), 0, kit_status::kDamagedIndex},
      {"root that is its own child", with(root_child, std::string({char(root), 0, 0, 0})), 0,
       kit_status::kDamagedIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rig_.Put("PEOPLE.DBX", c.bytes);
    KitRig::Pair p;
    ASSERT_EQ(rig_.OpenData("PEOPLE.DBF", p.data), 0);
    EXPECT_EQ(rig_.OpenIndex("PEOPLE.DBX", p.data, p.index), c.open);
    if (c.open == 0) {
      std::string r;
      EXPECT_EQ(rig_.Access(fn::kFirst, p.index, &r, nullptr, nullptr, 24), c.walk);
      rig_.Access(fn::kLast, p.index, &r, nullptr, nullptr, 24);  // the other side may be whole
      EXPECT_EQ(rig_.Handle(fn::kCloseIndex, p.index), 0);
    }
    EXPECT_EQ(rig_.Handle(fn::kCloseData, p.data), 0);
    EXPECT_EQ(rig_.Get("PEOPLE.DBX"), c.bytes);
  }
  // A key that names a record the data file does not have.
  rig_.Put("PEOPLE.DBX", good);
  std::string data = rig_.Get("PEOPLE.DBF");
  data[4] = 100;  // 100 of the 200 records
  data.resize(129 + 100 * 24);
  rig_.Put("PEOPLE.DBF", data);
  ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
  std::string r;
  uint16_t s = rig_.Access(fn::kFirst, pair_.index, &r, nullptr, nullptr, 24);
  for (int i = 0; i < 300 && s == 0; ++i) s = rig_.Access(fn::kNext, pair_.index, &r, nullptr, nullptr, 24);
  EXPECT_EQ(s, kit_status::kDamagedIndex);
}

// ---------------------------------------------------------------- writes that fail

// Every write of a flush in turn fails and the PC goes down with it: the two
// files open again, and the index names exactly the records the data file
// holds, either as they were before or with the last changes.
TEST_F(KitFiles, AFlushThatFailsHalfWayLeavesFilesReadable) {
  std::set<size_t> outcomes;
  for (int after = 0; after < 12; ++after) {
    SCOPED_TRACE("writes before the failure: " + std::to_string(after));
    for (const char* f : {"PEOPLE.DBF", "PEOPLE.DBX"}) std::remove(rig_.Path(f).c_str());
    MakePeople();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Insert(Person("Old" + std::to_string(i), "", i)), 0);
    ASSERT_EQ(Flush(), 0);
    // A change spread over many blocks of both files.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(Insert(Person("New" + std::to_string(i), "", i)), 0);
    std::string gone = Pad("Old5", 12);
    ASSERT_EQ(rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &gone), 0);
    rig_.dos().SimulateDiskError(0x0A, 1 << 30, after);
    const uint16_t failed = Flush();
    rig_.Reboot(false);

    ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0) << "flush status " << failed;
    const std::vector<std::string> walked = rig_.Walk(pair_.index, 24);
    std::multiset<std::string> in_index(walked.begin(), walked.end()), live;
    for (const std::string& r : DataRecords("PEOPLE.DBF"))
      if (r[0] != '*') live.insert(r);
    EXPECT_EQ(in_index, live);
    // Before, after, or the deletion flag out without the new count.
    EXPECT_TRUE(live.size() == 100 || live.size() == 99 || live.size() == 399) << live.size();
    outcomes.insert(live.size());
    rig_.ClosePair(pair_);
  }
  EXPECT_EQ(outcomes, (std::set<size_t>{99, 100, 399}));  // the failure struck at every stage
}

// 200 people, N0 to N999 in no order, on the disk: a data file of 4,930
// bytes (its second block holds records 166 on) and an index of 17 nodes.
class KitFilesOfPeople : public KitFiles {
 protected:
  void SetUp() override {
    MakePeople();
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Insert(Someone(i)), 0);
    ASSERT_EQ(Flush(), 0);
  }
  static std::string Someone(int i, const std::string& city = "") {
    return Person("N" + std::to_string(i * 7919 % 1000), city, i);
  }
  std::pair<std::string, std::string> Files() { return {rig_.Get("PEOPLE.DBF"), rig_.Get("PEOPLE.DBX")}; }
  std::multiset<std::string> InKeyOrder() {
    const std::vector<std::string> walked = rig_.Walk(pair_.index, 24);
    return {walked.begin(), walked.end()};
  }
};

// A change whose flush finds no room is not stored: both files stay as they
// were, byte for byte, then and after the close, so that the same change
// made again once there is room is there once.
TEST_F(KitFilesOfPeople, AChangeThatFailsForWantOfRoomLeavesBothFilesAsTheyWere) {
  const std::string n691 = Someone(189), n691_moved = Someone(189, "Leeds");  // record 190, in block 1
  struct Case {
    const char* label;
    bool data_limit;  // the limit at the data file's length, else at the index's
    uint64_t limit;   // when not 0: no file may reach past this
    // One change and its flush, the n-th of a run (the first that fails is taken).
    std::function<uint16_t(int n)> change;
    std::vector<std::string> gone, added;  // the records it takes away and adds (Z: the n-th Z)
  };
  auto insert = [&](int n) {
    const uint16_t s = Insert(Person("Z" + std::to_string(n), "", n));
    return s ? s : Flush();
  };
  auto update = [&](int) {
    std::string r = n691_moved;
    uint32_t number = 190;
    const uint16_t s = rig_.Access(fn::kUpdate, pair_.index, &r, nullptr, &number);
    return s ? s : Flush();
  };
  auto erase = [&](int) {
    std::string key = Pad("N691", 12);
    const uint16_t s = rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &key);
    return s ? s : Flush();
  };
  Case cases[] = {
      {"insert, the data file full", true, 0, insert, {}, {"Z"}},
      {"insert, the index full when a node splits", false, 0, insert, {}, {"Z"}},
      {"update, the data file's second block refused", false, 4096, update, {n691}, {n691_moved}},
      {"delete, the data file's second block refused", false, 4096, erase, {n691}, {}},
  };
  const auto people = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rig_.ClosePair(pair_);
    rig_.Put("PEOPLE.DBF", people.first);
    rig_.Put("PEOPLE.DBX", people.second);
    ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);

    int failed = -1;
    uint16_t status = 0;
    std::pair<std::string, std::string> before;
    {
      test::FileSizeLimit full(c.limit ? c.limit : c.data_limit ? people.first.size() : people.second.size());
      for (int n = 0; n < 60 && failed < 0; ++n) {
        before = Files();
        status = c.change(n);
        if (status) failed = n;
      }
      ASSERT_GE(failed, 0) << "every change found room";
      EXPECT_EQ(status, kit_status::kDiskFull);
      EXPECT_TRUE(Files() == before) << "files changed by a failed change";
    }
    rig_.ClosePair(pair_);
    EXPECT_TRUE(Files() == before) << "the failed change written at the close";

    ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
    std::multiset<std::string> want = InKeyOrder();
    ASSERT_EQ(c.change(failed), 0);
    for (const std::string& r : c.gone) {
      ASSERT_TRUE(want.count(r)) << r;
      want.erase(want.find(r));
    }
    for (const std::string& r : c.added) want.insert(r == "Z" ? Person("Z" + std::to_string(failed), "", failed) : r);
    rig_.ClosePair(pair_);
    ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
    EXPECT_EQ(InKeyOrder(), want);  // once: the failed attempt left nothing behind
  }
}

// A change the index refuses writes nothing: over a sound header and a
// damaged node, an insert, an update and a delete that meet the damage get
// the damaged-index status and leave both files as they were.
TEST_F(KitFilesOfPeople, AChangeRefusedForADamagedNodeChangesNoFile) {
  rig_.ClosePair(pair_);
  const auto people = Files();
  const size_t root = size_t(uint8_t(people.second[4])) * 512;
  auto damaged = [&](size_t at, std::string bytes) {
    std::string s = people.second;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const std::pair<const char*, std::string> damages[] = {
      {"root of another kind", damaged(root, "\x07")},
      {"first child beyond the nodes", damaged(root + 3 + 14, "\xFF\xFF\xFF\x00")},
  };
  // Each meets the first child: "A" sorts before every N, and N0 is the lowest.
  const std::pair<const char*, std::function<uint16_t()>> changes[] = {
      {"insert", [&] { return Insert(Person("A", "", 1)); }},
      {"update to a new key",
       [&] {
         std::string r = Person("A", "", 2);
         uint32_t three = 3;
         return rig_.Access(fn::kUpdate, pair_.index, &r, nullptr, &three);
       }},
      {"delete",
       [&] {
         std::string key = Pad("N0", 12);
         return rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &key);
       }},
  };
  for (const auto& [damage, index] : damages)
    for (const auto& [label, change] : changes) {
      SCOPED_TRACE(std::string(damage) + ", " + label);
      rig_.Put("PEOPLE.DBF", people.first);
      rig_.Put("PEOPLE.DBX", index);
      ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
      EXPECT_EQ(change(), kit_status::kDamagedIndex);
      EXPECT_EQ(Flush(), 0);
      rig_.ClosePair(pair_);
      EXPECT_TRUE(rig_.Get("PEOPLE.DBF") == people.first) << "data file changed";
      EXPECT_TRUE(rig_.Get("PEOPLE.DBX") == index) << "index changed";
    }
}

TEST_F(KitFiles, ReadOnlyFilesAreReadAndNotWritten) {
  MakePeople();
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40)), 0);
  rig_.ClosePair(pair_);
  const std::string dbf = rig_.Get("PEOPLE.DBF"), dbx = rig_.Get("PEOPLE.DBX");
  ASSERT_EQ(rig_.OpenData("PEOPLE.DBF", pair_.data, 0x40), 0);
  ASSERT_EQ(rig_.OpenIndex("PEOPLE.DBX", pair_.data, pair_.index, 0x40), 0);
  EXPECT_EQ(rig_.Walk(pair_.index, 24), std::vector<std::string>{Person("Smith", "Leeds", 40)});
  EXPECT_EQ(Insert(Person("Jones", "York", 31)), dos_error::kAccessDenied);
  std::string k = Pad("Smith", 12);
  EXPECT_EQ(rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &k), dos_error::kAccessDenied);
  rig_.ClosePair(pair_);
  EXPECT_EQ(rig_.Get("PEOPLE.DBF"), dbf);
  EXPECT_EQ(rig_.Get("PEOPLE.DBX"), dbx);
}

// The kit writes its two files and nothing else: not another file whose
// DOS handle a pack names, not over a file that is there.
TEST_F(KitFiles, WritesOnlyItsOwnFiles) {
  rig_.Put("OTHER.TXT", "keep me");
  rig_.Put("TAKEN.DBF", "not a data file");
  uint16_t other = 0;
  ASSERT_EQ(rig_.dos().Open("OTHER.TXT", 2, other), 0);
  EXPECT_EQ(rig_.CreateData("TAKEN.DBF", kPeople), dos_error::kFileExists);
  MakePeople();
  EXPECT_EQ(rig_.CreateIndex("OTHER.TXT", "NAME", pair_.data), dos_error::kFileExists);
  std::string r = Person("Smith", "Leeds", 40);
  for (uint16_t function : {fn::kInsert, fn::kUpdate, fn::kDeleteKey, fn::kFirst}) {
    SCOPED_TRACE(function);
    EXPECT_EQ(rig_.Access(function, other, &r), kit_status::kBadHandle);
    EXPECT_EQ(rig_.Access(function, pair_.data, &r), kit_status::kBadHandle);  // a data handle is no index
  }
  for (uint16_t function : {fn::kFlushData, fn::kCloseData}) EXPECT_EQ(rig_.Handle(function, other), kit_status::kBadHandle);
  EXPECT_EQ(rig_.Handle(fn::kCloseIndex, pair_.data), kit_status::kBadHandle);
  ASSERT_EQ(Insert(Person("Smith", "Leeds", 40)), 0);
  rig_.ClosePair(pair_);
  rig_.dos().Close(other);
  EXPECT_EQ(rig_.Get("OTHER.TXT"), "keep me");
  EXPECT_EQ(rig_.Get("TAKEN.DBF"), "not a data file");
  std::set<std::string> names;
  for (const auto& e : test::fs::directory_iterator(rig_.dir())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"OTHER.TXT", "PEOPLE.DBF", "PEOPLE.DBX", "TAKEN.DBF"}));
}

// An index whose last change never finished is built again from its data file.
TEST_F(KitFiles, UnfinishedIndexIsBuiltAgain) {
  MakePeople();
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Insert(Person("K" + std::to_string(59 - i), "", i)), 0);
  std::string k = Pad("K7", 12);
  ASSERT_EQ(rig_.Access(fn::kDeleteKey, pair_.index, nullptr, &k), 0);
  rig_.ClosePair(pair_);
  std::string x = rig_.Get("PEOPLE.DBX");
  x[1] = 1;                                  // marked as changing
  x.replace(512, 1024, std::string(1024, '\xEE'));  // and its nodes gone to garbage
  rig_.Put("PEOPLE.DBX", x);
  ASSERT_EQ(rig_.OpenPair("PEOPLE", pair_), 0);
  const std::vector<std::string> walked = rig_.Walk(pair_.index, 24);
  ASSERT_EQ(walked.size(), 59u);
  EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
  rig_.ClosePair(pair_);
  EXPECT_EQ(rig_.Get("PEOPLE.DBX")[1], 0);
}

}  // namespace
}  // namespace qvx
