// Pointer masks: the function 9 record, the default arrow, and composing
// the pointer over the shown page.
#include <string_view>

#include "platform/mouse/mouse.h"
#include "platform/mouse/pointer_shape.h"

namespace qvx {

namespace {

// The arrow a reset leaves: '.' transparent, '#' black, 'o' white; hot spot
// at the tip.
constexpr std::string_view kDefaultArrow[16] = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooo#####......", "#o##o#..........", "##..#o#.........",
    "....#o#.........", ".....#o#........", ".....###........", "................",
};

}  // namespace

void DefaultPointer(PointerMask& screen, PointerMask& cursor, int& hot_x, int& hot_y) {
  for (int r = 0; r < 16; ++r) {
    uint16_t s = 0, c = 0;
    for (int col = 0; col < 16; ++col) {
      uint16_t bit = uint16_t(0x8000 >> col);
      char p = kDefaultArrow[r][col];
      if (p == '.') s |= bit;
      if (p == 'o') c |= bit;
    }
    screen[r] = s, cursor[r] = c;
  }
  hot_x = 0, hot_y = 0;
}

bool DecodeMaskRecord(std::span<const uint8_t> record, PointerMask& screen, PointerMask& cursor) {
  if (record.size() < 64) return false;
  for (int i = 0; i < 16; ++i) {
    screen[i] = uint16_t(record[2 * i] | (record[2 * i + 1] << 8));
    cursor[i] = uint16_t(record[32 + 2 * i] | (record[32 + 2 * i + 1] << 8));
  }
  return true;
}

void MouseDriver::ComposeOver(std::span<uint8_t> indexes, int width, int height) const {
  if (!Visible() || width <= 0 || height <= 0) return;
  for (int r = 0; r < 16; ++r) {
    int y = y_ - hot_y_ + r;
    if (y < 0 || y >= height) continue;
    for (int c = 0; c < 16; ++c) {
      int x = x_ - hot_x_ + c;
      if (x < 0 || x >= width) continue;
      size_t at = size_t(y) * size_t(width) + size_t(x);
      if (at >= indexes.size()) return;  // a short image: rows below are past its end too
      uint16_t bit = uint16_t(0x8000 >> c);
      indexes[at] = ComposePointerPixel(indexes[at], screen_mask_[r] & bit, cursor_mask_[r] & bit);
    }
  }
}

}  // namespace qvx
