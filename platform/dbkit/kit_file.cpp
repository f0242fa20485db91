#include "platform/dbkit/kit_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dbkit/status.h"
#include "platform/dos/dos.h"

namespace qvx {

namespace {

uint16_t SeekTo(Dos& dos, uint16_t handle, uint32_t offset) {
  uint32_t at = 0;
  return dos.Seek(handle, SeekOrigin::kStart, int32_t(offset), at);
}

}  // namespace

uint16_t KitFile::Load(uint32_t number, Block*& block) {
  if (number == last_number_ && last_block_) {
    block = last_block_;
    return 0;
  }
  auto it = blocks_.find(number);
  if (it == blocks_.end()) {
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
  if (uint64_t(offset) + out.size() > length_) return kit_status::kDamagedData;
  return EachBlock(offset, out.size(), [&](Block& b, uint32_t in_block, size_t done, size_t n) {
    std::memcpy(out.data() + done, b.bytes.get() + in_block, n);
  });
}

uint16_t KitFile::Write(uint32_t offset, std::span<const uint8_t> in) {
  if (uint64_t(offset) + in.size() > 0xFFFFFFFFull) return kit_status::kDiskFull;  // beyond what DOS can seek
  const uint16_t e = EachBlock(offset, in.size(), [&](Block& b, uint32_t in_block, size_t done, size_t n) {
    std::memcpy(b.bytes.get() + in_block, in.data() + done, n);
    if (!b.dirty) {
      b.dirty = true;
      ++dirty_;
    }
  });
  if (e) return e;
  length_ = std::max<uint32_t>(length_, uint32_t(offset + in.size()));
  return 0;
}

uint16_t KitFile::WriteThrough(uint32_t offset, std::span<const uint8_t> in) {
  if (uint64_t(offset) + in.size() > 0xFFFFFFFFull) return kit_status::kDiskFull;
  // Cached blocks take the bytes and keep their dirty state.
  for (size_t done = 0; done < in.size();) {
    const uint32_t at = uint32_t(offset + done);
    const uint32_t in_block = at % kBlockBytes;
    const size_t n = std::min<size_t>(in.size() - done, kBlockBytes - in_block);
    auto it = blocks_.find(at / kBlockBytes);
    if (it != blocks_.end()) std::memcpy(it->second.bytes.get() + in_block, in.data() + done, n);
    done += n;
  }
  if (uint16_t e = SeekTo(dos_, handle_, offset)) return e;
  uint32_t put = 0;
  if (uint16_t e = dos_.Write(handle_, in, put)) return e;
  if (put < in.size()) return kit_status::kDiskFull;
  length_ = std::max<uint32_t>(length_, uint32_t(offset + in.size()));
  disk_length_ = std::max<uint32_t>(disk_length_, uint32_t(offset + in.size()));
  return 0;
}

uint16_t KitFile::WriteBlock(uint32_t number, Block& block) {
  const uint32_t start = number * kBlockBytes;
  if (start >= length_) {  // nothing of it belongs to the file
    block.dirty = false;
    --dirty_;
    return 0;
  }
  const uint32_t n = std::min<uint32_t>(kBlockBytes, length_ - start);
  if (uint16_t e = SeekTo(dos_, handle_, start)) return e;
  uint32_t put = 0;
  if (uint16_t e = dos_.Write(handle_, {block.bytes.get(), n}, put)) return e;
  if (put < n) return kit_status::kDiskFull;
  disk_length_ = std::max(disk_length_, start + n);
  block.dirty = false;
  --dirty_;
  return 0;
}

uint16_t KitFile::Flush() {
  if (dirty_ == 0) return 0;
  std::vector<uint32_t> order;
  order.reserve(dirty_);
  for (auto& [number, block] : blocks_)
    if (block.dirty) order.push_back(number);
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
  last_number_ = UINT32_MAX;
  last_block_ = nullptr;
}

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
  if (uint16_t e = SeekTo(dos_, handle_, length)) return e;
  uint32_t put = 0;
  if (uint16_t e = dos_.Write(handle_, {}, put)) return e;  // a write of nothing cuts the file there
  length_ = disk_length_ = length;
  return 0;
}

}  // namespace qvx
