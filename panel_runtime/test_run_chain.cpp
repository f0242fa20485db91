// The test run's second half: events fire the panel's function records,
// which run built-in commands, chain to another panel file or pop a panel
// over the current one and come back to it.
//
// Pop-over levels: level 0 is the panel the run started on or chained to
// plainly; each pop-over raises the level and takes the values and states
// of the panel below into its level's slot. Display page 1 keeps the
// screen under the first pop-over, so a return to level 0 shows it again
// without redrawing. No page is left for the screen under a second
// pop-over: a return to level 1 or above shows page 1 and draws the panel
// returned to over it again, with its values and switch marks.
#include <algorithm>

#include "panel_runtime/key_search.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/record_editor.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "panel_runtime/test_run_steps.h"
#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// How many panels may lie popped over one another; a further pop-over
// takes the top level's slot.
constexpr int16_t kMostLevels = 100;

enum Flag { kChainFlag, kFollowUpFlag, kPopOverFlag, kPopBackFlag, kResetFlag, kClearFlag };

}  // namespace

void TestRun::Fire(const std::string& event) {
  restart_ = false;
  // A button or keyword without a name raises nothing.
  if (event.empty()) return;
  for (int i = 2; i < rt_.function_count && i < int(rt_.functions.size()); ++i) {
    if (IsEmptySlot(rt_.functions[size_t(i)])) continue;
    const FunctionRecord r = FunctionRecord::Parse(rt_.functions[size_t(i)]);
    if (RTRIM(r.event) != event) continue;
    const char kind = r.command.empty() ? ' ' : r.command[0];
    if (kind == 'D') {
      BuiltIn(r);
    } else if (kind == ' ') {
      if (r.flags[kChainFlag] == 1) {
        Chain(&r);
        return;  // the panel is another now; later records are not looked at
      }
      if (r.flags[kFollowUpFlag] == 1) FollowUp();
    }
    if (finished_) return;
  }
}

// No step names a follow-up event, so there is never one to fire instead;
// an empty name would fire the records without an event name, which could
// fire themselves for ever.
void TestRun::FollowUp() {}

void TestRun::BuiltIn(const FunctionRecord& r) {
  MOUSEPTR(t_, 3);
  const std::string command = RTRIM(r.command);
  std::string& value = keep_.search_value;
  if (command == "DSKKILL") {
    ConfirmDelete(t_);  // neither answer stores anything
  } else if (LEFT(command, 7) == "DSKSORT") {
    value = inkey::kEsc;  // asks for a key field only
    SRCHKEY(rt_, value);
    if (value.empty()) return;
    active_key_ = IntVal(value);  // Esc left in it reads as 0
  } else if (LEFT(command, 7) == "DSKSRCH") {
    value.clear();
    SRCHKEY(rt_, value);
    if (value.empty()) return;
    keep_.record_buffer = value;
    if (LEFT(keep_.record_buffer, 9) == "Not Found") {
      RecordNotFound();
      keep_.record_buffer = std::string(size_t(std::max<int16_t>(rt_.record_length, 0)), ' ');
    }
  } else {
    return;  // the busy pointer is all
  }
  current_field_ = FirstField();
  RecordDisplay();
}

void TestRun::RecordDisplay() {
  if (restart_) return;
  MOUSEPTR(t_, 0);
  const std::string& buffer = keep_.record_buffer;
  int p = 1;
  for (int f : fields_) {
    const FieldRecord r = FieldRecord::Parse(rt_.fields[size_t(f)]);
    const std::string function_name = RTRIM(r.pre_entry);
    if (r.not_in_record && function_name.empty()) continue;
    const int width = std::max<int>(r.width, 0);
    std::string value;
    if (!r.not_in_record) {
      value = RTRIM(MID(buffer, p, width));
      p += width;
    } else {
      // Without a formula of that name the field keeps its own value.
      current_text_ = RTRIM(rt_.field_values[size_t(f)]);
      Compute(function_name);
      value = RTRIM(current_text_);
      if (value == "0") value = std::string(size_t(width), ' ');  // a computed nothing shows blank
    }
    rt_.field_values[size_t(f)] = value;
    DrawField(r, value);
  }
  for (int j = 2; j < rt_.switch_count && j < int(rt_.switch_states.size()); ++j)
    rt_.switch_states[size_t(j)] = IntVal(MID(buffer, p + j - 2, 1)) == 1 ? 1 : 0;
  if (current_field_ > 0) current_text_ = RTRIM(rt_.field_values[size_t(current_field_)]);
  DrawSwitches();
  MOUSEPTR(t_, 2);
}

void TestRun::SaveStep() {
  if (record_changed_ == 0) return;
  // No database lies behind the test run: the record is not written.
  MOUSEPTR(t_, 3);
  record_changed_ = 0;
}

void TestRun::RecordNotFound() {
  Gfx& g = t_.m.gfx;
  MOUSEPTR(t_, 0);
  const std::vector<uint8_t> under = g.Get(180, 104, 434, 216);
  BIGPANEL(t_, 111, 186, 208, 426, 5, 0, 7);
  PUTTXT(t_, "N O T I C E !", 248, 117, 0);
  PUTTXT(t_, "N O T I C E !", 245, 115, 15);
  PUTTXT(t_, "The record you requested ", 202, 137, 15);
  PUTTXT(t_, "could not be  located in", 202, 148, 15);
  PUTTXT(t_, "this database. ", 238, 160, 15);
  DRAWBTN(t_, 0, 0, 194, 222, 186, 15, 4, "Acknowledge");
  MOUSEPTR(t_, 2);
  // The panel's close box or the button.
  WaitForPressOn(t_, t_.pointer.x, t_.pointer.y, {{110, 184, 126, 205}, {183, 189, 204, 420}});
  WAITUP(t_);  // the press is the notice's
  MOUSEPTR(t_, 0);
  g.Put(180, 104, under, PutAction::kPset);
}

bool TestRun::PanelFileExists(const std::string& name) {
  if (name.empty() || name.size() > 8) return false;
  // Opened for random access, a missing file is made empty: its length
  // tells, and it is taken away again. A name DOS refuses is missing.
  FileStatements& files = t_.m.dos.files;
  const std::string file = t_.dirs.panel + name + ".PAN";
  const int number = files.FreeFile();
  if (number == 0 || files.Open(number, file, FileMode::kRandom, 1) != 0) return false;
  uint32_t length = 0;
  files.Lof(number, length);
  files.Close(number);
  if (length == 0) files.Kill(file);
  return length > 0;
}

void TestRun::Chain(const FunctionRecord* r) {
  Gfx& g = t_.m.gfx;
  if (r) {
    MOUSEPTR(t_, 3);
    DrawButtons(true);  // they look disabled
    Highlight(current_button_, 2);
    t_.m.dos.files.Close(1);
    chain_target_ = r->panel;
    keep_.pop_over = r->flags[kPopOverFlag];
    keep_.pop_back = r->flags[kPopBackFlag];
    keep_.reset = r->flags[kResetFlag];
    keep_.clear = r->flags[kClearFlag];
    if (keep_.pop_back != 1 && keep_.reset != 1 && keep_.pop_over == 1) {
      level_ = std::min<int16_t>(int16_t(level_ + 1), kMostLevels);
      SaveLevel();
    }
  }
  // The close box comes in here, with the target and the pop-back flag set.
  redraw_return_ = false;
  if (keep_.pop_back == 1) {
    if (level_ == 0) {
      keep_.pop_back = 0;  // nothing lies below: the panel is drawn as after any chain
    } else {
      MOUSEPTR(t_, 0);
      g.Pcopy(1, 0);
      redraw_return_ = level_ >= 2;
      --level_;
    }
  }

  const std::string target = RTRIM(chain_target_);
  if (!PanelFileExists(target)) {
    // The notice comes over the panel on the screen, which page 1 may not
    // hold after a chain; the run ends with it, so page 1 is free.
    MOUSEPTR(t_, 0);
    g.Pcopy(0, 1);
    EmptyRequester(rt_, 9, 34, 6);
    FILENFND(rt_);
    EmptyRequester(rt_, 9, 34, 6);
    ExitStep();
    return;
  }
  MOUSEPTR(t_, 3);
  CLEAR(rt_);
  t_.buttons = Toolbox::Buttons{};
  t_.field.current_panel_name = chain_target_;
  // The editor holds this panel now: Save proposes its name, not the one
  // the run started with, whose file it would overwrite.
  rt_.panel_name = target;
  std::vector<std::string> lines;
  LoadPanelFile(t_, t_.dirs.panel + target + ".PAN", lines);
  ReadPanelLines(rt_, lines);
  restart_ = true;
  if (keep_.pop_back == 1) RestoreLevel();
}

void TestRun::SaveLevel() {
  if (keep_.levels.size() < size_t(level_)) keep_.levels.resize(size_t(level_));
  PanelRuntime::TestRunKeep::Level& s = keep_.levels[size_t(level_ - 1)];
  s.field_count = rt_.field_count;
  s.switch_count = rt_.switch_count;
  s.values.assign(rt_.field_values.size(), {});
  s.states.assign(rt_.switch_states.size(), 0);
  for (int i = 2; i < rt_.field_count && i < int(rt_.field_values.size()); ++i) {
    s.values[size_t(i)] = rt_.field_values[size_t(i)];
    rt_.field_values[size_t(i)].clear();
  }
  for (int i = 2; i < rt_.switch_count && i < int(rt_.switch_states.size()); ++i) {
    s.states[size_t(i)] = rt_.switch_states[size_t(i)];
    rt_.switch_states[size_t(i)] = 0;
  }
  s.frame = {t_.field.close_box_x, t_.field.close_box_y, t_.field.help_box_x, t_.field.help_box_y};
}

void TestRun::RestoreLevel() {
  if (size_t(level_) >= keep_.levels.size()) return;
  PanelRuntime::TestRunKeep::Level& s = keep_.levels[size_t(level_)];
  // The counts stay those of the file just read: its records are the ones
  // the values go with.
  for (int i = 2; i < s.field_count && i < int(s.values.size()) && i < int(rt_.field_values.size()); ++i) {
    rt_.field_values[size_t(i)] = s.values[size_t(i)];
    s.values[size_t(i)].clear();
  }
  for (int i = 2; i < s.switch_count && i < int(s.states.size()) && i < int(rt_.switch_states.size()); ++i) {
    rt_.switch_states[size_t(i)] = s.states[size_t(i)];
    s.states[size_t(i)] = 0;
  }
  if (level_ == 0) {
    t_.field.close_box_x = s.frame[0];
    t_.field.close_box_y = s.frame[1];
    t_.field.help_box_x = s.frame[2];
    t_.field.help_box_y = s.frame[3];
  }
}

void TestRun::RedrawReturnedPanel() {
  SHOWPANL(rt_, 2);
  MOUSEPTR(t_, 0);
  for (int f : fields_) {
    const std::string& value = rt_.field_values[size_t(f)];
    if (!value.empty()) DrawField(FieldRecord::Parse(rt_.fields[size_t(f)]), value);
  }
  DrawSwitches();
}

}  // namespace qvx
