#pragma once
// The EGA/VGA adapter in the modes the suite uses.
//
//   mode 10h  640x350, 16 colours, planar; page n at offset n*8000h
//   mode 03h  80x25 text (mode 0 and 3 alike here), 8x14 glyphs = 640x350
//
//   3C4h/3C5h  sequencer index/data      (2: Map Mask)
//   3CEh/3CFh  graphics controller       (0 set/reset .. 8 bit mask)
//   3C0h       attribute controller      (palette registers 0-15)
//   3DAh       input status 1            (bit 3: vertical retrace; read resets 3C0h flip-flop)
//
// Every CPU access to the A000h window goes through the register model; the
// offset is 16 bits, so it wraps like the real address space.
#include <array>
#include <cstdint>
#include <span>

#include "platform/video/registers.h"

namespace qvx {

class Clock;

class Video {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;
  static constexpr uint32_t kPlaneSize = 0x10000;
  static constexpr uint16_t kPageSize = 0x8000;
  static constexpr int kBytesPerRow = 80;

  explicit Video(const Clock& clock);

  // CPU access to segment A000h.
  uint8_t Read(uint16_t offset);
  void Write(uint16_t offset, uint8_t value);

  // Port I/O.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void OutW(uint16_t port, uint16_t value);  // index in the low byte, data in the high

  // Video BIOS (interrupt 10h) services the suite uses.
  void SetMode(uint8_t mode);  // 10h graphics, 00h/03h text; clears memory, resets registers and palette
  uint8_t Mode() const { return mode_; }
  bool IsText() const { return mode_ != 0x10; }
  void SetDisplayPage(int page);
  int DisplayPage() const { return display_page_; }
  void SetPaletteRegister(int index, uint8_t value);  // 6-bit EGA colour value
  uint8_t PaletteRegister(int index) const { return palette_[index & 15]; }
  void RestoreDefaultPalette();

  // Text mode buffer (segment B800h): character, attribute per cell.
  uint8_t TextChar(int row, int col) const;
  uint8_t TextAttr(int row, int col) const;
  void SetTextCell(int row, int col, uint8_t ch, uint8_t attr);
  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  void SetCursor(int row, int col);

  // Direct views for the graphics statements, the front ends and tests.
  uint8_t PlaneByte(int plane, uint16_t offset) const { return planes_[plane & 3][offset]; }
  void SetPlaneByte(int plane, uint16_t offset, uint8_t v);
  uint8_t Pixel(int page, int x, int y) const;  // colour index 0..15, or 0 off-screen
  void SetPixel(int page, int x, int y, uint8_t colour);  // bypasses the registers

  // The shown page as 640x350 colour indexes (text mode rendered with the
  // 8x14 font), and the 16 RGB values of the current palette.
  void ComposeIndexes(std::span<uint8_t> out) const;
  void ComposeRgb(std::span<uint32_t> out) const;  // 0x00RRGGBB
  std::array<uint32_t, 16> PaletteRgb() const;

  // Bumped on every change that can alter the shown picture.
  uint64_t Generation() const { return generation_; }

  const SequencerRegs& Sequencer() const { return seq_; }
  const GraphicsRegs& Graphics() const { return gc_; }
  uint32_t Latches() const { return latches_; }

 private:
  const Clock& clock_;
  std::array<std::array<uint8_t, kPlaneSize>, 4> planes_{};
  std::array<uint8_t, 80 * 25 * 2> text_{};
  SequencerRegs seq_{};
  GraphicsRegs gc_{};
  uint8_t seq_index_ = 0;
  uint8_t gc_index_ = 0;
  uint8_t attr_index_ = 0;
  bool attr_flip_ = false;  // 3C0h: false = next write is an index
  uint32_t latches_ = 0;    // plane n in bits 8n..8n+7
  std::array<uint8_t, 16> palette_{};
  uint8_t mode_ = 0x03;
  int display_page_ = 0;
  int cursor_row_ = 0, cursor_col_ = 0;
  uint64_t generation_ = 1;
};

// The standard 16-colour EGA palette register values.
extern const std::array<uint8_t, 16> kDefaultEgaPalette;
// 6-bit EGA colour value (rgbRGB) to 0x00RRGGBB.
uint32_t EgaColourToRgb(uint8_t value);

}  // namespace qvx
