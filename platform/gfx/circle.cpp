// CIRCLE with the 640x350 screen's default aspect: an ellipse of horizontal
// radius r and vertical radius 35/48 r (4/3 x 350/640), traced by the
// midpoint method in integers (all terms scaled by 4), one quadrant mirrored
// four ways. The outline is 8-connected, so a 4-connected PAINT inside it
// cannot leak out.
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace qvx {

void Gfx::Circle(int cx, int cy, int radius, int colour) {
  if (!Graphics() || radius < 0 || radius > 32767 || clip_.x1 > clip_.x2) return;
  BeginSolid(colour);
  auto plot4 = [&](int64_t x, int64_t y) {
    const int64_t xs[2] = {cx + x, cx - x}, ys[2] = {cy + y, cy - y};
    for (int i = 0; i < (x ? 2 : 1); ++i)
      for (int j = 0; j < (y ? 2 : 1); ++j)
        if (xs[i] >= clip_.x1 && xs[i] <= clip_.x2 && ys[j] >= clip_.y1 && ys[j] <= clip_.y2)
          PlotSolid(int(xs[i]), int(ys[j]));
  };
  const int64_t rx = radius, ry = CircleYRadius(radius);
  const int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t dx = 0, dy = 2 * a2 * y;

  // Region 1: slope above -1, x steps every time.
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (dx < dy) {
    plot4(x, y);
    ++x;
    dx += 2 * b2;
    if (d < 0) {
      d += 4 * (dx + b2);
    } else {
      --y;
      dy -= 2 * a2;
      d += 4 * (dx - dy + b2);
    }
  }
  // Region 2: y steps every time.
  d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (y == 0) break;
    --y;
    dy -= 2 * a2;
    if (d > 0) {
      d += 4 * (a2 - dy);
    } else {
      ++x;
      dx += 2 * b2;
      d += 4 * (dx - dy + a2);
    }
  }
  // With this aspect the trace ends on (rx, 0) for every radius up to 32767
  // (checked exhaustively), so the axis pixels are always set.
  RestoreDefaults();
}

}  // namespace qvx
