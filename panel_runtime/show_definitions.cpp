/*
 * Draws the designed panel's definition records: each is parsed on the spot into position, size
 * and colour and handed to a toolbox routine. SHOWDEFS goes through the four lists with the
 * pointer hidden, while the one-record functions leave hiding it to their caller. MarkButton works
 * from plain coordinates and handles the pointer itself.
 */
#include "panel_runtime/show_definitions.h"

#include "panel_runtime/definition_records.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

// Records 2..count-1 that are not empty slots, as far as the list reaches.
template <typename Draw>
void EachRecord(const std::vector<std::string>& list, int16_t count, Draw draw) {
  for (int i = 2; i < count && i < int(list.size()); ++i)
    if (!IsEmptySlot(list[size_t(i)])) draw(list[size_t(i)]);
}

}  // namespace

// The name as DOS takes it: the blanks that fill it to 8 are not part of it.
void DrawIconButtonRecord(Toolbox& t, std::string_view r) {
  const IconButtonRecord b = IconButtonRecord::Parse(r);
  PUTICON(t, b.x, b.y, RTRIM(b.name));
}

void DrawFieldBox(Toolbox& t, std::string_view r) {
  const FieldRecord f = FieldRecord::Parse(r);
  // The corners go in as y before x; a field 10 wide at (100, 50) gets a box down to (184, 61).
  SMLPANEL(t, f.y, f.x, int16_t(f.y + 11), int16_t(f.x + 8 * f.width + 4), f.colour, 7, 0);
}

void DrawSwitchBox(Toolbox& t, std::string_view r) {
  const SwitchRecord s = SwitchRecord::Parse(r);
  SMLPANEL(t, s.y, s.x, int16_t(s.y + 8), int16_t(s.x + 11), s.colour, 7, 0);
}

void SHOWDEFS(PanelRuntime& rt) {
  Toolbox& t = rt.tb;
  MOUSEPTR(t, 0);
  EachRecord(rt.buttons, rt.button_count, [&](const std::string& r) {
    const ButtonRecord b = ButtonRecord::Parse(r);
    DRAWBTN(t, 0, 0, b.x, b.width, b.y, b.height, b.colour, RTRIM(b.label));
  });
  EachRecord(rt.icon_buttons, rt.icon_button_count, [&](const std::string& r) { DrawIconButtonRecord(t, r); });
  EachRecord(rt.fields, rt.field_count, [&](const std::string& r) { DrawFieldBox(t, r); });
  // Only the empty box is drawn, because switch_states is not read here.
  EachRecord(rt.switches, rt.switch_count, [&](const std::string& r) { DrawSwitchBox(t, r); });
  MOUSEPTR(t, 2);
}

void MarkButton(Toolbox& t, int16_t x, int16_t y, int16_t width, int16_t height, int16_t colour) {
  Gfx& g = t.m.gfx;
  const int x2 = x + width, y2 = y + height;
  MOUSEPTR(t, 0);
  // For a face at (100, 50), 80 wide and 20 high, the boxes are (97, 48)-(183, 72) and (98,
  // 49)-(182, 71) and the line stands at x 181, just outside the face, which ends at 180.
  g.Line(x - 3, y - 2, x2 + 3, y2 + 2, colour, LineKind::kBox);
  g.Line(x - 2, y - 1, x2 + 2, y2 + 1, colour, LineKind::kBox);
  g.Line(x2 + 1, y - 1, x2 + 1, y2 + 1, colour);
  MOUSEPTR(t, 2);
}

}  // namespace qvx
