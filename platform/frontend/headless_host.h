#pragma once
// The headless front end: virtual machine time and input from a script.
//
// Machine time is a counter: every poll adds its slice, every busy wait its
// microseconds, every frame of an effect its time. At a poll the next script
// step is applied once the previous one has had its time (one poll for mouse
// and key steps, N polls for `wait N`, MS of machine time for `sleep MS`);
// after a `sleep`, also at the end of a frame. When the script is used up
// and the program keeps polling for `idle_polls` polls without the video
// memory changing, or once `after_script_ms` of machine time have passed
// since (a program that keeps drawing, such as a blinking cursor, never
// goes idle), the run ends with ProgramExit{script_ended = true}.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend/host.h"
#include "platform/frontend/script.h"

namespace qvx {

struct HeadlessOptions {
  uint32_t idle_polls = 2000;   // 0: never end on idle
  std::string shot_directory;   // relative `shot` names resolve here; empty: the current directory
  uint32_t after_script_ms = 30000;  // 0: no bound
  // A start of one of the suite's own programs is reported even where its
  // executable is not built next to this one (the run only reports it).
  bool assume_suite_installed = true;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(std::vector<ScriptStep> steps = {}, HeadlessOptions options = {});

  uint64_t NowUs() override { return now_us_; }
  void Yield(Machine& machine, uint32_t slice_us) override {
    ++polls_;
    Pass(machine, slice_us);
  }
  void Spin(Machine& machine, uint32_t us) override { now_us_ += us; }
  // Not a poll: a step that waits for polls (after a mouse or key step,
  // `wait`) waits for the next one; a `shot` after a `sleep` is taken here.
  void Frame(Machine& machine, uint32_t us) override { Pass(machine, us); }
  void TextOut(std::string_view text) override { text_.append(text); }
  bool AssumesSuiteInstalled() const override { return options_.assume_suite_installed; }

  uint64_t Polls() const { return polls_; }
  size_t StepsApplied() const { return next_; }
  bool ScriptDone() const { return done_; }
  const std::string& Text() const { return text_; }             // what TextOut was given
  const std::vector<std::string>& Shots() const { return shots_; }  // written, as resolved
  const std::vector<std::string>& Errors() const { return errors_; }  // shots that failed

  // Resolves a shot name against the shot directory.
  std::string ShotPath(const std::string& name) const;

 private:
  void Pass(Machine& machine, uint32_t us) {
    now_us_ += us;
    if (polls_ >= resume_poll_ && now_us_ >= resume_us_) Step(machine);
  }
  void Step(Machine& machine);

  std::vector<ScriptStep> steps_;
  HeadlessOptions options_;
  uint64_t now_us_ = 0;
  uint64_t polls_ = 0;
  uint64_t resume_poll_ = 0;  // the next step waits for this poll ...
  uint64_t resume_us_ = 0;    // ... and this machine time
  size_t next_ = 0;
  uint16_t buttons_ = 0;
  bool done_ = false;
  uint64_t idle_generation_ = 0;
  uint64_t idle_since_poll_ = 0;
  uint64_t script_end_us_ = 0;
  std::string text_;
  std::vector<std::string> shots_;
  std::vector<std::string> errors_;
};

}  // namespace qvx
