// The routines the pointer editor carries for no caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "arrowkit_rig.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/fill.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

// Calls each routine directly on the kit's state and checks what it leaves in files, fields or
// pixels. Files and scripts are prepared first, because Start takes the script and comes before
// any use of kit_.
class Spare : public test::ArrowkitRoutines {};

TEST_F(Spare, MarktmpSetsBothMarkers) {
  // Four bytes, so that overwriting the first one alone shows apart from rewriting the file, which
  // would leave just "1".
  std::ofstream(dir_ / "NOTITLES.TMP") << "0xyz";
  Start();
  MARKTMP(kit_->t);
  EXPECT_EQ(test::ReadFile(dir_.Path("RUVEVOZI.TMP")), "1");
  EXPECT_EQ(test::ReadFile(dir_.Path("NOTITLES.TMP")), "1xyz");  // record 1 only
}

TEST_F(Spare, MousesensReadsTheDriver) {
  Start();
  int16_t h = 0, v = 0, d = 0;
  MOUSESENS(kit_->t, h, v, d);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(v, 50);
  EXPECT_EQ(d, 50);
}

TEST_F(Spare, LoadarrwFillsTheTableRowByRow) {
  std::ofstream out(dir_ / "arrow.req", std::ios::binary);
  // Each number is its own position: row 0, column 8 is 8 and row 8, column 0 is 8 * 9 = 72; a
  // column-first fill would swap the two.
  for (int i = 0; i < 81; ++i) out << " " << i << " \r\n";
  out.close();
  Start();
  LOADARRW(kit_->t, kit_->spare);
  EXPECT_EQ(kit_->spare.arrow_table[0][8], 8);
  EXPECT_EQ(kit_->spare.arrow_table[8][0], 72);
  fs::remove(dir_ / "arrow.req");
  // The file never held -3, so a reload or a clearing would show.
  kit_->spare.arrow_table[1][1] = -3;
  LOADARRW(kit_->t, kit_->spare);  // missing: nothing changes
  EXPECT_EQ(kit_->spare.arrow_table[1][1], -3);
}

TEST_F(Spare, PalpickTakesAPickAndPutsTheScreenBack) {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  PaletteCell(16, top, left, bottom, right);
  const std::string nofill = test::At(left + 5, top + 4);
  PaletteCell(7, top, left, bottom, right);
  const std::string seven = test::At(left + 5, top + 4);
  // The right press is scripted first because the first PALPICK must meet it; the left press is
  // for the second.
  Start(test::Press(seven, {.settle = 0, .hold = 2, .after = 2, .button = 'R'}) +
        test::Press(nofill, {.settle = 0, .hold = 2, .after = 0}));
  FILLBOX(kit_->t, 200, 300, 300, 600, 3);
  PALPICK(kit_->t, kit_->spare);  // a right press picks the second colour
  EXPECT_EQ(kit_->spare.second_colour, 7);
  EXPECT_EQ(kit_->spare.first_colour, 0);
  PALPICK(kit_->t, kit_->spare);  // a left press the first; no fill is 17
  EXPECT_EQ(kit_->spare.first_colour, 17);
  EXPECT_EQ(m().video.Pixel(0, 400, 250), 3);
}

}  // namespace
}  // namespace qvx
