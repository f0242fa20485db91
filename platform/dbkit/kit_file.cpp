/*
 * Carries reads and writes to one file through cached blocks and moves changed blocks to the disk
 * so that they can be taken back. Read and Write go through Load, which fills a block from the
 * disk on first use, and Flush passes dirty blocks to PutOnDisk, which saves the overwritten bytes
 * in an attached journal. A commit runs from Begin through the writes to End, and a failed one is
 * taken back by Undo. Two lengths are kept apart throughout: length_ counts cached writes,
 * disk_length_ what has reached the disk.
 */
#include "platform/dbkit/kit_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dbkit/status.h"
#include "platform/dos/dos.h"

namespace qvx {

namespace {

// Offsets from 2 GiB up go out as the negative int32_t with the same bits.
uint16_t SeekTo(Dos& dos, uint16_t handle, uint32_t offset) {
  uint32_t at = 0;
  return dos.Seek(handle, SeekOrigin::kStart, int32_t(offset), at);
}

}  // namespace

// Newest first matters when one place was written twice: if A became B and then C, the journal
// holds A, B, and going backwards leaves A on the disk.
uint16_t DiskJournal::Undo() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    uint32_t put = 0;
    if (uint16_t e = it->file->RawWrite(it->offset, it->bytes, put)) return e;
    if (put < it->bytes.size()) return kit_status::kDiskFull;
  }
  // Only once every byte is back: a cut before that could take records
  // away that the header on the disk still counts.
  for (KitFile* f : files_)
    if (f->disk_length_ > f->committed_length_)
      if (uint16_t e = f->Cut(f->committed_length_)) return e;
  return 0;
}

// The pointer handed out survives later loads, because an unordered_map does not move its elements
// when it grows. Only erasing the block ends it, so whatever erases blocks also resets
// last_block_.
uint16_t KitFile::Load(uint32_t number, Block*& block) {
  if (number == last_number_ && last_block_) {
    block = last_block_;
    return 0;
  }
  auto it = blocks_.find(number);
  if (it == blocks_.end()) {
    // Zeros stand for whatever the disk lacks. With 5000 bytes on the disk, block 1 reads 904 and
    // keeps 3192 zeros. The block enters the cache only after a full read, so a failed one leaves
    // nothing half filled behind.
    Block fresh;
    fresh.bytes = std::make_unique<uint8_t[]>(kBlockBytes);
    std::memset(fresh.bytes.get(), 0, kBlockBytes);
    const uint64_t start = uint64_t(number) * kBlockBytes;
    if (start < disk_length_) {
      const uint32_t want = uint32_t(std::min<uint64_t>(kBlockBytes, disk_length_ - start));
      if (uint16_t e = SeekTo(dos_, handle_, uint32_t(start))) return e;
      uint32_t got = 0;
      if (uint16_t e = dos_.Read(handle_, {fresh.bytes.get(), want}, got)) return e;
      if (got < want) return kit_status::kDamagedData;  // the file shrank under us
    }
    it = blocks_.emplace(number, std::move(fresh)).first;
  }
  last_number_ = number;
  last_block_ = &it->second;
  block = last_block_;
  return 0;
}

// 200 bytes at offset 4000 become two parts: 96 at 4000 in block 0, then 104 at 0 in block 1. When
// a load fails, the parts already handled stay done.
template <class Part>
uint16_t KitFile::EachBlock(uint32_t offset, size_t size, Part part) {
  for (size_t done = 0; done < size;) {
    const uint32_t at = uint32_t(offset + done);
    Block* b = nullptr;
    if (uint16_t e = Load(at / kBlockBytes, b)) return e;
    const uint32_t in_block = at % kBlockBytes;
    const size_t n = std::min<size_t>(size - done, kBlockBytes - in_block);
    part(*b, in_block, done, n);
    done += n;
  }
  return 0;
}

uint16_t KitFile::Read(uint32_t offset, std::span<uint8_t> out) {
  // Measured against length_, so appended bytes can be read before they are flushed. The 64-bit
  // sum cannot wrap.
  if (uint64_t(offset) + out.size() > length_) return kit_status::kDamagedData;
  return EachBlock(offset, out.size(), [&](Block& b, uint32_t in_block, size_t done, size_t n) {
    std::memcpy(out.data() + done, b.bytes.get() + in_block, n);
  });
}

// Must run before the new bytes are copied in, or the saved copy would not be the disk's. dirtied_
// gets only blocks that were clean until now, which tells Restore which ones to make clean again.
void KitFile::MakeDirty(uint32_t number, Block& b) {
  // A clean block is what the disk holds: kept, for a commit to put back.
  if (uint64_t(number) * kBlockBytes < disk_length_) {
    b.disk = std::make_unique<uint8_t[]>(kBlockBytes);
    std::memcpy(b.disk.get(), b.bytes.get(), kBlockBytes);
  }
  b.dirty = true;
  ++dirty_;
  if (marking_) dirtied_.push_back(number);
}

uint16_t KitFile::Write(uint32_t offset, std::span<const uint8_t> in) {
  if (uint64_t(offset) + in.size() > 0xFFFFFFFFull) return kit_status::kDiskFull;  // beyond what DOS can seek
  const uint16_t e = EachBlock(offset, in.size(), [&](Block& b, uint32_t in_block, size_t done, size_t n) {
    const uint32_t at = uint32_t(offset + done);
    // Saved even when the block is already dirty: Restore has to return to the earlier uncommitted
    // bytes, which the disk copy does not hold.
    if (marking_) {
      before_.push_back({at, uint32_t(n), before_bytes_.size()});
      before_bytes_.insert(before_bytes_.end(), b.bytes.get() + in_block, b.bytes.get() + in_block + n);
    }
    if (!b.dirty) MakeDirty(at / kBlockBytes, b);
    std::memcpy(b.bytes.get() + in_block, in.data() + done, n);
  });
  if (e) return e;
  // Raised only once every part is in, so a write that fails midway leaves the length alone.
  length_ = std::max<uint32_t>(length_, uint32_t(offset + in.size()));
  return 0;
}

// A second Mark moves the point of return to the present and gives up the earlier one.
void KitFile::Mark() {
  marking_ = true;
  marked_length_ = length_;
  before_.clear();
  before_bytes_.clear();
  dirtied_.clear();
}

void KitFile::Restore() {
  if (!marking_) return;
  marking_ = false;
  // The blocks a marked write touched are dirty, so they are still cached.
  for (auto it = before_.rbegin(); it != before_.rend(); ++it) {
    auto found = blocks_.find(it->offset / kBlockBytes);
    if (found == blocks_.end()) continue;
    std::memcpy(found->second.bytes.get() + it->offset % kBlockBytes, before_bytes_.data() + it->at, it->length);
  }
  for (uint32_t number : dirtied_) {
    auto found = blocks_.find(number);
    if (found == blocks_.end() || !found->second.dirty) continue;
    found->second.dirty = false;  // its bytes are the disk's again
    found->second.disk.reset();
    --dirty_;
  }
  length_ = marked_length_;
}

uint16_t KitFile::RawWrite(uint32_t offset, std::span<const uint8_t> in, uint32_t& put) {
  put = 0;
  if (uint16_t e = SeekTo(dos_, handle_, offset)) return e;
  const uint16_t e = dos_.Write(handle_, in, put);
  // Counts what was put even when an error comes back, so Undo sees that a partly written append
  // made the file longer and cuts it.
  disk_length_ = std::max<uint32_t>(disk_length_, uint32_t(offset + put));
  return e;
}

// Loads no block into the cache. A clean or already written block answers from its bytes, another
// dirty one from its disk copy, and where neither exists the file itself is read.
uint16_t KitFile::DiskBytes(uint32_t offset, std::span<uint8_t> out) {
  for (size_t done = 0; done < out.size();) {
    const uint32_t at = uint32_t(offset + done);
    const uint32_t in_block = at % kBlockBytes;
    const size_t n = std::min<size_t>(out.size() - done, kBlockBytes - in_block);
    const auto it = blocks_.find(at / kBlockBytes);
    const uint8_t* known = nullptr;
    if (it != blocks_.end()) {
      const Block& b = it->second;
      known = !b.dirty || b.written ? b.bytes.get() : b.disk.get();
    }
    if (known) {
      std::memcpy(out.data() + done, known + in_block, n);
    } else {
      if (uint16_t e = SeekTo(dos_, handle_, at)) return e;
      uint32_t got = 0;
      if (uint16_t e = dos_.Read(handle_, out.subspan(done, n), got)) return e;
      if (got < n) return kit_status::kDamagedData;
    }
    done += n;
  }
  return 0;
}

uint16_t KitFile::PutOnDisk(uint32_t offset, std::span<const uint8_t> in) {
  std::vector<uint8_t> old;
  // Bytes past the committed length need no copy, since Undo cuts them off. With 5000 committed, a
  // full block written at 4096 saves 904 bytes. If they cannot be read, nothing is written.
  if (journal_ && offset < committed_length_) {
    old.resize(std::min<size_t>(in.size(), committed_length_ - offset));
    if (uint16_t e = DiskBytes(offset, old)) return e;
  }
  uint32_t put = 0;
  const uint16_t e = RawWrite(offset, in, put);
  // What did reach the disk is what there is to put back.
  if (put > 0 && !old.empty()) {
    old.resize(std::min<size_t>(old.size(), put));
    journal_->saved_.push_back({this, offset, std::move(old)});
  }
  if (e) return e;
  return put < in.size() ? kit_status::kDiskFull : 0;
}

// Not recorded for Restore; only an attached journal can take these bytes back. Blocks outside the
// cache are not loaded for it.
uint16_t KitFile::WriteThrough(uint32_t offset, std::span<const uint8_t> in) {
  if (uint64_t(offset) + in.size() > 0xFFFFFFFFull) return kit_status::kDiskFull;
  if (uint16_t e = PutOnDisk(offset, in)) return e;
  // Cached blocks take the bytes and keep their dirty state; what they
  // know of the disk takes them too.
  for (size_t done = 0; done < in.size();) {
    const uint32_t at = uint32_t(offset + done);
    const uint32_t in_block = at % kBlockBytes;
    const size_t n = std::min<size_t>(in.size() - done, kBlockBytes - in_block);
    auto it = blocks_.find(at / kBlockBytes);
    if (it != blocks_.end()) {
      std::memcpy(it->second.bytes.get() + in_block, in.data() + done, n);
      if (it->second.disk) std::memcpy(it->second.disk.get() + in_block, in.data() + done, n);
    }
    done += n;
  }
  length_ = std::max<uint32_t>(length_, uint32_t(offset + in.size()));
  return 0;
}

// Expects a dirty block, as it lowers dirty_ without looking.
uint16_t KitFile::WriteBlock(uint32_t number, Block& block) {
  const uint32_t start = number * kBlockBytes;
  if (start < length_) {
    // The last block goes out only up to the file's end, so its zero filling does not lengthen the
    // file.
    const uint32_t n = std::min<uint32_t>(kBlockBytes, length_ - start);
    if (uint16_t e = PutOnDisk(start, {block.bytes.get(), n})) return e;
    if (journal_) {  // clean once the whole commit is on the disk
      // Still dirty, so a failed commit can send it again; the flag keeps a second Flush in this
      // commit from rewriting it.
      block.written = true;
      written_.push_back(number);
      return 0;
    }
  }
  // Written, or nothing of it belongs to the file.
  block.dirty = false;
  block.disk.reset();
  --dirty_;
  return 0;
}

// The map has no order, hence the sorted list. Under a journal dirty_ stays above zero after
// success, until End(true).
uint16_t KitFile::Flush() {
  if (dirty_ == 0) return 0;
  std::vector<uint32_t> order;
  order.reserve(dirty_);
  for (auto& [number, block] : blocks_)
    if (block.dirty && !block.written) order.push_back(number);
  std::sort(order.begin(), order.end());
  for (uint32_t number : order)
    if (uint16_t e = WriteBlock(number, blocks_[number])) return e;
  return 0;
}

void KitFile::DropClean() {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->second.dirty)
      ++it;
    else
      it = blocks_.erase(it);
  }
  // No block has this number: the highest a 32-bit offset reaches is 1048575.
  last_number_ = UINT32_MAX;
  last_block_ = nullptr;
}

uint16_t KitFile::Cut(uint32_t length) {
  if (uint16_t e = SeekTo(dos_, handle_, length)) return e;
  uint32_t put = 0;
  if (uint16_t e = dos_.Write(handle_, {}, put)) return e;  // a write of nothing cuts the file there
  // The one place where disk_length_ goes down.
  disk_length_ = length;
  return 0;
}

// Dirty blocks wholly past the cut lose their changes. In the block that straddles it the tail is
// zeroed, so that a file growing again shows zeros there and not the old bytes.
uint16_t KitFile::Truncate(uint32_t length) {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    const uint64_t start = uint64_t(it->first) * kBlockBytes;
    if (start >= length) {
      if (it->second.dirty) --dirty_;
      it = blocks_.erase(it);
      continue;
    }
    if (start + kBlockBytes > length)
      std::memset(it->second.bytes.get() + (length - start), 0, size_t(start + kBlockBytes - length));
    ++it;
  }
  last_number_ = UINT32_MAX;
  last_block_ = nullptr;
  if (uint16_t e = Cut(length)) return e;
  length_ = length;
  return 0;
}

// ---------------------------------------------------------------- commits

void KitFile::Begin(DiskJournal& journal) {
  journal_ = &journal;
  // The disk's length, not length_: cached appends are not out yet, and Undo must cut to where the
  // file ended before them.
  committed_length_ = disk_length_;
  written_.clear();
  journal.files_.push_back(this);
}

// End(false) clears only the written marks, so the blocks stay dirty with their disk copies.
void KitFile::End(bool written) {
  for (uint32_t number : written_) {
    auto it = blocks_.find(number);
    if (it == blocks_.end()) continue;
    Block& b = it->second;
    b.written = false;
    if (written && b.dirty) {
      b.dirty = false;
      b.disk.reset();
      --dirty_;
    }
  }
  written_.clear();
  journal_ = nullptr;
}

void KitFile::Forget() {
  blocks_.clear();
  dirty_ = 0;
  last_number_ = UINT32_MAX;
  last_block_ = nullptr;
  marking_ = false;
  // Appends that were only cached vanish with the blocks, so the length falls back to the disk's.
  length_ = disk_length_;
}

// Comes after End, which clears the written marks; with a mark left, DiskBytes would take the
// cached bytes for the disk's.
void KitFile::Unsure() {
  // The disk may hold some of the commit: the dirty blocks go out again
  // whole, and what was known of the disk is read from it afresh.
  DropClean();
  for (auto& [number, block] : blocks_) block.disk.reset();
}

}  // namespace qvx
