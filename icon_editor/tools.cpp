// The fifteen canvas tools. Every write goes through SETCELL, so the canvas
// and the real-size image never part.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "icon_editor/icon_editor.h"
#include "platform/basic/val.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"

namespace qvx {

using namespace icon_area;
using namespace tool_code;

namespace {

struct Cell {
  int16_t i = 0, j = 0;
};

Cell UnderPointer(const Toolbox& t) {
  Cell c;
  PixelUnderPointer(t.pointer.x, t.pointer.y, c.i, c.j);
  return c;
}

Cell Clamped(Cell c) {
  c.i = std::clamp<int16_t>(c.i, 0, kWidth - 1);
  c.j = std::clamp<int16_t>(c.j, 0, kHeight - 1);
  return c;
}

int16_t Poll(Toolbox& t) {
  int16_t buttons = 0;
  MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  return buttons;
}

// The colour of the button read in this poll; with both (or none) held
// the drag keeps the colour it had.
void TakeHeldColour(IconEditor& e, int16_t buttons) {
  if (buttons == 1) e.drag_colour = e.colours[1];
  if (buttons == 2) e.drag_colour = e.colours[2];
}

int16_t ImagePixel(Toolbox& t, int i, int j) { return int16_t(t.m.gfx.Point(kImageLeft + i, kImageTop + j)); }

// The grid copy: the icon's colours, index 40i + j.
int16_t At(const std::vector<int16_t>& grid, int i, int j) { return grid[size_t(kHeight * i + j)]; }

void Outline(Toolbox& t, Cell a, Cell b, int16_t c) {
  const int sx = a.i <= b.i ? 1 : -1, sy = a.j <= b.j ? 1 : -1;
  for (int x = a.i;; x += sx) {
    SETCELL(t, int16_t(x), b.j, c);
    SETCELL(t, int16_t(x), a.j, c);
    if (x == b.i) break;
  }
  for (int y = a.j;; y += sy) {
    SETCELL(t, a.i, int16_t(y), c);
    SETCELL(t, b.i, int16_t(y), c);
    if (y == b.j) break;
  }
}

// Steps of the larger distance (1 for one pixel) in single precision; a
// sum that runs a hair past the end is held to the icon.
void Line(Toolbox& t, Cell a, Cell b, int16_t c) {
  const int dx = std::abs(b.i - a.i), dy = std::abs(b.j - a.j);
  const int n = std::max(std::max(dx, dy), 1);
  float sx = float(dx) / float(n), sy = float(dy) / float(n);
  if (a.i > b.i) sx = -sx;
  if (a.j > b.j) sy = -sy;
  float fx = a.i, fy = a.j;
  auto plot = [&] {
    SETCELL(t, std::clamp<int16_t>(int16_t(std::floor(fx)), 0, kWidth - 1),
            std::clamp<int16_t>(int16_t(std::floor(fy)), 0, kHeight - 1), c);
  };
  plot();
  for (int k = 0; k < n; ++k) {
    fx = fx + sx;
    fy = fy + sy;
    plot();
  }
}

int Reach(Cell a, Cell b) {
  const int n = std::max(std::abs(b.i - a.i), std::abs(b.j - a.j));
  return n == 0 ? 1 : n;
}

void Circle(IconEditor& e, Cell a, Cell b) {
  Gfx& g = e.tb.m.gfx;
  const int n = Reach(a, b);
  g.View(kImageLeft, kImageTop, kImageRight, kImageBottom);
  g.Circle(kImageLeft + a.i, kImageTop + a.j, n, e.colours[1]);
  // The canvas's own rectangle: a pixel beyond it would outlast the redraw.
  g.View(kCanvasLeft, kCanvasTop, kCanvasLeft + kCellWidth * kWidth - 1, kCanvasTop + kCellHeight * kHeight - 1);
  g.Circle(kCanvasLeft + 3 + kCellWidth * a.i, kCanvasTop + 3 + kCellHeight * a.j, kCellHeight * n, e.colours[1]);
  g.ViewOff();
}

enum class Shape { kBox, kLine, kCircle };

// The drag of the boxes, the line and the circle: the shape from the
// press to the pointer, drawn afresh over page 1 on every pass that a
// button is held. Returns the second corner of the last shape drawn.
Cell Drag(IconEditor& e, Cell a, Shape shape) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(0, 1);
  Cell drawn{};
  bool any = false;
  auto draw = [&](Cell b) {
    t.m.gfx.Pcopy(1, 0);
    if (shape == Shape::kBox) Outline(t, a, b, e.drag_colour);
    else if (shape == Shape::kLine) Line(t, a, b, e.drag_colour);
    else Circle(e, a, b);
    drawn = b;
    any = true;
  };
  for (;;) {
    const int16_t buttons = Poll(t);
    const Cell b = Clamped(UnderPointer(t));
    if (buttons == 0) {
      // Let go before the first poll: the shape of where it ended.
      if (!any) draw(b);
      break;
    }
    TakeHeldColour(e, buttons);
    draw(b);
  }
  return drawn;
}

void Box(IconEditor& e, bool solid) {
  Toolbox& t = e.tb;
  const Cell a = UnderPointer(t);
  const Cell b = Drag(e, a, Shape::kBox);
  const int16_t c = e.drag_colour;
  const LineKind kind = solid ? LineKind::kFilledBox : LineKind::kBox;
  t.m.gfx.Line(kImageLeft + a.i, kImageTop + a.j, kImageLeft + b.i, kImageTop + b.j, c, kind);
  if (solid) RedrawCanvas(e);
  PTRSEL(e, 2);
}

void Fill(IconEditor& e, int16_t b) {
  Toolbox& t = e.tb;
  int16_t x = CINT((t.pointer.x - kCanvasLeft) / double(kCellWidth) + 86.5);
  int16_t y = CINT((t.pointer.y - kCanvasTop) / double(kCellHeight) + 85.5);
  // An area already in the colour: nothing to fill, nothing to redraw.
  if (FLOODICO(t, x, y, e.colours[size_t(b)])) RedrawCanvas(e);
}

void Replace(IconEditor& e, int16_t b) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  Poll(t);
  // The pointer may have left the canvas since the press.
  const Cell at = Clamped(UnderPointer(t));
  const std::vector<int16_t> grid = IconFromCanvas(t);
  const int16_t target = At(grid, at.i, at.j);
  for (int16_t i = 0; i < kWidth; ++i)
    for (int16_t j = 0; j < kHeight; ++j)
      if (At(grid, i, j) == target) SETCELL(t, i, j, e.colours[size_t(b)]);
  PTRSEL(e, 2);
}

// Mirror: the half the next left click is in onto the other half.
void Mirror(IconEditor& e, bool vertical) {
  Toolbox& t = e.tb;
  std::string image;
  int16_t hot_x = 0, hot_y = 0;
  if (vertical) VMIRRPTR(image, hot_x, hot_y);
  else HMIRRPTR(image, hot_x, hot_y);
  SETPTR(image, hot_x, hot_y, e.mirror_block);
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(0, 1);
  PTRSEL(e, 1);
  WAITUP(t);
  while (Poll(t) != 1) {
  }
  PTRSEL(e, 0);
  const Cell at = UnderPointer(t);
  if (vertical) {
    const bool top = at.j < 20;
    for (int16_t i = 0; i < kWidth; ++i)
      for (int16_t w = 0; w < 20; ++w) {
        if (top) SETCELL(t, i, int16_t(39 - w), ImagePixel(t, i, w));
        else SETCELL(t, i, int16_t(19 - w), ImagePixel(t, i, 20 + w));
      }
  } else {
    const bool left = at.i < 25;
    for (int16_t j = 0; j < kHeight; ++j)
      for (int16_t i = 0; i < 25; ++i) {
        if (left) SETCELL(t, int16_t(49 - i), j, ImagePixel(t, i, j));
        else SETCELL(t, int16_t(24 - i), j, ImagePixel(t, 25 + i, j));
      }
  }
  // The click that chose the half is no press on the canvas.
  WAITUP(t);
}

void Flip(IconEditor& e, bool upside_down) {
  Toolbox& t = e.tb;
  PTRSEL(e, 3);
  t.m.gfx.Pcopy(0, 1);
  PTRSEL(e, 0);
  const std::vector<int16_t> grid = IconFromCanvas(t);
  if (upside_down) {
    for (int16_t i = kWidth - 1; i >= 0; --i)
      for (int16_t j = kHeight - 1; j >= 0; --j) SETCELL(t, i, j, At(grid, i, 39 - j));
  } else {
    for (int16_t i = 0; i < kWidth; ++i)
      for (int16_t j = 0; j < kHeight; ++j) SETCELL(t, int16_t(49 - i), j, At(grid, i, j));
  }
  PTRSEL(e, 2);
  // Once per click, however long the button is held.
  WAITUP(t);
}

// One pixel a step on the real-size image: a step at the press, then
// steps at a typematic pace while a button is held; the canvas caught up
// once at the end.
void Scroll(IconEditor& e, int16_t code) {
  Toolbox& t = e.tb;
  const int di = code == kScrollLeft ? 1 : code == kScrollRight ? -1 : 0;
  const int dj = code == kScrollUp ? 1 : code == kScrollDown ? -1 : 0;
  PTRSEL(e, 0);
  Typematic repeat;
  do {
    if (!TypematicDue(t, repeat)) continue;
    const std::vector<int16_t> grid = IconFromImage(t);
    for (int i = 0; i < kWidth; ++i)
      for (int j = 0; j < kHeight; ++j)
        t.m.gfx.Pset(kImageLeft + i, kImageTop + j,
                     At(grid, (i + di + kWidth) % kWidth, (j + dj + kHeight) % kHeight));
  } while (Poll(t) != 0);
  PTRSEL(e, 2);
  RedrawCanvas(e);
}

}  // namespace

void RunTool(IconEditor& e, int16_t b) {
  Toolbox& t = e.tb;
  switch (e.tool) {
    case kPencil: {
      const Cell at = UnderPointer(t);
      PTRSEL(e, 0);
      SETCELL(t, at.i, at.j, e.colours[size_t(b)]);
      PTRSEL(e, 2);
      break;
    }
    case kSolidBox:
    case kLineBox:
      Box(e, e.tool == kSolidBox);
      break;
    case kLine:
      Drag(e, UnderPointer(t), Shape::kLine);
      PTRSEL(e, 2);
      break;
    case kCircle:
      Drag(e, UnderPointer(t), Shape::kCircle);
      PTRSEL(e, 0);
      t.m.gfx.Pcopy(0, 1);
      RedrawCanvas(e);
      PTRSEL(e, 2);
      break;
    case kFill:
      Fill(e, b);
      break;
    case kReplace:
      Replace(e, b);
      break;
    case kVerticalMirror:
    case kHorizontalMirror:
      Mirror(e, e.tool == kVerticalMirror);
      break;
    case kFlipUpsideDown:
    case kFlipLeftRight:
      Flip(e, e.tool == kFlipUpsideDown);
      break;
    case kScrollLeft:
    case kScrollRight:
    case kScrollUp:
    case kScrollDown:
      Scroll(e, e.tool);
      break;
    default:
      break;
  }
}

}  // namespace qvx
