#pragma once
// The database kit over a scratch folder, driven through its call packs the
// way a program drives it: names, records and keys in the PC's memory.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbkit/dbkit.h"
#include "platform/dbkit/packs.h"
#include "platform/dos/dos.h"
#include "tests/support/scratch.h"

namespace qvx::test {

namespace fs = std::filesystem;

struct KitField {
  std::string name;
  char type = 'C';
  uint8_t length = 1;
  uint8_t decimals = 0;
};

class KitRig {
 public:
  // Where the rig keeps its buffers in the PC's memory.
  static constexpr uint16_t kSegment = 0x2000;
  static constexpr uint16_t kName = 0x0000, kExpression = 0x0100, kDescriptors = 0x0200, kKey = 0x3000,
                            kRecord = 0x4000;

  KitRig() { Boot(); }
  ~KitRig() {
    kit_.reset();  // what it still holds goes to the disk before the folder goes
    dos_.reset();
  }
  KitRig(const KitRig&) = delete;
  KitRig& operator=(const KitRig&) = delete;

  // A fresh PC over the same folder, as after a restart. With `flush` false
  // the old kit is dropped with whatever it had not written (a crash).
  void Reboot(bool flush = true) {
    if (!flush) dos_->SimulateDiskError(0x0A, 1 << 30);
    kit_.reset();
    dos_.reset();
    Boot();
  }

  Dos& dos() { return *dos_; }
  DbKit& kit() { return *kit_; }
  Memory& memory() { return memory_; }
  const fs::path& dir() const { return dir_.path(); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  void Put(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  std::string Get(const std::string& name) const { return dir_.Read(name); }

  // --- packs
  uint16_t Call(std::vector<uint8_t>& pack) { return kit_->Call(pack); }

  uint16_t CreateData(const std::string& name, const std::vector<KitField>& fields) {
    Text(kName, name);
    for (size_t i = 0; i < fields.size(); ++i) {
      std::array<uint8_t, 32> d{};
      for (size_t j = 0; j < fields[i].name.size() && j < 11; ++j) d[j] = uint8_t(fields[i].name[j]);
      d[11] = uint8_t(fields[i].type);
      d[16] = fields[i].length;
      d[17] = fields[i].decimals;
      for (size_t j = 0; j < 32; ++j) memory_.Write8(At(uint16_t(kDescriptors + 32 * i + j)), d[j]);
    }
    std::vector<uint8_t> p = kit_pack::Create(Far(kName), uint16_t(fields.size()), Far(kDescriptors));
    return Call(p);
  }
  uint16_t OpenData(const std::string& name, uint16_t& handle, uint16_t mode = 0x42) {
    Text(kName, name);
    std::vector<uint8_t> p = kit_pack::Open(kit_function::kOpenData, Far(kName), mode);
    const uint16_t s = Call(p);
    handle = kit_pack::OpenedHandle(p);
    return s;
  }
  uint16_t CreateIndex(const std::string& name, const std::string& expression, uint16_t data,
                       uint16_t flags = 2) {
    Text(kName, name);
    Text(kExpression, expression);
    std::vector<uint8_t> p = kit_pack::CreateIndex(Far(kName), Far(kExpression), data, flags);
    return Call(p);
  }
  uint16_t OpenIndex(const std::string& name, uint16_t data, uint16_t& handle, uint16_t mode = 0x42) {
    Text(kName, name);
    std::vector<uint8_t> p = kit_pack::Open(kit_function::kOpenIndex, Far(kName), mode, data);
    const uint16_t s = Call(p);
    handle = kit_pack::OpenedHandle(p);
    return s;
  }
  uint16_t Handle(uint16_t function, uint16_t handle) {
    std::vector<uint8_t> p = kit_pack::Handle(function, handle);
    return Call(p);
  }
  // An access pack: `record` (with its delete flag) and `key` go in when
  // given and come back as the kit left the buffers, `length` bytes of
  // record; `number` goes in and comes back.
  uint16_t Access(uint16_t function, uint16_t index, std::string* record = nullptr, std::string* key = nullptr,
                  uint32_t* number = nullptr, size_t length = 0) {
    for (uint16_t i = 0; i < 4096; ++i) memory_.Write8(At(uint16_t(kRecord + i)), ' ');
    for (uint16_t i = 0; i < 64; ++i) memory_.Write8(At(uint16_t(kKey + i)), 0);
    if (record)
      for (size_t i = 0; i < record->size(); ++i) memory_.Write8(At(uint16_t(kRecord + i)), uint8_t((*record)[i]));
    if (key)
      for (size_t i = 0; i < key->size(); ++i) memory_.Write8(At(uint16_t(kKey + i)), uint8_t((*key)[i]));
    std::vector<uint8_t> p = kit_pack::Access(function, index, number ? *number : 0, Far(kRecord), Far(kKey));
    const uint16_t s = Call(p);
    if (number) *number = kit_pack::RecordNumber(p);
    if (record) {
      record->assign(length ? length : record->size(), ' ');
      for (size_t i = 0; i < record->size(); ++i) (*record)[i] = char(memory_.Read8(At(uint16_t(kRecord + i))));
    }
    if (key) {
      key->clear();
      for (uint16_t i = 0; i < 64 && memory_.Read8(At(uint16_t(kKey + i))); ++i)
        key->push_back(char(memory_.Read8(At(uint16_t(kKey + i)))));
    }
    return s;
  }

  // Open data file and index over it, as a program sets them up.
  struct Pair {
    uint16_t data = 0, index = 0;
  };
  uint16_t OpenPair(const std::string& base, Pair& pair) {
    if (uint16_t s = OpenData(base + ".DBF", pair.data)) return s;
    return OpenIndex(base + ".DBX", pair.data, pair.index);
  }
  void ClosePair(const Pair& pair) {
    EXPECT_EQ(Handle(kit_function::kCloseIndex, pair.index), 0);
    EXPECT_EQ(Handle(kit_function::kCloseData, pair.data), 0);
  }
  // Every record in key order (first, then next until past the last), `length` bytes each.
  std::vector<std::string> Walk(uint16_t index, size_t length, bool backwards = false) {
    std::vector<std::string> out;
    std::string r;
    uint16_t s = Access(backwards ? kit_function::kLast : kit_function::kFirst, index, &r, nullptr, nullptr, length);
    while (s == 0) {
      out.push_back(r);
      s = Access(backwards ? kit_function::kPrevious : kit_function::kNext, index, &r, nullptr, nullptr, length);
      if (out.size() > 1000000) break;
    }
    EXPECT_TRUE(s == (backwards ? kit_status::kBeforeFirst : kit_status::kPastLast) ||
                (out.empty() && s == kit_status::kNoRecord))
        << "status " << s;
    return out;
  }

  static FarPtr Far(uint16_t offset) { return {kSegment, offset}; }
  uint32_t At(uint16_t offset) const { return Linear(kSegment, offset); }
  void Text(uint16_t offset, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) memory_.Write8(At(uint16_t(offset + i)), uint8_t(s[i]));
    memory_.Write8(At(uint16_t(offset + s.size())), 0);
  }

 private:
  void Boot() {
    DosConfig config = dir_.Config().dos;
    config.free_memory_bytes = 64 * 1024;
    dos_ = std::make_unique<Dos>(memory_, config);
    kit_ = std::make_unique<DbKit>(*dos_);
    std::vector<uint8_t> init = kit_pack::Init();
    EXPECT_EQ(Call(init), 0);
  }

  ScratchDir dir_;
  Memory memory_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<DbKit> kit_;
};

}  // namespace qvx::test
