#pragma once
// DOS's free memory: a paragraph allocator over a region of conventional
// memory. The running program's own block (with its far heap at the end)
// is the first block; DOS hands out what lies above it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvx {

class MemoryArena {
 public:
  // `paragraphs` units of 16 bytes from `base_segment` up; the program's
  // block starts at the base and owns all of it.
  MemoryArena(uint16_t base_segment, uint16_t paragraphs);

  // Function 48h: first fit from low memory. 0 and the block's segment, or
  // error 8 with the largest free block in `largest`.
  uint16_t Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
  // Function 49h: 0, or error 9 when `segment` starts no block DOS handed out.
  uint16_t Free(uint16_t segment);
  // Function 4Ah: grows in place or shrinks; error 8 with the most the block
  // can hold in `largest`, error 9 for an unknown block. Works on the
  // program's block too.
  uint16_t Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);

  uint16_t LargestFree() const;
  uint16_t ProgramSegment() const { return base_; }
  uint16_t ProgramParagraphs() const { return blocks_.front().paragraphs; }
  uint16_t TotalParagraphs() const { return total_; }

 private:
  struct Block {
    uint16_t segment = 0;
    uint16_t paragraphs = 0;
  };
  // Free paragraphs from the end of block i to the next block (or the end).
  uint32_t GapAfter(size_t i) const;
  int Find(uint16_t segment) const;

  uint16_t base_ = 0;
  uint16_t total_ = 0;
  std::vector<Block> blocks_;  // sorted by segment; [0] is the program's block
};

}  // namespace qvx
