// The launcher's zooming panel and its seven-segment clock.
#include <gtest/gtest.h>

#include <string>

#include "demo/tarstour.h"
#include "tests/support/rig.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

// The segments of each character: 1 upper left, 2 top, 3 upper right,
// 4 middle, 5 lower left, 6 bottom, 7 lower right.
TEST(LedSegments, EachCharacterLightsItsSegments) {
  // The digits in each string are segment numbers, not characters to show. An empty string means
  // that nothing lights, which the colon, the blank and a letter share.
  struct Case {
    char c;
    const char* segments;
  } cases[] = {
      {'0', "123567"}, {'1', "37"},    {'2', "23456"},   {'3', "23467"}, {'4', "1347"},  {'5', "12467"},
      {'6', "124567"}, {'7', "237"},   {'8', "1234567"}, {'9', "123467"}, {'-', "4"},   {':', ""},
      {' ', ""},       {'A', ""},
  };
  for (const Case& c : cases) {
    uint8_t want = 0;
    // Segment n becomes bit n - 1, so "37" for the digit 1 sets bits 2 and 6 and gives 4 + 64 =
    // 68.
    for (const char* s = c.segments; *s; ++s) want = uint8_t(want | 1 << (*s - '1'));
    EXPECT_EQ(LedSegments(c.c), want) << "'" << c.c << "'";
  }
}

class Effects : public ::testing::Test {
 protected:
  // t_ refers into rig_, so rig_ has to stay declared before it: members are initialised in the
  // order of declaration.
  Effects() : rig_(Variant::kDemo), t_(rig_.t()) {}
  uint8_t Px(int x, int y) const { return rig_.Px(x, y); }
  test::Rig rig_;
  Toolbox& t_;
};

TEST_F(Effects, ClockTextInSegmentsOverItsBox) {
  LEDTEXT(t_, "12:05:09", 445, 148, 0, 8);
  // The box: 11 pixels a character from x, 10 rows from y.
  EXPECT_EQ(Px(533, 157), 8);
  // Eight characters make a box of 8 * 11 = 88, and its last column is 445 + 88 = 533. Column 534
  // and row 158 therefore still hold the untouched screen's 0.
  EXPECT_EQ(Px(534, 157), 0);
  EXPECT_EQ(Px(445, 158), 0);
  // Where each digit starts: its strokes relative to the pen column p.
  struct Stroke {
    const char* what;
    int x, y, colour;
  } strokes[] = {
      {"1 at 445: upper right", 452, 150, 0},  {"1 at 445: no upper left", 445, 150, 8},
      {"2 at 455: top", 456, 148, 0},          {"2 at 455: no upper left", 455, 150, 8},
      {"0 at 473: upper left", 473, 150, 0},   {"0 at 473: no middle", 476, 152, 8},
      {"5 at 483: upper left", 483, 150, 0},   {"5 at 483: no upper right", 490, 150, 8},
      {"0 at 501: lower left", 501, 155, 0},   {"9 at 511: middle", 513, 152, 0},
      {"9 at 511: no lower left", 511, 155, 8}, {"colon dots 468-469", 468, 150, 0},
      {"colon dots", 469, 155, 0},             {"between the dots", 468, 152, 8},
      {"colon dots 496-497", 497, 151, 0},
  };
  for (const Stroke& s : strokes) EXPECT_EQ(Px(s.x, s.y), s.colour) << s.what;
  EXPECT_EQ(t_.pointer.switch_state, 9) << "hidden, and shown again by the next PTRSTATE 1";
}

TEST_F(Effects, LettersDrawOnlyTheBoxAndABlankMovesThePen) {
  LEDTEXT(t_, "ab", 100, 100, 15, 1);
  // Row 104 is where a middle stroke would run, 4 below the top. Two characters give the columns
  // 100 to 100 + 22, and none of them may show the ink colour 15.
  for (int x = 100; x <= 122; ++x) EXPECT_EQ(Px(x, 104), 1) << x;
  LEDTEXT(t_, "1 1", 200, 200, 15, 1);
  // An upper right stroke lies 7 right of the pen. The first 1 puts it at 207; the pen then moves
  // 10 for the digit and 8 for the blank, so the second puts it at 218 + 7 = 225. Column 217 is
  // where the blank, with its pen at 210, would have had that stroke.
  EXPECT_EQ(Px(207, 202), 15) << "the first 1";
  EXPECT_EQ(Px(225, 202), 15) << "the second one starts at x + 18";
  EXPECT_EQ(Px(217, 202), 1);
}

TEST(ZoomFrame, GrowsFromTheCentreInEightSteps) {
  // The panel's centre is row 215, column 300. An eighth of its half height 85 is cut to 10 and of
  // its half width 250 to 31, and each step adds these whole numbers. Frame 4 is therefore 215 -+
  // 40 by 300 -+ 124, and frame 8 ends at 135 to 295, short of the panel's own 130 to 300.
  struct Case {
    int k;
    int16_t top, left, bottom, right;
  } cases[] = {{1, 205, 269, 225, 331}, {4, 175, 176, 255, 424}, {8, 135, 52, 295, 548}};
  for (const Case& c : cases) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    ZoomFrame(c.k, 130, 50, 300, 550, top, left, bottom, right);
    // The four edges are joined into one string so that a failure prints the whole rectangle.
    EXPECT_EQ(std::to_string(top) + " " + std::to_string(left) + " " + std::to_string(bottom) + " " +
                  std::to_string(right),
              std::to_string(c.top) + " " + std::to_string(c.left) + " " + std::to_string(c.bottom) + " " +
                  std::to_string(c.right))
        << "frame " << c.k;
  }
}

TEST_F(Effects, ZoomEndsWithTheFramedPanel) {
  ZOOMPANL(t_, 130, 50, 300, 550, 9, 0, 7);
  EXPECT_EQ(Px(300, 250), 9);
  EXPECT_EQ(Px(44, 200), 7) << "the frame's left edge, 6 beyond the inner area";
  EXPECT_EQ(Px(60, 141), 8) << "the close box";
  EXPECT_EQ(Px(43, 200), 0) << "nothing beyond";
}

}  // namespace
}  // namespace qvx
