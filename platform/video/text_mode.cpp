// 80x25 text mode: the character/attribute buffer and its picture in the
// 8x14 font (80 x 8 = 640 columns, 25 x 14 = 350 rows).
//
//   attribute  bits 0-3 foreground, bits 4-6 background, bit 7 blink
//              (with blink off in mode control: bits 4-7 background)
//
// Blinking characters are shown steady, as is the cursor.
#include <cstring>

#include "platform/fonts/fonts.h"
#include "platform/video/bit_tables.h"
#include "platform/video/video.h"

namespace qvx {

namespace {

constexpr int kCursorFirstScan = 12;  // underline: the cell's two bottom scan lines

}  // namespace

uint8_t Video::TextChar(int row, int col) const {
  if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return 0;
  return text_[size_t(row * kTextCols + col) * 2];
}

uint8_t Video::TextAttr(int row, int col) const {
  if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return 0;
  return text_[size_t(row * kTextCols + col) * 2 + 1];
}

void Video::SetTextCell(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= kTextRows || col < 0 || col >= kTextCols) return;
  uint8_t* cell = &text_[size_t(row * kTextCols + col) * 2];
  if (cell[0] == ch && cell[1] == attr) return;
  cell[0] = ch, cell[1] = attr;
  if (IsText()) ++generation_;
}

void Video::SetCursor(int r, int c) {
  if (r == cursor_row_ && c == cursor_col_) return;
  cursor_row_ = r, cursor_col_ = c;
  if (IsText()) ++generation_;
}

void Video::SetCursorVisible(bool visible) {
  if (visible == cursor_visible_) return;
  cursor_visible_ = visible;
  if (IsText()) ++generation_;
}

void Video::ComposeTextRow(int y, uint8_t* row) const {
  const int cell_row = y / kCellHeight, scan = y % kCellHeight;
  const bool cursor_row = cursor_visible_ && cursor_row_ == cell_row && scan >= kCursorFirstScan;
  const uint8_t* cell = &text_[size_t(cell_row * kTextCols) * 2];
  for (int col = 0; col < kTextCols; ++col, cell += 2) {
    const uint8_t attr = cell[1];
    const uint8_t fg = attr & 0x0F;
    const uint8_t bg = attr_.blink() ? (attr >> 4) & 0x07 : attr >> 4;
    uint8_t glyph = kTextFont8x14[cell[0] * kCellHeight + scan];
    if (cursor_row && col == cursor_col_) glyph = 0xFF;
    const uint64_t px = (bg * kEveryByte) ^ (kBitsToBytes[glyph] * uint8_t(fg ^ bg));
    std::memcpy(row + 8 * col, &px, 8);
  }
}

}  // namespace qvx
