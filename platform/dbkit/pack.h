#pragma once
// A call pack of the database kit as bytes: little-endian words, far
// addresses as offset then segment. Reads past the end give 0 and writes
// past it are dropped, so a short pack can never take the kit out of bounds;
// `Fits` lets a function refuse a pack too short for its fields.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/memory.h"

namespace qvx {

class CallPack {
 public:
  explicit CallPack(std::span<uint8_t> bytes) : bytes_(bytes) {}

  bool Fits(size_t length) const { return bytes_.size() >= length; }

  uint16_t Word(size_t at) const {
    return at + 2 <= bytes_.size() ? uint16_t(bytes_[at] | (bytes_[at + 1] << 8)) : 0;
  }
  uint32_t Long(size_t at) const { return uint32_t(Word(at)) | (uint32_t(Word(at + 2)) << 16); }
  void SetWord(size_t at, uint16_t v) {
    if (at + 2 > bytes_.size()) return;
    bytes_[at] = uint8_t(v);
    bytes_[at + 1] = uint8_t(v >> 8);
  }
  void SetLong(size_t at, uint32_t v) {
    SetWord(at, uint16_t(v));
    SetWord(at + 2, uint16_t(v >> 16));
  }

  // A far address: offset word, then segment word.
  uint32_t FarLinear(size_t at) const { return Linear(Word(at + 2), Word(at)); }
  bool FarNull(size_t at) const { return Word(at) == 0 && Word(at + 2) == 0; }
  void SetFar(size_t at, uint16_t segment, uint16_t offset) {
    SetWord(at, offset);
    SetWord(at + 2, segment);
  }

  // The common head of every pack.
  uint16_t Function() const { return Word(0); }
  void SetStatus(uint16_t status) { SetWord(2, status); }

 private:
  std::span<uint8_t> bytes_;
};

}  // namespace qvx
