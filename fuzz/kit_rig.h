/*
 * Runs database kit calls on real files in a temporary folder, through a DOS and memory of its
 * own. A call puts its names, key or record into fixed buffers of one segment, builds a pack that
 * points at them, and returns the kit's status, 0 for success. The buffers are shared between
 * calls, so they must be filled before the call that reads them. A data file is opened before its
 * index, whose calls take the data handle.
 */
#pragma once
// The database kit over a scratch folder for the fuzz targets: packs built
// as a program builds them, buffers in the PC's memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbkit/dbkit.h"
#include "platform/dbkit/packs.h"
#include "platform/dos/dos.h"

namespace fuzz {

class KitRig {
 public:
  static constexpr uint16_t kSegment = 0x2000;
  // Offsets within kSegment: a name has 256 bytes, closing zero included, before it runs into the
  // expression.
  static constexpr uint16_t kName = 0x0000, kExpression = 0x0100, kKey = 0x3000, kRecord = 0x4000;

  KitRig() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvx_kit_fuzz_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so dir can be taken from tmpl only afterwards.
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    qvx::DosConfig config;
    config.host_directory = dir.string();
    dos = std::make_unique<qvx::Dos>(memory, config);
    kit = std::make_unique<qvx::DbKit>(*dos);
    std::vector<uint8_t> init = qvx::kit_pack::Init();
    if (kit->Call(init) != 0) std::abort();
  }
  ~KitRig() {
    // The kit is built on the DOS and the DOS on the folder, so they go in reverse order.
    kit.reset();
    dos.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
    uint16_t h = 0;
    if (dos->Create(name, 0, h) != 0) std::abort();
    uint32_t put = 0;
    dos->Write(h, {data, size}, put);
    dos->Close(h);
  }
  size_t Files() const {
    return size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
  }

  uint16_t OpenData(const std::string& name, uint16_t& handle) {
    Text(kName, name);
    std::vector<uint8_t> p = qvx::kit_pack::Open(qvx::kit_function::kOpenData, Far(kName), 0x42);
    const uint16_t s = kit->Call(p);
    // Taken from the pack even when the call fails, so the handle counts only with status 0.
    handle = qvx::kit_pack::OpenedHandle(p);
    return s;
  }
  uint16_t CreateIndex(const std::string& name, const std::string& expression, uint16_t data, uint16_t flags) {
    Text(kName, name);
    Text(kExpression, expression);
    std::vector<uint8_t> p = qvx::kit_pack::CreateIndex(Far(kName), Far(kExpression), data, flags);
    return kit->Call(p);
  }
  uint16_t OpenIndex(const std::string& name, uint16_t data, uint16_t& handle) {
    Text(kName, name);
    std::vector<uint8_t> p = qvx::kit_pack::Open(qvx::kit_function::kOpenIndex, Far(kName), 0x42, data);
    const uint16_t s = kit->Call(p);
    handle = qvx::kit_pack::OpenedHandle(p);
    return s;
  }
  uint16_t Handle(uint16_t function, uint16_t handle) {
    std::vector<uint8_t> p = qvx::kit_pack::Handle(function, handle);
    return kit->Call(p);
  }
  // The access pack with the record and key buffers as they stand.
  uint16_t Access(uint16_t function, uint16_t index, uint32_t number = 0) {
    std::vector<uint8_t> p = qvx::kit_pack::Access(function, index, number, Far(kRecord), Far(kKey));
    return kit->Call(p);
  }
  // Copies at most room bytes and pads with blanks: size 10 with room 64 gives 10 bytes and 54
  // blanks.
  void Fill(uint16_t offset, const uint8_t* data, size_t size, size_t room) {
    for (size_t i = 0; i < room; ++i)
      memory.Write8(qvx::Linear(kSegment, uint16_t(offset + i)), i < size ? data[i] : uint8_t(' '));
  }

  // Walks an index both ways; the steps are bounded by the keys it may hold.
  void Walk(uint16_t index) {
    for (uint16_t first : {qvx::kit_function::kFirst, qvx::kit_function::kLast}) {
      const uint16_t step = first == qvx::kit_function::kFirst ? qvx::kit_function::kNext
                                                                : qvx::kit_function::kPrevious;
      uint16_t s = Access(first, index);
      // Links in a damaged index could form a circle; the count ends the walk even if the status
      // stays 0.
      for (int i = 0; i < 5000 && s == 0; ++i) s = Access(step, index);
    }
  }

  std::vector<uint8_t> ReadFile(const std::string& name) {
    std::vector<uint8_t> out;
    uint16_t h = 0;
    if (dos->Open(name, 0, h) != 0) return out;
    uint32_t length = 0;
    dos->FileLength(h, length);
    out.resize(length);
    uint32_t got = 0;
    dos->Read(h, out, got);
    dos->Close(h);
    return out;
  }

  // TEST.DBF (KEY C10, VAL C5) with 60 records, and TEST.DBX over KEY,
  // both left on the disk: the files the index target starts from.
  void MakeTestPair() {
    dos->Delete("TEST.DBF");
    dos->Delete("TEST.DBX");
    Text(kName, "TEST.DBF");
    // Two field descriptors of 32 bytes: name from byte 0, type at 11, length at 16, the rest
    // zero.
    uint8_t descriptors[64] = {'K', 'E', 'Y'};
    descriptors[11] = 'C';
    descriptors[16] = 10;
    descriptors[32] = 'V', descriptors[33] = 'A', descriptors[34] = 'L';
    descriptors[32 + 11] = 'C';
    descriptors[32 + 16] = 5;
    Fill(kExpression, descriptors, sizeof descriptors, sizeof descriptors);
    std::vector<uint8_t> p = qvx::kit_pack::Create(Far(kName), 2, Far(kExpression));
    if (kit->Call(p) != 0) std::abort();
    uint16_t d = 0, x = 0;
    // The calls run left to right and stop at the first failure, so d is set before the index
    // calls use it.
    if (OpenData("TEST.DBF", d) || CreateIndex("TEST.DBX", "KEY", d, 2) || OpenIndex("TEST.DBX", d, x)) std::abort();
    for (int i = 0; i < 60; ++i) {
      char record[17];
      // A blank delete flag, ten characters of KEY and five of VAL make 16, plus the closing zero.
      // For i = 1 the key is K000000919; 7919 shares no factor with 1000, so the 60 keys differ,
      // and they arrive unsorted.
      std::snprintf(record, sizeof record, " K%09d%5d", (i * 7919) % 1000, i);
      Fill(kRecord, reinterpret_cast<const uint8_t*>(record), 16, 16);
      if (Access(qvx::kit_function::kInsert, x) != 0) std::abort();
    }
    // The key of i = 3, as 23757 % 1000 is 757, so the delete has a key to find.
    Fill(kKey, reinterpret_cast<const uint8_t*>("K000000757"), 10, 10);
    if (Access(qvx::kit_function::kDeleteKey, x) != 0) std::abort();
    if (Handle(qvx::kit_function::kCloseIndex, x) || Handle(qvx::kit_function::kCloseData, d)) std::abort();
  }

  static qvx::FarPtr Far(uint16_t offset) { return {kSegment, offset}; }
  void Text(uint16_t offset, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) memory.Write8(qvx::Linear(kSegment, uint16_t(offset + i)), uint8_t(s[i]));
    memory.Write8(qvx::Linear(kSegment, uint16_t(offset + s.size())), 0);
  }

  std::filesystem::path dir;
  qvx::Memory memory;
  std::unique_ptr<qvx::Dos> dos;
  std::unique_ptr<qvx::DbKit> kit;
};

}  // namespace fuzz
