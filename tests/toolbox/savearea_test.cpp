/*
 * Checks saving, restoring and scrolling of screen rectangles, together with the life of the save
 * handles. A known pattern is painted first, and whole pages are compared afterwards, so a stray
 * write outside the rectangle fails as well as a wrong pixel inside it. SAVERECT hands out a
 * handle that is good for one RESTRECT or one FreeSaveBlock, and the memory cases measure what it
 * takes from DOS.
 */
#include "toolbox/savearea.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// A pattern where every pixel differs from its neighbours.
uint8_t PatternAt(int x, int y) { return uint8_t((x * 3 + y * 5) & 15); }
void Pattern(Machine& m) { test::Paint(m.video, PatternAt); }

std::vector<uint8_t> Snapshot(Machine& m) { return test::Capture(m.video); }

TEST(ToolboxSaveArea, SaveScrollRestoreGivesBackThePixels) {
  // Eight pixels share a byte, so x 9..13 stays within one byte while 6..9 straddles two, with a
  // partial mask at both ends.
  struct Case {
    const char* label;
    int16_t x1, y1, x2, y2;
  } cases[] = {
      {"byte aligned", 80, 40, 239, 120},
      {"ragged edges", 83, 40, 236, 121},
      {"one byte wide", 9, 10, 13, 60},
      {"two bytes wide", 6, 10, 9, 60},
      {"full screen", 0, 0, 639, 349},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    Pattern(r.m());
    const auto before = Snapshot(r.m());
    int16_t handle = 0;
    ASSERT_EQ(SAVERECT(r.t(), c.x1, c.y1, c.x2, c.y2, handle), 0);
    SCROLLWIN(r.t(), c.x1, c.x2, c.y1, c.y2, 7);
    // The scroll and the black box both spoil the saved area, so the comparison passes only if the
    // restore really wrote the pixels back.
    r.m().gfx.Line(c.x1, c.y1, c.x2, c.y2, 0, LineKind::kFilledBox);
    EXPECT_EQ(RESTRECT(r.t(), handle), 0);
    EXPECT_EQ(test::FirstDifference(Snapshot(r.m()), before), "");
    // Later drawing relies on all eight bits and all four planes being enabled again.
    EXPECT_EQ(r.m().video.Graphics().bit_mask, 0xFF);
    EXPECT_EQ(r.m().video.Sequencer().map_mask, 0x0F);
  }
}

TEST(ToolboxSaveArea, StaleHandlesAreRefused) {
  Rig r;
  Pattern(r.m());
  int16_t handle = 0;
  ASSERT_EQ(SAVERECT(r.t(), 10, 10, 100, 50, handle), 0);
  ASSERT_EQ(RESTRECT(r.t(), handle), 0);
  // The area is blanked so that a refused restore that drew anyway would show.
  r.m().gfx.Line(10, 10, 100, 50, 0, LineKind::kFilledBox);
  const auto after = Snapshot(r.m());
  EXPECT_EQ(RESTRECT(r.t(), handle), -1);  // consumed
  EXPECT_EQ(RESTRECT(r.t(), 0), -1);       // never filled
  EXPECT_EQ(RESTRECT(r.t(), 0x1234), -1);  // never saved
  EXPECT_EQ(test::FirstDifference(Snapshot(r.m()), after), "");
  // Given back without drawing: freed once, then as stale as a restored one.
  const uint16_t free_before = r.m().dos.LargestFreeBlock();
  ASSERT_EQ(SAVERECT(r.t(), 10, 10, 100, 50, handle), 0);
  EXPECT_EQ(FreeSaveBlock(r.t(), handle), 0);
  EXPECT_EQ(r.m().dos.LargestFreeBlock(), free_before);
  EXPECT_EQ(FreeSaveBlock(r.t(), handle), -1);
  EXPECT_EQ(RESTRECT(r.t(), handle), -1);
  EXPECT_EQ(test::FirstDifference(Snapshot(r.m()), after), "");
}

TEST(ToolboxSaveArea, FullScreenTakes7004Units) {
  Rig r;
  // Memory is handed back to DOS first; the free size is read after that, so that only the save
  // block counts.
  r.m().dos.SetMem(-200000);
  const uint16_t free_given = r.m().dos.LargestFreeBlock();
  int16_t handle = 0;
  ASSERT_EQ(SAVERECT(r.t(), 0, 0, 639, 349, handle), 0);
  // A full page is 80 bytes x 350 rows x 4 planes = 112000 bytes, which is 7000 units of 16 bytes;
  // the block takes 4 more.
  EXPECT_EQ(free_given - r.m().dos.LargestFreeBlock(), 7004);
}

TEST(ToolboxSaveArea, NoMemoryLeavesTheHandleAlone) {
  MachineConfig config;
  // Far less than the 112000 bytes of pixels in a full page.
  config.dos.free_memory_bytes = 8000;
  Rig r(Variant::kPanelEditor, {}, config);
  int16_t handle = 77;
  EXPECT_EQ(SAVERECT(r.t(), 0, 0, 639, 349, handle), -1);
  EXPECT_EQ(handle, 77);
}

TEST(ToolboxSaveArea, ScrollCases) {
  struct Case {
    const char* label;
    int16_t x1, x2, y1, y2, step;
  } cases[] = {
      {"up", 83, 236, 40, 121, 5},
      {"down", 83, 236, 40, 121, -5},
      {"reversed pairs", 236, 83, 121, 40, 5},
      {"one byte", 9, 13, 10, 60, 3},
      {"two bytes: the edges only", 6, 9, 10, 60, 3},
      {"two bytes, ragged, down", 10, 20, 10, 60, -4},
      {"step 0", 83, 236, 40, 121, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r;
    Pattern(r.m());
    SCROLLWIN(r.t(), c.x1, c.x2, c.y1, c.y2, c.step);
    // SCROLLWIN accepts its pairs in either order, so the expected picture has to sort them too.
    const int l = std::min(c.x1, c.x2), rr = std::max(c.x1, c.x2);
    const int t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
    auto want = [&](int x, int y) -> uint32_t {
      // Rows with no source inside the window keep their old pixels. For y 40..121 and step 5,
      // rows 40..116 take the row five below and 117..121 stay; for step -5, rows 45..121 take the
      // row five above and 40..44 stay.
      const bool moved = x >= l && x <= rr && (c.step >= 0 ? (y >= t && y <= b - c.step) : (y >= t - c.step && y <= b));
      return moved ? PatternAt(x, y + c.step) : PatternAt(x, y);
    };
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), want), "");
  }
}

}  // namespace
}  // namespace qvx
