#pragma once
// One file of the kit through a DOS handle, with a write-back cache of
// 4 KiB blocks. Reads and writes go to the cache; Flush writes the dirty
// blocks in file order, so the owner decides when the disk sees what (the
// data file before its index, a header after its body).
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace qvx {

class Dos;

class KitFile {
 public:
  static constexpr uint32_t kBlockBytes = 4096;
  // Beyond this many cached blocks the owner is asked to settle (flush and
  // drop the clean blocks), so a big file never fills host memory.
  static constexpr size_t kBudgetBlocks = 4096;

  KitFile(Dos& dos, uint16_t handle, uint32_t length) : dos_(dos), handle_(handle), length_(length), disk_length_(length) {}
  KitFile(const KitFile&) = delete;
  KitFile& operator=(const KitFile&) = delete;

  uint16_t handle() const { return handle_; }
  // The length the file has with every cached write counted.
  uint32_t length() const { return length_; }

  // 0, or a DOS error; a read past the end gives the kit's damaged-file status.
  uint16_t Read(uint32_t offset, std::span<uint8_t> out);
  uint16_t Write(uint32_t offset, std::span<const uint8_t> in);
  // Writes straight to the disk, past the cache (which takes the bytes too).
  uint16_t WriteThrough(uint32_t offset, std::span<const uint8_t> in);
  // Every dirty block to the disk, lowest first; the first failure stops it.
  uint16_t Flush();
  bool Dirty() const { return dirty_ > 0; }
  bool OverBudget() const { return blocks_.size() > kBudgetBlocks; }
  // Forgets the clean blocks.
  void DropClean();
  // Cuts the file (on the disk too) to `length` bytes.
  uint16_t Truncate(uint32_t length);

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    bool dirty = false;
  };
  uint16_t Load(uint32_t number, Block*& block);
  // Calls `part(block, offset in it, offset in the span, bytes)` for each
  // block that `size` bytes from `offset` touch.
  template <class Part>
  uint16_t EachBlock(uint32_t offset, size_t size, Part part);
  uint16_t WriteBlock(uint32_t number, Block& block);

  Dos& dos_;
  uint16_t handle_ = 0;
  uint32_t length_ = 0;       // with the cached writes
  uint32_t disk_length_ = 0;  // what the disk holds as far as the cache knows
  size_t dirty_ = 0;
  std::unordered_map<uint32_t, Block> blocks_;
  // The last block looked up, which most accesses hit again.
  uint32_t last_number_ = UINT32_MAX;
  Block* last_block_ = nullptr;
};

}  // namespace qvx
