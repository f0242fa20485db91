/*
 * Tests the mouse driver from both of its sides. The program's side goes through Int33 with
 * registers in and out, while the host's side feeds in positions, motion and button states. What
 * one side sets is then checked through the other, through the accessors, or in an image the
 * pointer is drawn over. Each test gets a new driver from the fixture, but the rows of a table
 * share it, so rows that depend on a clean state begin with function 0, the reset.
 */
#include "platform/mouse/mouse.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace qvx {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  // Makes one Int33 call and returns the registers as the driver left them, so a test can check
  // both answers and untouched registers. `es` stands for the bytes of the caller's segment, and
  // DX is an offset into it for function 9.
  Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, std::span<const uint8_t> es = {}) {
    Regs r;
    r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
    mouse.Int33(r, es);
    return r;
  }
  // Function 9 with a pointer block: the hot spot bytes, then the record at DX = 2.
  void SetShape(const std::array<uint16_t, 16>& screen, const std::array<uint16_t, 16>& cursor, int hot_x,
                int hot_y) {
    // The driver takes the hot spot from BX and CX. These two bytes only fill the front of the
    // block, which is why the call passes 2 as the record's offset.
    std::vector<uint8_t> block = {uint8_t(hot_x), uint8_t(hot_y)};
    // Each word goes in low byte first, so 0x9FFF becomes FF 9F. Sixteen screen words and then
    // sixteen cursor words make the 64 bytes.
    for (uint16_t w : screen) block.insert(block.end(), {uint8_t(w), uint8_t(w >> 8)});
    for (uint16_t w : cursor) block.insert(block.end(), {uint8_t(w), uint8_t(w >> 8)});
    Call(9, uint16_t(hot_x), uint16_t(hot_y), 2, block);
  }
  MouseDriver mouse;
};

// The arrow pointer block: hot spot 3, 2, then the 64-byte mask record.
constexpr std::array<uint16_t, 16> kArrowScreen = {0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF,
                                                   0x807F, 0x803F, 0x801F, 0x800F, 0x8007, 0x807F,
                                                   0x987F, 0xFC3F, 0xFC3F, 0xFE3F};
// Read each row together with the same row above, bit 15 being the leftmost column. In row 1,
// screen 0x8FFF clears columns 1 to 3 and cursor 0x2000 sets column 2, which gives black, white,
// black.
constexpr std::array<uint16_t, 16> kArrowCursor = {0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
                                                   0x3F00, 0x3F80, 0x3FC0, 0x3FE0, 0x3E00, 0x2300,
                                                   0x0300, 0x0180, 0x0180, 0x0000};

// The pointer shows only at counter 0. Reset sets -1, function 1 adds one but stops at 0, and
// function 2 takes one off. So 1, 2, 2, 1 runs 0, -1, -2, -1 and ends hidden.
TEST_F(MouseTest, ShowCounterFollowsARealDriver) {
  struct Case {
    const char* label;
    std::initializer_list<uint16_t> calls;  // after a reset
    int counter;
  } cases[] = {
      {"reset leaves it hidden", {}, -1},
      {"one show", {1}, 0},
      {"shows never go above 0", {1, 1, 1}, 0},
      {"two shows after one hide leave it shown", {1, 2, 1, 1}, 0},
      {"hide twice needs two shows", {1, 2, 2, 1}, -1},
      {"hide twice then two shows", {1, 2, 2, 1, 1}, 0},
      {"hide while hidden goes deeper", {2, 2}, -3},
      {"reset hides a shown pointer", {1, 0}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Call(0);
    for (uint16_t f : c.calls) Call(f);
    EXPECT_EQ(mouse.ShowCounter(), c.counter);
    EXPECT_EQ(mouse.Visible(), c.counter == 0);
  }
}

TEST_F(MouseTest, ResetAnswersAndRestoresDefaults) {
  // Moves range, sensitivity, position, release count and shape off their defaults first, since
  // the checks after the reset would otherwise prove nothing.
  Call(7, 0, 10, 20);
  Call(0x1A, 70, 70, 64);
  Call(4, 0, 15, 0);
  mouse.HostButtons(1);
  mouse.HostButtons(0);
  SetShape(kArrowScreen, kArrowCursor, 3, 2);

  // The odd values show which registers the reset answers in: AX and BX are replaced, CX and DX
  // must come back unchanged.
  Regs r = Call(0, 0x1111, 0x2222, 0x3333);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 0x2222);
  EXPECT_EQ(r.dx, 0x3333);
  EXPECT_EQ(mouse.X(), 320);
  EXPECT_EQ(mouse.Y(), 175);
  EXPECT_EQ(mouse.MinX(), 0);
  EXPECT_EQ(mouse.MaxX(), 639);
  EXPECT_EQ(mouse.MaxY(), 349);
  EXPECT_NE(mouse.ScreenMask(), kArrowScreen);  // the driver's own arrow again
  r = Call(0x1B);
  EXPECT_EQ(r.bx, 50);
  EXPECT_EQ(r.cx, 50);
  EXPECT_EQ(Call(6, 0).bx, 0);  // release count cleared
}

TEST_F(MouseTest, RangesAreInclusiveAndClampThePosition) {
  struct Case {
    const char* label;
    int16_t min_x, max_x, min_y, max_y;
    int move_x, move_y;  // host move after the ranges are set
    int x, y;
  } cases[] = {
      {"one beyond the screen", 0, 640, 0, 350, 700, 400, 640, 350},
      {"inside", 0, 640, 0, 350, 100, 200, 100, 200},
      {"below the minimum", 10, 640, 20, 350, -5, 0, 10, 20},
      {"reversed range is swapped", 600, 100, 300, 50, 700, 10, 600, 50},
      {"single column", 5, 5, 7, 7, 0, 0, 5, 7},
      {"negative minimum", -10, 10, -20, 20, -50, 50, -10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Call(0);
    // The casts carry negative limits as two's complement, -10 going in as 0xFFF6. The poll below
    // casts back to int16_t for the same reason.
    Call(7, 0, uint16_t(c.min_x), uint16_t(c.max_x));
    Call(8, 0, uint16_t(c.min_y), uint16_t(c.max_y));
    // In the reversed row the limits 600, 100 act as 100 to 600, so a move to 700 ends at 600.
    // Vertically 300, 50 acts as 50 to 300, and 10 becomes 50.
    mouse.HostMove(c.move_x, c.move_y);
    Regs r = Call(3);
    EXPECT_EQ(int16_t(r.cx), c.x);
    EXPECT_EQ(int16_t(r.dx), c.y);
  }
}

TEST_F(MouseTest, NewRangeMovesThePointerIntoIt) {
  Call(0);  // at 320, 175
  // Setting a range must clamp at once, without waiting for a move: 320 drops to 100 here, and 175
  // rises to 200 with the next call.
  Call(7, 0, 0, 100);
  Call(8, 0, 200, 300);
  EXPECT_EQ(mouse.X(), 100);
  EXPECT_EQ(mouse.Y(), 200);
}

TEST_F(MouseTest, SetPositionIsClampedAndPolled) {
  struct Case {
    const char* label;
    int16_t x, y;
    int want_x, want_y;
  } cases[] = {
      {"centre", 320, 175, 320, 175},
      {"corner", 0, 0, 0, 0},
      {"beyond the range", 1000, 400, 640, 350},
      {"negative", -5, -1, 0, 0},
  };
  Call(0);
  // Widens the range by one from the 639 and 349 of a reset, so the far corner is 640, 350.
  Call(7, 0, 0, 640);
  Call(8, 0, 0, 350);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Regs set = Call(4, 0x55, uint16_t(c.x), uint16_t(c.y));
    EXPECT_EQ(set.ax, 4);  // answers nothing: registers as they went in
    EXPECT_EQ(set.bx, 0x55);
    Regs r = Call(3);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.cx, c.want_x);
    EXPECT_EQ(r.dx, c.want_y);
  }
}

TEST_F(MouseTest, ButtonsAndReleaseData) {
  Call(0);
  mouse.HostMove(10, 10);
  // Bit 0 is the left button and bit 1 the right. HostButtons takes the whole new state, and only
  // a bit that changes counts as a press or release, so going from 1 to 3 adds no left press.
  mouse.HostButtons(1);  // left down at 10, 10
  mouse.HostMove(100, 50);
  mouse.HostButtons(3);  // right joins
  mouse.HostButtons(2);  // left up at 100, 50
  mouse.HostMove(200, 60);
  mouse.HostButtons(3);
  mouse.HostButtons(2);  // left up again at 200, 60

  EXPECT_EQ(Call(3).bx, 2);

  // BX picks the button on the way in and holds its count on the way out. AX reports all buttons,
  // here 2 because the right one is still down.
  Regs left = Call(6, 0);
  EXPECT_EQ(left.ax, 2);  // buttons now
  EXPECT_EQ(left.bx, 2);  // two releases
  EXPECT_EQ(left.cx, 200);
  EXPECT_EQ(left.dx, 60);
  Regs again = Call(6, 0);
  EXPECT_EQ(again.bx, 0);  // reading cleared the count
  EXPECT_EQ(again.cx, 200);  // the last release stays

  Regs right = Call(6, 1);
  EXPECT_EQ(right.bx, 0);  // still held

  // Presses are counted apart from releases, so the two reads of function 6 have not cleared them.
  Regs presses = Call(5, 0);
  EXPECT_EQ(presses.bx, 2);
  EXPECT_EQ(presses.cx, 200);  // the second of the two presses
  EXPECT_EQ(presses.dx, 60);

  Regs none = Call(6, 7);  // no such button
  EXPECT_EQ(none.ax, 2);
  EXPECT_EQ(none.bx, 0);
}

TEST_F(MouseTest, PressDataKeepsTheLastPress) {
  Call(0);
  mouse.HostMove(10, 10);
  mouse.HostButtons(1);
  mouse.HostButtons(0);
  mouse.HostMove(30, 40);
  mouse.HostButtons(1);
  Regs r = Call(5, 0);
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 30);
  EXPECT_EQ(r.dx, 40);
}

TEST_F(MouseTest, SensitivityRoundTrip) {
  struct Case {
    const char* label;
    uint16_t bx, cx, dx;
    uint16_t want_bx, want_cx, want_dx;
  } cases[] = {
      {"the picture pan's values", 70, 70, 64, 70, 70, 64},
      {"zero", 0, 0, 0, 0, 0, 0},
      {"top of the scale", 100, 100, 100, 100, 100, 100},
      {"beyond the scale is held at 100", 500, 101, 0xFFFF, 100, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Call(0x1A, c.bx, c.cx, c.dx);
    // 1, 2 and 3 match no expected value, so a register the driver failed to fill would show.
    Regs r = Call(0x1B, 1, 2, 3);
    EXPECT_EQ(r.ax, 0x1B);
    EXPECT_EQ(r.bx, c.want_bx);
    EXPECT_EQ(r.cx, c.want_cx);
    EXPECT_EQ(r.dx, c.want_dx);
  }
}

// The distances equal mickeys times sensitivity over 50: 10 at 70 gives 14. At 25 each single
// mickey is worth half a pixel, so the driver must keep the fraction between calls for four of
// them to give 2.
TEST_F(MouseTest, RelativeMotionIsScaledBySensitivity) {
  struct Case {
    const char* label;
    uint16_t sensitivity;
    std::initializer_list<int> motions;  // mickeys, applied to both axes
    int moved;
  } cases[] = {
      {"default is one pixel a mickey", 50, {10}, 10},
      {"pan sensitivity", 70, {10}, 14},
      {"slow motion adds up", 25, {1, 1, 1, 1}, 2},
      {"backwards", 70, {-10}, -14},
      {"zero sensitivity stands still", 0, {30}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Call(0);
    Call(0x1A, c.sensitivity, c.sensitivity, 50);
    Call(4, 0, 320, 175);  // pinned at the centre, as the pan does
    for (int m : c.motions) mouse.HostMotion(m, m);
    EXPECT_EQ(mouse.X(), 320 + c.moved);
    EXPECT_EQ(mouse.Y(), 175 + c.moved);
  }
}

TEST_F(MouseTest, MotionStopsAtTheRange) {
  Call(0);
  mouse.HostMove(630, 5);
  // Would lead to 730, -95 at the default sensitivity, so both axes are held at their limits.
  mouse.HostMotion(100, -100);
  EXPECT_EQ(mouse.X(), 639);
  EXPECT_EQ(mouse.Y(), 0);
}

TEST_F(MouseTest, MaskRecordDecodesLowByteFirst) {
  Call(0);
  SetShape(kArrowScreen, kArrowCursor, 3, 2);
  EXPECT_EQ(mouse.HotX(), 3);
  EXPECT_EQ(mouse.HotY(), 2);
  EXPECT_EQ(mouse.ScreenMask(), kArrowScreen);
  EXPECT_EQ(mouse.CursorMask(), kArrowCursor);

  // The record's first bytes are FF 9F.
  const uint8_t record[64] = {0xFF, 0x9F, 0xFF, 0x8F};
  PointerMask screen{}, cursor{};
  ASSERT_TRUE(DecodeMaskRecord(record, screen, cursor));
  EXPECT_EQ(screen[0], 0x9FFF);
  EXPECT_EQ(screen[1], 0x8FFF);
  // The cursor mask starts at byte 32 of the record, which the initialiser left zero.
  EXPECT_EQ(cursor[0], 0x0000);
}

TEST_F(MouseTest, RecordThatDoesNotFitLeavesTheShape) {
  Call(0);
  SetShape(kArrowScreen, kArrowCursor, 3, 2);
  std::vector<uint8_t> segment(100, 0);
  // In a segment of 100 bytes, offset 40 needs 104. Offset 0xFFF0 guards against 16-bit wrap:
  // adding 64 would give 0x30, which looks as if it fitted. A refused record must leave hot spot
  // and masks alike.
  struct Case {
    const char* label;
    uint16_t dx;
  } cases[] = {{"runs past the end", 40}, {"starts past the end", 0xFFF0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Regs r = Call(9, 7, 7, c.dx, segment);
    EXPECT_EQ(r.dx, c.dx);
    EXPECT_EQ(mouse.HotX(), 3);
    EXPECT_EQ(mouse.ScreenMask(), kArrowScreen);
  }
  PointerMask screen{}, cursor{};
  // One byte short of a full record is already refused.
  EXPECT_FALSE(DecodeMaskRecord(std::span(segment).first(63), screen, cursor));
}

TEST_F(MouseTest, SignedHotSpot) {
  Call(0);
  // The hot spot registers are read as signed, 0xFFFF being -1, so the hot spot may lie outside
  // the 16 by 16 shape.
  Call(9, uint16_t(-1), uint16_t(-2), 0, std::vector<uint8_t>(64, 0));
  EXPECT_EQ(mouse.HotX(), -1);
  EXPECT_EQ(mouse.HotY(), -2);
}

// The wanted colours follow from (under AND screen) XOR cursor, with each mask bit spread over the
// four colour bits. Inverting 0x5 is therefore 0x5 XOR 0xF = 0xA.
TEST(MousePixel, TheFourMaskCombinations) {
  struct Case {
    const char* label;
    bool screen, cursor;
    uint8_t under, want;
  } cases[] = {
      {"transparent", true, false, 0x5, 0x5},  {"transparent over white", true, false, 0xF, 0xF},
      {"black", false, false, 0x5, 0x0},       {"white", false, true, 0x5, 0xF},
      {"inverted", true, true, 0x5, 0xA},      {"inverted black", true, true, 0x0, 0xF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ComposePointerPixel(c.under, c.screen, c.cursor), c.want);
  }
}

// Adds an image filled with colour 5 and a shown pointer. 5 differs from black, white and its own
// inverse 10, so each mask result can be told from the background.
class MouseCompose : public MouseTest {
 protected:
  static constexpr int kW = 640, kH = 350;
  void SetUp() override {
    Call(0);
    Call(7, 0, 0, 640);
    Call(8, 0, 0, 350);
    // Row 0: transparent, black, white, inverted, then transparent.
    std::array<uint16_t, 16> screen, cursor{};
    screen.fill(0xFFFF);
    screen[0] = 0x9FFF;  // columns 1 and 2 cleared
    cursor[0] = 0x3000;  // columns 2 and 3 set
    SetShape(screen, cursor, 0, 0);
    // The reset left the counter at -1, and ComposeOver draws nothing until this show brings it to
    // 0.
    Call(1);
  }
  // x and y must lie inside the image, as the index is not checked.
  uint8_t At(int x, int y) const { return image[size_t(y) * kW + size_t(x)]; }
  std::vector<uint8_t> image = std::vector<uint8_t>(kW * kH, 5);
};

TEST_F(MouseCompose, MasksApplyAtTheHotSpotOffset) {
  struct Case {
    const char* label;
    int hot_x, hot_y;
    int x, y;  // where image column 0 of row 0 lands
  } cases[] = {{"hot spot at the corner", 0, 0, 10, 20}, {"hot spot 3, 2", 3, 2, 7, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::array<uint16_t, 16> screen, cursor{};
    screen.fill(0xFFFF);
    screen[0] = 0x9FFF;
    cursor[0] = 0x3000;
    SetShape(screen, cursor, c.hot_x, c.hot_y);
    // The hot spot lands on this position, so the shape's corner is at 10 - hot_x, 20 - hot_y,
    // which is 7, 18 in the second row.
    Call(4, 0, 10, 20);
    // Wipes the pointer drawn by the row before, which would otherwise stay in the image.
    std::fill(image.begin(), image.end(), 5);
    mouse.ComposeOver(image, kW, kH);
    EXPECT_EQ(At(c.x, c.y), 5);      // transparent
    EXPECT_EQ(At(c.x + 1, c.y), 0);  // black
    EXPECT_EQ(At(c.x + 2, c.y), 15); // white
    EXPECT_EQ(At(c.x + 3, c.y), 10); // inverted
    EXPECT_EQ(At(c.x + 4, c.y), 5);
    EXPECT_EQ(At(c.x - 1, c.y), 5);  // outside the pointer
  }
}

TEST_F(MouseCompose, ClipsAtEveryEdge) {
  struct Case {
    const char* label;
    int x, y;
  } cases[] = {{"top left, hot spot pushes it off", 0, 0},
               {"bottom right", 640, 350},
               {"right edge", 638, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::array<uint16_t, 16> screen{}, cursor{};  // a black square
    SetShape(screen, cursor, 8, 8);
    Call(4, 0, uint16_t(c.x), uint16_t(c.y));
    std::fill(image.begin(), image.end(), 5);
    mouse.ComposeOver(image, kW, kH);  // sanitizers catch a stray write
    int blacks = 0;
    for (uint8_t p : image) blacks += p == 0;
    // The square covers x - 8 up to but not including x + 8, cut to the image. At 638, 100 that is
    // 640 - 630 = 10 wide and 16 high, so 160 black pixels.
    int w = std::min(c.x + 8, kW) - std::max(c.x - 8, 0);
    int h = std::min(c.y + 8, kH) - std::max(c.y - 8, 0);
    EXPECT_EQ(blacks, std::max(w, 0) * std::max(h, 0));
  }
}

TEST_F(MouseCompose, ShortImageAndHiddenPointer) {
  Call(4, 0, 0, 0);
  // Drawing must stop at the end of the span and not rely on the width and height. Column 1 of the
  // shape, which is black, still fits and is drawn.
  std::vector<uint8_t> tiny(5, 5);  // less than one row of the claimed size
  mouse.ComposeOver(tiny, kW, kH);
  EXPECT_EQ(tiny[1], 0);

  Call(2);
  std::fill(image.begin(), image.end(), 5);
  mouse.ComposeOver(image, kW, kH);
  EXPECT_EQ(At(1, 0), 5);
}

TEST_F(MouseTest, UnknownFunctionsLeaveEveryRegister) {
  // 0x0105 has the low byte of a known function, so the driver must judge the whole of AX and not
  // AL alone.
  for (uint16_t f : {0x0005 + 0x0100, 0x0010, 0x0024, 0xFFFF}) {
    SCOPED_TRACE(f);
    Regs r = Call(f, 0x1234, 0x5678, 0x9ABC);
    EXPECT_EQ(r.ax, f);
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_EQ(r.cx, 0x5678);
    EXPECT_EQ(r.dx, 0x9ABC);
  }
}

TEST_F(MouseTest, GenerationMarksVisibleChanges) {
  Call(0);
  // Only compared with later readings, so the test fixes whether the number rises and not by how
  // much.
  uint64_t g = mouse.Generation();
  mouse.HostMove(320, 175);  // where it already is
  Call(2);                   // hidden deeper: nothing to see
  EXPECT_EQ(mouse.Generation(), g);
  Call(1);
  Call(1);
  EXPECT_GT(mouse.Generation(), g);
  g = mouse.Generation();
  mouse.HostMove(1, 1);
  EXPECT_GT(mouse.Generation(), g);
}

}  // namespace
}  // namespace qvx
