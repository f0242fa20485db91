#pragma once
// The database kit: one entry point that takes a call pack.
// (Placeholder; the database kit layer replaces it.)
#include <cstdint>
#include <span>

namespace qvx {

class Dos;

class DbKit {
 public:
  explicit DbKit(Dos& dos) : dos_(dos) {}
  // The pack starts with a 16-bit function code and a 16-bit status.
  uint16_t Call(std::span<uint8_t> pack);

 private:
  Dos& dos_;
};

}  // namespace qvx
