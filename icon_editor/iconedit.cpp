// ICONEDIT: the editor's loop with its read-outs, the palette hover, the
// keys and the clicks; TOOLHIT and SELTOOL.
#include "icon_editor/icon_editor.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

using namespace icon_area;

namespace {

bool Between(int v, int low, int high) { return low < v && v < high; }

// The hover rectangles of the swatches, strictly inside.
struct Span {
  int16_t low, high;
};
constexpr Span kHoverColumns[3] = {{445, 469}, {477, 499}, {507, 529}};
constexpr Span kHoverRows[5] = {{101, 126}, {132, 157}, {163, 188}, {194, 219}, {225, 250}};

// The swatch under the pointer, or -1.
int SwatchUnder(int x, int y) {
  if (Between(x, 477, 499) && Between(y, 256, 281)) return 15;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c)
      if (Between(x, kHoverColumns[c].low, kHoverColumns[c].high) && Between(y, kHoverRows[r].low, kHoverRows[r].high))
        return 3 * r + c;
  return -1;
}

// The hover frame of a swatch: its own rectangle, one column narrower for 15.
void HoverFrame(int16_t k, int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) {
  SwatchFrame(k, top, left, bottom, right);
  if (k == 15) right = 500;
}

void DrawSwatch(IconEditor& e, int16_t k, bool sunken) {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  HoverFrame(k, top, left, bottom, right);
  PTRSEL(e, 0);
  SMLPANEL(e.tb, top, left, bottom, right, k, sunken ? 15 : 0, sunken ? 0 : 15);
  PTRSEL(e, 2);
}

void ShowRawPosition(IconEditor& e) {
  Toolbox& t = e.tb;
  FASTFILL(t, 20, 300, 150, 310, 9, 16);
  SHADTEXT(t, STR(int32_t(t.pointer.x)) + ":" + STR(int32_t(t.pointer.y)), 20, 300);
}

// The row box on the left and the column box on the right.
void ReadOutBoxes(Toolbox& t, const std::string& column, const std::string& row) {
  SMLPANEL(t, 131, 88, 145, 110, 9, 0, 7);
  SMLPANEL(t, 131, 113, 145, 136, 9, 0, 7);
  PUTTXT(t, column, 107, 135, 15);
  PUTTXT(t, row, 82, 135, 15);
}

void ShowPixelPosition(IconEditor& e) {
  Toolbox& t = e.tb;
  int16_t i = 0, j = 0;
  PixelUnderPointer(t.pointer.x, t.pointer.y, i, j);
  if (0 <= i && i < kWidth && 0 <= j && j < kHeight) {
    PTRSEL(e, 0);
    ReadOutBoxes(t, LTRIM(STR(int32_t(i))), LTRIM(STR(int32_t(j))));
    e.blank_readout = 0;
    PTRSEL(e, 2);
  } else if (e.blank_readout == 0) {
    const std::string dashes = "\xC4\xC4";
    PTRSEL(e, 0);
    ReadOutBoxes(t, dashes, dashes);
    e.blank_readout = 1;
    PTRSEL(e, 2);
  }
}

void PaletteHover(IconEditor& e) {
  const int x = e.tb.pointer.x, y = e.tb.pointer.y;
  if (e.palette_hover == 1 && (y < 100 || x < 438 || y > 283 || x > 531)) {
    DRAWPAL(e);
    e.palette_hover = 0;
    e.hover_swatch = 17;
  }
  if (!(Between(x, 438, 531) && Between(y, 100, 283))) return;
  e.palette_hover = 1;
  const int k = SwatchUnder(x, y);
  if (k < 0 || k == e.hover_swatch) return;
  if (e.hover_swatch != 17) DrawSwatch(e, e.hover_swatch, false);
  e.hover_swatch = int16_t(k);
  DrawSwatch(e, e.hover_swatch, true);
}

void Key(IconEditor& e, const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    const uint8_t scan = uint8_t(key[1]);
    if (scan == 46) {
      e.readout = int16_t(1 - e.readout);
    } else if (scan >= 59 && scan <= 63) {
      int16_t tool = int16_t(scan - 58);
      SELTOOL(e, tool);
    } else if (scan == 66) {
      SAVEICON(e);
    } else if (scan == 67) {
      LOADICON(e);
    } else if (scan == 68) {
      ClearIcon(e);
    } else if (scan == 19) {
      RedrawCanvas(e);
    }
  } else if (key == "H") {
    TOOLHELP(e);
  }
}

void ColourBox(IconEditor& e, int16_t b) {
  WAITUP(e.tb);
  PTRSEL(e, 0);
  if (b == 1) SMLPANEL(e.tb, 150, 88, 159, 110, e.colours[1], 0, 7);
  else SMLPANEL(e.tb, 150, 113, 159, 136, e.colours[2], 0, 7);
}

// Where the window's help box answers; TOOLHIT opens the help there.
bool OnHelpBox(int x, int y) { return Between(x, 518, 534) && Between(y, 46, 59); }

// TOOLHIT's tests without the help it opens: the code at (x, y), and for
// a swatch its colour.
int16_t CodeAt(int x, int y, int16_t& picked) {
  using namespace tool_code;
  if (Between(y, 265, 283) && Between(x, 85, 135)) return kExit;
  // The desktop's close box, with room round it for a hand that misses.
  if (Between(y, 1, 20) && Between(x, 1, 50)) return kExit;
  int16_t result = kNothing;
  if (Between(y, 85, 285) && Between(x, 140, 440)) result = kCanvas;
  if (Between(y, 64, 80)) {
    int16_t k = 0;
    for (int n = 1; n <= 15; ++n)
      if (86 + 30 * (n - 1) <= x && x <= 112 + 30 * (n - 1)) k = int16_t(n);
    if (k == 0) return kNothing;
    result = k;
  }
  if (Between(x, 445, 531) && Between(y, 100, 283)) {
    int c = 0, r = 0;
    if (447 <= x && x <= 469) c = 0;
    else if (477 <= x && x <= 499) c = 1;
    else if (507 <= x && x <= 529) c = 2;
    static constexpr int kRowTops[6] = {101, 132, 163, 194, 225, 256};
    for (int n = 0; n < 6; ++n)
      if (kRowTops[n] <= y && y <= kRowTops[n] + 25) r = n;
    picked = int16_t(3 * r + c > 15 ? 15 : 3 * r + c);
    return kPalette;
  }
  if (Between(x, 85, 135) && Between(y, 165, 285)) {
    if (167 <= y && y <= 182) result = kNew;
    else if (191 <= y && y <= 207) result = kDelete;
    else if (217 <= y && y <= 232) result = kLoad;
    else if (241 <= y && y <= 258) result = kSave;
    else if (266 <= y && y <= 282) result = kExit;
  }
  if (Between(x, 84, 102) && Between(y, 45, 59)) result = kExit;
  return result;
}

// What a press at (x, y) is on: a tool code, the swatch's own colour for
// the palette, or the help box.
int Target(int x, int y) {
  int16_t picked = 0;
  const int16_t code = CodeAt(x, y, picked);
  if (code == tool_code::kPalette) return 1000 + picked;
  return OnHelpBox(x, y) ? 2000 + code : code;
}

// The press now held began on what lies under the pointer: a stroke off
// the canvas, or a drag from a button, reaches nothing it passes over.
bool OnPressTarget(const Toolbox& t) {
  int16_t x = 0, y = 0;
  return PressOrigin(t, x, y) && Target(x, y) == Target(t.pointer.x, t.pointer.y);
}

}  // namespace

int16_t TOOLHIT(IconEditor& e) {
  const int x = e.tb.pointer.x, y = e.tb.pointer.y;
  const int16_t code = CodeAt(x, y, e.picked_colour);
  if (OnHelpBox(x, y)) TOOLHELP(e);
  return code;
}

void SELTOOL(IconEditor& e, int16_t& tool) {
  e.tool = tool;
  PTRSEL(e, 0);
  for (tool = 1; tool <= 15; ++tool) {
    const bool current = tool == e.tool;
    SMLPANEL(e.tb, 63, int16_t(86 + 30 * (tool - 1)), 83, int16_t(115 + 30 * (tool - 1)), 17, current ? 7 : 0,
             current ? 0 : 7);
  }
  tool = 15;
}

void ICONEDIT(IconEditor& e) {
  using namespace tool_code;
  Toolbox& t = e.tb;
  e.icon_buffer.assign(1132, 0);
  ICONSCRN(e);
  ClearIcon(e);
  int16_t first = kPencil;
  SELTOOL(e, first);
  // Keys typed over the title screen are not the editor's.
  EmptyKeyboard(t);
  ForgetPress(t);

  for (;;) {
    const int16_t last_x = t.pointer.x, last_y = t.pointer.y;
    if (e.readout == 1) ShowRawPosition(e);
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    PaletteHover(e);
    PTRSEL(e, 2);
    if (t.pointer.x != last_x || t.pointer.y != last_y) ShowPixelPosition(e);
    Key(e, t.m.Inkey());

    if (buttons != 0 && !OnPressTarget(t)) continue;
    if (buttons == 1) {
      const int16_t code = TOOLHIT(e);
      if (code >= kPencil && code <= kCircle) {
        int16_t tool = code;
        SELTOOL(e, tool);
      } else if (code == kPalette) {
        e.colours[1] = e.picked_colour;
        ColourBox(e, 1);
      } else if (code == kNew) {
        ClearIcon(e);
      } else if (code == kLoad) {
        LOADICON(e);
      } else if (code == kSave) {
        SAVEICON(e);
      } else if (code == kDelete) {
        DELICON(e);
      } else if (code == kExit) {
        break;
      } else if (code == kCanvas) {
        RunTool(e, 1);
      }
    } else if (buttons == 2) {
      const int16_t code = TOOLHIT(e);
      if (code == kPalette) {
        e.colours[2] = e.picked_colour;
        ColourBox(e, 2);
      } else if (code == kCanvas) {
        RunTool(e, 2);
      }
    }
  }

  PTRSEL(e, 0);
  e.icon_buffer.clear();
}

}  // namespace qvx
