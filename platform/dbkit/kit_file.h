#pragma once
// One file of the kit through a DOS handle, with a write-back cache of
// 4 KiB blocks. Reads and writes go to the cache; Flush writes the dirty
// blocks in file order, so the owner decides when the disk sees what (the
// data file before its index, a header after its body).
//
// Two ways back, so that a change either happens whole or not at all:
// - in the cache, Mark before a record function's writes and Restore puts
//   back every byte they changed and the length (Keep forgets the mark);
// - on the disk, a commit: while a DiskJournal is attached, every byte the
//   disk held is kept before it is overwritten, and Undo writes them back
//   and cuts each file to the length it had.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace qvx {

class Dos;
class KitFile;

// The disk's bytes that a commit overwrote, across the files it wrote.
class DiskJournal {
 public:
  // Writes them back, the newest first, then cuts every file to the length
  // it had; 0, or the status of the first write-back that failed (the rest
  // is then left as it stands).
  uint16_t Undo();

 private:
  friend class KitFile;
  struct Saved {
    KitFile* file = nullptr;
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
  };
  std::vector<Saved> saved_;
  std::vector<KitFile*> files_;
};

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

  // --- One record function's writes to the cache.
  void Mark();
  void Keep() { marking_ = false; }
  void Restore();

  // --- A commit. Begin attaches the journal; End(true) makes the blocks
  // written clean. After a failed commit whose Undo went through, Forget
  // drops the cache, which the disk then matches as it was before; after
  // one whose Undo failed, Unsure keeps the dirty blocks for the next try
  // and drops what may no longer match the disk.
  void Begin(DiskJournal& journal);
  void End(bool written);
  void Forget();
  void Unsure();

 private:
  friend class DiskJournal;
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    // While dirty, what the disk holds of the block (none when the block
    // lay past the disk's end when it became dirty).
    std::unique_ptr<uint8_t[]> disk;
    bool dirty = false;
    bool written = false;  // by the commit under way: the disk matches the bytes
  };
  // A cached write of a record function, for Restore.
  struct Before {
    uint32_t offset = 0;
    uint32_t length = 0;
    size_t at = 0;  // in before_bytes_
  };
  uint16_t Load(uint32_t number, Block*& block);
  // Calls `part(block, offset in it, offset in the span, bytes)` for each
  // block that `size` bytes from `offset` touch.
  template <class Part>
  uint16_t EachBlock(uint32_t offset, size_t size, Part part);
  uint16_t WriteBlock(uint32_t number, Block& block);
  void MakeDirty(uint32_t number, Block& block);
  // A write of `in` at `offset` straight to the disk, the bytes it
  // overwrites kept in the journal when one is attached.
  uint16_t PutOnDisk(uint32_t offset, std::span<const uint8_t> in);
  // What the disk holds from `offset` (cached where the cache knows it).
  uint16_t DiskBytes(uint32_t offset, std::span<uint8_t> out);
  uint16_t RawWrite(uint32_t offset, std::span<const uint8_t> in, uint32_t& put);
  // Cuts the file on the disk.
  uint16_t Cut(uint32_t length);

  Dos& dos_;
  uint16_t handle_ = 0;
  uint32_t length_ = 0;       // with the cached writes
  uint32_t disk_length_ = 0;  // what the disk holds as far as the cache knows
  size_t dirty_ = 0;
  std::unordered_map<uint32_t, Block> blocks_;
  // The last block looked up, which most accesses hit again.
  uint32_t last_number_ = UINT32_MAX;
  Block* last_block_ = nullptr;

  bool marking_ = false;
  uint32_t marked_length_ = 0;
  std::vector<Before> before_;
  std::vector<uint8_t> before_bytes_;
  std::vector<uint32_t> dirtied_;  // blocks the marked writes made dirty

  DiskJournal* journal_ = nullptr;
  uint32_t committed_length_ = 0;  // the disk's length when the commit began
  std::vector<uint32_t> written_;
};

}  // namespace qvx
