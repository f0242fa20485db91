/*
 * Lets a dialog form browse, change, append and delete the records of one definition list. SetUp
 * places the cursor, MarkChanged notes an edit, StoreForm writes the form into the list, and the
 * navigation calls move the cursor and let ShowRecord load the form again. The form's contents
 * live in the runtime's field_values and switch_states, counted from 1, while the form's own
 * vectors count from 0. ShowRecord overwrites those values, so StoreForm has to run before a move
 * if edits are to be kept.
 */
#include "panel_runtime/record_editor.h"

#include <algorithm>

#include "panel_runtime/definition_records.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// The two buttons of the confirmation dialog, as button records.
constexpr std::string_view kReconsider = "Reconsider          00104135024270205RECONSIDER  ";
constexpr std::string_view kConfirm = "Confirm             00202138024415205CONFIRM     ";

// Trailing blanks and zero bytes off.
std::string Shown(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Counts a negative length as 0, as ShowRecord does when it steps through a record; the two must
// agree for the switch digits to be found.
int FormColumns(const RequesterForm& form) {
  int n = 0;
  for (const RequesterField& f : form.fields) n += f.length > 0 ? f.length : 0;
  return n;
}

}  // namespace

void DrawFieldBox(Toolbox& t, const RequesterField& f) {
  SMLPANEL(t, f.y, f.x, int16_t(f.y + 11), int16_t(f.x + 8 * f.length + 4), f.colour, 7, 0);
}

void DrawFieldValue(Toolbox& t, const RequesterField& f, const std::string& value) {
  PUTTXT(t, value, int16_t(f.x - 5), int16_t(f.y + 2), 15);
}

void DrawSwitchBox(Toolbox& t, const RequesterSwitch& s) {
  SMLPANEL(t, s.y, s.x, int16_t(s.y + 8), int16_t(s.x + 11), s.colour, 7, 0);
}

void DrawSwitchState(Toolbox& t, const RequesterSwitch& s, int16_t state) {
  CHECKSW(t, s.y, s.x, state, s.colour, 7, 0, 12, 0);
}

// The result points into rt, so changes made through it are changes to the panel itself. Callers
// test records for null before they use either pointer.
DefinitionList ListOf(PanelRuntime& rt, std::string_view requester) {
  if (requester == "fielddef") return {&rt.fields, &rt.field_count};
  if (requester == "swtchdef") return {&rt.switches, &rt.switch_count};
  if (requester == "bbutndef") return {&rt.buttons, &rt.button_count};
  if (requester == "bicbdefs") return {&rt.icon_buttons, &rt.icon_button_count};
  if (requester == "funcdefs") return {&rt.functions, &rt.function_count};
  return {};
}

// Both rt and form are held by reference and must outlive the editor. The cursor is not valid for
// the list until SetUp has run.
RecordEditor::RecordEditor(PanelRuntime& rt, std::string_view requester, const RequesterForm& form)
    : rt_(rt), form_(form), list_(ListOf(rt, requester)) {}

void RecordEditor::SetUp() {
  // A count beyond the list (no writer leaves one) is held to its end.
  last_ = list_.records && *list_.count > 2 ? std::min(*list_.count, int16_t(list_.records->size())) : 2;
  current_ = last_;
  changed_ = false;
}

// Pads copies, so the values on the form stay as they are. Fields of 3 and 4 characters holding
// "AB" and "C", with one switch at 1, give "AB C   1". A value longer than its field is not cut.
std::string RecordEditor::Image() const {
  std::string image;
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    std::string v = rt_.field_values[i + 1];
    const int length = form_.fields[i].length;
    if (int(v.size()) < length) v.resize(size_t(length), ' ');
    image += v;
  }
  for (size_t i = 0; i < form_.switches.size(); ++i) {
    const int16_t state = rt_.switch_states[i + 1];
    image += char('0' + (state < 0 ? -state : state) % 10);
  }
  return image;
}

void RecordEditor::StoreForm(int16_t result) {
  const int16_t edited = current_ == last_ ? last_ : current_;
  // Set before the early return, so it names the current record even when nothing is stored.
  if (list_.records) rt_.record_edited = edited;
  if (result == 1 || !changed_) return;
  if (list_.records && edited == last_) {
    // last_ may equal the list's size, and then there is no slot to write. changed_ stays true, so
    // the edit still counts as not stored.
    if (size_t(last_) >= list_.records->size()) {
      rt_.tb.m.Beep();  // the list is full: the form stays as it is
      return;
    }
    // With records 2 to 4, last_ is 5 and the new record goes into slot 5. last_ and the count
    // become 6, while the cursor stays at 5, now on a stored record.
    ++last_;
    *list_.count = last_;
  }
  changed_ = false;
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    std::string& v = rt_.field_values[i + 1];
    const int length = form_.fields[i].length;
    if (int(v.size()) < length) v.resize(size_t(length), ' ');
  }
  // A form without a list still has its values padded and its changed mark cleared; only the
  // record is left out.
  if (!list_.records) return;
  (*list_.records)[size_t(edited)] = Image();
  current_ = edited;
}

// Leaves the pointer hidden on both paths. It fills the runtime's values as well as the screen, so
// whatever was typed and not stored is lost.
void RecordEditor::ShowRecord() {
  Toolbox& t = rt_.tb;
  MOUSEPTR(t, 0);
  if (!list_.records || current_ == last_ || size_t(current_) >= list_.records->size()) {
    for (size_t i = 0; i < form_.fields.size(); ++i) {
      rt_.field_values[i + 1].clear();
      DrawFieldBox(t, form_.fields[i]);
    }
    for (size_t i = 0; i < form_.switches.size(); ++i) {
      rt_.switch_states[i + 1] = 0;
      DrawSwitchState(t, form_.switches[i], 0);
    }
    return;
  }
  const std::string& record = (*list_.records)[size_t(current_)];
  int at = 1;
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    const RequesterField& f = form_.fields[i];
    rt_.field_values[i + 1] = Shown(MID(record, at, f.length > 0 ? f.length : 0));
    at += f.length > 0 ? f.length : 0;
    MOUSEPTR(t, 0);
    DrawFieldBox(t, f);
    DrawFieldValue(t, f, rt_.field_values[i + 1]);
  }
  // The digits follow the fields. A record longer than the form (as the
  // panel file rebuilds them) keeps its flags at its end, so they are taken
  // from there.
  const size_t switches = form_.switches.size();
  const size_t image = size_t(FormColumns(form_)) + switches;
  // With 20 field columns and 3 switches the image has 23 characters: a record of that length has
  // its digits at columns 21-23, while one of 143 has them at 141-143.
  const size_t first = record.size() > image ? record.size() - switches : size_t(at - 1);
  for (size_t i = 0; i < switches; ++i) {
    rt_.switch_states[i + 1] = IntVal(MID(record, int(first + i) + 1, 1));
    DrawSwitchState(t, form_.switches[i], rt_.switch_states[i + 1]);
  }
}

bool RecordEditor::Top() {
  if (current_ <= 2) return false;
  current_ = 2;
  ShowRecord();
  return true;
}

void RecordEditor::Bottom() {
  current_ = last_;
  ShowRecord();
}

// The last step leads onto the empty form at last_, one past the stored records.
bool RecordEditor::Next() {
  if (last_ <= current_) return false;
  ++current_;
  ShowRecord();
  return true;
}

bool RecordEditor::Previous() {
  if (current_ <= 2) return false;
  --current_;
  ShowRecord();
  return true;
}

void RecordEditor::Kill() {
  if (!list_.records || current_ >= last_) {
    ShowRecord();  // the new-record form: no stored record to take out
    return;
  }
  if (ConfirmDelete(rt_.tb)) {
    std::vector<std::string>& records = *list_.records;
    // With records 2 to 5 and the cursor at 3, record 5 moves to 3 and slot 5 is cleared, so the
    // list has no gap but changes its order. Deleting record 5 itself copies it onto itself; the
    // cursor then equals the new last_ and the empty form appears.
    records[size_t(current_)] = records[size_t(last_ - 1)];
    records[size_t(last_ - 1)].clear();
    --*list_.count;
    --last_;
  }
  ShowRecord();
}

bool ConfirmDelete(Toolbox& t) {
  Gfx& g = t.m.gfx;
  MOUSEPTR(t, 0);
  // The saved area reaches 6 pixels beyond the panel on every side. If the panel is moved or
  // enlarged, this area and the corner given to Put must follow. The pointer is hidden first so
  // that it is not saved with the picture.
  const std::vector<uint8_t> under = g.Get(257, 145, 566, 241);
  BIGPANEL(t, 151, 263, 235, 560, 5, 0, 7);
  PUTTXT(t, "Confirmation Request", 327, 157, 0);
  PUTTXT(t, "Confirmation Request", 324, 155, 15);
  PUTTXT(t, "Please verify your intent to delete", 262, 173, 15);
  PUTTXT(t, "this record from the database.", 262, 185, 15);
  for (std::string_view r : {kReconsider, kConfirm}) {
    const ButtonRecord b = ButtonRecord::Parse(r);
    DRAWBTN(t, 0, 0, b.x, b.width, b.y, b.height, b.colour, RTRIM(b.label));
  }
  MOUSEPTR(t, 2);
  // Reconsider or Confirm.
  const bool confirm =
      WaitForPressOn(t, t.pointer.x, t.pointer.y, {{202, 265, 232, 408}, {202, 410, 232, 556}}) == 1;
  // The press must not reach the requester under the dialog.
  WAITUP(t);
  MOUSEPTR(t, 0);
  g.Put(257, 145, under, PutAction::kPset);
  MOUSEPTR(t, 2);
  return confirm;
}

}  // namespace qvx
