#pragma once
// Memory-image files (BSAVE/BLOAD): a 7-byte header, then the bytes.
//
//   offset size  field
//   0      1     FDh, the mark
//   1      2     segment the image was saved from
//   3      2     offset the image was saved from
//   5      2     length of the image that follows
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvx {

constexpr uint8_t kMemoryImageMark = 0xFD;
constexpr size_t kMemoryImageHeaderSize = 7;

struct MemoryImageHeader {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint16_t length = 0;
};

enum class MemoryImageFault : uint8_t {
  kNone,
  kShort,      // fewer than 7 bytes
  kBadMark,    // the first byte is not FDh
  kTooLong,    // the image would not fit the destination
  kTruncated,  // the file ends before the length the header gives
};

// Checks the whole file first and copies only when it is sound, so a refused
// file leaves `dest` untouched; never writes past `dest`. Bytes after the
// image are ignored.
MemoryImageFault ReadMemoryImage(std::span<const uint8_t> file, std::span<uint8_t> dest,
                                 MemoryImageHeader& header);

// Header plus bytes; `bytes` is cut to 65535, the most a length word holds.
std::vector<uint8_t> WriteMemoryImage(uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes);

}  // namespace qvx
