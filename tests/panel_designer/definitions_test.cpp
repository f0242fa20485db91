// Interaction > Field Definitions: the installed "fielddef" runs as the
// record editor of the panel's field records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "platform/frontend/png.h"

namespace qvx {
namespace {

using test::kInteraction;
using test::Pick;
namespace fs = std::filesystem;

class FieldDefinitions : public test::EditorRun {
 protected:
  void InstallRequesters() {
    for (const char* name : {"fielddef", "FILENFND"})
      fs::copy_file(fs::path(QVX_SUITE_DATA_DIR) / (std::string(name) + ".REQ"), dir_ / (std::string(name) + ".REQ"),
                    fs::copy_options::overwrite_existing);
  }
  std::vector<uint8_t> Page0() const {
    std::vector<uint8_t> s;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) s.push_back(Px(x, y));
    return s;
  }
};

// The buttons of "fielddef" lie in a row at y 278, 64 wide, from x 64 on,
// 80 apart: New, First, Prev, Next, Delete, Place, Done.
std::string Button(int i) { return test::Click(test::At(96 + 80 * (i - 1), 287), 400); }
const std::string kNew = Button(1), kPrev = Button(3), kNext = Button(4);
const std::string kType = "wait 150\n";

TEST_F(FieldDefinitions, PagingKeepsTwoRecordsApartAndTheCloseBoxLeaves) {
  InstallRequesters();
  // The desktop as it is without the dialog, the pointer where it ends.
  Run("move 60 66\nwait 20\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const std::vector<uint8_t> desktop = Page0();

  Run(Pick(kInteraction, 1) + "wait 300\nshot open.png\n" +
      "type FIRST\n" + kType + kNew +          // record 2; the empty form again
      "type SECOND\n" + kType + kPrev +        // record 3 stored; record 2 shown
      "shot prev.png\ntype X\n" + kType + kNext +  // record 2 now FIRSTX; record 3 shown
      "type Y\n" + kType +                      // not stored: the close box does not store
      "click 60 66\nwait 300\nshot closed.png\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  const PanelRuntime& rt = editor().rt;
  EXPECT_EQ(rt.tb.field.current_panel_name, "fielddef");
  ASSERT_EQ(rt.field_count, 4);
  ASSERT_EQ(rt.fields[2].size(), 140u);
  EXPECT_EQ(rt.fields[2].substr(0, 15), "FIRSTX         ");
  EXPECT_EQ(rt.fields[3].substr(0, 15), "SECOND         ");
  EXPECT_EQ(rt.fields[2].substr(126), "00000000000000") << "no flag set";
  for (int i = 1; i <= 14; ++i) EXPECT_EQ(rt.req_fields[size_t(i)] + rt.field_values[size_t(i)], "") << i;
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(rt.req_buttons[size_t(i)], "") << i;

  const PngImage open = ReadPng((dir_ / "open.png").string());
  ASSERT_TRUE(open.error.empty()) << open.error;
  EXPECT_EQ(open.At(320, 200), 0x555555u) << "the dialog's grey inset over the work area";
  const std::vector<uint8_t> now = Page0();
  size_t differ = 0;
  for (size_t i = 0; i < now.size(); ++i) differ += now[i] != desktop[i];
  EXPECT_EQ(differ, 0u) << "the desktop is back pixel for pixel";
}

}  // namespace
}  // namespace qvx
