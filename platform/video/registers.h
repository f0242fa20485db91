#pragma once
// Register groups of the adapter, as plain structs with named bit views.
// The defaults are those the BIOS leaves after setting mode 10h.
#include <array>
#include <cstdint>

namespace qvx {

// Sequencer, ports 3C4h (index, 3 bits) / 3C5h (data).
//
//   0 reset            bits 0-1 synchronous/asynchronous reset (03h = running)
//   1 clocking mode    bit 0 8-dot characters, bit 5 screen off (VGA)
//   2 map mask         bits 0-3: planes a CPU write reaches
//   3 character map    text-mode font selection
//   4 memory mode      bit 1 extended memory, bit 2 odd/even off, bit 3 chain 4 (VGA)
struct SequencerRegs {
  uint8_t reset = 0x03;
  uint8_t clocking_mode = 0x01;
  uint8_t map_mask = 0x0F;
  uint8_t char_map_select = 0x00;
  uint8_t memory_mode = 0x06;

  static constexpr int kCount = 5;
  constexpr uint8_t planes() const { return map_mask & 0x0F; }
  const uint8_t* Reg(uint8_t index) const { return const_cast<SequencerRegs*>(this)->Reg(index); }
  uint8_t* Reg(uint8_t index) {
    switch (index) {
      case 0: return &reset;
      case 1: return &clocking_mode;
      case 2: return &map_mask;
      case 3: return &char_map_select;
      case 4: return &memory_mode;
      default: return nullptr;
    }
  }
};

// Graphics controller, ports 3CEh (index, 4 bits) / 3CFh (data).
//
//   0 set/reset          bits 0-3: the colour written by write mode 0 where enabled
//   1 enable set/reset   bits 0-3: planes that take set/reset instead of CPU data
//   2 colour compare     bits 0-3: the colour read mode 1 looks for
//   3 data rotate        bits 0-2 rotate count (right), bits 3-4 function
//   4 read map select    bits 0-1: the plane read mode 0 returns
//   5 mode               bits 0-1 write mode, bit 3 read mode, bit 4 odd/even
//   6 miscellaneous      bit 0 graphics, bits 2-3 memory map (01b = A000h 64 KiB)
//   7 colour don't care  bits 0-3: planes read mode 1 compares
//   8 bit mask           bits set: pixels taken from the data path, clear: from the latches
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
  static constexpr int kCount = 9;
  constexpr uint8_t rotate_count() const { return data_rotate & 7; }
  constexpr Function function() const { return Function((data_rotate >> 3) & 3); }
  constexpr uint8_t write_mode() const { return mode & 3; }
  constexpr uint8_t read_mode() const { return (mode >> 3) & 1; }
  constexpr uint8_t read_plane() const { return read_map & 3; }
  const uint8_t* Reg(uint8_t index) const { return const_cast<GraphicsRegs*>(this)->Reg(index); }
  uint8_t* Reg(uint8_t index) {
    switch (index) {
      case 0: return &set_reset;
      case 1: return &enable_set_reset;
      case 2: return &colour_compare;
      case 3: return &data_rotate;
      case 4: return &read_map;
      case 5: return &mode;
      case 6: return &misc;
      case 7: return &colour_dont_care;
      case 8: return &bit_mask;
      default: return nullptr;
    }
  }
};

// Attribute controller, port 3C0h: one port for index and data, told apart
// by a flip-flop that a read of 3DAh resets to "index".
//
//   index bits 0-4  register, bit 5 palette address source (0: the CPU owns
//                   the palette and the screen shows the overscan colour)
//   00h-0Fh  palette: 6-bit rgbRGB colour for each pixel value
//   10h      mode control   bit 0 graphics, bit 3 blink (attribute bit 7 blinks, not bright background)
//   11h      overscan colour
//   12h      colour plane enable  bits 0-3: planes that reach the palette
//   13h      horizontal pixel panning
//   14h      colour select (VGA)
struct AttributeRegs {
  std::array<uint8_t, 16> palette{};
  uint8_t mode_control = 0x01;
  uint8_t overscan = 0x00;
  uint8_t colour_plane_enable = 0x0F;
  uint8_t pixel_panning = 0x00;
  uint8_t colour_select = 0x00;

  static constexpr int kCount = 0x15;
  constexpr bool blink() const { return (mode_control & 0x08) != 0; }
  const uint8_t* Reg(uint8_t index) const { return const_cast<AttributeRegs*>(this)->Reg(index); }
  uint8_t* Reg(uint8_t index) {
    if (index < 16) return &palette[index];
    switch (index) {
      case 0x10: return &mode_control;
      case 0x11: return &overscan;
      case 0x12: return &colour_plane_enable;
      case 0x13: return &pixel_panning;
      case 0x14: return &colour_select;
      default: return nullptr;
    }
  }
};

}  // namespace qvx
