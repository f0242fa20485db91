// Edit > Stretch/Move: picks the panel's definitions and elements with the
// mouse, drags them to a new place, stretches them by an edge and deletes
// them with Del. Every change goes into the lists at once; there is no undo.
//
//   picked          pick area (pointer strictly inside)         can be
//   button          x-3..x+w+3 by y-3..y+h+3                    moved, stretched, deleted
//   switch          x-6..x+6 by y-5..y+5, edges included        moved, deleted
//   icon button     x..x+49 by y..y+39                          moved, deleted
//   field           x..x+8*width by y..y+10                     moved
//   12 text         x+6..x+8*length+8 by y-2..y+8               moved, deleted
//   02, 04, 05 box  its rectangle                               selected: moved, stretched, deleted
//   03 tech box     its rectangle and the 6/5 pixels of frame   as the boxes
//   08 icon         x..x+49 by y..y+39                          moved
//   14 circle       its ellipse box                             moved, deleted
//   sparkler        x-5..x+5 by y-5..y+5                        deleted by a click
//
// Lines, paint fills, pictures, music and the statement-like (source form)
// lines are not picked: they have no place of their own to grab. Where
// pick areas overlap, a press picks the one drawn last, which lies on top:
// a definition over the elements, a later element over an earlier one.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "panel_designer/clean_copy.h"
#include "panel_designer/commands.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/render.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

constexpr uint16_t kDotted = 0xAAAA;
constexpr char kNoop[] = "NOOP";

// A press picks what lies both where it began and under the pointer: one
// that began elsewhere and is dragged on picks nothing it passes over.
template <typename Hit>
bool UnderPress(const Toolbox& t, Hit hit) {
  int16_t x = 0, y = 0;
  return PressOrigin(t, x, y) && hit(x, y) && hit(t.pointer.x, t.pointer.y);
}

// What one run of MOVE shares: the buttons of the last poll (the drags
// update them, so a scan knows whether the press still holds) and the two
// image buffers of the text and icon drags.
struct Session {
  explicit Session(Designer& designer) : t(designer.tb), rt(designer.rt) {}
  Toolbox& t;
  PanelRuntime& rt;
  int16_t buttons = 0;
  // Room for a 640 by 11 area or a 50 by 40 icon; a longer text grows them.
  std::vector<int16_t> dragged = std::vector<int16_t>(31 * 61);
  std::vector<int16_t> under = std::vector<int16_t>(31 * 61);
};

int16_t Poll(Session& s) {
  MOUSEPOS(s.t, s.t.pointer.x, s.t.pointer.y, s.buttons);
  return s.buttons;
}

void DottedFrame(Toolbox& t, int x1, int y1, int x2, int y2) {
  t.m.gfx.Line(x1, y1, x2, y2, 15, LineKind::kBox, kDotted);
}

// The end of every change: the panel drawn afresh from the lists, the clip
// back on, and that picture as the clean copy the next frames restore from.
void Redraw(Session& s) {
  MOUSEPTR(s.t, 0);
  SHOWPANL(s.rt, 0);
  ClipToWorkArea(s.t);
  KeepCleanCopy(s.t);
}

// GET into a buffer that grows to the area's size.
void Take(Toolbox& t, std::vector<int16_t>& buffer, const Rect& r) {
  const size_t words = (Gfx::GetSize(r.left, r.top, r.right, r.bottom) + 1) / 2;
  if (buffer.size() < words) buffer.resize(words);
  t.m.gfx.GetInto(r.left, r.top, r.right, r.bottom, std::span<int16_t>(buffer));
}

void PutBack(Toolbox& t, const std::vector<int16_t>& buffer, const Rect& r) {
  t.m.gfx.Put(r.left, r.top, std::span<const int16_t>(buffer), PutAction::kPset);
}

// Moves a saved image from `from` to `to`: the background goes back at the
// old place, the new place's background is taken, the image put there.
void Shift(Session& s, const Rect& from, const Rect& to) {
  PutBack(s.t, s.under, from);
  Take(s.t, s.under, to);
  PutBack(s.t, s.dragged, to);
}

Rect Moved(const Rect& r, int left, int top) {
  return {int16_t(top), int16_t(left), int16_t(top + r.bottom - r.top), int16_t(left + r.right - r.left)};
}

// ---------------------------------------------------------------- definitions

// One definition drag with the pointer hidden: each poll reads Del and the
// mouse, lets `follow` place the definition by the pointer and shows the
// dotted frame `frame` gives at that place, until the button is released.
// The frame stays up until the next poll, so it is seen. False when Del
// deleted the record (`deletable` only).
template <typename Follow, typename Frame>
bool DragDefinition(Session& s, bool deletable, Follow follow, Frame frame) {
  Toolbox& t = s.t;
  MOUSEPTR(t, 0);
  RestoreCleanCopy(t);
  frame();
  for (;;) {
    const bool del = t.m.Inkey() == inkey::kDelete;
    if (del && deletable) {
      RestoreCleanCopy(t);
      return false;
    }
    Poll(s);
    follow(t.pointer.x, t.pointer.y);
    RestoreCleanCopy(t);
    if (s.buttons != 1) return true;
    frame();
  }
}

enum class Grip { kMove, kTop, kBottom, kLeft, kRight };

// The zone of a button's pick area decides: its strips stretch an edge,
// the rest moves it.
Grip ButtonGrip(const Toolbox& t, const ButtonRecord& b) {
  if (t.pointer.y <= b.y) return Grip::kTop;
  if (t.pointer.y >= b.y + b.height) return Grip::kBottom;
  if (t.pointer.x <= b.x) return Grip::kLeft;
  if (t.pointer.x >= b.x + b.width) return Grip::kRight;
  return Grip::kMove;
}

bool DragButton(Session& s, std::string& record) {
  ButtonRecord b = ButtonRecord::Parse(record);
  const Grip grip = ButtonGrip(s.t, b);
  const int grab_x = s.t.pointer.x - b.x, grab_y = s.t.pointer.y - b.y;
  const int bottom = b.y + b.height, right = b.x + b.width;
  auto follow = [&](int x, int y) {
    switch (grip) {
      case Grip::kTop:
        y = std::max(y, kStretchedButton.top);
        if (y < bottom) b.y = int16_t(y), b.height = int16_t(bottom - y);
        break;
      case Grip::kBottom:
        y = std::min(y, kStretchedButton.bottom);
        if (y > b.y + 4) b.height = int16_t(y - b.y - 2);
        break;
      case Grip::kLeft:
        x = std::max(x, kStretchedButton.left);
        if (x < right) b.x = int16_t(x), b.width = int16_t(right - x);
        break;
      case Grip::kRight:
        x = std::min(x, kStretchedButton.right);
        if (x > b.x + 10) b.width = int16_t(x - b.x);
        break;
      case Grip::kMove: {
        int left = x - grab_x, top = y - grab_y;
        kMovedButton.CornerRange(b.width, b.height).Clamp(left, top);
        b.x = int16_t(left), b.y = int16_t(top);
        break;
      }
    }
  };
  auto frame = [&] {
    DottedFrame(s.t, b.x - 3, b.y - 3, b.x + b.width + 3, b.y + b.height + (grip == Grip::kBottom ? 2 : 3));
  };
  if (!DragDefinition(s, true, follow, frame)) return false;
  using namespace button_columns;
  PutNumber(record, kX, b.x);
  PutNumber(record, kY, b.y);
  PutNumber(record, kHeight, b.height);
  PutNumber(record, kWidth, b.width);
  return true;
}

// A definition that only moves, keeping the grab offset, its corner held
// within `corners`.
template <typename Record>
bool DragCorner(Session& s, std::string& record, RecordColumn x_column, RecordColumn y_column, bool deletable,
                int width, int height, const Rect& corners) {
  Record r = Record::Parse(record);
  const int grab_x = s.t.pointer.x - r.x, grab_y = s.t.pointer.y - r.y;
  auto follow = [&](int x, int y) {
    int left = x - grab_x, top = y - grab_y;
    corners.Clamp(left, top);
    r.x = int16_t(left), r.y = int16_t(top);
  };
  auto frame = [&] { DottedFrame(s.t, r.x, r.y, r.x + width, r.y + height); };
  if (!DragDefinition(s, deletable, follow, frame)) return false;
  PutNumber(record, x_column, r.x);
  PutNumber(record, y_column, r.y);
  return true;
}

bool DragSwitch(Session& s, std::string& record) {
  return DragCorner<SwitchRecord>(s, record, switch_columns::kX, switch_columns::kY, true, 10, 8, kSwitchCorners);
}

bool DragIconButton(Session& s, std::string& record) {
  return DragCorner<IconButtonRecord>(s, record, icon_button_columns::kX, icon_button_columns::kY, true, 49, 39,
                                      kIconCorners);
}

bool DragField(Session& s, std::string& record) {
  const int chars = FieldRecord::Parse(record).width;
  return DragCorner<FieldRecord>(s, record, field_columns::kX, field_columns::kY, false, 8 * chars + 4, 10,
                                 FieldCorners(chars));
}

// Hit-tests one list under the press, records 2 up to its first empty
// entry, the last first (drawn last, it lies on top); the record hit runs
// its drag. False when none is hit.
template <typename Hit, typename Drag>
bool PickRecord(Session& s, std::vector<std::string>& list, int16_t count, Hit hit, Drag drag) {
  int last = 1;
  while (last + 1 < count && last + 1 < int(list.size()) && !list[size_t(last + 1)].empty()) ++last;
  for (int i = last; i >= 2; --i) {
    std::string& record = list[size_t(i)];
    if (record == kNoop || !UnderPress(s.t, [&](int x, int y) { return hit(record, x, y); })) continue;
    if (!drag(s, record)) record = kNoop;
    Redraw(s);
    return true;
  }
  return false;
}

// The definitions lie over the elements, in the order SHOWDEFS draws them
// (buttons, icon buttons, fields, switches): the one on top runs its drag.
bool PickDefinition(Session& s) {
  PanelRuntime& rt = s.rt;
  return PickRecord(
             s, rt.switches, rt.switch_count,
             [](const std::string& r, int x, int y) {
               const SwitchRecord w = SwitchRecord::Parse(r);
               return Rect{w.y - 5, w.x - 6, w.y + 5, w.x + 6}.ContainsOrEdge(x, y);
             },
             DragSwitch) ||
         PickRecord(
             s, rt.fields, rt.field_count,
             [](const std::string& r, int x, int y) {
               const FieldRecord f = FieldRecord::Parse(r);
               return Rect{f.y, f.x, f.y + 10, f.x + 8 * f.width}.Contains(x, y);
             },
             DragField) ||
         PickRecord(
             s, rt.icon_buttons, rt.icon_button_count,
             [](const std::string& r, int x, int y) {
               const IconButtonRecord b = IconButtonRecord::Parse(r);
               return Rect{b.y, b.x, b.y + 39, b.x + 49}.Contains(x, y);
             },
             DragIconButton) ||
         PickRecord(
             s, rt.buttons, rt.button_count,
             [](const std::string& r, int x, int y) {
               const ButtonRecord b = ButtonRecord::Parse(r);
               return Rect{b.y - 3, b.x - 3, b.y + b.height + 3, b.x + b.width + 3}.Contains(x, y);
             },
             DragButton);
}

// ---------------------------------------------------------------- text

Rect TextArea(const Element& e) {
  const int x = e.v[0], y = e.v[1];
  return {int16_t(y - 2), int16_t(x + 6), int16_t(y + 8), int16_t(x + 8 * int(e.name.size()) + 8)};
}

// The text is lifted off the second current colour: its area is filled
// with it (nothing for 17) to make the background it leaves behind.
void TextAction(Session& s, std::string& line, Element e) {
  Toolbox& t = s.t;
  const Rect area = TextArea(e);
  MOUSEPTR(t, 0);
  const int16_t behind = s.rt.second_colour;
  SMLPANEL(t, area.top, area.left, area.bottom, area.right, behind, behind, behind);
  Take(t, s.under, area);
  PUTTXT(t, e.name, e.v[0], e.v[1], e.v[2]);
  Take(t, s.dragged, area);

  // Picked: Esc leaves it, Del deletes it, a press (the one that picked it,
  // while it holds) drags it.
  for (;;) {
    const std::string key = t.m.Inkey();
    if (key == inkey::kEsc) return Redraw(s);
    if (key == inkey::kDelete) {
      line = kNoop;
      return Redraw(s);
    }
    if (Poll(s) == 1) break;
  }
  t.m.gfx.ViewOff();
  Take(t, s.dragged, area);
  KeepCleanCopy(t);
  const int grab_x = t.pointer.x - area.left, grab_y = t.pointer.y - area.top;
  Rect at = area;
  for (;;) {
    // While it is held, Esc puts it back and Del deletes it, as for a box.
    const std::string key = t.m.Inkey();
    if (key == inkey::kEsc) return Redraw(s);
    if (key == inkey::kDelete) {
      line = kNoop;
      return Redraw(s);
    }
    if (Poll(s) != 1) break;
    int left = t.pointer.x - grab_x, top = t.pointer.y - grab_y;
    const int width = area.right - area.left, height = area.bottom - area.top;
    top = std::max(std::min(top, kWorkArea.bottom - height), kWorkArea.top);
    left = std::max(std::min(left, kWorkArea.right - width), kWorkArea.left);
    const Rect to = Moved(area, left, top);
    if (to != at) {
      Shift(s, at, to);
      at = to;
    }
  }
  while (Poll(s) != 0) {
  }
  e.v[0] = int16_t(at.left - 6);
  e.v[1] = int16_t(at.top + 2);
  line = WriteElementLine(e);
  PUTTXT(t, e.name, e.v[0], e.v[1], e.v[2]);
  Redraw(s);
}

// ---------------------------------------------------------------- boxes

// A tech box is picked and held by its outer frame, 6 pixels left and
// right and 5 above and below the stored rectangle.
Rect BoxArea(const Element& e) {
  Rect r{e.v[0], e.v[1], e.v[2], e.v[3]};
  if (e.kind == ElementKind::kFramedPanel)
    r = {int16_t(r.top - 5), int16_t(r.left - 6), int16_t(r.bottom + 5), int16_t(r.right + 6)};
  return r;
}

// The box's line for the rectangle it is held by, corners in order (a
// shadow or bevel box may be stretched past itself).
std::string BoxLine(Element e, Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (e.kind == ElementKind::kFramedPanel) {
    r = {int16_t(r.top + 5), int16_t(r.left + 6), int16_t(r.bottom - 5), int16_t(r.right - 6)};
    e.v[5] = 0, e.v[6] = 7;
  }
  e.v[0] = r.top, e.v[1] = r.left, e.v[2] = r.bottom, e.v[3] = r.right;
  return WriteElementLine(e);
}

void Highlight(Toolbox& t, const Rect& r) {
  MOUSEPTR(t, 0);
  SMLPANEL(t, int16_t(r.top - 1), int16_t(r.left - 1), int16_t(r.bottom + 1), int16_t(r.right + 1), 17, 15, 15);
}

// The dotted frame of the box's size follows the pointer at the grab
// offset, the box kept in the work area. False when Del deleted it.
bool MoveBox(Session& s, Rect& box) {
  Toolbox& t = s.t;
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int grab_x = t.pointer.x - box.left, grab_y = t.pointer.y - box.top;
  Rect at = box;
  for (;;) {
    if (t.m.Inkey() == inkey::kDelete) return false;
    Poll(s);
    const int left = std::max(std::min(t.pointer.x - grab_x, kWorkArea.right - width), kWorkArea.left);
    const int top = std::max(std::min(t.pointer.y - grab_y, kWorkArea.bottom - height), kWorkArea.top);
    at = Moved(box, left, top);
    MOUSEPTR(t, 0);
    RestoreCleanCopy(t);
    if (s.buttons != 1) break;
    DottedFrame(t, at.left, at.top, at.right, at.bottom);
    MOUSEPTR(t, 2);
  }
  box = at;
  return true;
}

enum class Edge { kLeft, kRight, kTop, kBottom };

int& EdgeOf(Rect& r, Edge edge) {
  switch (edge) {
    case Edge::kLeft:
      return r.left;
    case Edge::kRight:
      return r.right;
    case Edge::kTop:
      return r.top;
    case Edge::kBottom:
      break;
  }
  return r.bottom;
}

// The grabbed edge follows the pointer at the offset it was grabbed with.
// A poll that would make a tech box narrower than 60 or lower than 25
// pixels (an outline box 4 and 3) is passed over, its release too, unless
// the box was that small already and does not shrink further.
void StretchBox(Session& s, const Element& e, Rect& box, Edge edge) {
  Toolbox& t = s.t;
  const bool horizontal = edge == Edge::kLeft || edge == Edge::kRight;
  const int offset = EdgeOf(box, edge) - (horizontal ? t.pointer.x : t.pointer.y);
  int least = 0;
  if (e.kind == ElementKind::kFramedPanel) least = horizontal ? 60 : 25;
  if (e.kind == ElementKind::kSmallPanel) least = horizontal ? 4 : 3;
  const int was = horizontal ? box.right - box.left : box.bottom - box.top;
  const Rect start = box;
  for (;;) {
    Poll(s);
    Rect to = start;
    EdgeOf(to, edge) = horizontal ? int16_t(std::clamp(t.pointer.x + offset, kWorkArea.left, kWorkArea.right))
                                  : int16_t(std::clamp(t.pointer.y + offset, kWorkArea.top, kWorkArea.bottom));
    const int size = horizontal ? to.right - to.left : to.bottom - to.top;
    if (least > 0 && size < least && size < was) continue;
    MOUSEPTR(t, 0);
    RestoreCleanCopy(t);
    if (s.buttons != 1) {
      box = to;
      break;
    }
    DottedFrame(t, to.left, to.top, to.right, to.bottom);
    MOUSEPTR(t, 2);
  }
}

// A box is selected by its first press and stays selected through its
// stretches; a press deep inside moves it, one outside lets it go.
void BoxAction(Session& s, std::string& line, const Element& e) {
  Toolbox& t = s.t;
  Rect box = BoxArea(e);
  Highlight(t, box);
  for (;;) {
    // Del deletes the selected box; Esc lets it go.
    const std::string key = t.m.Inkey();
    if (key == inkey::kDelete) {
      line = kNoop;
      return Redraw(s);
    }
    if (key == inkey::kEsc) {
      MOUSEPTR(t, 0);
      return RestoreCleanCopy(t);
    }
    Poll(s);
    MOUSEPTR(t, 2);
    if (t.pointer.y < 29) return;  // the scan then ends MOVE with a redraw
    if (s.buttons != 1) continue;
    if (!box.Contains(t.pointer.x, t.pointer.y)) {
      MOUSEPTR(t, 0);
      return RestoreCleanCopy(t);  // the outline goes with the clean copy
    }
    const int16_t x = t.pointer.x, y = t.pointer.y;
    if (box.Grown(-5).Contains(x, y)) {
      line = MoveBox(s, box) ? BoxLine(e, box) : kNoop;
      return Redraw(s);
    }
    const Edge edge = x <= box.left + 5    ? Edge::kLeft
                      : x >= box.right - 5 ? Edge::kRight
                      : y <= box.top + 5   ? Edge::kTop
                                           : Edge::kBottom;
    StretchBox(s, e, box, edge);
    if (box.left > box.right) std::swap(box.left, box.right);
    if (box.top > box.bottom) std::swap(box.top, box.bottom);
    line = BoxLine(e, box);
    Redraw(s);
    Highlight(t, box);
  }
}

// ---------------------------------------------------------------- icon, circle, sparkler

// The 50 by 40 block an icon element covers.
Rect IconArea(const Element& e) { return {e.v[1], e.v[0], int16_t(e.v[1] + 39), int16_t(e.v[0] + 49)}; }

void IconAction(Session& s, std::string& line, Element e) {
  Toolbox& t = s.t;
  MOUSEPTR(t, 0);
  const Rect icon = IconArea(e);
  Take(t, s.dragged, icon);
  Take(t, s.under, icon);  // so the icon's first image stays until the redraw
  const int grab_x = t.pointer.x - icon.left, grab_y = t.pointer.y - icon.top;
  Rect at = icon;
  while (Poll(s) == 1) {
    int left = t.pointer.x - grab_x, top = t.pointer.y - grab_y;
    kIconCorners.Clamp(left, top);
    const Rect to = Moved(icon, left, top);
    if (to != at) {
      Shift(s, at, to);
      at = to;
    }
  }
  e.v[0] = at.left, e.v[1] = at.top;
  line = WriteElementLine(e);
  Redraw(s);
}

bool InsideCircle(int x, int y, const Element& e) {
  const double r = e.v[2], ry = 0.7291667 * r;
  return x > e.v[0] - r && x < e.v[0] + r && y > e.v[1] - ry && y < e.v[1] + ry;
}

// The centre follows the pointer itself. A moved circle becomes the last
// element line; a click that only picks it leaves it as it was.
void CircleAction(Session& s, std::string& line, Element e) {
  Toolbox& t = s.t;
  PanelRuntime& rt = s.rt;
  KeepCleanCopy(t);
  const std::string was = line;
  line.clear();
  MOUSEPTR(t, 0);
  const int16_t picked_x = t.pointer.x, picked_y = t.pointer.y;
  int16_t x = e.v[0], y = e.v[1];
  for (;;) {
    if (t.m.Inkey() == inkey::kDelete) {
      line = kNoop;
      return Redraw(s);
    }
    Poll(s);
    const bool stayed = t.pointer.x == picked_x && t.pointer.y == picked_y;
    int16_t cx = t.pointer.x, cy = t.pointer.y;
    kWorkArea.Clamp(cx, cy);
    x = stayed ? e.v[0] : cx;
    y = stayed ? e.v[1] : cy;
    RestoreCleanCopy(t);
    if (s.buttons != 1) break;
    t.m.gfx.Circle(x, y, e.v[2], 15);
  }
  if (x == e.v[0] && y == e.v[1]) {
    line = was;
    return Redraw(s);
  }
  e.v[0] = x, e.v[1] = y;
  const std::string moved = WriteElementLine(e);
  if (rt.element_count < int16_t(rt.elements.size())) {
    rt.elements[size_t(rt.element_count++)] = moved;
  } else {
    line = moved;  // no room at the end: it keeps its place in the list
  }
  t.m.gfx.Circle(x, y, e.v[2], e.v[3]);
  Redraw(s);
}

// The sparkler's line and its entry in the sparkler list both go, so its
// image leaves the screen at once. The click that deleted it is its own: it
// deletes or picks nothing that lay under the sparkler.
void SparklerAction(Session& s, std::string& line) {
  const std::string entry = MID(line, 15, 8);
  line = kNoop;
  for (int n = 2; n <= s.rt.sparkler_count && n < int(s.rt.sparklers.size()); ++n) {
    if (s.rt.sparklers[size_t(n)] == entry) {
      s.rt.sparklers[size_t(n)].clear();
      break;
    }
  }
  Redraw(s);
  WAITUP(s.t);
}

bool InsideSparkler(int x, int y, const std::string& line) {
  int16_t sx = 0, sy = 0;
  SparklerPosition(MID(line, 15, 8), sx, sy);
  return Rect{sy - 5, sx - 5, sy + 5, sx + 5}.Contains(x, y);
}

// Whether the element can be picked and its pick area holds the point.
bool Picked(int x, int y, const std::string& line, const Element& e) {
  if (e.source_form) return false;
  switch (e.kind) {
    case ElementKind::kText:
      return TextArea(e).Contains(x, y);
    case ElementKind::kSmallPanel:
    case ElementKind::kFramedPanel:
    case ElementKind::kShadowPanel:
    case ElementKind::kBevelPanel:
      return BoxArea(e).Contains(x, y);
    case ElementKind::kIcon:
      return IconArea(e).Contains(x, y);
    case ElementKind::kCircle:
      return InsideCircle(x, y, e);
    case ElementKind::kSparkler:
      return InsideSparkler(x, y, line);
    default:
      return false;
  }
}

// The element on top under the pointer, the last drawn, runs its action: a
// text or a box inside a Tech Box is picked, the Tech Box only where
// nothing drawn after it lies.
void PickElement(Session& s) {
  const int last = std::min<int>(s.rt.element_count, int(s.rt.elements.size()) - 1);
  for (int index = last; index >= 1; --index) {
    std::string& line = s.rt.elements[size_t(index)];
    const Element e = ReadElementLine(line);
    if (!UnderPress(s.t, [&](int x, int y) { return Picked(x, y, line, e); })) continue;
    switch (e.kind) {
      case ElementKind::kText:
        return TextAction(s, line, e);
      case ElementKind::kIcon:
        return IconAction(s, line, e);
      case ElementKind::kCircle:
        return CircleAction(s, line, e);
      case ElementKind::kSparkler:
        return SparklerAction(s, line);
      default:
        return BoxAction(s, line, e);
    }
  }
}

// Waits for a press and picks what lies on top under the pointer (a
// definition over the elements). False when MOVE ends (Esc, the right
// button, or the pointer above the work area).
bool Scan(Session& s) {
  Toolbox& t = s.t;
  for (;;) {
    if (t.m.Inkey() == inkey::kEsc) return false;
    Poll(s);
    MOUSEPTR(t, 2);
    if (t.pointer.y < kWorkArea.top) {
      Redraw(s);
      return false;
    }
    if (s.buttons == 2) return false;
    if (s.buttons != 0) break;  // no button: wait here for the next press
  }
  if (s.buttons == 1 && !PickDefinition(s)) PickElement(s);
  // A box let go by the pointer rising leaves the pointer up there.
  if (t.pointer.y < kWorkArea.top) {
    Redraw(s);
    return false;
  }
  return true;
}

}  // namespace

void MOVE(Designer& d) {
  Session s(d);
  Toolbox& t = d.tb;
  MOUSEPTR(t, 0);
  KeepCleanCopy(t);
  ClipToWorkArea(t);
  // The first click starts it; from then on each press picks, and the
  // ways out are watched between presses.
  int16_t x = 0, y = 0;
  WAITCLIK(d, x, y);
  while (Scan(s)) {
  }
  // A press above the work area ends it, and is its own there.
  WAITUP(t);
  MOUSEPTR(t, 0);
  RestoreCleanCopy(t);
  t.m.gfx.ViewOff();
}

}  // namespace qvx
