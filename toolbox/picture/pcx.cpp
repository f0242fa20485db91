// PCXVIEW and its window, full-screen and rubber-band routines.
#include "toolbox/picture/pcx.h"

#include <algorithm>
#include <vector>

#include "toolbox/engine_dos.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

//   3C4h index 2   sequencer map mask
//   3CEh index 0   set/reset          1  enable set/reset
//               3  rotate/function    5  mode       7  colour don't care
//               8  bit mask
constexpr uint16_t kSeq = 0x3C4, kGc = 0x3CE;

void Seq(Toolbox& t, uint8_t index, uint8_t value) { t.m.OutW(kSeq, uint16_t(index | (value << 8))); }
void Gc(Toolbox& t, uint8_t index, uint8_t value) { t.m.OutW(kGc, uint16_t(index | (value << 8))); }

void Mouse(Toolbox& t, int16_t ax, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
  MOUSCALL(t, ax, bx, cx, dx);
}
void ShowPointer(Toolbox& t) { Mouse(t, 1); }
void HidePointer(Toolbox& t) { Mouse(t, 2); }
void Ranges(Toolbox& t, int16_t x_max, int16_t y_max) {
  Mouse(t, 7, 0, 0, x_max);
  Mouse(t, 8, 0, 0, y_max);
}

// Write mode 0, read mode 1, replace, no set/reset: what the row writes need.
void SetUpRowWrites(Toolbox& t) {
  Gc(t, 5, 0x08);
  Gc(t, 7, 0x00);
  Gc(t, 1, 0x00);
  Gc(t, 3, 0x00);
}

constexpr int kScreenRight = 639, kScreenBottom = 349;

int FloorDiv8(int v) { return v >= 0 ? v / 8 : -((7 - v) / 8); }

// Screen byte `bx` of plane line `line` for an image placed at `xorg`: the
// 16-bit pair of image bytes that hold its eight columns, shifted by the
// origin's bit offset. Bytes outside the line hold only masked pixels.
uint8_t Assemble(std::span<const uint8_t> line, int bx, int xorg) {
  const int c0 = bx * 8 - xorg;
  const int i = FloorDiv8(c0);
  const int shift = c0 - i * 8;
  const int n = int(line.size());
  const unsigned hi = (i >= 0 && i < n) ? line[size_t(i)] : 0;
  const unsigned lo = (i + 1 >= 0 && i + 1 < n) ? line[size_t(i + 1)] : 0;
  return uint8_t((((hi << 8) | lo) << shift) >> 8);
}

}  // namespace

void PcxFit(PcxState& s, bool shrink) {
  const int xmax = s.header.xmax, ymax = s.header.ymax;
  if (shrink) {
    if (s.y2 - s.y1 >= ymax) {
      s.yorg = s.y1;
      s.y2 = int16_t(s.y1 + ymax);
    }
    if (s.x2 - s.x1 >= xmax) {
      s.xorg = s.x1;
      s.x2 = int16_t(s.x1 + xmax);
    }
  }
  if (s.yorg + ymax <= s.y2) s.yorg = int16_t(s.y2 - ymax);
  if (s.xorg + xmax <= s.x2) s.xorg = int16_t(s.x2 - xmax);
  if (s.xorg >= s.x1) s.xorg = s.x1;
  if (s.yorg >= s.y1) s.yorg = s.y1;
}

void PcxDrawWindow(Toolbox& t, const PcxState& s) {
  PcxRows rows(s.file, s.header.plane_line);
  // The engine does not clip the caller's window; we do, to the screen.
  const int ya = std::max<int>(s.y1, 0), yb = std::min<int>(s.y2, kScreenBottom);
  const int xa = std::max<int>(s.x1, 0), xb = std::min<int>(s.x2, kScreenRight);
  SetUpRowWrites(t);
  if (ya > yb || xa > xb) return;
  for (int skip = ya - s.yorg; skip > 0; --skip) rows.Skip();

  const int first = xa / 8, last = xb / 8;
  uint8_t left_mask = uint8_t(0xFF >> (xa % 8));
  uint8_t right_mask = uint8_t(0xFF << (7 - xb % 8));
  if (first == last) left_mask = right_mask = uint8_t(left_mask & right_mask);
  const size_t plane_line = size_t(s.header.plane_line);
  Video& v = t.m.video;

  for (int y = ya; y <= yb; ++y) {
    std::span<const uint8_t> row = rows.Next();
    const uint16_t base = uint16_t(y * 80);
    for (int p = 0; p < 4; ++p) {
      std::span<const uint8_t> line = row.subspan(size_t(p) * plane_line, plane_line);
      Seq(t, 2, uint8_t(1 << p));
      // Edge bytes: a read loads the latches so the pixels outside keep their colour.
      Gc(t, 8, left_mask);
      uint16_t at = uint16_t(base + first);
      v.Read(at);
      v.Write(at, Assemble(line, first, s.xorg));
      if (first == last) continue;
      Gc(t, 8, 0xFF);
      // The bytes between, whole: one string of writes.
      uint8_t between[80];
      int count = 0;
      for (int bx = first + 1; bx < last; ++bx) between[count++] = Assemble(line, bx, s.xorg);
      v.WriteBytes(uint16_t(base + first + 1), std::span<const uint8_t>(between, size_t(count)));
      Gc(t, 8, right_mask);
      at = uint16_t(base + last);
      v.Read(at);
      v.Write(at, Assemble(line, last, s.xorg));
    }
  }
}

void XORFRAME(Toolbox& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  HidePointer(t);
  Gc(t, 0, 12);
  Gc(t, 1, 0x0F);
  Gc(t, 3, 0x18);
  int xa = std::min(x1, x2), xb = std::max(x1, x2);
  int ya = std::min(y1, y2), yb = std::max(y1, y2);
  Video& v = t.m.video;
  // The pointer's vertical range reaches row 350; nothing below 349 is the page.
  auto column = [&](int x) {
    if (x < 0 || x > kScreenRight) return;
    Gc(t, 8, uint8_t(0x80 >> (x % 8)));
    for (int y = std::max(ya, 0); y <= std::min(yb, kScreenBottom); ++y) {
      const uint16_t at = uint16_t(y * 80 + x / 8);
      v.Read(at);
      v.Write(at, 0xFF);
    }
  };
  auto row = [&](int y) {
    if (y < 0 || y > kScreenBottom) return;
    const int l = std::max(xa, 0), r = std::min(xb, kScreenRight);
    if (l > r) return;
    for (int bx = l / 8; bx <= r / 8; ++bx) {
      uint8_t mask = 0xFF;
      if (bx == l / 8) mask &= uint8_t(0xFF >> (l % 8));
      if (bx == r / 8) mask &= uint8_t(0xFF << (7 - r % 8));
      Gc(t, 8, mask);
      const uint16_t at = uint16_t(y * 80 + bx);
      v.Read(at);
      v.Write(at, 0xFF);
    }
  };
  column(xb);
  column(xa);
  row(ya);
  row(yb);
  ShowPointer(t);
}

void PCXWINDOW(Toolbox& t, PcxState& s) {
  Ranges(t, 639, 350);
  if (s.mode == 1) {
    int16_t x = 0, y = 0, b = 0;
    do MOUSEPOS(t, x, y, b);
    while (b == 1);
    do MOUSEPOS(t, x, y, b);
    while (b == 0);
    s.x1 = s.x2 = x;
    s.y1 = s.y2 = y;
    XORFRAME(t, s.x1, s.y1, s.x2, s.y2);
    for (;;) {
      MOUSEPOS(t, x, y, b);
      if (b != 1) break;
      if (x != s.x2 || y != s.y2) {
        XORFRAME(t, s.x1, s.y1, s.x2, s.y2);
        s.x2 = x;
        s.y2 = y;
        XORFRAME(t, s.x1, s.y1, s.x2, s.y2);
      }
    }
    XORFRAME(t, s.x1, s.y1, s.x2, s.y2);
    Mouse(t, 6, 0);  // take the drag's release, so it is not counted later
    // A drag up or to the left: the window is the same rectangle.
    if (s.x1 > s.x2) std::swap(s.x1, s.x2);
    if (s.y1 > s.y2) std::swap(s.y1, s.y2);
  }
  PcxFit(s, true);

  int16_t ax = 0x1B, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
  s.sens_x = bx;
  s.sens_y = cx;
  s.sens_threshold = dx;
  Mouse(t, 0x1A, 70, 70, 64);

  HidePointer(t);
  PcxDrawWindow(t, s);

  if (s.mode == 1 || s.mode == 2) {
    bool panning = true;
    while (panning) {
      Mouse(t, 4, 0, 320, 175);
      for (;;) {
        int16_t x = 0, y = 0, b = 0;
        MOUSEPOS(t, x, y, b);
        if (b != 0) {
          panning = false;
          break;
        }
        if (x != 320 || y != 175) {
          s.xorg = int16_t(s.xorg + x - 320);
          s.yorg = int16_t(s.yorg + y - 175);
          PcxFit(s, false);
          PcxDrawWindow(t, s);
          break;
        }
      }
    }
  }

  Mouse(t, 0x1A, s.sens_x, s.sens_y, s.sens_threshold);
  // The ranges every program of the suite sets at start-up.
  Ranges(t, 640, 350);
  Seq(t, 2, 0x0F);
  ShowPointer(t);
}

void PCXFULL(Toolbox& t, PcxState& s) {
  SetUpRowWrites(t);
  Gc(t, 8, 0xFF);
  HidePointer(t);
  PcxRows rows(s.file, s.header.plane_line);
  const size_t plane_line = size_t(s.header.plane_line);
  // Rows below 349 and bytes past the row's 80 would leave the visible page.
  const int last_row = std::min<int>(s.header.ymax, kScreenBottom);
  const size_t copy = std::min<size_t>(plane_line, 80);
  Video& v = t.m.video;
  for (int r = 0; r <= last_row; ++r) {
    std::span<const uint8_t> row = rows.Next();
    const uint16_t base = uint16_t(r * 80);
    for (int p = 0; p < 4; ++p) {
      Seq(t, 2, uint8_t(1 << p));
      v.WriteBytes(base, row.subspan(size_t(p) * plane_line, copy));
    }
  }
  Seq(t, 2, 0x0F);
  ShowPointer(t);
}

void PCXVIEW(Toolbox& t, const std::string& name, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
             int16_t& xorg, int16_t& yorg, int16_t& mode) {
  PcxState s;
  s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.xorg = xorg, s.yorg = yorg, s.mode = mode;
  ShowPointer(t);

  std::vector<uint8_t> buffer(kPcxFileBuffer, 0);
  size_t have = 0;
  uint16_t handle = 0;
  const std::string_view chars = std::string_view(name).substr(0, name.find('\0'));
  if (engine_dos::OpenRead(t.m, chars, handle) != 0) {
    s.mode = -1;
  } else {
    size_t got = 0;
    if (engine_dos::Read(t.m, handle, {buffer.data(), 32768}, got) == 0) have = got;
    got = 0;
    if (engine_dos::Read(t.m, handle, {buffer.data() + have, kPcxFileBuffer - 32768}, got) == 0) have += got;
    engine_dos::Close(t.m, handle);
    s.file = {buffer.data(), have};
    PcxState fitted = s;
    if (ParsePcxHeader(s.file, fitted.header) != PcxRefusal::kNone) {
      s.mode = -1;
    } else {
      s = fitted;
      if (s.mode >= 0 && s.mode <= 2)
        PCXWINDOW(t, s);
      else if (s.mode == 3)
        PCXFULL(t, s);
    }
  }

  x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2, xorg = s.xorg, yorg = s.yorg, mode = s.mode;
  HidePointer(t);
  ResetGraphicsController(t);
  // The driver's show counter stops at "shown", so the engine's own show
  // and hide leave the pointer hidden whatever the program thought.
  RestorePointerState(t);
}

}  // namespace qvx
