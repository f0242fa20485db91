// The routines the pointer editor carries but never calls: the marker
// writer, the sensitivity query, the arrow table reader and a small
// colour picker.
#include "platform/basic/val.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/rect.h"

namespace qvx {

void MARKTMP(Toolbox& t) {
  FileStatements& f = t.m.dos.files;
  const uint8_t one = '1';
  for (const char* name : {"RUVEVOZI.TMP", "NOTITLES.TMP"}) {
    // A marker that cannot be opened is skipped, and the other is still tried.
    if (f.Open(1, name, FileMode::kRandom, 1) != 0) continue;
    f.Put(1, 1, {&one, 1});
    f.Close(1);
  }
}

void MOUSESENS(Toolbox& t, int16_t& horizontal, int16_t& vertical, int16_t& threshold) {
  // The four registers go in and come back: ax carries the function number, and the answers
  // replace the zeros in bx, cx and dx.
  int16_t ax = 0x1B, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
  horizontal = bx;
  vertical = cx;
  threshold = dx;
}

void LOADARRW(Toolbox& t, SpareState& s) {
  FileStatements& f = t.m.dos.files;
  if (f.Open(1, "arrow.req", FileMode::kInput) != 0) return;
  std::string line;
  // Line i goes to row i / 9, column i % 9, so the tenth line (i = 9) starts row 1. The count is
  // tested first, so no 82nd line is read.
  for (int i = 0; i < 81 && f.LineInput(1, line) == 0; ++i) s.arrow_table[size_t(i / 9)][size_t(i % 9)] = IntVal(line);
  f.Close(1);
}

void PaletteCell(int k, int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) {
  // Cell 16 falls in row 2, column 16 - 12 = 4, right after colour 15, with its top left corner at
  // (456, 252).
  const int row = k < 6 ? 0 : k < 12 ? 1 : 2, column = k - 6 * row;
  top = int16_t(228 + 12 * row);
  left = int16_t(344 + 28 * column);
  bottom = int16_t(top + 9);
  right = int16_t(left + 24);
}

bool PALHIT(Toolbox& t, SpareState& s) {
  int16_t x = 0, y = 0, buttons = 0;
  MOUSEPOS(t, x, y, buttons);
  for (int k = 0; k <= 16; ++k) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    PaletteCell(k, top, left, bottom, right);
    if (!Rect{top, left, bottom, right}.Contains(x, y)) continue;
    const int16_t colour = k == 16 ? 17 : int16_t(k);
    if (buttons == 1) s.first_colour = colour;
    if (buttons == 2) s.second_colour = colour;
    // Over a cell, no button or both together (3) is no pick, so PALPICK goes on polling.
    return buttons == 1 || buttons == 2;
  }
  return false;
}

void PALPICK(Toolbox& t, SpareState& s) {
  t.m.gfx.Pcopy(0, 1);
  MOUSEPTR(t, 0);
  SMLPANEL(t, 220, 336, 268, 520, 9, 0, 7);
  for (int k = 0; k <= 16; ++k) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    PaletteCell(k, top, left, bottom, right);
    SMLPANEL(t, top, left, bottom, right, k == 16 ? 17 : int16_t(k), 0, 15);
  }
  MOUSEPTR(t, 2);
  // A key is looked for first and ends the loop without another poll, leaving both colours as they
  // were.
  while (t.m.Inkey().empty() && !PALHIT(t, s)) {
  }
  // The picking button must be up before the box goes, or the same press could act on the screen
  // beneath.
  WAITUP(t);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(1, 0);
  MOUSEPTR(t, 2);
}

}  // namespace qvx
