#include "panel_runtime/dialog.h"

#include <string>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/show_definitions.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/notice.h"
#include "panel_runtime/record_editor.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "toolbox/buttons.h"
#include "toolbox/filelist.h"
#include "toolbox/filetrap.h"
#include "toolbox/keyboard.h"
#include "toolbox/picklist.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

using enum HotSpotAction;

// In the order the runner tries them; the first of each requester is the
// close box of its frame, the pickers sit beside the name field.
constexpr HotSpot kHotSpots[] = {
    {"fielddef", {58, 50, 74, 71}, kLeave},       {"swtchdef", {88, 301, 104, 322}, kLeave},
    {"bbutndef", {56, 269, 73, 291}, kLeave},     {"bicbdefs", {46, 264, 62, 285}, kLeave},
    {"funcdefs", {119, 17, 135, 38}, kLeave},     {"savefile", {59, 80, 75, 101}, kCancel},
    {"iconpanl", {73, 218, 89, 239}, kCancel},    {"bicbdefs", {46, 504, 62, 525}, kIconPicker},
    {"iconpanl", {73, 467, 89, 489}, kIconPicker}, {"pcxovlay", {63, 167, 79, 188}, kCancel},
    {"pcxovlay", {63, 447, 79, 468}, kPcxPicker}, {"gifovlay", {63, 167, 79, 188}, kCancel},
    {"gifovlay", {63, 447, 79, 468}, kGifPicker}, {"audiodef", {85, 186, 101, 207}, kCancel},
    {"audiodef", {85, 463, 101, 485}, kModPicker},
};

// Esc and the pointer in the menu bar band cancel these. Open's name
// dialog is one of them: left so, it must not load the name typed.
bool Cancelling(std::string_view name) {
  return name == "savefile" || name == "iconpanl" || name == "pcxovlay" || name == "gifovlay" || name == "audiodef" ||
         name == "LOADPANL";
}

bool DrawnOnly(std::string_view name) { return name == "ribbon" || name == "goodbye"; }

// The lines of one kind up to the first empty one, at most `bound`; true
// when every scanned line was filled (the kind then takes no part).
template <typename Part, typename Read>
bool ScanLines(const std::vector<std::string>& lines, int bound, Read read, std::vector<Part>& drawn) {
  drawn.clear();
  for (int i = 1; i <= bound; ++i) {
    if (size_t(i) >= lines.size() || lines[size_t(i)].empty()) return false;
    drawn.push_back(read(lines[size_t(i)]));
  }
  return true;
}

class Dialog {
 public:
  Dialog(PanelRuntime& rt, int16_t& result)
      : rt_(rt), t_(rt.tb), result_(result), name_(rt.tb.field.current_panel_name), editor_(rt, name_, form_) {}

  void Run();

 private:
  void Redraw();
  void Scan();
  void DrawFieldBoxes();
  void DrawSwitchBoxes();
  void DrawButtons();
  void DrawSwitchStates();
  void DrawForm();
  void Prefill();

  void FieldLoop();
  void NoFieldsPass();
  void ClickDispatch(bool pressed);
  void KeyboardSelection();
  void Mark(const RequesterButton& b, int16_t colour);
  void Execute(const std::string& command);
  void Picker(HotSpotAction action);
  void Place(const std::function<void(PanelRuntime&)>& step);
  void PlaceIcon();
  void EmptyEntries(int fields, int switches, int buttons);
  void Unreadable();
  void Finish();

  bool Field1Counts() const {
    const std::string& o = form_.fields.front().options;
    return OptionOn(o, 1) || OptionOn(o, 4) || OptionOn(o, 9);
  }

  PanelRuntime& rt_;
  Toolbox& t_;
  int16_t& result_;
  const std::string name_;
  RequesterForm form_;  // the fields and switches that take part
  std::vector<RequesterField> drawn_fields_;
  std::vector<RequesterSwitch> drawn_switches_;
  std::vector<RequesterButton> buttons_;  // drawn
  size_t active_buttons_ = 0;             // of them, those that answer
  RecordEditor editor_;
  bool finished_ = false;
  int field_ = 1;       // the field loop's field
  int next_field_ = 0;  // set by a command: the field to go on with
};

void Dialog::Redraw() {
  SHOWPANL(rt_, 1);
  // A requester's own frame is never the designed panel's.
  t_.field.close_box_x = t_.field.close_box_y = t_.field.help_box_x = t_.field.help_box_y = 0;
}

void Dialog::Scan() {
  if (ScanLines(rt_.req_fields, kDialogFieldLines, ReadRequesterField, drawn_fields_)) form_.fields.clear();
  else form_.fields = drawn_fields_;
  if (ScanLines(rt_.req_switches, kDialogSwitchLines, ReadRequesterSwitch, drawn_switches_)) form_.switches.clear();
  else form_.switches = drawn_switches_;
  active_buttons_ = ScanLines(rt_.req_buttons, kDialogButtonLines, ReadRequesterButton, buttons_) ? 0 : buttons_.size();
}

void Dialog::DrawFieldBoxes() {
  MOUSEPTR(t_, 0);
  for (const RequesterField& f : drawn_fields_) DrawFieldBox(t_, f);
}

void Dialog::DrawSwitchBoxes() {
  MOUSEPTR(t_, 0);
  for (const RequesterSwitch& s : drawn_switches_) DrawSwitchBox(t_, s);
}

void Dialog::DrawButtons() {
  MOUSEPTR(t_, 0);
  for (const RequesterButton& b : buttons_)
    DRAWBTN(t_, b.number, IntVal(b.command), b.x, b.width, b.y, b.height, b.colour, b.label);
}

// Each switch as the state it acts on says.
void Dialog::DrawSwitchStates() {
  for (size_t i = 0; i < form_.switches.size(); ++i) DrawSwitchState(t_, form_.switches[i], rt_.switch_states[i + 1]);
}

// The values and states the form holds, over boxes drawn empty.
void Dialog::DrawForm() {
  for (size_t i = 0; i < form_.fields.size(); ++i) {
    MOUSEPTR(t_, 0);
    DrawFieldValue(t_, form_.fields[i], RTRIM(rt_.field_values[i + 1]));
  }
  DrawSwitchStates();
}

void Dialog::Prefill() {
  if (name_ == "savefile") {
    rt_.switch_states[1] = rt_.link_options[0];
    rt_.switch_states[2] = rt_.link_options[1];
    rt_.field_values[1] = rt_.panel_name;
    rt_.field_values[2] = rt_.panel_header[2];
  } else if (name_ == "audiodef") {
    rt_.field_values[1] = rt_.music_name;
    for (size_t i = 0; i < 3; ++i) rt_.switch_states[i + 1] = rt_.music_flags[i];
  } else {
    return;
  }
  for (size_t i = 0; i < form_.fields.size(); ++i) rt_.field_values[i + 1] = RTRIM(rt_.field_values[i + 1]);
  DrawForm();
}

void Dialog::Run() {
  if (!DrawnOnly(name_) && (rt_.requester_error != 0 || rt_.requester_lines == 0)) {
    Unreadable();
    return;
  }
  Redraw();
  if (DrawnOnly(name_)) {
    Finish();
    return;
  }
  Scan();
  DrawFieldBoxes();
  DrawSwitchBoxes();
  DrawButtons();
  // A switch the caller left on shows so: the dialog acts on that state.
  DrawSwitchStates();
  EmptyKeyboard(t_);
  // The press that asked for the dialog is none on its buttons.
  ForgetPress(t_);
  if (name_ != "audiodef") {
    if (form_.fields.empty()) {
      while (!finished_) NoFieldsPass();
      Finish();
      return;
    }
    int length = 0;
    for (const RequesterField& f : form_.fields) length += f.length;
    rt_.record_length = int16_t(length + int(form_.switches.size()));
    editor_.SetUp();
  }
  Prefill();
  FieldLoop();
  Finish();
}

void Dialog::FieldLoop() {
  field_ = 1;
  while (!finished_) {
    const int n = int(form_.fields.size());
    if (field_ < 1 || field_ > n) {
      NoFieldsPass();
      field_ = 1;
      next_field_ = 0;
      continue;
    }
    const RequesterField f = form_.fields[size_t(field_ - 1)];
    MOUSEPTR(t_, 2);
    rt_.second_colour = f.colour;
    std::string text = RTRIM(rt_.field_values[size_t(field_)]);
    int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
    for (;;) {
      TEXTEDIT(t_, int16_t(f.y + 1), int16_t(f.x + 3), f.length, f.mode, f.options, rt_.second_colour, error, esc,
               exit_code, function_key, text, "");
      if (error != 1) break;
      t_.m.Beep();
    }
    if (esc == 1 && Cancelling(name_)) {
      result_ = 2;
      return;
    }
    if (text != rt_.field_values[size_t(field_)] && (field_ != 1 || Field1Counts())) editor_.MarkChanged();
    rt_.field_values[size_t(field_)] = RTRIM(text);

    switch (exit_code) {
      case field_exit::kUp:
      case field_exit::kShiftTab:
        field_ = field_ > 1 ? field_ - 1 : n;
        break;
      case field_exit::kMouse:
        ClickDispatch(true);
        break;
      case field_exit::kSideArrow:
        KeyboardSelection();
        break;
      case field_exit::kMenuBand:
        if (Cancelling(name_)) result_ = 2;
        return;
      case field_exit::kPanelBar:
        break;
      default:  // Enter, a function key, Esc here, Down, Tab
        ++field_;
        break;
    }
    if (next_field_ != 0) {
      field_ = next_field_;
      next_field_ = 0;
    }
  }
}

void Dialog::NoFieldsPass() {
  ClickDispatch(false);
  if (finished_) return;
  const std::string key = t_.m.Inkey();
  if (key == inkey::kEsc) finished_ = true;
  else if (key == inkey::kLeft || key == inkey::kRight) KeyboardSelection();
}

void Dialog::ClickDispatch(bool pressed) {
  const int16_t click = pressed ? 1 : 0;
  // Without fields nothing was pressed yet: the hot spots want the left
  // button down, and switches and buttons their own click.
  bool down = pressed;
  if (!pressed) {
    int16_t buttons = 0;
    MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
    down = buttons == 1;
  }
  const int16_t x = t_.pointer.x, y = t_.pointer.y;
  if (down) {
    for (const HotSpot& h : kHotSpots) {
      if (h.requester != name_ || !h.box.Contains(x, y)) continue;
      if (!PressBeganIn(t_, h.box)) continue;  // a press from elsewhere passing over
      if (h.action == kLeave || h.action == kCancel) {
        if (h.action == kCancel) result_ = 2;
        finished_ = true;
        return;
      }
      // The press was the picker's: it reaches no switch or button under
      // where the list is left.
      Picker(h.action);
      return;
    }
  }

  for (size_t i = 0; i < form_.switches.size(); ++i) {
    const RequesterSwitch& s = form_.switches[i];
    int16_t state = rt_.switch_states[i + 1];
    const int16_t before = state;
    CHECKBOX(t_, s.y, s.x, state, s.colour, 7, 0, 12, click);
    rt_.switch_states[i + 1] = state;
    if (state == before) continue;
    editor_.MarkChanged();
    if (name_ == "pcxovlay" && state == 1 && (i == 0 || i == 1)) rt_.switch_states[i == 0 ? 2 : 1] = 0;
  }
  if (name_ == "pcxovlay" || name_ == "gifovlay" || name_ == "audiodef")
    for (size_t i = 0; i < form_.switches.size(); ++i) {
      const RequesterSwitch& s = form_.switches[i];
      CHECKSW(t_, s.y, s.x, rt_.switch_states[i + 1], s.colour, 7, 0, 12, click);
    }

  for (size_t i = 0; i < active_buttons_; ++i) {
    const RequesterButton& b = buttons_[i];
    int16_t hit = 0;
    BTNHIT(t_, b.y, b.x, int16_t(b.y + b.height), int16_t(b.x + b.width), hit, click);
    if (hit == 0) continue;
    if (result_ == 0) editor_.StoreForm(result_);
    MOUSEPTR(t_, 0);
    WAITUP(t_);  // one press, one command
    Execute(b.command);
    break;
  }
  if (pressed) {
    // That press is dealt with; left held, it would turn a later pointer
    // that merely rests on a button or a switch into a click.
    t_.buttons.btnhit_held = t_.buttons.checkbox_held = t_.buttons.checksw_held = 0;
  }
}

void Dialog::Mark(const RequesterButton& b, int16_t colour) { MarkButton(t_, b.x, b.y, b.width, b.height, colour); }

void Dialog::KeyboardSelection() {
  if (active_buttons_ == 0) return;
  const size_t n = active_buttons_;
  size_t at = 0;
  Mark(buttons_[at], 2);
  for (;;) {
    const std::string key = t_.m.Inkey();
    int16_t buttons = 0;
    MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
    if (buttons != 0) {
      Mark(buttons_[at], 8);
      return;
    }
    if (key.empty()) continue;
    Mark(buttons_[at], 8);
    if (key == inkey::kRight || key == inkey::kLeft) {
      at = key == inkey::kRight ? (at + 1) % n : (at + n - 1) % n;
      Mark(buttons_[at], 2);
      continue;
    }
    if (key == inkey::kEnter) {
      if (result_ == 0) editor_.StoreForm(result_);
      MOUSEPTR(t_, 0);
      Execute(buttons_[at].command);
    }
    return;
  }
}

void Dialog::Execute(const std::string& c) {
  if (c == "FILENOTFOUND" || c == "EXIT" || c == "CONTINUE") {
    finished_ = true;
  } else if (c == "LOADITUP" || c == "ACCEPT" || c == "SAVEFILE") {
    result_ = 0;
    finished_ = true;
  } else if (c == "CANCELLOAD") {
    result_ = 9;
    finished_ = true;
  } else if (c == "CANCEL") {
    result_ = 2;
    finished_ = true;
  } else if (c == "DSKTOP") {
    editor_.Top();
  } else if (c == "DSKBOTM") {
    editor_.Bottom();
  } else if (c == "DSKNEXT") {
    if (editor_.Next()) next_field_ = 1;
  } else if (c == "DSKPRVS") {
    if (editor_.Previous()) next_field_ = 1;
  } else if (c == "DSKKILL") {
    editor_.Kill();
  } else if (c == "DBUTPLAC") {
    Place(rt_.placement.DBUTPLAC);
  } else if (c == "DFLDPLAC") {
    Place(rt_.placement.DFLDPLAC);
  } else if (c == "DSWCPLAC") {
    Place(rt_.placement.DSWCPLAC);
  } else if (c == "DICBPLAC") {
    PlaceIcon();
  }
}

void Dialog::Picker(HotSpotAction action) {
  MOUSEPTR(t_, 0);
  WAITUP(t_);
  t_.m.gfx.Pcopy(1, 0);
  // No list at all (MASKLIST beeped) is as one closed at once.
  const std::string file = MASKLIST(t_, std::string(PickerMask(action)));
  if (!file.empty()) {
    std::string list = file, mode = "PCOPY";
    int16_t bottom = 334;
    PICKLIST(t_, 56, 56, bottom, 9, 1, 4, list, mode, "Valid Entries");
    if (list != "ABORT" && list != "HELP") rt_.field_values[1] = LEFT(list, 8);
    t_.m.dos.files.Kill(file);
  }
  Redraw();
  DrawFieldBoxes();
  DrawSwitchBoxes();
  DrawButtons();
  // The form comes back as it stands, the chosen name in field 1.
  DrawForm();
  if (action == kIconPicker) next_field_ = field_ + 1;
}

void Dialog::Place(const std::function<void(PanelRuntime&)>& step) {
  if (rt_.field_values[2].empty()) return;
  if (step) step(rt_);
  Redraw();
  DrawButtons();
  DrawSwitchBoxes();
  editor_.ShowRecord();
}

void Dialog::EmptyEntries(int fields, int switches, int buttons) {
  for (int i = 1; i <= fields; ++i) rt_.req_fields[size_t(i)].clear();
  for (int i = 1; i <= switches; ++i) {
    rt_.req_switches[size_t(i)].clear();
    rt_.switch_states[size_t(i)] = 0;
  }
  for (int i = 1; i <= buttons; ++i) rt_.req_buttons[size_t(i)].clear();
}

void Dialog::PlaceIcon() {
  if (rt_.field_values[2].empty()) return;
  const std::string& name = rt_.field_values[1];
  // Not under the trap: a name DOS refuses is an icon not found. The
  // blanks that fill the name are not part of it for DOS.
  const bool missing =
      RTRIM(name).empty() || ExistenceTest(t_, t_.dirs.icon + RTRIM(name) + ".ICO") != FileFound::kPresent;
  if (!missing) {
    if (rt_.placement.DRAGICON) rt_.placement.DRAGICON(rt_);
    const DefinitionList& list = editor_.List();
    if (list.records && size_t(rt_.record_edited) < list.records->size()) {
      std::string& record = (*list.records)[size_t(rt_.record_edited)];
      PutColumns(record, icon_button_columns::kX.first, NumberField(t_.pointer.x, 3));
      PutColumns(record, icon_button_columns::kY.first, NumberField(t_.pointer.y, 3));
    }
    Redraw();
    DrawButtons();
    DrawSwitchBoxes();
    editor_.ShowRecord();
    return;
  }
  // Button 7 is the form's Done: gone too, so the notice shows none of it.
  EmptyEntries(9, 34, 7);
  FILENFND(rt_);
  EmptyEntries(9, 34, 7);
  t_.field.current_panel_name = "bicbdefs";
  LOADREQ(rt_);
  Redraw();
  Scan();
  DrawButtons();
  DrawSwitchBoxes();
  editor_.ShowRecord();
}

// A requester file missing, unreadable or without a line would give a
// dialog with nothing to see or press: it is told, and counts as cancelled,
// so that its command ends there.
void Dialog::Unreadable() {
  t_.m.Beep();
  MOUSEPTR(t_, 0);
  t_.m.gfx.Pcopy(1, 0);
  NOTICEBOX(t_, "This dialog cannot be shown:", name_ + ".REQ", "is missing or damaged.",
            "Install it again to use it.");
  WAITUP(t_);  // the press that acknowledged it is the notice's
  result_ = 2;
  Finish();
}

void Dialog::Finish() {
  finished_ = true;
  MOUSEPTR(t_, 0);
  if (!DrawnOnly(name_)) t_.m.gfx.Pcopy(1, 0);
}

}  // namespace

std::span<const HotSpot> HotSpots() { return kHotSpots; }

std::string_view PickerMask(HotSpotAction action) {
  switch (action) {
    case kModPicker: return "*.MOD";
    case kPcxPicker: return "*.PCX";
    case kGifPicker: return "*.GIF";
    case kIconPicker: return "*.ICO";
    case kLeave:
    case kCancel: break;
  }
  return "";
}

void DOPANEL(PanelRuntime& rt, int16_t& result) { Dialog(rt, result).Run(); }

}  // namespace qvx
