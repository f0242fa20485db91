#pragma once
// The steps of one test run, shared by its two halves: the screen, fields
// and events (test_run.cpp) and the functions, chaining and pop-over
// (test_run_chain.cpp). Only RUNPANEL makes one.
#include <cstdint>
#include <string>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/runtime.h"

namespace qvx {

class TestRun {
 public:
  explicit TestRun(PanelRuntime& rt) : rt_(rt), t_(rt.tb), keep_(rt.test_run) {}
  void Run();

 private:
  // Screen, fields and events.
  void RestartPoint();
  void FindFields();
  void DrawButtons(bool disabled);
  void DrawSwitches();
  void FieldLoop();
  void EnterField();
  void IdlePass();
  void MenuBarCheck();
  void ClickDispatch();
  void KeyboardSelection();
  void Highlight(int button, int16_t colour);
  void Compute(const std::string& function_name);
  void LookUp(const FieldRecord& f);
  void ShowFields();
  void DrawField(const FieldRecord& f, const std::string& value);
  void ExitStep();
  bool Stopped() const { return finished_ || restart_; }
  int FirstField() const { return fields_.empty() ? 0 : fields_.front(); }

  // Functions, chaining and pop-over.
  void Fire(const std::string& event);
  void BuiltIn(const FunctionRecord& r);
  void FollowUp();
  void RecordDisplay();
  void SaveStep();
  void RecordNotFound();
  void Chain(const FunctionRecord* r);
  bool PanelFileExists(const std::string& name);
  void SaveLevel();
  void RestoreLevel();
  void RedrawReturnedPanel();

  PanelRuntime& rt_;
  Toolbox& t_;
  PanelRuntime::TestRunKeep& keep_;

  bool finished_ = false;
  bool restart_ = false;
  int16_t level_ = 0;        // pop-over level
  int16_t active_key_ = 1;   // set by DSKSORT and by a look-up
  int16_t record_changed_ = 0;
  std::vector<int> fields_;  // the field records in order, empty slots left out
  int current_field_ = 0;
  std::string current_text_;
  int16_t already_pressed_ = 0;
  int current_button_ = 0;
  bool enter_ = false;       // the keyboard selection ended with Enter
  std::string chain_target_;
  bool redraw_return_ = false;  // a return to a level whose screen no page keeps
};

}  // namespace qvx
