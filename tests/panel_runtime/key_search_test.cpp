// The key search: the choice among the key fields with its wrap and its
// Esc, the search value and its refusal, and panels without key fields.
#include "panel_runtime/key_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/basic/inkey.h"
#include "runtime_rig.h"

namespace qvx {
namespace {

using test::RuntimeRig;

struct FieldDef {
  int colour, width, x, y;
  bool key;
  std::string options = "000000000000";
};

// A 260-character field record: colour 19-20, width 23-24, x 25-27, y 28-30,
// the key flag 14th from the end and the option string in the last 12.
std::string Record(const FieldDef& f) {
  char columns[32];
  std::snprintf(columns, sizeof columns, "%02d  %02d%03d%03d", f.colour, f.width, f.x, f.y);
  std::string r = "Field" + std::string(13, ' ') + columns;
  r.resize(246, ' ');
  return r + (f.key ? "1" : "0") + "0" + f.options;
}

void SetFields(PanelRuntime& rt, const std::vector<FieldDef>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) rt.fields[i + 2] = Record(fields[i]);
  rt.field_count = int16_t(fields.size() + 2);
}

// Three key fields with a plain field between the first and the second.
const std::vector<FieldDef> kThreeKeys{
    {2, 6, 100, 60, true}, {3, 4, 100, 90, false}, {5, 8, 100, 120, true}, {6, 3, 100, 150, true}};

// Keys after the pointer is put clear of the menu bar band, and the value
// they leave.
struct ScriptCase {
  const char* label;
  const char* keys;
  const char* value;
};

// SRCHKEY on the fields with `value` in; the value out.
std::string Search(RuntimeRig& r, const std::vector<FieldDef>& fields, std::string value) {
  SetFields(r.rt(), fields);
  SRCHKEY(r.rt(), value);
  return value;
}

// Inside a field box, clear of its text row.
uint8_t BoxColour(RuntimeRig& r, const FieldDef& f) { return r.Px(f.x + 2, f.y + 10); }

TEST(Srchkey, KeyChoiceWrapsBothWays) {
  const ScriptCase cases[] = {
      {"Down from the third goes to the first", "key DOWN\nkey DOWN\nkey DOWN\nkey ENTER\n", " 1"},
      {"Up from the first goes to the third", "key UP\nkey ENTER\n", " 3"},
      {"Enter at once takes the first", "key ENTER\n", " 1"},
      {"Down, Up and other keys", "key DOWN\nkey A\nkey F1\nkey RIGHT\nkey DOWN\nkey UP\nkey ENTER\n", " 2"},
  };
  for (const auto& c : cases) {
    RuntimeRig r(std::string("move 300 200\n") + c.keys);
    EXPECT_EQ(Search(r, kThreeKeys, inkey::kEsc), c.value) << c.label;
    for (const FieldDef& f : kThreeKeys) EXPECT_EQ(BoxColour(r, f), f.colour) << c.label << ": every box in its colour";
  }
}

TEST(Srchkey, EscCancels) {
  for (const std::string& in : {inkey::kEsc, std::string("before")}) {
    RuntimeRig r("move 300 200\nkey DOWN\nkey ESC\n");
    EXPECT_EQ(Search(r, kThreeKeys, in), in);
    EXPECT_EQ(BoxColour(r, kThreeKeys[2]), kThreeKeys[2].colour) << "the box left in its own colour";
  }
}

TEST(Srchkey, BoxesRedrawnEmpty) {
  RuntimeRig r("move 300 200\nkey ESC\n");
  SetFields(r.rt(), kThreeKeys);
  for (const FieldDef& f : kThreeKeys) r.m().gfx.Line(f.x + 3, f.y + 2, f.x + 20, f.y + 9, 15, LineKind::kFilledBox);
  std::string value = inkey::kEsc;
  SRCHKEY(r.rt(), value);
  for (const FieldDef& f : kThreeKeys) {
    EXPECT_EQ(r.Px(f.x + 10, f.y + 5), f.colour) << "the value shown in the field is gone";
    EXPECT_EQ(r.Px(f.x + 8 * f.width + 4, f.y + 11), 7) << "bottom right border";
    EXPECT_EQ(r.Px(f.x, f.y), 0) << "top left border";
  }
}

TEST(Srchkey, SearchValue) {
  const ScriptCase cases[] = {
      {"typed into the chosen key field, padded", "key DOWN\nkey ENTER\ntype abc\nkey ENTER\n", "abc     "},
      {"Esc in the field keeps what was typed", "key ENTER\ntype xy\nkey ESC\n", "xy    "},
      {"nothing typed", "key UP\nkey ENTER\nkey ENTER\n", "Not Found..."},
      {"only blanks", "key ENTER\nkey SPACE\nkey SPACE\nkey ENTER\n", "Not Found..."},
  };
  for (const auto& c : cases) {
    RuntimeRig r(std::string("move 300 200\n") + c.keys);
    EXPECT_EQ(Search(r, kThreeKeys, ""), c.value) << c.label;
  }
}

TEST(Srchkey, RefusedValueIsTakenAgain) {
  // Numbers only: "ab" is refused (the field beeps, and so does the key
  // search), the field comes back with "ab" in it.
  RuntimeRig r("move 300 200\nkey ENTER\ntype ab\nkey ENTER\nkey BKSP\nkey BKSP\ntype 12\nkey ENTER\n");
  std::vector<FieldDef> fields = kThreeKeys;
  fields[0].options = "100000000000";
  EXPECT_EQ(Search(r, fields, ""), "12    ");
  EXPECT_EQ(r.m().sound.BeepCount(), 2);
}

TEST(Srchkey, PanelsWithoutKeyFieldsOrMoreThanTen) {
  {
    RuntimeRig r("move 300 200\nkey ENTER\n");
    SetFields(r.rt(), {{2, 6, 100, 60, false}});
    r.rt().fields[3] = "NOOP";
    r.rt().fields[4] = "1";  // too short to carry a key flag
    r.rt().field_count = 5;
    const auto before = r.Screen();
    std::string value = inkey::kEsc;
    SRCHKEY(r.rt(), value);
    EXPECT_EQ(value, inkey::kEsc) << "nothing to choose: as if cancelled";
    EXPECT_EQ(r.m().sound.BeepCount(), 1);
    EXPECT_EQ(test::FirstDifference(before, r.Screen()), "") << "nothing drawn";
  }
  {
    // Twelve key fields: the first ten are offered, Up from the first goes to the tenth.
    RuntimeRig r("move 300 200\nkey UP\nkey ENTER\n");
    std::vector<FieldDef> fields;
    for (int i = 0; i < 12; ++i) fields.push_back({2, 4, 100, 40 + 20 * i, true});
    EXPECT_EQ(Search(r, fields, inkey::kEsc), " 10");
  }
}

}  // namespace
}  // namespace qvx
