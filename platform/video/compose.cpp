// The shown page as colour indexes and as RGB.
//
// A byte offset holds eight pixels in four planes. A table widens one plane
// byte to eight one-bit bytes (or nibbles); shifting and ORing the four
// planes' entries gives eight pixel values in one go.
#include <cstring>

#include "platform/video/bit_tables.h"
#include "platform/video/video.h"

namespace qvx {

void Video::ComposeGraphicsRow(int y, uint8_t* row) const {
  uint16_t offset = uint16_t(DisplayStart() + y * kBytesPerRow);
  for (int b = 0; b < kBytesPerRow; ++b, ++offset) {
    const uint32_t w = vram_[offset];
    const uint64_t px = kBitsToBytes[w & 0xFF] | kBitsToBytes[(w >> 8) & 0xFF] << 1 |
                        kBitsToBytes[(w >> 16) & 0xFF] << 2 | kBitsToBytes[w >> 24] << 3;
    std::memcpy(row + 8 * b, &px, 8);
  }
}

void Video::ComposeIndexes(std::span<uint8_t> out) const {
  for (int y = 0; y < kHeight && out.size() >= size_t(y + 1) * kWidth; ++y) {
    uint8_t* row = out.data() + size_t(y) * kWidth;
    if (IsText())
      ComposeTextRow(y, row);
    else
      ComposeGraphicsRow(y, row);
  }
}

void Video::ComposeRgb(std::span<uint32_t> out) const {
  const std::array<uint32_t, 16> rgb = PaletteRgb();
  if (IsText()) {
    std::array<uint8_t, kWidth> row{};
    for (int y = 0; y < kHeight && out.size() >= size_t(y + 1) * kWidth; ++y) {
      ComposeTextRow(y, row.data());
      uint32_t* dst = out.data() + size_t(y) * kWidth;
      for (int x = 0; x < kWidth; ++x) dst[x] = rgb[row[x]];
    }
    return;
  }
  // Two neighbouring pixels (one byte of nibbles) -> their two RGB words.
  std::array<uint64_t, 256> pair{};
  for (int v = 0; v < 256; ++v) {
    const uint32_t two[2] = {rgb[v & 15], rgb[v >> 4]};
    std::memcpy(&pair[v], two, 8);
  }
  for (int y = 0; y < kHeight && out.size() >= size_t(y + 1) * kWidth; ++y) {
    uint32_t* dst = out.data() + size_t(y) * kWidth;
    uint16_t offset = uint16_t(DisplayStart() + y * kBytesPerRow);
    for (int b = 0; b < kBytesPerRow; ++b, ++offset, dst += 8) {
      const uint32_t w = vram_[offset];
      const uint32_t px = kPlaneToNibbles[0][w & 0xFF] | kPlaneToNibbles[1][(w >> 8) & 0xFF] |
                          kPlaneToNibbles[2][(w >> 16) & 0xFF] | kPlaneToNibbles[3][w >> 24];
      std::memcpy(dst + 0, &pair[px & 0xFF], 8);
      std::memcpy(dst + 2, &pair[(px >> 8) & 0xFF], 8);
      std::memcpy(dst + 4, &pair[(px >> 16) & 0xFF], 8);
      std::memcpy(dst + 6, &pair[px >> 24], 8);
    }
  }
}

}  // namespace qvx
