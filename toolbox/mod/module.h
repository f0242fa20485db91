#pragma once
// The module model of the MOD player: what a load leaves in the module
// block, as the tracker and the sample interrupt read it.
//
//   MOD file                          module block (16-byte units)
//   0     title (20)                  converted patterns, 81 units each:
//   20    n x 30 sample headers         64 rows x 4 cells x 5 bytes
//   20+30n song length, restart         (sample, period hi, lo, command, operand)
//   22+30n order list (128)           then the samples' bytes, each
//   1080  "M.K." / "FLT?" (n = 31)      (length div 16) + 1 units
//   600 / 1084  patterns (1024 each)
//   then the sample bytes, signed 8-bit
#include <array>
#include <cstdint>
#include <vector>

namespace qvx {

// The player's error codes (MODERROR).
namespace mod_error {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kMemory = -1;     // DOS memory: no block of 384 units, or the block ran out
inline constexpr int16_t kDevice = -2;     // MODDEV: a device number above 2
inline constexpr int16_t kNotFound = -3;   // MODDEV: no device at the port, no Sound Blaster
inline constexpr int16_t kRate = -4;       // MODRATE: outside 2,000 to 25,000 Hz
inline constexpr int16_t kNoModule = -5;   // MODSTART: no module held
inline constexpr int16_t kNotSetUp = -6;   // MODSTART: no device or no rate chosen
// 1 to 99: a critical error's code during the load; 100 + n: a DOS call of
// the load failed with extended error n.
inline constexpr int16_t kDosBase = 100;
}  // namespace mod_error

}  // namespace qvx

namespace qvx::mod {

constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kMaxSamples = 31;
constexpr int kOrderEntries = 128;
constexpr int kCellBytes = 5;
constexpr uint32_t kPatternBytes = kRows * kChannels * kCellBytes;  // 1280
constexpr uint16_t kPatternUnits = 81;
constexpr uint16_t kMinBlockUnits = 384;
constexpr uint16_t kMaxWords = 32766;  // length and repeat values above this fail the load
constexpr uint16_t kMinPeriod = 113, kMaxPeriod = 1023;

struct SampleRecord {
  uint16_t end = 0;           // length in bytes - 1 (0 for an empty sample)
  uint8_t volume = 0;         // 0 to 64
  uint16_t repeat_start = 0;  // byte offset of the loop's start
  uint16_t loop_end = 0;      // 0: no loop
  uint32_t data = 0;          // byte offset of the sample's bytes in the block
  uint16_t length = 0;        // bytes (kept for the bounds the mixer relies on)
};

struct Cell {
  uint8_t sample = 0;
  uint16_t period = 0;
  uint8_t command = 0;
  uint8_t operand = 0;
};

struct Module {
  std::array<char, 20> title{};
  std::array<std::array<char, 22>, kMaxSamples> names{};
  uint16_t sample_count = 0;
  std::array<SampleRecord, kMaxSamples> samples{};
  uint16_t song_length = 0;       // the order end
  uint16_t highest_pattern = 0;
  std::array<uint32_t, kOrderEntries> order{};  // byte offset of each entry's converted pattern
  std::vector<uint8_t> block;     // the module block's bytes
  uint16_t units_used = 0;

  Cell CellAt(uint32_t pattern, int row, int channel) const {
    uint32_t at = pattern + uint32_t(row * kChannels + channel) * kCellBytes;
    if (at + kCellBytes > block.size()) return {};
    return {block[at], uint16_t((block[at + 1] << 8) | block[at + 2]), block[at + 3], block[at + 4]};
  }
};

}  // namespace qvx::mod
