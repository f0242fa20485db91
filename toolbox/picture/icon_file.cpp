/*
 * Converts between a 50 x 40 icon block and its memory-image file. Reading checks the mark, length
 * and dimensions before copying anything, and writing pads or cuts the image to a fixed length
 * before the header is added.
 */
#include "toolbox/picture/icon_file.h"

#include <algorithm>

#include "platform/dos/memimage.h"

namespace qvx {

namespace {

uint16_t Word(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }

}  // namespace

const char* IconFaultName(IconFault fault) {
  switch (fault) {
    case IconFault::kNone: return "none";
    case IconFault::kMissing: return "missing";
    case IconFault::kEmpty: return "empty";
    case IconFault::kShort: return "short";
    case IconFault::kBadMark: return "bad mark";
    case IconFault::kBadLength: return "bad length";
    case IconFault::kBadSize: return "bad size";
  }
  return "?";
}

IconFault ReadIconFile(std::span<const uint8_t> file, IconBlock& block) {
  if (file.empty()) return IconFault::kEmpty;
  if (file[0] != 0xFD) return IconFault::kBadMark;
  // The header and the block's two size words, 11 bytes, must be present before the words at 5, 7
  // and 9 are read.
  if (file.size() < kIconHeaderBytes + 4) return IconFault::kShort;
  if (Word(file, 5) < kIconBlockBytes) return IconFault::kBadLength;
  if (Word(file, 7) != kIconWidth || Word(file, 9) != kIconHeight) return IconFault::kBadSize;
  // Checked after the dimensions, so a truncated file of another size reports kBadSize.
  if (file.size() < kIconHeaderBytes + kIconBlockBytes) return IconFault::kShort;
  std::copy_n(file.begin() + kIconHeaderBytes, kIconBlockBytes, block.begin());
  return IconFault::kNone;
}

std::vector<uint8_t> WriteIconFile(std::span<const uint8_t> image, uint16_t segment, uint16_t offset) {
  std::vector<uint8_t> bytes(kIconImageLength, 0);
  std::copy_n(image.begin(), std::min(image.size(), bytes.size()), bytes.begin());
  return WriteMemoryImage(segment, offset, bytes);
}

}  // namespace qvx
