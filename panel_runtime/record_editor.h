#pragma once
// The definition record editor: while the dialog runner runs one of the
// five definition requesters, the form edits one list of the designed
// panel's definition records.
//
//   "fielddef" field records       "swtchdef" switch records
//   "bbutndef" button records      "bicbdefs" icon button records
//   "funcdefs" function records    any other requester: no list
//
// The cursor: `last` is the list's count (at least 2), the new-record slot;
// `current` is the record the form shows, starting at `last` (the
// new-record form with the values the caller left). The record image of
// the form is its field values, each blank-padded to its field's length,
// then the last digit of each switch state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel_runtime/requester.h"
#include "panel_runtime/runtime.h"

namespace qvx {

// A requester's fields and switches as the runner takes part with them.
struct RequesterForm {
  std::vector<RequesterField> fields;
  std::vector<RequesterSwitch> switches;
};

// The form's parts as the runner draws them: the field box (8 pixels a
// character plus 5 wide, 12 high), its value at (x - 5, y + 2) in colour 15,
// and a switch box of 12 by 9 with its mark in colour 12.
void DrawFieldBox(Toolbox& t, const RequesterField& f);
void DrawFieldValue(Toolbox& t, const RequesterField& f, const std::string& value);
void DrawSwitchBox(Toolbox& t, const RequesterSwitch& s);
void DrawSwitchState(Toolbox& t, const RequesterSwitch& s, int16_t state);

// The list a requester edits; `records` is null for other requesters.
struct DefinitionList {
  std::vector<std::string>* records = nullptr;
  int16_t* count = nullptr;
};
DefinitionList ListOf(PanelRuntime& rt, std::string_view requester);

class RecordEditor {
 public:
  RecordEditor(PanelRuntime& rt, std::string_view requester, const RequesterForm& form);

  // The cursor at the start of a dialog.
  void SetUp();
  // A field value (other than an exempt field 1) or a switch state changed.
  void MarkChanged() { changed_ = true; }
  bool Changed() const { return changed_; }

  // Before a button's command: with `result` 0 a changed form becomes the
  // record being edited (appended on the new-record form; a full list keeps
  // the form and beeps). The form's values are blank-padded in place.
  void StoreForm(int16_t result);
  // The record at current on the form (the empty form at last), drawn.
  void ShowRecord();

  // The navigation commands; true when the cursor moved (the field loop
  // then starts again at field 1 for DSKNEXT and DSKPRVS).
  bool Top();
  void Bottom();
  bool Next();
  bool Previous();
  // The delete with its confirmation dialog; the list's last record moves
  // into the gap. On the new-record form there is nothing to delete.
  void Kill();

  std::string Image() const;
  int16_t Last() const { return last_; }
  int16_t Current() const { return current_; }
  const DefinitionList& List() const { return list_; }

 private:
  PanelRuntime& rt_;
  const RequesterForm& form_;
  DefinitionList list_;
  int16_t last_ = 2, current_ = 2;
  bool changed_ = false;
};

// The confirmation dialog of DSKKILL: true for Confirm, false for
// Reconsider. Draws over the screen and puts back what it covered.
bool ConfirmDelete(Toolbox& t);

}  // namespace qvx
