/*
 * Converts between a saved memory image and its file bytes, both held in memory; opening and
 * reading files is left to the caller. Header words are stored low byte first in both directions.
 */
#include "platform/dos/memimage.h"

#include <algorithm>

namespace qvx {

MemoryImageFault ReadMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> dest,
                                 MemoryImageHeader& header) {
  header = {};
  if (file.size() < kMemoryImageHeaderSize) return MemoryImageFault::kShort;
  if (file[0] != kMemoryImageMark) return MemoryImageFault::kBadMark;
  header.segment = uint16_t(file[1] | (file[2] << 8));
  header.offset = uint16_t(file[3] | (file[4] << 8));
  header.length = uint16_t(file[5] | (file[6] << 8));
  // From here on the header is filled in, so a caller refused for length can still see what the
  // file asked for.
  if (header.length > dest.size()) return MemoryImageFault::kTooLong;
  // The size check above keeps this subtraction from wrapping below zero.
  if (file.size() - kMemoryImageHeaderSize < header.length) return MemoryImageFault::kTruncated;
  std::copy_n(file.begin() + kMemoryImageHeaderSize, header.length, dest.begin());
  return MemoryImageFault::kNone;
}

std::vector<uint8_t> WriteMemoryImage(uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes) {
  const uint16_t length = uint16_t(std::min<size_t>(bytes.size(), 0xFFFF));
  std::vector<uint8_t> out;
  out.reserve(kMemoryImageHeaderSize + length);
  out.push_back(kMemoryImageMark);
  for (uint16_t w : {segment, offset, length}) {
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
  }
  out.insert(out.end(), bytes.begin(), bytes.begin() + length);
  return out;
}

}  // namespace qvx
