// ICONSCRN: the editor's window with its tool buttons and their symbols,
// the palette, the colour boxes and the command buttons; DRAWPAL, SHADTEXT
// and the old colour picker COLRPICK.
#include <cmath>

#include "icon_editor/icon_editor.h"
#include "platform/basic/val.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

void Line(Toolbox& t, int x1, int y1, int x2, int y2, int colour) { t.m.gfx.Line(x1, y1, x2, y2, colour); }
void Bar(Toolbox& t, int x1, int y1, int x2, int y2, int colour) {
  t.m.gfx.Line(x1, y1, x2, y2, colour, LineKind::kFilledBox);
}

// The arrow of the symbols, from its start point P: up 5, left 3, up and
// right 4, down and right 4, left 3, down 5, left 2, as unit moves.
struct Move {
  int dx, dy;
};
constexpr Move kArrow[] = {{0, -5}, {-3, 0}, {4, -4}, {4, 4}, {-3, 0}, {0, 5}, {-2, 0}};
// A pixel is this much taller than it is wide on the 640 x 350 screen; a
// turned arrow keeps its look, so a move turned from up to left grows.
constexpr double kPixelAspect = 48.0 / 35.0;

// The arrow turned counter-clockwise by `turns` quarter turns at `scale`,
// its outline in `colour`, then painted inside from (px, py) when asked;
// the paint cannot leave the tool button it sits on.
void Arrow(Toolbox& t, int x, int y, int colour, int turns, double scale, int tool, int px = -1, int py = -1) {
  double fx = x, fy = y;
  for (const Move& m : kArrow) {
    // In the screen's true proportions, turned, and back to pixels.
    double vx = m.dx * scale, vy = m.dy * scale * kPixelAspect;
    for (int k = 0; k < turns; ++k) {
      const double nx = vy, ny = -vx;
      vx = nx;
      vy = ny;
    }
    const double tx = fx + vx, ty = fy + vy / kPixelAspect;
    Line(t, CINT(fx), CINT(fy), CINT(tx), CINT(ty), colour);
    fx = tx;
    fy = ty;
  }
  if (px < 0) return;
  const int left = 86 + 30 * (tool - 1);
  t.m.gfx.View(left + 1, 64, left + 28, 82);
  t.m.gfx.Paint(px, py, colour, colour);
  t.m.gfx.ViewOff();
}

void Shade(Toolbox& t, int16_t x, int16_t y, int16_t colour) { PUTTXT(t, "\xB0", x, y, colour); }

void ToolSymbols(Toolbox& t) {
  // 1 pencil
  Line(t, 98, 76, 106, 68, 7);
  Line(t, 105, 70, 99, 77, 6);
  Line(t, 100, 77, 106, 71, 6);
  Line(t, 101, 77, 109, 69, 0);
  Line(t, 98, 78, 97, 79, 0);
  Line(t, 106, 69, 108, 69, 4);
  // 2 solid box, 3 line box
  SMLPANEL(t, 68, 123, 78, 139, 17, 0, 7);
  SMLPANEL(t, 68, 154, 78, 170, 17, 0, 7);
  Line(t, 169, 69, 155, 69, 0);
  Line(t, 155, 69, 155, 77, 0);
  Line(t, 156, 77, 169, 77, 7);
  Line(t, 169, 77, 169, 70, 7);
  // 4 line
  Line(t, 185, 78, 195, 68, 7);
  Line(t, 186, 79, 196, 69, 0);
  Line(t, 195, 68, 196, 69, 12);
  Line(t, 185, 78, 186, 79, 12);
  // 5 fill
  Bar(t, 215, 66, 226, 71, 0);
  Line(t, 215, 73, 226, 73, 14);
  t.m.gfx.Line(215, 75, 226, 76, 6, LineKind::kBox);
  Bar(t, 219, 78, 222, 81, 6);
  // 6 replace
  Shade(t, 231, 70, 12);
  Arrow(t, 249, 73, 15, 3, 0.5, 6);
  Shade(t, 247, 70, 14);
  // 8 horizontal mirror, then 7 vertical mirror
  Bar(t, 301, 66, 311, 80, 15);
  Bar(t, 311, 66, 321, 80, 0);
  Bar(t, 270, 66, 290, 80, 15);
  Bar(t, 270, 73, 290, 80, 0);
  // 9 flip upside down, 10 flip left/right
  Arrow(t, 336, 78, 2, 0, 1, 9, 337, 73);
  Arrow(t, 347, 69, 5, 2, 1, 9, 346, 70);
  Arrow(t, 376, 77, 2, 1, 1, 10, 368, 77);
  Arrow(t, 367, 69, 5, 3, 1, 10, 375, 70);
  // 11 to 14 the scrolls
  Arrow(t, 407, 74, 12, 1, 1, 11, 397, 73);
  Arrow(t, 425, 72, 12, 3, 1, 12, 433, 73);
  Arrow(t, 460, 78, 12, 0, 1, 13, 460, 72);
  Arrow(t, 492, 69, 12, 2, 1, 14, 490, 75);
  // 15 circle
  t.m.gfx.Circle(520, 73, 8, 4);
}

void Swatches(Toolbox& t) {
  for (int16_t k = 0; k < 16; ++k) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    SwatchFrame(k, top, left, bottom, right);
    SMLPANEL(t, top, left, bottom, right, k, 0, 15);
  }
}

}  // namespace

void SHADTEXT(Toolbox& t, const std::string& text, int16_t x, int16_t y) {
  PUTTXT(t, text, int16_t(x + 2), int16_t(y + 2), 0);
  PUTTXT(t, text, x, y, 15);
}

void SwatchFrame(int16_t k, int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) {
  if (k == 15) {
    left = 476;
    top = 255;
  } else {
    left = int16_t(446 + 30 * (k % 3));
    top = int16_t(100 + 31 * (k / 3));
  }
  bottom = int16_t(top + 26);
  right = int16_t(left + 25);
}

void ICONSCRN(IconEditor& e) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  SMLPANEL(t, 43, 85, 295, 545, 0, 0, 0);
  BIGPANEL(t, 45, 85, 288, 536, 9, 0, 7);
  SHADTEXT(t, "Quorvex Icon Editor", 215, 49);
  for (int k = 1; k <= 15; ++k) SMLPANEL(t, 63, int16_t(86 + 30 * (k - 1)), 83, int16_t(115 + 30 * (k - 1)), 8, 0, 7);
  ToolSymbols(t);
  SHADTEXT(t, "Palette", 453, 88);
  Swatches(t);
  e.colours[1] = 12;
  e.colours[2] = 7;
  SMLPANEL(t, 150, 88, 159, 110, e.colours[1], 0, 7);
  SMLPANEL(t, 150, 113, 159, 136, e.colours[2], 0, 7);
  struct Label {
    const char* text;
    int16_t x, y;
  };
  static constexpr Label kCommands[] = {
      {"NEW", 91, 171}, {"DEL", 91, 196}, {"LOAD", 89, 221}, {"SAVE", 89, 246}, {"EXIT", 89, 271}};
  for (int i = 0; i < 5; ++i) {
    SMLPANEL(t, int16_t(164 + 25 * i), 88, int16_t(184 + 25 * i), 136, 8, 0, 7);
    SHADTEXT(t, kCommands[i].text, kCommands[i].x, kCommands[i].y);
  }
}

void DRAWPAL(IconEditor& e) {
  PTRSEL(e, 0);
  SHADTEXT(e.tb, "Palette", 453, 88);
  Swatches(e.tb);
  PTRSEL(e, 2);
}

void COLRPICK(IconEditor& e) {
  Toolbox& t = e.tb;
  for (int16_t k = 0; k <= 16; ++k) {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    if (k == 16) {
      top = 253, left = 460, bottom = 263, right = 515;
    } else {
      const int row = k < 6 ? 0 : k < 12 ? 1 : 2;
      const int column = k - 6 * row;
      top = int16_t(225 + 14 * row);
      bottom = int16_t(top + 10);
      left = int16_t(340 + 30 * column);
      right = int16_t(left + 25);
    }
    int16_t click = 0;
    BTNPRESS(t, top, left, bottom, right, 17, e.colrpick_held[size_t(k)], e.colrpick_buttons, click);
    const int16_t colour = k == 16 ? 17 : k;
    if (click == 1) e.colours[1] = colour;
    if (click == 2) e.colours[2] = colour;
  }
}

}  // namespace qvx
