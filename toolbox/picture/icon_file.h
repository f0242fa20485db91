#pragma once
// Icon files (<name>.ICO): the memory image of a 50 x 40 GET block.
//
//   offset size  field
//   0      1     FDh, the memory-image mark
//   1      2     segment written from (ignored)
//   3      2     offset written from (ignored)
//   5      2     image length: 1131 (046Bh)
//   7      2     width in pixels: 50
//   9      2     height in rows: 40
//   11     1120  40 rows of 7 bytes per plane, planes 0..3 (bit 7 leftmost)
//   1131   7     not part of the image
//
// Bytes 7..1130 are what GET (87, 86)-(136, 125) gives and PUT draws back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qvx {

constexpr uint16_t kIconWidth = 50, kIconHeight = 40;
constexpr size_t kIconHeaderBytes = 7;
constexpr uint16_t kIconImageLength = 1131;    // what the header's length word holds
constexpr size_t kIconBlockBytes = 4 + 1120;   // the GET block PUT needs
constexpr size_t kIconFileBytes = kIconHeaderBytes + kIconImageLength;  // 1138, as written

using IconBlock = std::array<uint8_t, kIconBlockBytes>;

enum class IconFault : uint8_t {
  kNone,
  kMissing,    // no such file (only the file step says so)
  kEmpty,      // no bytes at all
  kShort,      // ends before the block is complete
  kBadMark,    // not a memory image
  kBadLength,  // the header's length is too small for a 50 x 40 block
  kBadSize,    // the block is not 50 x 40
};

const char* IconFaultName(IconFault fault);

// Checks the header and the block size and copies the block; `block` is
// left as it was unless the result is kNone. Bytes after the block are
// ignored, so a reader needs at most kIconFileBytes of a file.
IconFault ReadIconFile(std::span<const uint8_t> file, IconBlock& block);

// The icon file of an image as the writer's buffer holds it: the header
// (FDh, the buffer's segment and offset, 1131) and the buffer's first 1131
// bytes, the block and what follows it (zero bytes where `image` is
// shorter): kIconFileBytes.
std::vector<uint8_t> WriteIconFile(std::span<const uint8_t> image, uint16_t segment = 0, uint16_t offset = 0);

}  // namespace qvx
