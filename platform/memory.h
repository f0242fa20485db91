#pragma once
// Conventional memory of the PC: the interrupt vector table, the BIOS data
// area, the DOS arena and a little ROM. Video memory is the adapter's own.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qvx {

// Linear address of a real-mode segment:offset, wrapped to 1 MiB.
constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & 0xFFFFF;
}

class Memory {
 public:
  static constexpr uint32_t kSize = 0x100000;

  Memory() : bytes_(kSize, 0) {}

  uint8_t Read8(uint32_t linear) const { return bytes_[linear & (kSize - 1)]; }
  uint16_t Read16(uint32_t linear) const {
    return uint16_t(Read8(linear) | (Read8(linear + 1) << 8));
  }
  uint32_t Read32(uint32_t linear) const {
    return uint32_t(Read16(linear)) | (uint32_t(Read16(linear + 2)) << 16);
  }
  void Write8(uint32_t linear, uint8_t v) { bytes_[linear & (kSize - 1)] = v; }
  void Write16(uint32_t linear, uint16_t v) {
    Write8(linear, uint8_t(v));
    Write8(linear + 1, uint8_t(v >> 8));
  }
  void Write32(uint32_t linear, uint32_t v) {
    Write16(linear, uint16_t(v));
    Write16(linear + 2, uint16_t(v >> 16));
  }

  // Interrupt vector n as (segment, offset).
  uint16_t VectorSegment(int n) const { return Read16(uint32_t(n) * 4 + 2); }
  uint16_t VectorOffset(int n) const { return Read16(uint32_t(n) * 4); }
  void SetVector(int n, uint16_t segment, uint16_t offset) {
    Write16(uint32_t(n) * 4, offset);
    Write16(uint32_t(n) * 4 + 2, segment);
  }

  // A window of `length` bytes from a linear address, clipped to the end of
  // memory (never wraps, so a caller cannot run past the array).
  std::span<uint8_t> Window(uint32_t linear, uint32_t length) {
    linear &= kSize - 1;
    if (length > kSize - linear) length = kSize - linear;
    return {bytes_.data() + linear, length};
  }
  std::span<const uint8_t> Window(uint32_t linear, uint32_t length) const {
    linear &= kSize - 1;
    if (length > kSize - linear) length = kSize - linear;
    return {bytes_.data() + linear, length};
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Fixed places in low memory and ROM.
namespace bda {
constexpr uint32_t kTickCount = 0x046C;    // 32-bit BIOS tick count
constexpr uint32_t kMidnightFlag = 0x0470; // set when the count wraps at 24 h
}  // namespace bda

// Where the ROM keeps what the vectors point at.
namespace rom {
constexpr uint16_t kVideoSegment = 0xC000;    // video BIOS ROM
constexpr uint16_t kFont8x8Offset = 0x3000;   // 256 glyphs x 8 bytes (interrupt 10h AX=1123h)
constexpr uint16_t kFont8x14Offset = 0x3800;  // 256 glyphs x 14 bytes (the mode's own font)
constexpr uint16_t kSegment = 0xF000;         // system BIOS ROM
constexpr uint16_t kIretOffset = 0xFF53;      // a lone IRET (CFh)
constexpr uint16_t kMouseOffset = 0xE000;    // the mouse driver's entry stub
constexpr uint16_t kTimerOffset = 0xFEA5;    // BIOS timer tick handler
constexpr uint16_t kCritErrOffset = 0xE100;  // DOS default critical-error handler
}  // namespace rom

}  // namespace qvx
