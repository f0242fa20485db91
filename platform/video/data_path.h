#pragma once
// The graphics controller's data path between the CPU and the four planes.
//
// A 32-bit plane word holds one byte of each plane: plane n in bits 8n..8n+7.
// The latches are such a word (every CPU read loads them), and so is what a
// write offers the planes; the sequencer's map mask then picks the planes
// that take it.
//
//   write mode 0  data rotated right; per plane set/reset (where enabled) or
//                 the data; function with the latch; bit mask picks result or latch
//   write mode 1  the latches, unchanged (bit mask and function do not apply)
//   write mode 2  data bits 0-3 widened to a whole byte per plane; function; bit mask
//   write mode 3  (VGA) set/reset per plane; rotated data AND bit mask is the mask
//   read mode 0   the latch byte of the read map select plane
//   read mode 1   bit set where the pixel's colour equals colour compare on
//                 the planes colour don't care selects
#include <array>
#include <cstdint>

#include "platform/video/registers.h"

namespace qvx {

// Bits 0-3 of a nibble widened to a plane word: bit n -> byte n = FFh.
inline constexpr std::array<uint32_t, 16> kNibbleToPlanes = [] {
  std::array<uint32_t, 16> t{};
  for (int n = 0; n < 16; ++n)
    for (int p = 0; p < 4; ++p)
      if (n & (1 << p)) t[n] |= 0xFFu << (8 * p);
  return t;
}();

constexpr uint32_t PlanesOf(uint8_t nibble) { return kNibbleToPlanes[nibble & 0x0F]; }
constexpr uint32_t AllPlanes(uint8_t byte) { return uint32_t(byte) * 0x01010101u; }

constexpr uint32_t ApplyFunction(GraphicsRegs::Function f, uint32_t value, uint32_t latches) {
  switch (f) {
    case GraphicsRegs::Function::kAnd: return value & latches;
    case GraphicsRegs::Function::kOr: return value | latches;
    case GraphicsRegs::Function::kXor: return value ^ latches;
    case GraphicsRegs::Function::kReplace: break;
  }
  return value;
}

// The graphics registers as the write path uses them, worked out once when
// a register changes rather than on every write.
struct WritePlan {
  uint8_t write_mode = 0;
  uint8_t rotate_count = 0;
  GraphicsRegs::Function function = GraphicsRegs::Function::kReplace;
  uint32_t data_planes = 0xFFFFFFFF;  // mode 0: planes that take the CPU data
  uint32_t set_reset = 0;             // mode 0: set/reset on the enabled planes; mode 3: on all
  uint32_t bit_mask = 0xFFFFFFFF;
};

constexpr WritePlan MakeWritePlan(const GraphicsRegs& gc) {
  WritePlan p;
  p.write_mode = gc.write_mode();
  p.rotate_count = gc.rotate_count();
  p.function = gc.function();
  const uint32_t enabled = p.write_mode == 0 ? PlanesOf(gc.enable_set_reset) : 0xFFFFFFFF;
  p.data_planes = ~enabled;
  p.set_reset = PlanesOf(gc.set_reset) & enabled;
  p.bit_mask = AllPlanes(gc.bit_mask);
  return p;
}

// What one CPU write of `data` offers the planes, before the map mask.
constexpr uint32_t WritePath(const WritePlan& p, uint32_t latches, uint8_t data) {
  const int r = p.rotate_count;
  const uint8_t rotated = r ? uint8_t((data >> r) | (data << (8 - r))) : data;
  uint32_t value = p.set_reset;
  uint32_t mask = p.bit_mask;
  switch (p.write_mode) {
    case 0:
      value |= AllPlanes(rotated) & p.data_planes;
      break;
    case 1:
      return latches;
    case 2:
      value = PlanesOf(data);
      break;
    default:
      mask &= AllPlanes(rotated);
      break;
  }
  value = ApplyFunction(p.function, value, latches);
  return (value & mask) | (latches & ~mask);
}

constexpr uint32_t WritePath(const GraphicsRegs& gc, uint32_t latches, uint8_t data) {
  return WritePath(MakeWritePlan(gc), latches, data);
}

// What a CPU read returns, given the latches it has just loaded.
constexpr uint8_t ReadPath(const GraphicsRegs& gc, uint32_t latches) {
  if (gc.read_mode() == 0) return uint8_t(latches >> (8 * gc.read_plane()));
  uint32_t differ = (latches ^ PlanesOf(gc.colour_compare)) & PlanesOf(gc.colour_dont_care);
  differ |= differ >> 16;
  differ |= differ >> 8;
  return uint8_t(~differ);
}

}  // namespace qvx
