// COLOR, LOCATE and PRINT, in text mode (the text buffer) and in graphics
// mode (8x14 glyphs drawn into the planes: 80 columns of 8 pixels, 25 rows
// of 14, so every cell is byte aligned).
#include <algorithm>

#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx.h"
#include "platform/video/video.h"

namespace qvx {

uint8_t Gfx::TextAttribute() const {
  // Foreground 16-31 blink (attribute bit 7); background 0-7.
  return uint8_t((fg_ & 0x10) << 3 | (bg_ & 7) << 4 | (fg_ & 0x0F));
}

void Gfx::Color(int foreground, int background) {
  if (foreground >= 0) fg_ = Graphics() ? ClampColour(foreground) : foreground & 0x1F;
  if (background < 0) return;
  if (Graphics()) {
    video_.SetPaletteRegister(0, uint8_t(background & 0x3F));
  } else {
    bg_ = background & 7;
  }
}

void Gfx::Locate(int row, int col) {
  text_row_ = std::clamp(row, 1, kTextRows);
  text_col_ = std::clamp(col, 1, kTextCols);
  if (!Graphics()) video_.SetCursor(text_row_ - 1, text_col_ - 1);
}

void Gfx::Print(std::string_view text, bool newline) {
  const bool graphics = Graphics();
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine();
    } else {
      PutChar(uint8_t(ch));
    }
  }
  if (newline) NewLine();
  if (graphics) {
    RestoreDefaults();
  } else {
    video_.SetCursor(text_row_ - 1, CursorCol() - 1);
    if (text_sink_) {
      text_sink_(text);
      if (newline) text_sink_("\n");
    }
  }
}

void Gfx::PutChar(uint8_t ch) {
  if (text_col_ > kTextCols) NewLine();  // the line was full: wrap first
  if (Graphics()) {
    DrawGlyph(text_row_, text_col_, ch);
  } else {
    video_.SetTextCell(text_row_ - 1, text_col_ - 1, ch, TextAttribute());
  }
  ++text_col_;
}

void Gfx::NewLine() {
  text_col_ = 1;
  if (text_row_ < kTextRows) {
    ++text_row_;
  } else {
    ScrollUp();
  }
}

// One plane at a time: the cell's 14 bytes take the glyph where the plane's
// bit of the foreground is set and 0 elsewhere (the background is colour 0).
void Gfx::DrawGlyph(int row, int col, uint8_t ch) {
  const uint8_t* glyph = &kTextFont8x14[size_t(ch) * kCellHeight];
  const uint16_t cell =
      uint16_t(PageBase() + (row - 1) * kCellHeight * Video::kBytesPerRow + (col - 1));
  RestoreDefaults();
  for (int p = 0; p < 4; ++p) {
    SetMapMask(uint8_t(1 << p));
    const bool on = (fg_ >> p) & 1;
    for (int r = 0; r < kCellHeight; ++r)
      video_.Write(uint16_t(cell + r * Video::kBytesPerRow), on ? glyph[r] : 0);
  }
  SetMapMask(0x0F);
}

void Gfx::ScrollUp() {
  if (!Graphics()) {
    const uint8_t attr = TextAttribute();
    for (int r = 1; r < kTextRows; ++r)
      for (int c = 0; c < kTextCols; ++c)
        video_.SetTextCell(r - 1, c, video_.TextChar(r, c), video_.TextAttr(r, c));
    for (int c = 0; c < kTextCols; ++c) video_.SetTextCell(kTextRows - 1, c, ' ', attr);
    return;
  }
  // Write mode 1 moves all four planes a byte at a time through the latches.
  RestoreDefaults();
  SetGc(5, 0x01);
  const uint16_t base = PageBase();
  const int shift = kCellHeight * Video::kBytesPerRow;
  const int page_bytes = Video::kHeight * Video::kBytesPerRow;
  for (int off = shift; off < page_bytes; ++off) {
    video_.Read(uint16_t(base + off));
    video_.Write(uint16_t(base + off - shift), 0);
  }
  SetGc(5, 0x00);
  for (int off = page_bytes - shift; off < page_bytes; ++off) video_.Write(uint16_t(base + off), 0);
  RestoreDefaults();
}

}  // namespace qvx
