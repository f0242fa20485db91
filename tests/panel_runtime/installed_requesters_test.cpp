// The requester files of the installation, as the build coded them from
// data/requesters/: each loads its source lines, keeps within the runner's
// scan bounds and its caller's emptying bounds, has its hot spots on the
// boxes it draws, gives its callers the fields, switches and buttons they
// rely on, and lays out its parts without overlaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/record_editor.h"
#include "panel_runtime/render.h"
#include "platform/basic/strings.h"
#include "platform/frontend/png.h"
#include "runtime_rig.h"
#include "toolbox/buttons.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

using test::RuntimeRig;

// Each requester with what its caller empties afterwards and what it needs.
struct Installed {
  const char* name;
  int fields, switches, buttons;  // the caller's emptying bounds
  std::vector<std::string> commands;  // the buttons' commands, in order
  std::vector<int> field_lengths;
  int switch_count;
};
const std::vector<Installed>& Requesters() {
  static const std::vector<Installed> list = {
      {"fielddef", 14, 14, 8, {"DSKBOTM", "DSKTOP", "DSKPRVS", "DSKNEXT", "DSKKILL", "DFLDPLAC", "EXIT"},
       {18, 2, 2, 2, 3, 3, 15, 15, 20, 8, 8, 15, 15}, 14},
      {"swtchdef", 14, 14, 8, {"DSKBOTM", "DSKTOP", "DSKPRVS", "DSKNEXT", "DSKKILL", "DSWCPLAC", "EXIT"}, {15, 2, 3, 3},
       0},
      {"bbutndef", 12, 34, 7, {"DSKBOTM", "DSKTOP", "DSKPRVS", "DSKNEXT", "DSKKILL", "DBUTPLAC", "EXIT"},
       {23, 2, 3, 3, 3, 3, 20}, 0},
      {"bicbdefs", 9, 34, 7, {"DSKBOTM", "DSKTOP", "DSKPRVS", "DSKNEXT", "DSKKILL", "DICBPLAC", "EXIT"}, {11, 3, 3, 20},
       0},
      {"funcdefs", 4, 6, 6, {"DSKBOTM", "DSKTOP", "DSKPRVS", "DSKNEXT", "DSKKILL", "EXIT"}, {20, 8, 20, 60}, 6},
      {"audiodef", 14, 14, 8, {"ACCEPT", "CANCEL"}, {8}, 3},
      {"pcxovlay", 14, 14, 8, {"ACCEPT", "CANCEL"}, {8}, 2},
      {"gifovlay", 14, 14, 8, {"ACCEPT", "CANCEL"}, {8}, 2},
      {"iconpanl", 7, 34, 3, {"ACCEPT", "CANCEL"}, {8}, 0},
      {"savefile", 22, 6, 2, {"SAVEFILE", "CANCEL"}, {8, 8}, 2},
      {"LOADPANL", 12, 34, 6, {"LOADITUP", "CANCELLOAD", "CANCEL"}, {8}, 0},
      {"FILENFND", 9, 34, 6, {"FILENOTFOUND"}, {}, 0},
      {"ribbon", 0, 0, 0, {}, {}, 0},
      {"goodbye", 0, 0, 0, {}, {}, 0},
  };
  return list;
}

// The source lines of data/requesters/<name>.txt (comments left out).
std::vector<std::string> Source(const std::string& name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../../data/requesters" / (name + ".txt");
  std::vector<std::string> lines;
  const std::string text = test::ReadFile(path.string());
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '\'') lines.push_back(line);
  }
  return lines;
}

struct Box {
  int x1, y1, x2, y2;
  std::string what;
  bool Overlaps(const Box& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
  bool Inside(const Box& o) const { return x1 >= o.x1 && x2 <= o.x2 && y1 >= o.y1 && y2 <= o.y2; }
};
std::string Show(const Box& b) {
  return b.what + " (" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + "," +
         std::to_string(b.y2) + ")";
}

// A requester as loaded, with the boxes its parts cover.
class Loaded {
 public:
  explicit Loaded(const std::string& name) {
    r_.Write(name + ".REQ", test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/" + name + ".REQ"));
    PanelRuntime& rt = r_.rt();
    rt.tb.field.current_panel_name = name;
    LOADREQ(rt);
    error = rt.requester_error;
    for (int i = 1; i < rt.requester_element_count; ++i) elements.push_back(rt.requester_elements[size_t(i)]);
    for (size_t i = 1; i < rt.req_fields.size() && !rt.req_fields[i].empty(); ++i)
      fields.push_back(ReadRequesterField(rt.req_fields[i]));
    for (size_t i = 1; i < rt.req_switches.size() && !rt.req_switches[i].empty(); ++i)
      switches.push_back(ReadRequesterSwitch(rt.req_switches[i]));
    for (size_t i = 1; i < rt.req_buttons.size() && !rt.req_buttons[i].empty(); ++i)
      buttons.push_back(ReadRequesterButton(rt.req_buttons[i]));
    definition_lines = int(fields.size() + switches.size() + buttons.size());
  }

  RuntimeRig r_;
  uint16_t error = 0;
  std::vector<std::string> elements;
  std::vector<RequesterField> fields;
  std::vector<RequesterSwitch> switches;
  std::vector<RequesterButton> buttons;
  int definition_lines = 0;
};

Box FieldBox(const RequesterField& f) { return {f.x, f.y, f.x + 8 * f.length + 4, f.y + 11, "field box"}; }
// The box and the mark's strokes, which reach above it and 2 past its right.
Box SwitchArea(const RequesterSwitch& s) { return {s.x, s.y - 1, s.x + 13, s.y + 8, "switch"}; }
Box ButtonArea(const RequesterButton& b) {
  return {b.x - 4, b.y - 3, b.x + b.width + 4, b.y + b.height + 3, "button " + b.label};
}

TEST(InstalledRequesters, LoadTheirSourceLines) {
  for (const Installed& q : Requesters()) {
    SCOPED_TRACE(q.name);
    Loaded l(q.name);
    ASSERT_EQ(l.error, 0);
    const std::vector<std::string> source = Source(q.name);
    std::vector<std::string> loaded = l.elements;
    for (int i = 1; i <= 100; ++i)
      for (const auto* list : {&l.r_.rt().req_fields, &l.r_.rt().req_switches, &l.r_.rt().req_buttons})
        if (size_t(i) < list->size() && !(*list)[size_t(i)].empty()) loaded.push_back((*list)[size_t(i)]);
    std::vector<std::string> expected = source;
    std::sort(loaded.begin(), loaded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(loaded, expected);
    for (const std::string& line : source) EXPECT_EQ(line.find('|'), std::string::npos) << line;
  }
}

TEST(InstalledRequesters, GiveTheirCallersWhatTheyReadAndEmpty) {
  for (const Installed& q : Requesters()) {
    SCOPED_TRACE(q.name);
    Loaded l(q.name);
    // Within the runner's scan (fields 1-29, switches 1-34, buttons 1-9
    // take part) and the caller's emptying bounds.
    EXPECT_LE(int(l.fields.size()), std::min(q.fields, kDialogFieldLines - 1));
    EXPECT_LE(int(l.switches.size()), std::min(q.switches, kDialogSwitchLines - 1));
    EXPECT_LE(int(l.buttons.size()), std::min(q.buttons, kDialogButtonLines - 1));
    std::vector<std::string> commands;
    for (const RequesterButton& b : l.buttons) commands.push_back(b.command);
    EXPECT_EQ(commands, q.commands) << "button 1 is the accepting one";
    std::vector<int> lengths;
    for (const RequesterField& f : l.fields) lengths.push_back(f.length);
    EXPECT_EQ(lengths, q.field_lengths);
    EXPECT_EQ(int(l.switches.size()), q.switch_count);
    // A typed name counts as a change of a definition form only with
    // option 1, 4 or 9 on field 1.
    if (ListOf(l.r_.rt(), q.name).records) {
      ASSERT_FALSE(l.fields.empty());
      const std::string& o = l.fields[0].options;
      EXPECT_TRUE(o[0] == '1' || o[3] == '1' || o[8] == '1') << o;
    }
    for (const RequesterField& f : l.fields) {
      EXPECT_EQ(f.options.size(), 12u);
      for (const int n : {2, 3, 5, 6, 7, 8, 10, 11})  // these fill an empty field, a change by themselves
        EXPECT_EQ(f.options[size_t(n - 1)], '0') << "option " << n << " of " << f.options;
    }
  }
}

// A name's columns with the number columns after it, which the panel
// file does not keep: one field of the form.
constexpr RecordColumn WithNumber(RecordColumn name, RecordColumn number) { return {name.first, name.width + number.width}; }

// The record image of each definition form is the record layout of its kind.
TEST(InstalledRequesters, DefinitionFormsMakeTheirRecords) {
  struct Kind {
    const char* name;
    std::vector<RecordColumn> columns;
    int flags;
  } kinds[] = {
      {"fielddef",
       {WithNumber(field_columns::kName, field_columns::kNumber), field_columns::kColour, field_columns::kSpare1,
        field_columns::kWidth, field_columns::kX, field_columns::kY, field_columns::kPreEntry, field_columns::kPostEntry,
        field_columns::kValidEntries, field_columns::kSpare2, field_columns::kLookupFile, field_columns::kLookupEntry,
        field_columns::kLookupTrigger},
       field_columns::kFlags},
      {"swtchdef", {switch_columns::kName, switch_columns::kColour, switch_columns::kX, switch_columns::kY}, 0},
      {"bbutndef",
       {WithNumber(button_columns::kLabel, button_columns::kNumber), button_columns::kColour, button_columns::kWidth,
        button_columns::kHeight, button_columns::kX, button_columns::kY, button_columns::kCommand},
       0},
      {"bicbdefs",
       {WithNumber(icon_button_columns::kName, icon_button_columns::kNumber), icon_button_columns::kX,
        icon_button_columns::kY, icon_button_columns::kCommand},
       0},
      {"funcdefs",
       {function_columns::kEvent, function_columns::kPanel, function_columns::kCommand, function_columns::kFormula},
       function_columns::kFlags},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Loaded l(k.name);
    ASSERT_EQ(l.fields.size(), k.columns.size());
    int at = 1;
    for (size_t i = 0; i < k.columns.size(); ++i) {
      EXPECT_EQ(k.columns[i].first, at) << "field " << i + 1;
      EXPECT_EQ(k.columns[i].width, l.fields[i].length) << "field " << i + 1;
      at += l.fields[i].length;
    }
    EXPECT_EQ(int(l.switches.size()), k.flags);
  }
}

// Each hot spot of the runner lies on the box drawn for it: a close box is
// that of a framed panel, a picker the box drawn over its help box.
TEST(InstalledRequesters, HotSpotsLieOnTheirBoxes) {
  for (const Installed& q : Requesters()) {
    SCOPED_TRACE(q.name);
    Loaded l(q.name);
    std::vector<Box> closes, boxes;
    for (const std::string& line : l.elements) {
      const Element e = ReadElementLine(line);
      const auto& v = e.v;
      if (e.kind == ElementKind::kFramedPanel) closes.push_back({v[1] - 1, v[0] - 1, v[1] + 20, v[0] + 15, "close box"});
      if (e.kind == ElementKind::kSmallPanel) boxes.push_back({v[1], v[0], v[3], v[2], "box"});
    }
    int spots = 0;
    for (const HotSpot& h : HotSpots()) {
      if (h.requester != q.name) continue;
      ++spots;
      const bool close = h.action == HotSpotAction::kLeave || h.action == HotSpotAction::kCancel;
      bool found = false;
      for (const Box& b : close ? closes : boxes)
        found |= std::abs(b.x1 - h.box.left) <= 1 && std::abs(b.x2 - h.box.right) <= 1 &&
                 std::abs(b.y1 - h.box.top) <= 1 && std::abs(b.y2 - h.box.bottom) <= 1;
      EXPECT_TRUE(found) << (close ? "close box " : "picker ") << h.box.left << "-" << h.box.right << "/"
                         << h.box.top << "-" << h.box.bottom;
    }
    // A dialog without hot spots draws no close box that would not answer;
    // the drawn-only splashes may.
    if (spots == 0 && l.definition_lines > 0) {
      EXPECT_TRUE(closes.empty());
    }
  }
}

// Fields, switches, buttons and texts do not overlap one another, lie inside
// the frame, and the button captions fit their faces.
TEST(InstalledRequesters, PartsDoNotOverlap) {
  for (const Installed& q : Requesters()) {
    SCOPED_TRACE(q.name);
    Loaded l(q.name);
    std::vector<Box> parts;
    Box frame{0, 0, 639, 349, "screen"};
    bool framed = false;
    struct Text {
      Box box;
      std::string text;
    };
    std::vector<Text> texts;
    for (const std::string& line : l.elements) {
      const Element e = ReadElementLine(line);
      const auto& v = e.v;
      if (!framed && (e.kind == ElementKind::kFramedPanel || e.kind == ElementKind::kSmallPanel)) {
        // The first panel is the frame: a framed panel reaches 6 and 5 beyond its area.
        frame = e.kind == ElementKind::kFramedPanel ? Box{v[1] - 6, v[0] - 5, v[3] + 6, v[2] + 5, "frame"}
                                                    : Box{v[1], v[0], v[3], v[2], "frame"};
        framed = true;
      }
      if (e.kind == ElementKind::kText)
        texts.push_back({{v[0] + 9, v[1], v[0] + 9 + 8 * int(e.name.size()) - 1, v[1] + 7, "text " + e.name}, e.name});
    }
    for (const RequesterField& f : l.fields) parts.push_back(FieldBox(f));
    for (const RequesterSwitch& s : l.switches) parts.push_back(SwitchArea(s));
    for (const RequesterButton& b : l.buttons) {
      parts.push_back(ButtonArea(b));
      int16_t cx = 0, cy = 0;
      ButtonCaptionAt(b.x, b.width, b.y, b.height, b.label.size(), cx, cy);
      const Box caption{cx + 9, cy, cx + 9 + 8 * int(b.label.size()) - 1, cy + 7, "caption " + b.label};
      EXPECT_TRUE(caption.Inside({b.x + 1, b.y + 1, b.x + b.width - 1, b.y + b.height - 1, "face"})) << Show(caption);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(parts[i].Inside(frame)) << Show(parts[i]) << " in " << Show(frame);
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].Overlaps(parts[j])) << Show(parts[i]) << " and " << Show(parts[j]);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(texts[i].box.Inside(frame)) << Show(texts[i].box);
      for (const Box& p : parts) EXPECT_FALSE(texts[i].box.Overlaps(p)) << Show(texts[i].box) << " and " << Show(p);
      for (size_t j = i + 1; j < texts.size(); ++j)
        if (texts[i].text != texts[j].text) {  // a shadow goes under its own text
          EXPECT_FALSE(texts[i].box.Overlaps(texts[j].box)) << Show(texts[i].box) << " and " << Show(texts[j].box);
        }
    }
  }
}

// Screenshots of every installed requester: as the runner shows it, and
// with every field full and every switch on. QVX_KEEP_SHOTS=DIR keeps them.
class InstalledRequester : public test::DialogRig {};

TEST_F(InstalledRequester, Screenshots) {
  for (const Installed& q : Requesters()) {
    SCOPED_TRACE(q.name);
    const std::string name = q.name;
    Install(name);
    const bool runs = !q.commands.empty();
    const std::string leave = q.field_lengths.empty() ? "key ESC\n" : "move 300 10\n";
    Run(name, "move 600 340\nwait 40\nshot " + ShotPath(name + ".png") + "\n" + (runs ? leave : "") + "wait 5\n",
        [](PanelRuntime& rt) { rt.tb.m.gfx.Line(0, 0, 639, 349, 8, LineKind::kFilledBox); });
    EXPECT_TRUE(finished);
    if (!runs) {
      ASSERT_TRUE(WritePng(ShotPath(name + ".png"), m().video, m().mouse));
      EXPECT_EQ(Px(160, 235), 9) << "drawn and left on the screen";
      continue;
    }
    // The full form, drawn as the runner draws its parts.
    Loaded l(name);
    Toolbox& t = l.r_.t();
    t.m.gfx.Line(0, 0, 639, 349, 8, LineKind::kFilledBox);
    SHOWPANL(l.r_.rt(), 1);
    for (const RequesterField& f : l.fields) {
      DrawFieldBox(t, f);
      DrawFieldValue(t, f, std::string(size_t(f.length), 'W'));
    }
    for (const RequesterSwitch& s : l.switches) {
      DrawSwitchBox(t, s);
      DrawSwitchState(t, s, 1);
    }
    for (const RequesterButton& b : l.buttons) DRAWBTN(t, b.number, 0, b.x, b.width, b.y, b.height, b.colour, b.label);
    MOUSEPTR(t, 0);
    ASSERT_TRUE(WritePng(ShotPath(name + "-full.png"), t.m.video, t.m.mouse));
  }
}

}  // namespace
}  // namespace qvx
