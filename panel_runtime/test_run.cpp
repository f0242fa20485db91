#include "panel_runtime/test_run.h"

#include <algorithm>

#include "panel_runtime/show_definitions.h"
#include "panel_runtime/formula.h"
#include "panel_runtime/lookup_list.h"
#include "panel_runtime/render.h"
#include "panel_runtime/test_run_steps.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/clock_time.h"
#include "toolbox/filelist.h"
#include "toolbox/fill.h"
#include "toolbox/menubar.h"
#include "toolbox/mod/background_music.h"
#include "toolbox/picklist.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

// Seconds without input before the idle loop plays the sparkles.
constexpr int32_t kIdleSparkleSeconds = 10;
// The pause of a "GOODBYE1" panel, in steps of the counted pauses.
constexpr uint32_t kGoodbyeSteps = 8000;
constexpr int kScreenRight = 639, kScreenBottom = 349;

// Records 2..count-1 of a list that are not empty slots, as far as the list reaches.
template <typename Each>
void EachRecord(const std::vector<std::string>& list, int16_t count, Each each) {
  for (int i = 2; i < count && i < int(list.size()); ++i)
    if (!IsEmptySlot(list[size_t(i)])) each(i, list[size_t(i)]);
}

void ClearButtonStates(Toolbox& t) { t.buttons = Toolbox::Buttons{}; }

bool HasSparkler(const Toolbox& t) {
  for (int i = 2; i <= t.field.sparkler_count && i < int(t.field.sparklers.size()); ++i)
    if (!t.field.sparklers[size_t(i)].empty()) return true;
  return false;
}

}  // namespace

int NextField(int16_t exit_code, const std::vector<int>& fields, int current) {
  if (fields.empty()) return 0;
  const auto it = std::find(fields.begin(), fields.end(), current);
  if (it == fields.end()) return fields.front();
  const size_t at = size_t(it - fields.begin()), n = fields.size();
  switch (exit_code) {
    case field_exit::kUp:
    case field_exit::kShiftTab:
      return fields[(at + n - 1) % n];
    case field_exit::kMouse:
    case field_exit::kSideArrow:
      return current;
    case field_exit::kEnter:  // function keys too
    case field_exit::kDown:
    case field_exit::kTab:
    case field_exit::kPanelBar:
      return fields[(at + 1) % n];
    default:
      return at + 1 < n ? fields[at + 1] : 0;
  }
}

std::string AutoFill(std::string_view options, std::string_view time, std::string_view date) {
  if (OptionOn(options, 7)) return MID(time, 1, 2);
  if (OptionOn(options, 8)) return MID(time, 4, 2);
  if (OptionOn(options, 10)) return MID(date, 1, 2);
  if (OptionOn(options, 11)) return MID(date, 4, 2);
  if (OptionOn(options, 12)) return RIGHT(date, 2);
  return {};
}

bool ChangesRecord(int field, std::string_view value, std::string_view entered) {
  // The blanks an option leaves at the end are not kept, so they change nothing.
  return field >= 4 && RTRIM(value) != RTRIM(entered);
}

void RUNPANEL(PanelRuntime& rt) { TestRun(rt).Run(); }

void TestRun::Run() {
  level_ = 0;
  active_key_ = 1;
  while (!finished_) {
    restart_ = false;
    RestartPoint();
  }
}

void TestRun::FindFields() {
  fields_.clear();
  EachRecord(rt_.fields, rt_.field_count, [&](int i, const std::string&) { fields_.push_back(i); });
}

void TestRun::DrawButtons(bool disabled) {
  MOUSEPTR(t_, 0);
  EachRecord(rt_.buttons, rt_.button_count, [&](int, const std::string& r) {
    const ButtonRecord b = ButtonRecord::Parse(r);
    DRAWBTN(t_, 0, 0, b.x, b.width, b.y, b.height, disabled ? int16_t(8) : b.colour, RTRIM(b.label));
  });
  MOUSEPTR(t_, 2);
}

// Every switch drawn as its state says (the pointer is left hidden): the
// mark when it is on, the clear box when it is off.
void TestRun::DrawSwitches() {
  MOUSEPTR(t_, 0);
  EachRecord(rt_.switches, rt_.switch_count, [&](int j, const std::string& r) {
    if (size_t(j) >= rt_.switch_states.size()) return;
    const SwitchRecord s = SwitchRecord::Parse(r);
    CHECKSW(t_, s.y, s.x, rt_.switch_states[size_t(j)], s.colour, 7, 0, 12, 1);
  });
}

void TestRun::RestartPoint() {
  Gfx& g = t_.m.gfx;
  int16_t buttons = 0;
  MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
  ClearButtonStates(t_);
  // The panel's screen is new: a press that began on the one before
  // reaches nothing on it.
  ForgetPress(t_);
  MOUSEPTR(t_, 0);
  FindFields();

  if (keep_.pop_over != 1) level_ = 0;
  else if (level_ == 1 && keep_.reset != 1) g.Pcopy(0, 1);  // the calling panel's screen stays there
  if (keep_.pop_over == 1 && keep_.reset == 1) level_ = 0;
  if (keep_.reset == 1) t_.m.video.RestoreDefaultPalette();

  if (keep_.pop_back != 1) {
    t_.field.close_box_x = t_.field.close_box_y = t_.field.help_box_x = t_.field.help_box_y = 0;
    if (keep_.clear == 1) WorkAreaBox(t_, 8);
    SHOWPANL(rt_, 2);
    if (keep_.clear == 1) {
      MOUSEPTR(t_, 0);
      g.Pcopy(0, 1);
      MOUSEPTR(t_, 2);
    }
  } else {
    // The screen of the panel returned to comes back without redrawing.
    MOUSEPTR(t_, 0);
    g.Pcopy(1, 0);
    if (redraw_return_) RedrawReturnedPanel();
    redraw_return_ = false;
    MOUSEPTR(t_, 2);
  }
  DrawButtons(false);
  // A switch shows the state it acts on, whatever left it so.
  DrawSwitches();
  MOUSEPTR(t_, 2);

  t_.field.current_panel_name = RTRIM(rt_.panel_header[1]);
  t_.field.sparkle_flag = HasSparkler(t_) ? 1 : 0;

  if (fields_.empty()) {
    // All empty slots count as no fields: nothing would ever take input.
    while (!Stopped()) IdlePass();
    return;
  }
  int length = 0;
  for (int f : fields_) {
    const FieldRecord r = FieldRecord::Parse(rt_.fields[size_t(f)]);
    if (!r.not_in_record) length += std::max<int>(r.width, 0);
  }
  EachRecord(rt_.switches, rt_.switch_count, [&](int, const std::string&) { ++length; });
  rt_.record_length = int16_t(length);
  if (t_.field.current_panel_name == "GOODBYE1") {
    t_.m.Spin(kGoodbyeSteps * kSparkleCountUs);
    ExitStep();
    return;
  }
  t_.m.dos.files.CloseAll();
  keep_.pop_back = 0;
  record_changed_ = 0;
  current_field_ = FirstField();
  FieldLoop();
}

void TestRun::FieldLoop() {
  while (!Stopped()) EnterField();
}

void TestRun::DrawField(const FieldRecord& f, const std::string& value) {
  SMLPANEL(t_, f.y, f.x, int16_t(f.y + 11), int16_t(f.x + 8 * f.width + 4), f.colour, 7, 0);
  if (!value.empty()) PUTTXT(t_, value, int16_t(f.x - 5), int16_t(f.y + 2), 15);
}

void TestRun::EnterField() {
  const int f = current_field_;
  const FieldRecord r = FieldRecord::Parse(rt_.fields[size_t(f)]);
  current_text_ = RTRIM(rt_.field_values[size_t(f)]);
  if (current_text_.empty() && !RTRIM(r.lookup_file).empty()) LookUp(r);
  if (!RTRIM(r.pre_entry).empty()) Compute(RTRIM(r.pre_entry));
  if (!current_text_.empty()) {
    MOUSEPTR(t_, 0);
    DrawField(r, "");
  }
  if (current_text_.empty()) current_text_ = AutoFill(r.options, t_.m.clock.TimeText(), t_.m.clock.DateText());

  rt_.second_colour = r.colour;
  int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
  for (;;) {
    ClearButtonStates(t_);
    MOUSEPTR(t_, 0);
    TEXTEDIT(t_, int16_t(r.y + 1), int16_t(r.x + 3), r.width, 0, r.options, rt_.second_colour, error, esc, exit_code,
             function_key, current_text_, r.valid_entries);
    if (error != 1) break;
    t_.m.Beep();
  }
  if (ChangesRecord(f, rt_.field_values[size_t(f)], current_text_)) record_changed_ = 1;
  rt_.field_values[size_t(f)] = RTRIM(current_text_);
  // Its result goes to the current text only, which the next field replaces.
  if (!RTRIM(r.post_entry).empty()) Compute(RTRIM(r.post_entry));
  if (esc == 1) {
    ExitStep();
    return;
  }
  switch (exit_code) {
    case field_exit::kMouse:
      already_pressed_ = 1;
      ClickDispatch();
      break;  // the same field again, or the first after a built-in command
    case field_exit::kSideArrow:
      KeyboardSelection();
      break;
    case field_exit::kPanelBar:
      MenuBarCheck();
      if (!Stopped()) current_field_ = NextField(exit_code, fields_, current_field_);
      break;
    default: {
      const int next = NextField(exit_code, fields_, f);
      if (next != 0) {
        current_field_ = next;
        break;
      }
      IdlePass();
      if (!Stopped()) current_field_ = FirstField();
    }
  }
}

void TestRun::IdlePass() {
  int16_t x = 0, y = 0, buttons = 0;
  MOUSEPOS(t_, x, y, buttons);
  MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
  if (x != t_.pointer.x || y != t_.pointer.y) keep_.idle_armed = 0;
  if (!keep_.idle_armed && fields_.empty()) CLOCKARM(t_, keep_.idle_armed, keep_.idle_seconds);
  int32_t now = 0;
  CLOCKSEC(t_, now);
  if (keep_.idle_armed && t_.field.sparkle_flag &&
      ClockElapsed(keep_.idle_seconds, now, kSecondsPerDay) >= kIdleSparkleSeconds) {
    std::string key;
    SPARKLE(t_, t_.field.sparklers, t_.field.sparkler_count, keep_.idle_armed, key);
    keep_.idle_armed = 0;  // re-armed on the next pass: every 10 idle seconds
  }

  already_pressed_ = 0;
  MenuBarCheck();
  if (Stopped()) return;

  const std::string key = t_.m.Inkey();
  if (key == inkey::kEsc || (t_.pointer.y >= 0 && t_.pointer.y <= 28)) {
    ExitStep();
    return;
  }
  if (!key.empty()) keep_.idle_armed = 0;
  if (key == inkey::kLeft || key == inkey::kRight) {
    KeyboardSelection();
    // The selection fired the button's event already; it fires once.
    if (enter_ && !Stopped()) SaveStep();
  }
}

void TestRun::MenuBarCheck() {
  const Toolbox::FieldContext& c = t_.field;
  const int16_t x = t_.pointer.x, y = t_.pointer.y;
  if (!c.panel_menu_bar.empty() && c.close_box_x > 0 && c.close_box_y > 0 && c.help_box_x > 0 && c.help_box_y > 0 &&
      c.close_box_y + 16 < y && y < c.close_box_y + 31 && c.close_box_x < x && x < c.help_box_x + 20) {
    std::string keyword;
    const std::string bar = c.panel_menu_bar;  // a chain replaces it
    const int16_t top = int16_t(c.close_box_y + 1);
    // MENUBAR leaves a pull-down on the screen when the pointer reaches the
    // close box ("BAIL!"). Page 1 holds the run's first screen, without the
    // values typed since: the bar's rows and all below them are kept here
    // instead, to take the pull-down off again.
    Gfx& g = t_.m.gfx;
    const int kept_top = std::min(top + 16, kScreenBottom);
    const std::vector<uint8_t> under = g.Get(0, kept_top, kScreenRight, kScreenBottom);
    MENUBAR(t_, bar, top, int16_t(c.close_box_x + 1), c.help_box_y, int16_t(c.help_box_x + 20), 0, keyword);
    if (keyword == "BAIL!") {
      MOUSEPTR(t_, 0);
      g.Put(0, kept_top, under, PutAction::kPset);
      MOUSEPTR(t_, 2);
    }
    if (!keyword.empty()) {
      // The press that chose it is not a click on what lay under the menu.
      WAITUP(t_);
      ClearButtonStates(t_);
      Fire(keyword);
      return;
    }
  }
  ClickDispatch();
}

void TestRun::ClickDispatch() {
  const int16_t click = already_pressed_;
  // Once acted on, a press is over: it must reach nothing else, and the
  // pointer resting afterwards must not complete a click.
  auto done = [&] {
    WAITUP(t_);
    ClearButtonStates(t_);
  };

  // A switch takes the press that left a field, or a click of its own: a
  // pointer merely resting on it does not flip it.
  EachRecord(rt_.switches, rt_.switch_count, [&](int i, const std::string& record) {
    const SwitchRecord s = SwitchRecord::Parse(record);
    int16_t state = rt_.switch_states[size_t(i)];
    const int16_t before = state;
    CHECKBOX(t_, s.y, s.x, state, s.colour, 7, 0, 12, click);
    if (state != before) record_changed_ = 1;
    rt_.switch_states[size_t(i)] = state;
  });

  for (int i = 2; i < rt_.button_count && i < int(rt_.buttons.size()); ++i) {
    if (IsEmptySlot(rt_.buttons[size_t(i)])) continue;
    const ButtonRecord b = ButtonRecord::Parse(rt_.buttons[size_t(i)]);
    int16_t hit = 0;
    BTNHIT(t_, b.y, b.x, int16_t(b.y + b.height), int16_t(b.x + b.width), hit, click);
    if (hit == 0) continue;
    done();
    current_button_ = i;
    if (record_changed_) {
      Highlight(i, 2);
      SaveStep();
      Highlight(i, 8);
    }
    MOUSEPTR(t_, 0);
    Highlight(i, 2);
    Fire(RTRIM(b.command));
    if (!restart_) Highlight(i, 8);
    return;
  }

  for (int i = 2; i < rt_.icon_button_count && i < int(rt_.icon_buttons.size()); ++i) {
    if (IsEmptySlot(rt_.icon_buttons[size_t(i)])) continue;
    const IconButtonRecord b = IconButtonRecord::Parse(rt_.icon_buttons[size_t(i)]);
    int16_t hit = 0;
    BTNHIT(t_, b.y, b.x, int16_t(b.y + 39), int16_t(b.x + 49), hit, click);
    if (hit == 0) continue;
    done();
    SaveStep();
    MOUSEPTR(t_, 0);
    Fire(RTRIM(b.command));
    return;
  }

  const Toolbox::FieldContext& c = t_.field;
  int16_t hit = 0;
  BTNHIT(t_, c.close_box_y, c.close_box_x, int16_t(c.close_box_y + 16), int16_t(c.close_box_x + 21), hit, click);
  if (hit != 0) {
    done();
    chain_target_ = rt_.next_panel_name;
    keep_.pop_back = rt_.link_options[0];
    Chain(nullptr);
    return;
  }
  BTNHIT(t_, c.help_box_y, c.help_box_x, int16_t(c.help_box_y + 16), int16_t(c.help_box_x + 21), hit, click);
  if (hit != 0) {
    done();
    SHOWHELP(t_);
    return;
  }
  if (click != 0) done();
}

void TestRun::Highlight(int button, int16_t colour) {
  if (button < 2 || button >= int(rt_.buttons.size()) || IsEmptySlot(rt_.buttons[size_t(button)])) return;
  const ButtonRecord b = ButtonRecord::Parse(rt_.buttons[size_t(button)]);
  MarkButton(t_, b.x, b.y, b.width, b.height, colour);
}

void TestRun::KeyboardSelection() {
  enter_ = false;
  const int first = 2, last = std::min<int>(rt_.button_count, int(rt_.buttons.size())) - 1;
  if (last < first) return;
  current_button_ = first;
  Highlight(current_button_, 2);
  for (;;) {
    const std::string key = t_.m.Inkey();
    int16_t buttons = 0;
    MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
    MOUSEPTR(t_, 2);
    if (buttons == 1) {
      Highlight(current_button_, 8);
      return;
    }
    if (key.empty()) continue;
    Highlight(current_button_, 8);
    if (key == inkey::kRight || key == inkey::kLeft) {
      if (key == inkey::kRight) current_button_ = current_button_ == last ? first : current_button_ + 1;
      else current_button_ = current_button_ == first ? last : current_button_ - 1;
      Highlight(current_button_, 2);
      continue;
    }
    if (key == inkey::kEnter) {
      const std::string& record = rt_.buttons[size_t(current_button_)];
      const std::string event = IsEmptySlot(record) ? std::string() : RTRIM(ButtonRecord::Parse(record).command);
      enter_ = true;
      Fire(event);
    }
    return;
  }
}

void TestRun::Compute(const std::string& function_name) {
  for (int i = 2; i < rt_.function_count && i < int(rt_.functions.size()); ++i) {
    if (IsEmptySlot(rt_.functions[size_t(i)])) continue;
    const FunctionRecord r = FunctionRecord::Parse(rt_.functions[size_t(i)]);
    std::string formula = RTRIM(r.formula);
    if (RTRIM(r.event) != function_name || formula.empty()) continue;
    CALCFUNC(rt_, formula, 0);
    current_text_ = TRIM(formula);
    return;
  }
  FollowUp();
}

void TestRun::LookUp(const FieldRecord& f) {
  MOUSEPTR(t_, 0);
  LookupTable table;
  // Names from the records go to DOS as they are: one it refuses, like a
  // missing file, gets a beep and no list.
  if (LoadLookupList(t_, RTRIM(f.lookup_file) + ".PAN", table) != 0) {
    t_.m.Beep();
    MOUSEPTR(t_, 2);
    return;
  }
  active_key_ = table.KeyNumber(f.lookup_entry, active_key_);
  std::string list = IndexListName(f.lookup_file, active_key_);
  {
    ListReader index(t_);
    if (index.Open(list + ".IDX") != ListFault::kNone) {
      t_.m.Beep();
      MOUSEPTR(t_, 2);
      return;
    }
  }
  int16_t bottom = 244;
  std::string mode = "PCOPY";
  PICKLIST(t_, 36, 56, bottom, 9, 1, 4, list, mode, "Valid Entries");
  if (list == "ABORT" || list == "HELP") return;

  current_text_ = list;
  if (RTRIM(list) == "Not Found...") {
    RecordNotFound();
  } else {
    // The field takes its own entry's part of the row, not the whole row.
    if (table.Holds(f.lookup_entry)) current_text_ = table.Part(f.lookup_entry, list);
    const std::string name = RTRIM(f.name);
    for (int j : fields_) {
      const FieldRecord other = FieldRecord::Parse(rt_.fields[size_t(j)]);
      const std::string trigger = RTRIM(other.lookup_trigger);
      if (!trigger.empty() && trigger == name) rt_.field_values[size_t(j)] = table.Part(other.lookup_entry, list);
    }
  }
  ShowFields();
}

void TestRun::ShowFields() {
  MOUSEPTR(t_, 0);
  for (int j : fields_) DrawField(FieldRecord::Parse(rt_.fields[size_t(j)]), rt_.field_values[size_t(j)]);
  MOUSEPTR(t_, 2);
}

void TestRun::ExitStep() {
  t_.m.dos.files.CloseAll();
  STOPMOD(t_);
  t_.field.sparkle_flag = 0;
  finished_ = true;
}

}  // namespace qvx
