#pragma once
// Tables that widen one byte of eight one-bit pixels (bit 7 leftmost) so
// that whole bytes of pixels are composed at once, with no loop over bits.
#include <array>
#include <bit>
#include <cstdint>

namespace qvx {

// Byte -> 8 bytes of 0 or 1; the leftmost pixel in the lowest byte, which
// is the first in memory on the little-endian hosts we build for.
inline constexpr std::array<uint64_t, 256> kBitsToBytes = [] {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if (b & (0x80 >> k)) t[b] |= uint64_t(1) << (8 * k);
  return t;
}();
static_assert(std::endian::native == std::endian::little, "kBitsToBytes is stored as it lies in memory");

// Byte -> 8 nibbles of 0 or 1; the leftmost pixel in the lowest nibble.
inline constexpr std::array<uint32_t, 256> kBitsToNibbles = [] {
  std::array<uint32_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    for (int k = 0; k < 8; ++k)
      if (b & (0x80 >> k)) t[b] |= uint32_t(1) << (4 * k);
  return t;
}();

// The same, pre-shifted to each plane's bit of the pixel value, so the four
// planes' entries are simply ORed.
inline constexpr std::array<std::array<uint32_t, 256>, 4> kPlaneToNibbles = [] {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (int p = 0; p < 4; ++p)
    for (int b = 0; b < 256; ++b) t[p][b] = kBitsToNibbles[b] << p;
  return t;
}();

inline constexpr uint64_t kEveryByte = 0x0101010101010101ull;

}  // namespace qvx
