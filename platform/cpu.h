#pragma once
// The register record software of the day handed to an interrupt call.
#include <cstdint>

namespace qvx {

struct Regs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t es = 0;
  uint16_t ds = 0;
  bool carry = false;

  uint8_t ah() const { return uint8_t(ax >> 8); }
  uint8_t al() const { return uint8_t(ax); }
  uint8_t bh() const { return uint8_t(bx >> 8); }
  uint8_t bl() const { return uint8_t(bx); }
  void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
  void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
};

}  // namespace qvx
