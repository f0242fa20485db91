// The Graphics menu's drawing commands: each follows the mouse on the live
// screen, draws its element at once and appends its element line.
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>
#include <string>

#include "panel_designer/commands.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/render.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"
#include "platform/basic/inkey.h"

namespace qvx {

namespace {


// Two-digit colour fields cannot hold codes 100-153; store the colour that
// draws the same instead, so the line reads back as it looks.
int16_t StoredColour(int code, int drawn_as) { return int16_t(code >= 100 ? drawn_as : code); }

// Builds the element that WriteElementLine turns into text. A shorter list of values is filled up
// with zeros: the five values of a line leave v[5] and v[6] at 0.
Element Coded(ElementKind kind, std::array<int16_t, 7> v, std::string name = {}) {
  Element e;
  e.kind = kind;
  e.v = v;
  e.name = std::move(name);
  return e;
}

void Hide(Toolbox& t) { MOUSEPTR(t, 0); }
void Arrow(Toolbox& t) { MOUSEPTR(t, 2); }
// Page 0 is drawn on, page 1 keeps the picture. Hide the pointer first, or its shape is copied
// along and comes back with the next restore.
void Save(Toolbox& t) { t.m.gfx.Pcopy(0, 1); }
void Restore(Toolbox& t) { t.m.gfx.Pcopy(1, 0); }
void ClipTo(Toolbox& t, int x1, int y1, int x2, int y2) { t.m.gfx.View(x1, y1, x2, y2); }
void Unclip(Toolbox& t) { t.m.gfx.ViewOff(); }

// Leaves the position in t.pointer, the shared state the commands below take their coordinates
// from, and returns the buttons: 1 is the left one alone, 0 none.
int16_t Poll(Toolbox& t) {
  int16_t buttons = 0;
  MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  return buttons;
}

// Lines and circles are drawn in plain colours 0 to 15 only, so 16 and a pair code such as 120
// both come out as 15.
int LineColour(int code) { return code > 15 ? 15 : code; }

// The press began on the work area's box, its edges included: one from
// the desktop frame, the menu bar row or the close box draws nothing where
// it is dragged.
bool BeganInWorkArea(const Toolbox& t) {
  return PressBeganIn(t, kWorkBoxTop - 1, kWorkBoxLeft - 1, kWorkBoxBottom + 1, kWorkBoxRight + 1);
}

// One pass of a line or circle drag: a waiting key (false on Esc), the
// mouse, the arrow; the first press saves the screen and anchors there.
bool DragPass(Toolbox& t, bool& anchored, int16_t& ax, int16_t& ay, int16_t& buttons) {
  if (t.m.Inkey() == inkey::kEsc) return false;
  buttons = Poll(t);
  Arrow(t);
  // Later passes keep the first anchor. The release is left to the caller, who sees it as buttons
  // 0 with anchored true.
  if (buttons == 1 && !anchored) {
    Hide(t);
    Save(t);
    anchored = true;
    ax = t.pointer.x;
    ay = t.pointer.y;
  }
  return true;
}

}  // namespace

// element_count is the index of the next free line. RunEditor starts it at 1, and UNDO relies on
// the last line being at element_count - 1.
bool AppendElement(Designer& d, const std::string& line) {
  PanelRuntime& rt = d.rt;
  if (rt.element_count >= int16_t(rt.elements.size())) return false;  // the list's 200 lines are full
  rt.elements[size_t(rt.element_count)] = line;
  ++rt.element_count;
  return true;
}

// Page 1 must already hold the panel, as it is put on the screen first. cancel is set to 1 here
// but not cleared, so callers pass in 0.
void RUBRBOX(Designer& d, int16_t& y1, int16_t& x1, int16_t& cancel) {
  Toolbox& t = d.tb;
  Hide(t);
  Restore(t);
  Arrow(t);
  int16_t px = 0, py = 0;
  bool anchored = false;
  for (;;) {
    const std::string key = t.m.Inkey();
    const int16_t buttons = Poll(t);
    // Both corners are taken after this clamp, so the box stays within y 35 to 341 and x 6 to 634
    // however far the drag goes.
    t.pointer.y = int16_t(std::clamp<int>(t.pointer.y, 35, 341));
    t.pointer.x = int16_t(std::clamp<int>(t.pointer.x, 6, 634));
    const bool moved = t.pointer.x != px || t.pointer.y != py;
    // A press anchors only on a pass where the position has changed. The first pass counts as
    // changed, since px and py start at 0, outside the clamped range.
    if (buttons == 1 && !anchored && moved && BeganInWorkArea(t)) {
      Hide(t);
      Save(t);
      anchored = true;
      y1 = t.pointer.y;
      x1 = t.pointer.x;
      Arrow(t);
    }
    if (anchored && moved) {
      Hide(t);
      Restore(t);
      // The pattern 0xAAAA has every other bit set, which gives a dotted band.
      t.m.gfx.Line(x1, y1, t.pointer.x, t.pointer.y, 15, LineKind::kBox, 0xAAAA);
      Arrow(t);
    }
    if (buttons == 0 && anchored) break;
    px = t.pointer.x;
    py = t.pointer.y;
    if (key == inkey::kEsc) {
      cancel = 1;
      break;
    }
  }
  Hide(t);
  Restore(t);
  // The drag may run in any direction: pressed at (300, 200) and released at (100, 120), it gives
  // x1 100 and y1 120 with the pointer at (300, 200).
  if (y1 > t.pointer.y) std::swap(y1, t.pointer.y);
  if (x1 > t.pointer.x) std::swap(x1, t.pointer.x);
  // Both sides must span at least 5 pixels: from x1 100, a right edge at 104 cancels and 105 is
  // kept.
  if (t.pointer.x - 5 < x1 || t.pointer.y - 5 < y1) cancel = 1;
}

// Returns on the press, not the release, and at once when the left button is already down.
void WAITCLIK(Designer& d, int16_t& x, int16_t& y) {
  Toolbox& t = d.tb;
  for (;;) {
    const int16_t buttons = Poll(t);
    Arrow(t);
    x = t.pointer.x;
    y = t.pointer.y;
    if (buttons == 1) return;
  }
}

void DRAWBOX(Designer& d, int16_t kind) {
  Toolbox& t = d.tb;
  int16_t y1 = 0, x1 = 0, cancel = 0;
  RUBRBOX(d, y1, x1, cancel);
  if (cancel == 0) {
    const int16_t y2 = t.pointer.y, x2 = t.pointer.x, code = d.current_colour;
    if (kind >= 1 && kind <= 4) {
      int16_t br = 0, tl = 7;
      if (kind == 2) br = 7, tl = 0;
      if (kind == 3) br = 0, tl = 0;
      if (kind == 4) br = code, tl = code;
      SMLPANEL(t, y1, x1, y2, x2, code, br, tl);
      // Only kind 4 can bring an edge code of 100 or more: with 120 the fill is stored as 120 and
      // both edges as 16.
      AppendElement(d, WriteElementLine(Coded(ElementKind::kSmallPanel,
                                       {y1, x1, y2, x2, code, StoredColour(br, 16), StoredColour(tl, 16)})));
    } else if (kind == 5) {
      SHADPANL(t, y1, x1, y2, x2, code);
      AppendElement(d, WriteElementLine(Coded(ElementKind::kShadowPanel, {y1, x1, y2, x2, code})));
    } else if (kind == 6) {
      BEVLPANL(t, y1, x1, y2, x2, code);
      AppendElement(d, WriteElementLine(Coded(ElementKind::kBevelPanel, {y1, x1, y2, x2, code})));
    }
  }
  Hide(t);
  Save(t);
}

void TECHBOX(Designer& d) {
  Toolbox& t = d.tb;
  int16_t y1 = 0, x1 = 0, cancel = 0;
  RUBRBOX(d, y1, x1, cancel);
  if (cancel == 0) {
    // The panel is set in from the dragged box, and these same corners are stored: a drag from x
    // 100 to 300 gives 106 to 294.
    const int16_t top = int16_t(y1 + 5), left = int16_t(x1 + 6);
    const int16_t bottom = int16_t(t.pointer.y - 5), right = int16_t(t.pointer.x - 6);
    BIGPANEL(t, top, left, bottom, right, d.current_colour, 0, 7);
    AppendElement(d, WriteElementLine(Coded(ElementKind::kFramedPanel, {top, left, bottom, right, d.current_colour, 0, 7})));
  }
  Hide(t);
  SHOWPANL(d.rt, 0);
  Save(t);
}

void LINE(Designer& d) {
  Toolbox& t = d.tb;
  Hide(t);
  Save(t);
  // The pointer is not clamped here as in RUBRBOX, so the clip keeps the line off the frame. It
  // has to be lifted at the end, or later drawing would be cut too.
  ClipTo(t, 6, 35, 634, 340);
  bool anchored = false;
  int16_t x1 = 0, y1 = 0, buttons = 0;
  while (DragPass(t, anchored, x1, y1, buttons)) {
    if (anchored) {
      Hide(t);
      Restore(t);
      t.m.gfx.Line(x1, y1, t.pointer.x, t.pointer.y, LineColour(d.current_colour));
      Hide(t);
    }
    if (buttons == 0 && anchored) {
      const int code = d.current_colour;
      if (code <= 16) {
        t.m.gfx.Line(x1, y1, t.pointer.x, t.pointer.y, LineColour(code));
        AppendElement(d, WriteElementLine(
                      Coded(ElementKind::kLine, {x1, y1, t.pointer.x, t.pointer.y, int16_t(code)})));
      } else if (code == 17) {
        t.m.gfx.Line(x1, y1, t.pointer.x, t.pointer.y, 12);
      }
      break;
    }
  }
  Hide(t);
  Save(t);
  Unclip(t);
}

void CIRCLE(Designer& d) {
  Toolbox& t = d.tb;
  Hide(t);
  Restore(t);
  ClipTo(t, 6, 35, 634, 340);
  bool anchored = false;
  int16_t cx = 0, cy = 0, radius = 0, buttons = 0;
  while (DragPass(t, anchored, cx, cy, buttons)) {
    if (anchored && t.pointer.y < t.pointer.x) radius = int16_t(std::abs(cx - t.pointer.x));
    if (anchored && t.pointer.y > t.pointer.x) radius = int16_t(std::abs(cy - t.pointer.y));
    if (anchored) {
      Hide(t);
      Restore(t);
      t.m.gfx.Circle(cx, cy, radius, LineColour(d.current_colour));
      Arrow(t);
    }
    if (buttons == 0 && anchored) {
      Hide(t);
      t.m.gfx.Circle(cx, cy, radius, LineColour(d.current_colour));
      Arrow(t);
      // A pair code is stored as the 15 it was drawn in; codes below 100 go in unchanged.
      AppendElement(d, WriteElementLine(Coded(ElementKind::kCircle,
                                       {cx, cy, radius, StoredColour(d.current_colour, LineColour(d.current_colour))})));
      break;
    }
  }
  Hide(t);
  Save(t);
  Unclip(t);
}

void PAINT(Designer& d) {
  Toolbox& t = d.tb;
  Arrow(t);
  ClipTo(t, 6, 35, 634, 341);
  bool pressed = false;
  for (;;) {
    const std::string key = t.m.Inkey();
    if (key == inkey::kEsc) break;
    const int16_t buttons = Poll(t);
    Arrow(t);
    if (buttons == 1 && BeganInWorkArea(t)) pressed = true;
    // The pointer has to be off the screen before the fill, which would otherwise meet its pixels.
    if (pressed) Hide(t);
    if (buttons == 0 && pressed) {
      const int code = d.current_colour;
      if (code > 15) break;
      // Fill and border colour are the same, so the fill spreads across other colours until it
      // meets its own.
      t.m.gfx.Paint(t.pointer.x, t.pointer.y, code, code);
      AppendElement(d, WriteElementLine(Coded(ElementKind::kPaint, {t.pointer.x, t.pointer.y, int16_t(code)})));
      break;
    }
  }
  Arrow(t);
  // Lifted before the redraw, which would otherwise be clipped to the work area.
  Unclip(t);
  SHOWPANL(d.rt, 0);
  // The redraw is the picture the next command restores from.
  Save(t);
}

void TEXT(Designer& d) {
  Toolbox& t = d.tb;
  Hide(t);
  Restore(t);
  for (;;) {
    const int16_t buttons = Poll(t);
    Arrow(t);
    if (buttons == 1 && t.pointer.x >= 6 && t.pointer.x <= 624 && t.pointer.y >= 35 && t.pointer.y <= 341 &&
        PressBeganIn(t, 34, 5, 342, 625))
      break;
  }
  const int16_t x0 = t.pointer.x;
  int16_t line_y = int16_t(t.pointer.y - 5);
  WAITUP(t);
  Hide(t);
  // Characters of 8 pixels that fit up to the right edge: x 93 leaves 68, and the rightmost start,
  // 624, still leaves 2.
  const int16_t width = int16_t((640 - x0) / 8);
  d.rt.second_colour = 17;
  for (;;) {
    std::string text;
    std::string valid;
    int16_t error_flag = 0, esc = 0, exit_code = 0, function_key = 0;
    TEXTEDIT(t, int16_t(line_y - 8), int16_t(x0 + 8), width, 0, "000000000000", d.rt.second_colour, error_flag, esc,
             exit_code, function_key, text, valid);
    // A blank field stores nothing. A press at y 100 gives line_y 95; text typed there is stored
    // at 88 and the next line_y is 105, while a blank field moves it to 112.
    if (text.find_first_not_of(' ') != std::string::npos) {
      line_y = int16_t(line_y - 7);
      AppendElement(d, WriteElementLine(Coded(ElementKind::kText,
                                       {x0, line_y, StoredColour(d.current_colour, d.current_colour & 15)}, text)));
      // The field's own white text gives way to the text as stored; the
      // clean copy takes each line, so the next field's restore keeps it.
      Hide(t);
      Restore(t);
      PUTTXT(t, text, x0, line_y, d.current_colour);
      Save(t);
    }
    // Tested after the text is stored, so text handed back together with Esc is kept.
    if (esc == 1 || exit_code == 5) break;
    line_y = int16_t(line_y + 17);
    if (line_y >= 330) break;
  }
  Hide(t);
  Save(t);
}

void SIZZLE(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  // The line and the sparkler entry go in together or not at all: with
  // either list full the command is refused.
  if (rt.sparkler_count + 1 >= int16_t(rt.sparklers.size()) || rt.element_count >= int16_t(rt.elements.size())) {
    t.m.Beep();
    return;
  }
  std::vector<int16_t> saved(16 * 21);
  bool drawn = false;
  int16_t px = 0, py = 0;
  Hide(t);
  for (;;) {
    const int16_t buttons = Poll(t);
    const int16_t x = t.pointer.x, y = t.pointer.y;
    // Keeps the whole image on the 640 by 350 screen: x - 10 to x + 11 stays within 1 to 638, y -
    // 25 to y + 26 within 0 to 348.
    if (x < 11 || x > 627 || y < 25 || y > 322) continue;
    // Polls out there are passed over: a press begun there places nothing.
    if (buttons == 1 && PressBeganIn(t, 24, 10, 323, 628)) {
      const std::string line = SparklerLine(x, y);
      AppendElement(d, line);
      // Unlike element_count, sparkler_count is the index of the last entry, so it goes up before
      // the store.
      ++rt.sparkler_count;
      rt.sparklers[size_t(rt.sparkler_count)] = line.substr(14, 8);
      break;
    }
    // The old background goes back before the new one is read; otherwise an overlapping image
    // would be saved as background. It also means Esc leaves no image behind.
    if (drawn) t.m.gfx.Put(px - 10, py - 25, std::span<const int16_t>(saved), PutAction::kPset);
    if (t.m.Inkey() == inkey::kEsc) break;
    t.m.gfx.GetInto(x - 10, y - 25, x + 11, y + 26, std::span<int16_t>(saved));
    drawn = true;
    // With OR, the zero bits of the image let the panel show through.
    t.m.gfx.Put(x - 10, y - 25, std::span<const int16_t>(t.sparkles.images[1]), PutAction::kOr);
    px = x;
    py = y;
  }
}

}  // namespace qvx
