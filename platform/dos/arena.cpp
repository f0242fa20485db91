/*
 * Only used blocks are stored, sorted by segment; free space is worked out as the gap between one
 * block's end and the next one's start. Allocate puts a block at the low end of the first gap that
 * holds it, and Resize moves a block's end within the gap above it. Free erases the entry, so the
 * gaps on both sides join without a merge step. Entry 0 stays for good, so the list is never
 * empty.
 */
#include "platform/dos/arena.h"

#include <algorithm>

#include "platform/dos/dos_errors.h"

namespace qvx {

MemoryArena::MemoryArena(uint16_t base_segment, uint16_t paragraphs)
    : base_(base_segment), total_(paragraphs), blocks_{{base_segment, paragraphs}} {}

uint32_t MemoryArena::GapAfter(size_t i) const {
  const uint32_t end = uint32_t(blocks_[i].segment) + blocks_[i].paragraphs;
  const uint32_t next = i + 1 < blocks_.size() ? blocks_[i + 1].segment : uint32_t(base_) + total_;
  return next - end;
}

int MemoryArena::Find(uint16_t segment) const {
  for (size_t i = 0; i < blocks_.size(); ++i)
    if (blocks_[i].segment == segment) return int(i);
  return -1;
}

uint16_t MemoryArena::LargestFree() const {
  uint32_t best = 0;
  for (size_t i = 0; i < blocks_.size(); ++i) best = std::max(best, GapAfter(i));
  return uint16_t(best);
}

uint16_t MemoryArena::Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  largest = LargestFree();
  // A block of no paragraphs would share its segment with its neighbour.
  if (paragraphs == 0) return dos_error::kInsufficientMemory;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (GapAfter(i) >= paragraphs) {
      const uint16_t at = uint16_t(blocks_[i].segment + blocks_[i].paragraphs);
      // Inserting straight after block i keeps the list sorted. GapAfter needs that order: with a
      // lower neighbour next, its unsigned subtraction would wrap.
      blocks_.insert(blocks_.begin() + long(i) + 1, Block{at, paragraphs});
      segment = at;
      largest = LargestFree();
      return 0;
    }
  }
  return dos_error::kInsufficientMemory;
}

uint16_t MemoryArena::Free(uint16_t segment) {
  const int i = Find(segment);
  if (i <= 0) return dos_error::kInvalidBlock;  // the program's own block stays
  blocks_.erase(blocks_.begin() + i);
  return 0;
}

uint16_t MemoryArena::Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  const int i = Find(segment);
  if (i < 0) {
    largest = 0;
    return dos_error::kInvalidBlock;
  }
  Block& b = blocks_[size_t(i)];
  const uint32_t room = uint32_t(b.paragraphs) + GapAfter(size_t(i));
  largest = uint16_t(room);
  if (paragraphs > room) return dos_error::kInsufficientMemory;
  b.paragraphs = paragraphs;
  return 0;
}

}  // namespace qvx
