// The launcher's two effects: the panel that zooms open and the clock's
// seven-segment digits.
#include <array>
#include <initializer_list>

#include "demo/tarstour.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

// Segment k (1-7) as two lines relative to the pen column p and row y:
// p offsets and y offsets of each line's two ends.
struct Stroke {
  int8_t px1, py1, px2, py2;
};
constexpr std::array<std::array<Stroke, 2>, 7> kStrokes = {{
    {{{0, 1, 0, 4}, {1, 2, 1, 3}}},  // 1 upper left
    {{{1, 0, 6, 0}, {2, 1, 5, 1}}},  // 2 top
    {{{7, 1, 7, 4}, {6, 2, 6, 3}}},  // 3 upper right
    {{{2, 4, 5, 4}, {1, 5, 6, 5}}},  // 4 middle
    {{{0, 5, 0, 8}, {1, 6, 1, 7}}},  // 5 lower left
    {{{2, 8, 5, 8}, {1, 9, 6, 9}}},  // 6 bottom
    {{{7, 5, 7, 8}, {6, 6, 6, 7}}},  // 7 lower right
}};

constexpr uint8_t Segments(std::initializer_list<int> on) {
  uint8_t bits = 0;
  for (int k : on) bits = uint8_t(bits | 1 << (k - 1));
  return bits;
}

}  // namespace

uint8_t LedSegments(char c) {
  static constexpr std::array<uint8_t, 10> kDigits = {
      Segments({1, 2, 3, 5, 6, 7}), Segments({3, 7}),          Segments({2, 3, 4, 5, 6}),
      Segments({2, 3, 4, 6, 7}),    Segments({1, 3, 4, 7}),    Segments({1, 2, 4, 6, 7}),
      Segments({1, 2, 4, 5, 6, 7}), Segments({2, 3, 7}),       Segments({1, 2, 3, 4, 5, 6, 7}),
      Segments({1, 2, 3, 4, 6, 7}),
  };
  if (c >= '0' && c <= '9') return kDigits[size_t(c - '0')];
  return c == '-' ? Segments({4}) : 0;
}

void ZoomFrame(int k, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t& frame_top,
               int16_t& frame_left, int16_t& frame_bottom, int16_t& frame_right) {
  const int cy = top + (bottom - top) / 2, cx = left + (right - left) / 2;
  const int dy = (cy - top) / 8, dx = (cx - left) / 8;
  frame_top = int16_t(cy - k * dy);
  frame_left = int16_t(cx - k * dx);
  frame_bottom = int16_t(cy + k * dy);
  frame_right = int16_t(cx + k * dx);
}

void ZOOMPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t c1,
              int16_t c2) {
  PTRSTATE(t, 1);
  for (int k = 1; k <= 8; ++k) {
    int16_t ft = 0, fl = 0, fb = 0, fr = 0;
    ZoomFrame(k, top, left, bottom, right, ft, fl, fb, fr);
    SMLPANEL(t, ft, fl, fb, fr, style, 0, 7);
    t.m.Frame();  // drawn back to back, but each one seen
  }
  BIGPANEL(t, top, left, bottom, right, style, c1, c2);
}

void LEDTEXT(Toolbox& t, const std::string& text, int16_t x, int16_t y, int16_t colour, int16_t background) {
  PTRSTATE(t, 0);
  FASTFILL(t, x, y, int16_t(x + 11 * int(text.size())), int16_t(y + 9), background, 16);
  Gfx& g = t.m.gfx;
  int pen = x;
  for (char c : text) {
    if (c == ':') {
      g.Line(pen + 3, y + 2, pen + 4, y + 3, colour, LineKind::kFilledBox);
      g.Line(pen + 3, y + 6, pen + 4, y + 7, colour, LineKind::kFilledBox);
      pen += 8;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      const uint8_t on = LedSegments(c);
      for (int k = 0; k < 7; ++k) {
        if (!(on & 1 << k)) continue;
        for (const Stroke& s : kStrokes[size_t(k)]) g.Line(pen + s.px1, y + s.py1, pen + s.px2, y + s.py2, colour);
      }
      pen += 10;
    } else if (c == ' ') {
      pen += 8;
    }
  }
  // Recorded only: the pointer stays hidden until the next PTRSTATE 1.
  PTRSTATE(t, 9);
}

}  // namespace qvx
