// GET and PUT of a screen block.
//
// Block layout (the integer array of the programs, bytes low first):
//
//   0  word   width in pixels w
//   2  word   height in rows h
//   4  rows   h rows of 4 * B bytes, B = (w + 7) / 8: plane 0's B bytes,
//             then planes 1, 2, 3; bit 7 is the leftmost pixel, pad bits 0
//
// GET reads each plane through read map select. PUT writes one plane at a
// time under the map mask, with the action as the graphics controller's
// function (replace for PSET and PRESET, AND, OR, XOR) and the bit mask
// keeping the pixels the block does not cover: edges, pad bits and what the
// clip cuts off. A latch-loading read precedes every write that needs it.
#include <algorithm>

#include "platform/gfx/gfx.h"
#include "platform/video/video.h"

namespace qvx {

namespace {

int FloorDiv8(int v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

}  // namespace

size_t Gfx::GetSize(int x1, int y1, int x2, int y2) {
  const int64_t w = (x1 > x2 ? int64_t(x1) - x2 : int64_t(x2) - x1) + 1;
  const int64_t h = (y1 > y2 ? int64_t(y1) - y2 : int64_t(y2) - y1) + 1;
  if (w > kMaxGetSide || h > kMaxGetSide) return 0;
  return size_t(4 + h * 4 * ((w + 7) / 8));
}

std::vector<uint8_t> Gfx::Get(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> block(GetSize(x1, y1, x2, y2));
  if (!GetInto(x1, y1, x2, y2, block)) block.clear();
  return block;
}

size_t Gfx::GetInto(int x1, int y1, int x2, int y2, std::span<uint8_t> out) {
  const size_t size = GetSize(x1, y1, x2, y2);
  if (size == 0 || out.size() < size || !Graphics()) return 0;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1, bpr = (w + 7) / 8;
  out[0] = uint8_t(w);
  out[1] = uint8_t(w >> 8);
  out[2] = uint8_t(h);
  out[3] = uint8_t(h >> 8);
  std::fill(out.begin() + 4, out.begin() + ptrdiff_t(size), uint8_t(0));

  RestoreDefaults();
  const uint16_t base = PageBase();
  const int first_byte = std::max(FloorDiv8(x1), 0), last_byte = std::min(FloorDiv8(x2), 79);
  const uint8_t pad = uint8_t(0xFF << ((8 - w % 8) % 8));
  for (int r = 0; r < h; ++r) {
    const int y = y1 + r;
    if (y < 0 || y >= Video::kHeight || first_byte > last_byte) continue;
    const uint16_t row = uint16_t(base + y * Video::kBytesPerRow);
    for (int p = 0; p < 4; ++p) {
      SetGc(4, uint8_t(p));  // read map select
      uint8_t screen[Video::kBytesPerRow] = {};
      for (int b = first_byte; b <= last_byte; ++b) screen[b] = video_.Read(uint16_t(row + b));
      auto at = [&](int b) -> unsigned { return b >= 0 && b < Video::kBytesPerRow ? screen[b] : 0u; };
      uint8_t* dst = &out[4 + (size_t(r) * 4 + size_t(p)) * size_t(bpr)];
      for (int k = 0; k < bpr; ++k) {
        const int px = x1 + 8 * k;  // leftmost pixel of this block byte
        const int b = FloorDiv8(px), s = px - 8 * b;
        dst[k] = uint8_t(((at(b) << 8 | at(b + 1)) << s) >> 8);
      }
      dst[bpr - 1] &= pad;
    }
  }
  RestoreDefaults();
  return size;
}

size_t Gfx::GetInto(int x1, int y1, int x2, int y2, std::span<int16_t> out) {
  const size_t size = GetSize(x1, y1, x2, y2);
  if (size == 0 || out.size() * 2 < size) return 0;
  std::vector<uint8_t> bytes(size);
  if (!GetInto(x1, y1, x2, y2, bytes)) return 0;
  for (size_t i = 0; i < size / 2; ++i) out[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
  return size;  // always even: 4 + h * 4 * B
}

void Gfx::Put(int x, int y, std::span<const uint8_t> block, PutAction action) {
  PutBlock(x, y, block, action);
}

void Gfx::Put(int x, int y, std::span<const int16_t> block, PutAction action) {
  std::vector<uint8_t> bytes(block.size() * 2);
  for (size_t i = 0; i < block.size(); ++i) {
    bytes[2 * i] = uint8_t(uint16_t(block[i]));
    bytes[2 * i + 1] = uint8_t(uint16_t(block[i]) >> 8);
  }
  PutBlock(x, y, bytes, action);
}

void Gfx::PutBlock(int x, int y, std::span<const uint8_t> block, PutAction action) {
  if (!Graphics() || block.size() < 4 || clip_.x1 > clip_.x2) return;
  const int w = block[0] | block[1] << 8, h = block[2] | block[3] << 8;
  if (w == 0 || h == 0) return;
  const int bpr = (w + 7) / 8;
  const size_t row_bytes = size_t(bpr) * 4;
  const int rows = int(std::min<size_t>(size_t(h), (block.size() - 4) / row_bytes));
  // Visible part in screen coordinates.
  const int vx1 = std::max(x, clip_.x1), vx2 = int(std::min<int64_t>(int64_t(x) + w - 1, clip_.x2));
  const int vy1 = std::max(y, clip_.y1), vy2 = int(std::min<int64_t>(int64_t(y) + rows - 1, clip_.y2));
  if (vx1 > vx2 || vy1 > vy2) return;

  RestoreDefaults();
  uint8_t function = 0x00;
  switch (action) {
    case PutAction::kPset:
    case PutAction::kPreset: function = 0x00; break;
    case PutAction::kAnd: function = 0x08; break;
    case PutAction::kOr: function = 0x10; break;
    case PutAction::kXor: function = 0x18; break;
  }
  SetGc(3, function);
  const bool invert = action == PutAction::kPreset;
  const bool combine = function != 0;  // the function reads the latches everywhere
  const uint16_t base = PageBase();
  for (int p = 0; p < 4; ++p) {
    SetMapMask(uint8_t(1 << p));
    for (int sy = vy1; sy <= vy2; ++sy) {
      const uint8_t* src = &block[4 + size_t(sy - y) * row_bytes + size_t(p) * size_t(bpr)];
      auto at = [&](int k) -> unsigned { return k >= 0 && k < bpr ? src[k] : 0u; };
      const uint16_t row = uint16_t(base + sy * Video::kBytesPerRow);
      for (int b = vx1 >> 3; b <= vx2 >> 3; ++b) {
        const int lo = std::max(vx1, b * 8) - b * 8, hi = std::min(vx2, b * 8 + 7) - b * 8;
        const uint8_t mask = uint8_t((0xFF >> lo) & (0xFF << (7 - hi)));
        const int c0 = b * 8 - x;  // block column under this byte's leftmost pixel
        const int k = FloorDiv8(c0), s = c0 - 8 * k;
        uint8_t data = uint8_t(((at(k) << 8 | at(k + 1)) << s) >> 8);
        if (invert) data = uint8_t(~data);
        SetBitMask(mask);
        if (combine || mask != 0xFF) video_.Read(uint16_t(row + b));
        video_.Write(uint16_t(row + b), data);
      }
    }
  }
  RestoreDefaults();
}

}  // namespace qvx
