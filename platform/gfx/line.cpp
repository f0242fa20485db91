// LINE: plain lines, box outlines and filled boxes, with a line style.
//
// A line of n steps along its major axis sets, at step i, the pixel whose
// minor offset is i * minor / n rounded half up. Only the steps that land
// inside the clip are visited (found by bisection, as the offset grows
// monotonically), but the style keeps counting the clipped steps, so a
// clipped dotted line keeps its phase.
#include <algorithm>
#include <cstdint>

#include "platform/gfx/gfx.h"
#include "platform/video/video.h"

namespace qvx {

namespace {

struct LineSteps {
  int64_t n = 0;      // steps along the major axis
  int64_t minor = 0;  // |extent| along the minor axis
  // Wide product: the coordinates may be any int, so i * minor needs 65 bits.
  int64_t Offset(int64_t i) const {
    return n == 0 ? 0 : int64_t((__int128(2) * i * minor + n) / (__int128(2) * n));
  }
  // First step whose offset is >= v (n + 1 when none).
  int64_t FirstAtLeast(int64_t v) const {
    int64_t lo = 0, hi = n + 1;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (Offset(mid) >= v) hi = mid; else lo = mid + 1;
    }
    return lo;
  }
};

// The steps i in [0, n] with start + dir * f(i) inside [lo, hi], where f is
// i itself (major) or the offset (minor): narrows [first, last].
void NarrowMajor(int64_t start, int dir, int lo, int hi, int64_t& first, int64_t& last) {
  const int64_t a = dir > 0 ? lo - start : start - hi;
  const int64_t b = dir > 0 ? hi - start : start - lo;
  first = std::max(first, a);
  last = std::min(last, b);
}

void NarrowMinor(const LineSteps& s, int64_t start, int dir, int lo, int hi, int64_t& first,
                 int64_t& last) {
  const int64_t a = dir > 0 ? lo - start : start - hi;  // wanted offsets [a, b]
  const int64_t b = dir > 0 ? hi - start : start - lo;
  if (b < 0 || a > s.minor) {
    last = first - 1;
    return;
  }
  first = std::max(first, s.FirstAtLeast(a));
  last = std::min(last, s.FirstAtLeast(b + 1) - 1);
}

}  // namespace

// One straight run of pixels from (x1, y1) to (x2, y2), styled; `phase`
// counts the pixels the style has used so far and moves past this run.
void Gfx::Segment(int x1, int y1, int x2, int y2, uint16_t style, int& phase) {
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const bool x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  LineSteps s;
  s.n = x_major ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  s.minor = x_major ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const int start_phase = phase;
  phase = int((start_phase + s.n + 1) & 15);

  if (clip_.x1 > clip_.x2) return;
  int64_t first = 0, last = s.n;
  if (x_major) {
    NarrowMajor(x1, sx, clip_.x1, clip_.x2, first, last);
    if (first <= last) NarrowMinor(s, y1, sy, clip_.y1, clip_.y2, first, last);
  } else {
    NarrowMajor(y1, sy, clip_.y1, clip_.y2, first, last);
    if (first <= last) NarrowMinor(s, x1, sx, clip_.x1, clip_.x2, first, last);
  }
  if (first > last) return;

  if (style == 0xFFFF && dy == 0) {  // a solid row: whole bytes at a time
    const int xa = int(x1 + sx * first), xb = int(x1 + sx * last);
    SpanSolid(y1, std::min(xa, xb), std::max(xa, xb));
    return;
  }
  for (int64_t i = first; i <= last; ++i) {
    if (!((style >> (15 - ((start_phase + i) & 15))) & 1)) continue;
    const int64_t m = s.Offset(i);
    const int x = int(x_major ? x1 + sx * i : x1 + sx * m);
    const int y = int(x_major ? y1 + sy * m : y1 + sy * i);
    if (InClip(x, y)) PlotSolid(x, y);
  }
}

void Gfx::Line(int x1, int y1, int x2, int y2, int colour, LineKind kind, uint16_t style) {
  if (!Graphics()) return;
  BeginSolid(colour);
  int phase = 0;
  switch (kind) {
    case LineKind::kLine:
      Segment(x1, y1, x2, y2, style, phase);
      break;
    case LineKind::kBox: {
      if (x1 > x2) std::swap(x1, x2);
      if (y1 > y2) std::swap(y1, y2);
      Segment(x1, y1, x2, y1, style, phase);  // top
      if (y2 != y1) Segment(x1, y2, x2, y2, style, phase);  // bottom
      if (y2 - y1 > 1) {
        Segment(x1, y1 + 1, x1, y2 - 1, style, phase);  // left
        if (x2 != x1) Segment(x2, y1 + 1, x2, y2 - 1, style, phase);  // right
      }
      break;
    }
    case LineKind::kFilledBox: {
      if (x1 > x2) std::swap(x1, x2);
      if (y1 > y2) std::swap(y1, y2);
      x1 = std::max(x1, clip_.x1);
      y1 = std::max(y1, clip_.y1);
      x2 = std::min(x2, clip_.x2);
      y2 = std::min(y2, clip_.y2);
      if (x1 <= x2 && y1 <= y2) FillSolid(x1, y1, x2, y2);
      break;
    }
  }
  RestoreDefaults();
}

}  // namespace qvx
