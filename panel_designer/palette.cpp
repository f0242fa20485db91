// Graphics > Colour Palette: the dialog that chooses the current colour,
// run from the menu and before each placement.
//
//   top strip    colour c at x 182+25c..203+25c, y 69..80
//   left strip   colour r at x 152..173, y 87+15r..98+15r
//   no fill      x 151..172, y 69..80, hatched
//   grid         cell (c, r) at the top strip's x and the left strip's y,
//                a checkerboard of colour c and colour r
//
// The hit bands are wider than the swatches (25 and 15 pixels a step) and
// the side bands answer at any height or width, so that the pointer never
// falls between two choices.
#include <algorithm>

#include "panel_designer/commands.h"
#include "platform/basic/inkey.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

int16_t CellLeft(int16_t column) { return int16_t(182 + 25 * column); }
int16_t CellTop(int16_t row) { return int16_t(87 + 15 * row); }

// Raised: top and left white, bottom and right black; sunken the other way.
void Edges(Toolbox& t, int16_t left, int16_t top, int16_t right, int16_t bottom, bool sunken) {
  SMLPANEL(t, top, left, bottom, right, 16, sunken ? 15 : 0, sunken ? 0 : 15);
}

void CellEdges(Toolbox& t, int16_t column, int16_t row, bool sunken) {
  const int16_t x = CellLeft(column), y = CellTop(row);
  Edges(t, x, y, int16_t(x + 21), int16_t(y + 11), sunken);
}

void Swatch(Toolbox& t, int16_t left, int16_t top, int16_t colour) {
  const int16_t right = int16_t(left + 21), bottom = int16_t(top + 11);
  FASTFILL(t, left, top, right, bottom, colour, 16);
  Edges(t, left, top, right, bottom, false);
}

void DrawPalette(Toolbox& t) {
  Gfx& g = t.m.gfx;
  BIGPANEL(t, 47, 145, 327, 585, 9, 0, 7);
  for (int16_t c = 0; c < 16; ++c) Swatch(t, CellLeft(c), 69, c);
  for (int16_t r = 0; r < 16; ++r) Swatch(t, 152, CellTop(r), r);
  SMLPANEL(t, 69, 151, 80, 172, 16, 0, 7);
  for (int k = 0; k < 4; ++k) g.Line(151 + 3 * k, 79, 161 + 3 * k, 69, 15);
  PUTTXT(t, "Colour Palette", 299, 54, 0);
  PUTTXT(t, "Colour Palette", 297, 52, 15);
  for (int16_t c = 0; c < 16; ++c) {
    for (int16_t r = 0; r < 16; ++r) {
      const int16_t x = CellLeft(c), y = CellTop(r);
      FASTFILL(t, x, y, int16_t(x + 21), int16_t(y + 11), c, r);
      CellEdges(t, c, r, false);
    }
  }
}

// The column band under x (181+25c..205+25c) and the row band under y
// (87+15r..101+15r); `none` when the point lies in no band.
int16_t ColumnAt(int16_t x, int16_t none) {
  for (int16_t c = 0; c < 16; ++c)
    if (181 + 25 * c <= x && x <= 205 + 25 * c) return c;
  return none;
}
int16_t RowAt(int16_t y) {
  for (int16_t r = 0; r < 16; ++r)
    if (87 + 15 * r <= y && y <= 101 + 15 * r) return r;
  return 0;
}

}  // namespace

int16_t PaletteCode(int16_t column, int16_t row) {
  if (row == 16) return column == 16 ? 17 : column;
  const int i = std::min(column, row), j = std::max(column, row);
  return int16_t(18 + 16 * i - i * (i - 1) / 2 + (j - i));
}

void PALETTE(Designer& d, int16_t, int16_t, int16_t) {
  Toolbox& t = d.tb;
  Designer::Palette& p = d.palette;
  DrawPalette(t);
  MOUSEPTR(t, 2);
  // A press held as the palette opens began over what lay there before:
  // it ends nothing, on the close box or anywhere else.
  ForgetPress(t);
  // A fresh dialog shows every cell raised, whatever cell was framed last.
  bool framed = false;
  auto choose = [&p](int16_t column, int16_t row) {
    p.column = column;
    p.row = row;
  };
  for (;;) {
    if (t.m.Inkey() == inkey::kEsc) break;
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    const int16_t x = t.pointer.x, y = t.pointer.y;
    bool end = false;
    if (buttons == 1 && 142 < x && x < 165 && 45 < y && y < 62 && PressBeganIn(t, 45, 142, 62, 165)) {
      end = true;
    } else {
      if (151 <= x && x <= 172) choose(RowAt(y), 16);
      if (69 <= y && y <= 80) choose(ColumnAt(x, 16), 16);
      if (x < 180 || x > 578 || y < 85 || y > 323) {
        if (p.outside == 0) {
          p.outside = 1;
          MOUSEPTR(t, 0);
          CellEdges(t, p.framed_column, p.framed_row, false);
          MOUSEPTR(t, 2);
          framed = false;
        }
      } else {
        p.outside = 0;
        choose(ColumnAt(x, 0), RowAt(y));
      }
    }
    if (buttons == 1 && PressFresh(t)) break;
    const bool on_cell = p.column < 16 && p.row < 16;
    if (p.outside == 0 && on_cell && (!framed || p.column != p.framed_column || p.row != p.framed_row)) {
      MOUSEPTR(t, 0);
      CellEdges(t, p.framed_column, p.framed_row, false);
      CellEdges(t, p.column, p.row, true);
      MOUSEPTR(t, 2);
      p.framed_column = p.column;
      p.framed_row = p.row;
      framed = true;
    }
    if (end) break;
  }
  // The press that chose is the palette's, wherever it lay: it reaches
  // neither the requester under it nor the editor's close box.
  WAITUP(t);
  MOUSEPTR(t, 3);
  d.current_colour = PaletteCode(p.column, p.row);
  MOUSEPTR(t, 0);
}

}  // namespace qvx
