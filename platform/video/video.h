#pragma once
// The EGA/VGA adapter in the modes the suite uses.
//
//   mode 10h  640x350, 16 colours, planar; page n at offset n*8000h
//   mode 03h  80x25 text (mode 0 and 3 alike here), 8x14 glyphs = 640x350
//
//   3C4h/3C5h  sequencer index/data      (2: Map Mask)
//   3CEh/3CFh  graphics controller       (0 set/reset .. 8 bit mask)
//   3C0h       attribute controller      (palette registers 0-15; index, then data)
//   3C1h       attribute data read       (VGA)
//   3C2h/3CCh  miscellaneous output      (write / read)
//   3DAh       input status 1            (bit 3: vertical retrace, bit 0: display
//                                         off; a read resets the 3C0h flip-flop)
//
// Every CPU access to the A000h window goes through the register model; the
// offset is 16 bits, so it wraps like the real address space. The planes
// are kept as one 32-bit word per offset (plane n in bits 8n..8n+7), the
// same shape as the latches. The A000h window stays planar in text mode
// too; the text buffer is the adapter's own (one page, 80x25 cells).
#include <array>
#include <cstdint>
#include <span>

#include "platform/video/data_path.h"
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
  // A word access is two byte accesses, low byte first (the latches keep
  // the second); the offset wraps at 64 KiB.
  uint16_t Read16(uint16_t offset);
  void Write16(uint16_t offset, uint16_t value);
  // CPU writes of consecutive bytes (a string move into the window): each
  // byte as Write() takes it, the offset wrapping at 64 KiB.
  void WriteBytes(uint16_t offset, std::span<const uint8_t> bytes);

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
  uint8_t PaletteRegister(int index) const { return attr_.palette[index & 15]; }
  void RestoreDefaultPalette();  // also overscan 0, all planes enabled, screen on

  // Text mode buffer (segment B800h): character, attribute per cell.
  uint8_t TextChar(int row, int col) const;
  uint8_t TextAttr(int row, int col) const;
  void SetTextCell(int row, int col, uint8_t ch, uint8_t attr);
  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  void SetCursor(int row, int col);
  // The cursor is a steady underline on the cell's two bottom scan lines.
  void SetCursorVisible(bool visible);
  bool CursorVisible() const { return cursor_visible_; }

  // Direct views for the graphics statements, the front ends and tests.
  uint8_t PlaneByte(int plane, uint16_t offset) const {
    return uint8_t(vram_[offset] >> (8 * (plane & 3)));
  }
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
  const AttributeRegs& Attribute() const { return attr_; }
  uint32_t Latches() const { return latches_; }
  // Attribute index bit 5: clear while the CPU owns the palette, and the
  // screen then shows only the overscan colour.
  bool PaletteAddressSource() const { return (attr_index_ & 0x20) != 0; }
  // The offset of the shown page's first byte.
  uint16_t DisplayStart() const { return uint16_t(display_page_ * kPageSize); }

 private:
  static constexpr int kTextCols = 80, kTextRows = 25, kCellHeight = 14;

  bool Shown(uint16_t offset) const { return uint16_t(offset - shown_start_) < shown_bytes_; }
  void UpdateShown();
  void Store(uint16_t offset, uint32_t value, uint32_t plane_mask);
  void WriteAttribute(uint8_t value);
  uint8_t ReadAttribute() const;
  void ResetRegisters();
  // One 640-pixel row of the shown page as colour indexes.
  void ComposeTextRow(int y, uint8_t* row) const;
  void ComposeGraphicsRow(int y, uint8_t* row) const;
  // Shown colour of each pixel value: palette (or overscan while the CPU
  // owns the palette) after the colour plane enable mask.
  std::array<uint8_t, 16> ShownColours() const;

  const Clock& clock_;
  std::array<uint32_t, kPlaneSize> vram_{};
  std::array<uint8_t, kTextCols * kTextRows * 2> text_{};
  SequencerRegs seq_{};
  GraphicsRegs gc_{};
  AttributeRegs attr_{};
  uint8_t seq_index_ = 0;
  uint8_t gc_index_ = 0;
  uint8_t attr_index_ = 0x20;
  bool attr_flip_ = false;  // 3C0h: false = next write is an index
  uint32_t latches_ = 0;    // plane n in bits 8n..8n+7
  WritePlan plan_{};        // from gc_, rebuilt when it changes
  uint32_t map_mask_planes_ = 0xFFFFFFFF;  // from seq_.map_mask
  uint16_t shown_start_ = 0, shown_bytes_ = 0;  // the shown page's bytes (none in text mode)
  uint8_t misc_output_ = 0xA7;
  uint8_t mode_ = 0x03;
  int display_page_ = 0;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_visible_ = true;
  uint64_t generation_ = 1;
};

// The standard 16-colour EGA palette register values.
extern const std::array<uint8_t, 16> kDefaultEgaPalette;
// 6-bit EGA colour value (rgbRGB) to 0x00RRGGBB.
uint32_t EgaColourToRgb(uint8_t value);

}  // namespace qvx
