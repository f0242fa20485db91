// The Interaction menu's definition commands and the placement steps their
// requesters call through the dialog runner.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "panel_designer/commands.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/dialog.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

// The definition records the panel shows (fields, switches, buttons, icon
// buttons), each list with its count.
struct ShownRecords {
  std::vector<std::vector<std::string>> lists;
  std::vector<int16_t> counts;
};
ShownRecords Shown(const PanelRuntime& rt) {
  return {{rt.fields, rt.switches, rt.buttons, rt.icon_buttons},
          {rt.field_count, rt.switch_count, rt.button_count, rt.icon_button_count}};
}
// True when a record that was on the screen before is gone or reads
// otherwise now; records added meanwhile do not count (their placement
// drew them, or they show at the next redraw).
bool ShownRecordChanged(const ShownRecords& before, const ShownRecords& now) {
  for (size_t k = 0; k < before.lists.size(); ++k) {
    if (now.counts[k] < before.counts[k]) return true;
    for (int i = 2; i < before.counts[k] && size_t(i) < before.lists[k].size(); ++i)
      if (now.lists[k][size_t(i)] != before.lists[k][size_t(i)]) return true;
  }
  return false;
}

// One definition requester run as the record editor of its list, over a
// clean copy of the panel on page 1, which comes back when it ends. A
// record deleted or changed in the form alone would stay on that copy as
// it was: the panel is drawn again then, and that is the clean copy.
void EditDefinitions(Designer& d, const char* requester, int fields, int switches, int buttons) {
  Toolbox& t = d.tb;
  const ShownRecords before = Shown(d.rt);
  t.field.current_panel_name = requester;
  LOADREQ(d.rt);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  int16_t result = 0;
  DOPANEL(d.rt, result);
  t.m.gfx.Pcopy(1, 0);
  EmptyRequester(d.rt, fields, switches, buttons);
  if (ShownRecordChanged(before, Shown(d.rt))) {
    SHOWPANL(d.rt, 0);
    t.m.gfx.Pcopy(0, 1);
  }
  MOUSEPTR(t, 0);
}

// The record the runner stored last, when it names one of the list's
// records (a full list leaves the new-record form unstored).
std::string* RecordEdited(PanelRuntime& rt, std::vector<std::string>& list, int16_t count) {
  const int16_t i = rt.record_edited;
  if (i < 2 || i >= count || size_t(i) >= list.size()) return nullptr;
  return &list[size_t(i)];
}

// The start of every placement: the palette over the requester, then the
// panel alone again, the chosen colour into the record and the clean copy
// the drag draws over. Null when there is no record long enough to place.
std::string* StartPlacement(Designer& d, std::vector<std::string>& list, int16_t count, RecordColumn colour,
                            size_t shortest = 0) {
  Toolbox& t = d.tb;
  MOUSEPTR(t, 0);
  PALETTE(d, 75, 75, 0);
  t.m.gfx.Pcopy(1, 0);
  MOUSEPTR(t, 2);
  std::string* record = RecordEdited(d.rt, list, count);
  if (!record || record->size() < shortest) return nullptr;
  PutNumber(*record, colour, d.current_colour);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  return record;
}

using Draw = std::function<void(int16_t, int16_t)>;

// The item follows the pointer over the clean copy on page 1 until the
// left button alone is pressed; its top-left corner, held within `corners`,
// then goes into the record's position columns. The first pass draws when
// `draw_at_once`, else only once the held position differs from where the
// pointer started.
void Drag(Toolbox& t, bool draw_at_once, const Rect& corners, const Draw& draw, std::string& record,
          RecordColumn x_column, RecordColumn y_column) {
  int16_t x = 0, y = 0, last_x = 0, last_y = 0;
  bool first = true;
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (first && !draw_at_once) {
      last_x = t.pointer.x;
      last_y = t.pointer.y;
    }
    first = false;
    int cx = t.pointer.x, cy = t.pointer.y;
    corners.Clamp(cx, cy);
    x = int16_t(cx);
    y = int16_t(cy);
    if (x != last_x || y != last_y) {
      t.m.gfx.Pcopy(1, 0);
      draw(x, y);
    }
    if (buttons == 1) break;
    last_x = x;
    last_y = y;
  }
  PutNumber(record, x_column, x);
  PutNumber(record, y_column, y);
  // The press that placed the item must not reach the requester drawn
  // over the panel next.
  WAITUP(t);
}

}  // namespace

void FIELDDEF(Designer& d) { EditDefinitions(d, "fielddef", 14, 14, 8); }
void SWCHDEF(Designer& d) { EditDefinitions(d, "swtchdef", 14, 14, 8); }
// The button bounds reach the forms' Done buttons (7 and 6).
void BUTNDEF(Designer& d) { EditDefinitions(d, "bbutndef", 12, 34, 7); }
void ICBDEFS(Designer& d) { EditDefinitions(d, "bicbdefs", 9, 34, 7); }
void FUNCDEFS(Designer& d) { EditDefinitions(d, "funcdefs", 4, 6, 6); }

void DBUTPLAC(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  namespace col = button_columns;
  std::string* record = StartPlacement(d, rt.buttons, rt.button_count, col::kColour);
  if (!record) return;
  // A button without a size gets the usual one.
  if (ColumnNumber(*record, col::kWidth) < 1) PutColumns(*record, col::kWidth.first, "150");
  if (ColumnNumber(*record, col::kHeight) < 1) PutColumns(*record, col::kHeight.first, "015");
  const std::string& r = *record;
  auto draw = [&t, &r](int16_t x, int16_t y, const std::string& caption) {
    DRAWBTN(t, 0, 0, x, ColumnNumber(r, col::kWidth), y, ColumnNumber(r, col::kHeight), ColumnNumber(r, col::kColour),
            caption);
  };
  Drag(
      t, true, kPlacedButton.CornerRange(ColumnNumber(r, col::kWidth), ColumnNumber(r, col::kHeight)),
      [&draw](int16_t px, int16_t py) { draw(px, py, ""); }, *record, col::kX, col::kY);
  draw(ColumnNumber(r, col::kX), ColumnNumber(r, col::kY), RTRIM(ColumnText(r, col::kLabel)));
  t.m.gfx.Pcopy(0, 1);
}

void DFLDPLAC(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  namespace col = field_columns;
  std::string* record = StartPlacement(d, rt.fields, rt.field_count, col::kColour, 20);
  if (!record) return;
  const int width = ColumnNumber(*record, col::kWidth);
  const int16_t code = d.current_colour;
  Drag(
      t, false, FieldCorners(width),
      [&t, width, code](int16_t px, int16_t py) {
        SMLPANEL(t, py, px, int16_t(py + 11), int16_t(px + 8 * width + 4), code, 7, 0);
      },
      *record, col::kX, col::kY);
  t.m.gfx.Pcopy(0, 1);
  MOUSEPTR(t, 0);
  MOUSEPTR(t, 2);
}

void DSWCPLAC(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  namespace col = switch_columns;
  std::string* record = StartPlacement(d, rt.switches, rt.switch_count, col::kColour);
  if (!record) return;
  const int16_t code = d.current_colour;
  Drag(
      t, false, kSwitchCorners,
      [&t, code](int16_t px, int16_t py) { SMLPANEL(t, py, px, int16_t(py + 8), int16_t(px + 11), code, 7, 0); },
      *record, col::kX, col::kY);
  t.m.gfx.Pcopy(0, 1);
}

void InstallPlacementSteps(Designer& d) {
  PanelRuntime::PlacementSteps& p = d.rt.placement;
  p.DBUTPLAC = [&d](PanelRuntime&) { DBUTPLAC(d); };
  p.DFLDPLAC = [&d](PanelRuntime&) { DFLDPLAC(d); };
  p.DSWCPLAC = [&d](PanelRuntime&) { DSWCPLAC(d); };
  p.DRAGICON = [&d](PanelRuntime&) { DRAGICON(d); };
}

}  // namespace qvx
