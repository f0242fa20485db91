// PAINT: a 4-connected flood fill bounded by the border colour and the clip.
//
// 1. The border pixels of the clip area are found with read mode 1: colour
//    compare = border, don't care = 0Fh, so one read gives a byte with a bit
//    set for every pixel of the border colour (28,000 reads for the screen).
// 2. A scanline fill over that map in host memory, with an explicit stack of
//    seeds (never recursion): each seed grows to its whole run, and every run
//    of open pixels above and below pushes one seed. A pixel is filled once.
// 3. The filled map is written byte by byte under set/reset with its bit mask.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/video/video.h"

namespace qvx {

void Gfx::Paint(int x, int y, int fill, int border) {
  if (!Graphics() || !InClip(x, y)) return;
  fill = ClampColour(fill);
  border = ClampColour(border);
  if (Point(x, y) == border) return;

  const int left = clip_.x1, top = clip_.y1;
  const int w = clip_.x2 - clip_.x1 + 1, h = clip_.y2 - clip_.y1 + 1;
  enum : uint8_t { kOpen = 0, kBorder = 1, kFilled = 2 };
  std::vector<uint8_t> map(size_t(w) * size_t(h), kOpen);

  RestoreDefaults();
  SetGc(2, uint8_t(border));  // colour compare
  SetGc(5, 0x08);             // read mode 1
  const uint16_t base = PageBase();
  for (int r = 0; r < h; ++r) {
    const uint16_t row = uint16_t(base + (top + r) * Video::kBytesPerRow);
    uint8_t* cells = &map[size_t(r) * size_t(w)];
    for (int b = left >> 3; b <= clip_.x2 >> 3; ++b) {
      const uint8_t match = video_.Read(uint16_t(row + b));
      if (!match) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const int px = b * 8 + bit;
        if (px >= left && px <= clip_.x2 && (match & (0x80 >> bit))) cells[px - left] = kBorder;
      }
    }
  }

  struct Seed {
    int16_t x, y;  // relative to the clip's top left
  };
  std::vector<Seed> stack;
  stack.push_back({int16_t(x - left), int16_t(y - top)});
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    uint8_t* cells = &map[size_t(s.y) * size_t(w)];
    if (cells[s.x] != kOpen) continue;
    int xa = s.x, xb = s.x;
    while (xa > 0 && cells[xa - 1] == kOpen) --xa;
    while (xb < w - 1 && cells[xb + 1] == kOpen) ++xb;
    std::fill(cells + xa, cells + xb + 1, uint8_t(kFilled));
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* next = &map[size_t(ny) * size_t(w)];
      for (int i = xa; i <= xb; ++i) {
        if (next[i] != kOpen) continue;
        stack.push_back({int16_t(i), int16_t(ny)});
        while (i < xb && next[i + 1] == kOpen) ++i;  // one seed per run
      }
    }
  }

  BeginSolid(fill);
  for (int r = 0; r < h; ++r) {
    const uint16_t row = uint16_t(base + (top + r) * Video::kBytesPerRow);
    const uint8_t* cells = &map[size_t(r) * size_t(w)];
    for (int b = left >> 3; b <= clip_.x2 >> 3; ++b) {
      uint8_t mask = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int px = b * 8 + bit;
        if (px >= left && px <= clip_.x2 && cells[px - left] == kFilled) mask |= uint8_t(0x80 >> bit);
      }
      if (!mask) continue;
      SetBitMask(mask);
      if (mask != 0xFF) video_.Read(uint16_t(row + b));
      video_.Write(uint16_t(row + b), 0xFF);
    }
  }
  RestoreDefaults();
}

}  // namespace qvx
