#pragma once
// Register groups of the adapter, as plain structs.
#include <cstdint>

namespace qvx {

struct SequencerRegs {
  uint8_t map_mask = 0x0F;  // index 2: planes a CPU write reaches
  uint8_t memory_mode = 0x06;  // index 4
};

struct GraphicsRegs {
  uint8_t set_reset = 0;         // 0
  uint8_t enable_set_reset = 0;  // 1
  uint8_t colour_compare = 0;    // 2
  uint8_t data_rotate = 0;       // 3: bits 0-2 rotate count, bits 3-4 function
  uint8_t read_map = 0;          // 4: bits 0-1
  uint8_t mode = 0;              // 5: bits 0-1 write mode, bit 3 read mode
  uint8_t misc = 0x05;           // 6
  uint8_t colour_dont_care = 0x0F;  // 7
  uint8_t bit_mask = 0xFF;       // 8

  enum class Function : uint8_t { kReplace = 0, kAnd = 1, kOr = 2, kXor = 3 };
  uint8_t rotate_count() const { return data_rotate & 7; }
  Function function() const { return Function((data_rotate >> 3) & 3); }
  uint8_t write_mode() const { return mode & 3; }
  uint8_t read_mode() const { return (mode >> 3) & 1; }
};

}  // namespace qvx
