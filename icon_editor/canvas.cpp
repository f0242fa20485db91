// The icon's two forms: SETCELL and its cell boxes, the fill, and the two
// whole-icon steps every tool ends with.
#include <array>

#include "icon_editor/icon_editor.h"
#include "platform/basic/val.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"

namespace qvx {

using namespace icon_area;

// Taking 0.5 off before CINT makes rounding to nearest act as rounding down, so a whole cell maps
// to one pixel. Only a cell's first column or row lands on a half: x 146 gives 0.5 and so pixel 0,
// while x 152 gives 1.5 and so pixel 2.
void PixelUnderPointer(int16_t mx, int16_t my, int16_t& i, int16_t& j) {
  i = CINT((mx - kCanvasLeft) / double(kCellWidth) - 0.5);
  j = CINT((my - kCanvasTop) / double(kCellHeight) - 0.5);
}

void FIELDBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t,
              int16_t) {
  FASTFILL(t, left, top, right, bottom, colour, 16);
  // The grid lines go on after the fill, which covers the whole box and would wipe them out.
  t.m.gfx.Line(left, top, right, top, 8);
  t.m.gfx.Line(left, top, left, bottom, 8);
}

void CELLBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour) {
  FIELDBOX(t, top, left, bottom, right, colour, 0, 0);
}

void DrawCanvasCell(Toolbox& t, int16_t i, int16_t j, int16_t colour) {
  CELLBOX(t, int16_t(kCanvasTop + kCellHeight * j), int16_t(kCanvasLeft + kCellWidth * i),
          int16_t(kCanvasTop + kCellHeight * j + kCellHeight - 1), int16_t(kCanvasLeft + kCellWidth * i + kCellWidth - 1),
          colour);
}

void SETCELL(Toolbox& t, int16_t i, int16_t j, int16_t colour) {
  // Beyond the icon lie the tool buttons and the window.
  if (i < 0 || i >= kWidth || j < 0 || j >= kHeight) return;
  DrawCanvasCell(t, i, j, colour);
  t.m.gfx.Pset(kImageLeft + i, kImageTop + j, colour);
}

// The start must lie inside the real-size image, because each edge test guards only the side being
// moved towards.
bool FLOODICO(Toolbox& t, int16_t& x, int16_t& y, int16_t colour) {
  Gfx& g = t.m.gfx;
  MOUSEPTR(t, 0);
  const int target = g.Point(x, y);
  // Without this return a freshly coloured pixel would still match the target and be pushed again
  // without end.
  if (target == colour) return false;
  g.Pset(x, y, colour);
  // The move that reached a pixel: up 3, right 1, down 4, left 2; its
  // opposite is not looked at again. Every pushed pixel is coloured at
  // once, so none is pushed twice and 2000 entries would do.
  struct Entry {
    int16_t x, y, came;
  };
  std::vector<Entry> stack;
  stack.reserve(kWidth * kHeight);
  int16_t came = 0;
  for (;;) {
    auto look = [&](bool inside, int16_t skip_when, int16_t nx, int16_t ny, int16_t move) {
      // The edge test comes first, so no pixel beyond the image is read or coloured.
      if (!inside || came == skip_when || g.Point(nx, ny) != target) return;
      g.Pset(nx, ny, colour);
      if (stack.size() < 5000) stack.push_back({nx, ny, move});
    };
    look(y > kImageTop, 4, x, int16_t(y - 1), 3);
    look(x < kImageRight, 2, int16_t(x + 1), y, 1);
    look(y < kImageBottom, 3, x, int16_t(y + 1), 4);
    look(x > kImageLeft, 1, int16_t(x - 1), y, 2);
    // An area of one pixel ends here on the first pass, with x and y as the caller gave them.
    if (stack.empty()) return true;
    const Entry top = stack.back();
    stack.pop_back();
    x = top.x;
    y = top.y;
    came = top.came;
  }
}

void RedrawCanvas(IconEditor& e) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  for (int16_t x = kImageLeft; x <= kImageRight; ++x)
    for (int16_t y = kImageTop; y <= kImageBottom; ++y)
      SETCELL(t, int16_t(x - kImageLeft), int16_t(y - kImageTop), int16_t(t.m.gfx.Point(x, y)));
}

void ClearIcon(IconEditor& e) {
  PTRSEL(e, 0);
  // This touches the real-size image alone; the canvas shows the old icon until the redraw below.
  FASTFILL(e.tb, kImageLeft, kImageTop, kImageRight, kImageBottom, 7, 16);
  RedrawCanvas(e);
}

std::vector<int16_t> IconFromImage(Toolbox& t) {
  std::vector<int16_t> grid(size_t(kWidth * kHeight));
  for (int i = 0; i < kWidth; ++i)
    for (int j = 0; j < kHeight; ++j) grid[size_t(kHeight * i + j)] = int16_t(t.m.gfx.Point(kImageLeft + i, kImageTop + j));
  return grid;
}

std::vector<int16_t> IconFromCanvas(Toolbox& t) {
  std::vector<int16_t> grid(size_t(kWidth * kHeight));
  for (int i = 0; i < kWidth; ++i)
    for (int j = 0; j < kHeight; ++j)
      grid[size_t(kHeight * i + j)] =
          int16_t(t.m.gfx.Point(kCanvasLeft + 3 + kCellWidth * i, kCanvasTop + 3 + kCellHeight * j));
  return grid;
}

}  // namespace qvx
