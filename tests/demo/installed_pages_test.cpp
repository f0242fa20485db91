// The twelve installed pages: panel files as the panel editor saves them,
// each with its close box under zone 1, its target under zone 2 and its
// editor's start button under the start zone, naming only files that are
// installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "platform/basic/strings.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

// The order is both x bounds and then both y bounds, unlike the panel elements, which give top,
// left, bottom, right. Code that builds a Box from an element has to swap them. All bounds are
// exclusive.
struct Box {
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // a zone: x1 < x < x2, y1 < y < y2
  bool operator==(const Box&) const = default;
};
std::string Text(const Box& b) {
  return std::to_string(b.x1) + "-" + std::to_string(b.x2) + " x " + std::to_string(b.y1) + "-" + std::to_string(b.y2);
}

struct PageCase {
  const char* name;
  Box zone1, zone2, start;  // all zero: none
};
const PageCase kPages[] = {
    {"tarslabs", {141, 162, 52, 68}, {149, 588, 306, 326}, {}},
    {"pcxslib1", {}, {357, 626, 316, 336}, {}},
    {"pcxslib2", {48, 69, 55, 70}, {54, 408, 299, 320}, {}},
    {"pcxslib3", {172, 194, 47, 63}, {179, 506, 267, 295}, {}},
    {"gifslib1", {}, {358, 604, 228, 312}, {}},
    {"modslib1", {261, 282, 68, 84}, {269, 589, 286, 313}, {}},
    {"boxeslib", {}, {382, 587, 288, 315}, {}},
    {"CASETOOL", {88, 109, 48, 64}, {351, 602, 277, 311}, {93, 345, 277, 311}},
    {"icedmlib", {194, 216, 43, 59}, {395, 569, 243, 271}, {213, 387, 243, 271}},
    {"mptrlib1", {43, 65, 63, 79}, {322, 573, 286, 315}, {50, 316, 287, 316}},
    {"fieldlib", {127, 148, 103, 119}, {133, 584, 244, 281}, {}},
    {"mouselib", {42, 64, 123, 139}, {53, 588, 270, 301}, {}},
};

// Splits at CR LF and keeps empty lines. Text after the last CR LF is dropped, so "a\r\nb" yields
// only "a".
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < file.size()) {
    const size_t end = file.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Compares without regard to case, since a page may spell a name differently from the file in the
// folder. The extension must be part of the name passed in.
bool Installed(const std::string& name) {
  for (const auto& e : std::filesystem::directory_iterator(QVX_SUITE_DATA_DIR))
    if (UCASE(e.path().filename().string()) == UCASE(name)) return true;
  return false;
}

TEST(InstalledPages, ZonesLieOverTheirBoxesAndButtons) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    const std::string file = test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/" + p.name + ".pan");
    // An unreadable or empty page ends the whole test here, so the pages after it in the table are
    // not checked.
    ASSERT_FALSE(file.empty());
    // Every candidate on the page is gathered first, and the zones are looked up afterwards. The
    // order of the lines in the file thus does not matter, and unrelated panels do no harm.
    std::vector<Box> close_boxes, targets;
    bool music = false;
    for (const std::string& line : Lines(file)) {
      const Element e = ReadElementLine(line);
      const auto& v = e.v;
      // A framed panel's close box covers (left - 1, top - 1) to (left + 20, top + 15).
      if (e.kind == ElementKind::kFramedPanel) close_boxes.push_back({v[1] - 1, v[1] + 20, v[0] - 1, v[0] + 15});
      // A panel or bevel box: a zone strictly inside its edges.
      if ((e.kind == ElementKind::kBevelPanel || e.kind == ElementKind::kSmallPanel) && !e.source_form)
        targets.push_back({v[1], v[3], v[0], v[2]});
      music = music || e.kind == ElementKind::kMusic;
      // A button's face (x, y)-(x + w, y + h): its zone reaches one pixel beyond.
      if (ClassifyPanelLine(line) == PanelLineKind::kButton) {
        // Zone bounds are exclusive, so covering the face from x to x + w needs the bounds x - 1
        // and x + w + 1, and likewise for y.
        const ButtonRecord b = ButtonRecord::Parse(ButtonRecordOfLine(line));
        targets.push_back({b.x - 1, b.x + b.width + 1, b.y - 1, b.y + b.height + 1});
      }
    }
    // The left and top edges must match exactly. With slack, the zone's right bound may lie up to
    // that much beyond the box and its bottom bound up to that much short of it; the opposite
    // directions fail. A slack of 0 asks for an exact match.
    auto has = [](const std::vector<Box>& boxes, const Box& want, int slack) {
      for (const Box& b : boxes)
        if (b.x1 == want.x1 && b.y1 == want.y1 && want.x2 - b.x2 >= 0 && want.x2 - b.x2 <= slack &&
            want.y2 - b.y2 >= -slack && want.y2 - b.y2 <= 0)
          return true;
      return false;
    };
    // Zone 1 is 21 or 22 wide and 15 or 16 high: the close box, give or take its far edges.
    if (!(p.zone1 == Box{})) {
      // The slack of 1 is needed by pages such as pcxslib2, whose zone is 15 high where the box
      // gives 16, and icedmlib, whose zone is 22 wide where the box gives 21.
      EXPECT_TRUE(has(close_boxes, p.zone1, 1)) << "close box under " << Text(p.zone1);
    }
    // Zone 2 has no test for "none" as the other two have, so each entry of the table must fill it
    // in.
    EXPECT_TRUE(has(targets, p.zone2, 0)) << "target under " << Text(p.zone2);
    if (!(p.start == Box{})) {
      EXPECT_TRUE(has(targets, p.start, 0)) << "start button under " << Text(p.start);
      EXPECT_FALSE(music) << "a page that starts an editor plays no tune of its own";
    }
  }
}

TEST(InstalledPages, NameOnlyInstalledFiles) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    const std::string file = test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/" + p.name + ".pan");
    for (const std::string& line : Lines(file)) {
      const Element e = ReadElementLine(line);
      // Pages store these names without an extension, and the kind of element decides which one is
      // added. Any other kind leaves a null pointer, and the line is not looked up as an element.
      const char* extension = e.kind == ElementKind::kIcon         ? ".ICO"
                              : e.kind == ElementKind::kPcxPicture ? ".PCX"
                              : e.kind == ElementKind::kGifPicture ? ".GIF"
                              : e.kind == ElementKind::kMusic      ? ".MOD"
                                                                   : nullptr;
      if (extension) {
        EXPECT_TRUE(Installed(e.name + extension)) << e.name << extension;
      }
      // Icon buttons are definition records, not elements, so they need a check of their own.
      // RTRIM takes off the padding of the fixed-width name, which would otherwise stand between
      // the name and ".ICO".
      if (ClassifyPanelLine(line) == PanelLineKind::kIconButton) {
        EXPECT_TRUE(Installed(RTRIM(IconButtonRecord::Parse(IconButtonRecordOfLine(line)).name) + ".ICO")) << line;
      }
    }
  }
}

// A round trip: each page is read into a runtime, written out again and compared line by line. An
// element or record that the reader loses or the writer formats differently shows up as a changed
// line.
TEST(InstalledPages, AreWrittenAsThePanelEditorSavesThem) {
  for (const PageCase& p : kPages) {
    SCOPED_TRACE(p.name);
    const std::vector<std::string> lines = Lines(test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/" + p.name + ".pan"));
    test::RigSetup s = test::Rig::Setup(Variant::kPanelEditor);
    // Has to be set before the rig is built, because the rig takes its setup in the constructor.
    s.runtime = true;
    test::Rig rig(s);
    ReadPanelLines(rig.rt(), lines);
    EXPECT_EQ(RTRIM(rig.rt().panel_header[1]), p.name);
    // The name comes from the header just read, but the date and time are given here. The header
    // line is part of the comparison, so the installed pages must all carry this same stamp.
    const auto written = PanelFileLines(rig.rt(), {RTRIM(rig.rt().panel_header[1]), "", 0, 0, "940615", "10:00:00"});
    EXPECT_EQ(written, lines);
  }
}

}  // namespace
}  // namespace qvx
