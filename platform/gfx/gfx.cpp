// Screen, pages, clip rectangle, CLS, PSET/POINT, PCOPY, and the register
// helpers every statement draws with.
#include "platform/gfx/gfx.h"

#include <algorithm>

#include "platform/video/video.h"

namespace qvx {

namespace {

// Drives the 16-colour planes through the VGA sequencer and graphics controller ports, and keeps
// the mode, page and clip state that the drawing statements share. A statement that draws in one
// colour calls BeginSolid, then the plot or span helpers, then RestoreDefaults. Those helpers
// neither clip nor set a colour, so their callers must have done both. Offsets are 16-bit and
// start at the active page's base, and a pixel's bit within its byte comes from the low three bits
// of x.
constexpr uint16_t kSeqIndex = 0x3C4;
constexpr uint16_t kGcIndex = 0x3CE;
constexpr uint8_t kMapMask = 2;
constexpr uint8_t kGcSetReset = 0, kGcEnableSetReset = 1, kGcColourCompare = 2, kGcRotate = 3,
                  kGcReadMap = 4, kGcMode = 5, kGcDontCare = 7, kGcBitMask = 8;

}  // namespace

Gfx::Gfx(Video& video) : video_(video) {}

bool Gfx::Graphics() const { return !video_.IsText(); }

// One word write loads the index port with the low byte and the data port after it with the high
// byte.
void Gfx::SetGc(uint8_t index, uint8_t value) { video_.OutW(kGcIndex, uint16_t(index | value << 8)); }

void Gfx::SetMapMask(uint8_t mask) { video_.OutW(kSeqIndex, uint16_t(kMapMask | mask << 8)); }

void Gfx::SetBitMask(uint8_t mask) {
  // Skips the port write when the mask is unchanged, which holds only while bit_mask_ matches the
  // register. Code that writes GC 8 another way must update bit_mask_ too, as RestoreDefaults
  // does.
  if (mask == bit_mask_) return;
  bit_mask_ = mask;
  SetGc(kGcBitMask, mask);
}

void Gfx::RestoreDefaults() {
  SetMapMask(0x0F);
  SetGc(kGcSetReset, 0);
  SetGc(kGcEnableSetReset, 0);
  SetGc(kGcColourCompare, 0);
  SetGc(kGcRotate, 0);
  SetGc(kGcReadMap, 0);
  SetGc(kGcMode, 0);
  SetGc(kGcDontCare, 0x0F);
  SetGc(kGcBitMask, 0xFF);
  bit_mask_ = 0xFF;
}

void Gfx::BeginSolid(int colour) {
  // The defaults come first because set/reset needs write mode 0, function replace and all four
  // planes enabled.
  RestoreDefaults();
  SetGc(kGcSetReset, uint8_t(ClampColour(colour)));
  SetGc(kGcEnableSetReset, 0x0F);
}

void Gfx::PlotSolid(int x, int y) {
  const uint16_t offset = uint16_t(PageBase() + y * Video::kBytesPerRow + (x >> 3));
  // For x = 10 the byte is 1 and the mask is 80h >> 2 = 20h.
  SetBitMask(uint8_t(0x80 >> (x & 7)));
  video_.Read(offset);  // latches keep the byte's other pixels
  // With set/reset enabled on all planes the data byte is ignored; the colour comes from GC 0.
  video_.Write(offset, 0xFF);
}

void Gfx::SpanSolid(int y, int xa, int xb) {
  const uint16_t row = uint16_t(PageBase() + y * Video::kBytesPerRow);
  const int ba = xa >> 3, bb = xb >> 3;
  // For xa = 5 and xb = 18 the bytes run from 0 to 2: left is 07h (pixels 5-7), byte 1 is written
  // whole, and right is E0h (pixels 16-18).
  const uint8_t left = uint8_t(0xFF >> (xa & 7));
  const uint8_t right = uint8_t(0xFF << (7 - (xb & 7)));
  if (ba == bb) {
    // Both ends share one byte, so only the bits in both masks belong to the span.
    SetBitMask(left & right);
    video_.Read(uint16_t(row + ba));
    video_.Write(uint16_t(row + ba), 0xFF);
    return;
  }
  SetBitMask(left);
  video_.Read(uint16_t(row + ba));
  video_.Write(uint16_t(row + ba), 0xFF);
  if (bb - ba > 1) {
    SetBitMask(0xFF);  // whole bytes need no latch load
    for (int b = ba + 1; b < bb; ++b) video_.Write(uint16_t(row + b), 0xFF);
  }
  SetBitMask(right);
  video_.Read(uint16_t(row + bb));
  video_.Write(uint16_t(row + bb), 0xFF);
}

void Gfx::FillSolid(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) SpanSolid(y, x1, x2);
}

void Gfx::Screen(int mode, int active_page, int visual_page) {
  if (mode != 0 && mode != 9) return;  // the suite's two screens only
  // Only a real change of mode resets the cursor and colours; repeating the current mode keeps
  // them.
  if ((mode == 9) != Graphics()) {
    video_.SetMode(mode == 9 ? 0x10 : 0x03);
    text_row_ = text_col_ = 1;
    fg_ = mode == 9 ? 15 : 7;
    bg_ = 0;
    bit_mask_ = 0xFF;
  }
  clip_ = ClipRect{};
  if (mode == 9) {
    active_page_ = std::clamp(active_page, 0, 1);
    video_.SetDisplayPage(std::clamp(visual_page, 0, 1));
    RestoreDefaults();
  } else {
    active_page_ = 0;
    video_.SetCursor(text_row_ - 1, CursorCol() - 1);
  }
}

void Gfx::SetActivePage(int page) {
  // Out-of-range pages are clamped here, whereas Pcopy ignores the whole request.
  if (Graphics()) active_page_ = std::clamp(page, 0, 1);
}

void Gfx::View(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  clip_.x1 = std::max(x1, 0);
  clip_.y1 = std::max(y1, 0);
  clip_.x2 = std::min(x2, Video::kWidth - 1);
  clip_.y2 = std::min(y2, Video::kHeight - 1);
  // Rows 400 to 500 clamp to y1 = 400 and y2 = 349, so x1 is pushed past x2 to mark the clip
  // empty.
  if (clip_.y1 > clip_.y2) clip_.x1 = clip_.x2 + 1;  // one emptiness test: x1 > x2
}

void Gfx::ViewOff() { clip_ = ClipRect{}; }

void Gfx::Cls() {
  text_row_ = text_col_ = 1;
  if (!Graphics()) {
    const uint8_t attr = TextAttribute();
    for (int r = 0; r < kTextRows; ++r)
      for (int c = 0; c < kTextCols; ++c) video_.SetTextCell(r, c, ' ', attr);
    video_.SetCursor(0, 0);
    return;
  }
  RestoreDefaults();
  const uint16_t base = PageBase();
  // With set/reset off and the map mask at 0Fh, each zero byte clears eight pixels in all four
  // planes.
  for (uint32_t off = 0; off < Video::kPageSize; ++off) video_.Write(uint16_t(base + off), 0);
  RestoreDefaults();
}

void Gfx::Pset(int x, int y, int colour) {
  if (!Graphics() || !InClip(x, y)) return;
  BeginSolid(colour);
  PlotSolid(x, y);
  RestoreDefaults();
}

// Through read map select, one plane at a time, as the run-time did.
int Gfx::Point(int x, int y) {
  if (!Graphics() || !InClip(x, y)) return -1;
  RestoreDefaults();
  const uint16_t offset = uint16_t(PageBase() + y * Video::kBytesPerRow + (x >> 3));
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  int colour = 0;
  for (int p = 0; p < 4; ++p) {
    // Read mode 0 returns one plane per read, so plane p supplies bit p of the colour: bits set in
    // planes 0 and 2 give 1 + 4 = 5.
    SetGc(kGcReadMap, uint8_t(p));
    if (video_.Read(offset) & bit) colour |= 1 << p;
  }
  RestoreDefaults();
  return colour;
}

// Write mode 1: each read loads the four latches, each write stores them.
void Gfx::Pcopy(int source_page, int destination_page) {
  if (!Graphics() || source_page < 0 || source_page > 1 || destination_page < 0 ||
      destination_page > 1 || source_page == destination_page)
    return;
  RestoreDefaults();
  SetGc(kGcMode, 0x01);
  const uint16_t src = uint16_t(source_page * Video::kPageSize);
  const uint16_t dst = uint16_t(destination_page * Video::kPageSize);
  for (uint32_t off = 0; off < Video::kPageSize; ++off) {
    video_.Read(uint16_t(src + off));
    // The 0 is a dummy, as write mode 1 stores the latches and ignores both the data byte and the
    // bit mask.
    video_.Write(uint16_t(dst + off), 0);
  }
  RestoreDefaults();
}

}  // namespace qvx
