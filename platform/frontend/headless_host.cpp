/*
 * Plays the script against the machine from inside the program's own polls. Pass, in the header,
 * advances the clock and calls Step once both resume marks are reached; Step then applies entries
 * until one takes time, leaving new marks behind. When the entries run out, the same calls measure
 * idleness and end the run by throwing through the program to RunEntry.
 */
#include "platform/frontend/headless_host.h"

#include "platform/frontend/png.h"
#include "platform/machine.h"

namespace qvx {

HeadlessHost::HeadlessHost(std::vector<ScriptStep> steps, HeadlessOptions options)
    : steps_(std::move(steps)), options_(std::move(options)) {}

std::string HeadlessHost::ShotPath(const std::string& name) const {
  if (options_.shot_directory.empty() || name.starts_with('/')) return name;
  return options_.shot_directory + "/" + name;
}

void HeadlessHost::Step(Machine& machine) {
  using Kind = ScriptStep::Kind;
  // The default for steps that take one poll; wait and sleep overwrite it below.
  resume_poll_ = polls_ + 1;
  while (next_ < steps_.size()) {
    const ScriptStep& s = steps_[next_++];
    switch (s.kind) {
      case Kind::kMove:
        machine.mouse.HostMove(s.x, s.y);
        return;
      case Kind::kDown:
      case Kind::kUp:
        // The whole button mask is sent, so left then right gives 1 | 2 = 3, and releasing left
        // leaves 2.
        buttons_ = s.kind == Kind::kDown ? uint16_t(buttons_ | s.button) : uint16_t(buttons_ & ~s.button);
        machine.mouse.HostButtons(buttons_);
        return;
      case Kind::kKey:
        machine.keyboard.Push(s.key);
        return;
      case Kind::kWait:
        if (s.count == 0) continue;
        resume_poll_ = polls_ + s.count;
        return;
      case Kind::kSleep:
        if (s.count == 0) continue;
        resume_us_ = now_us_ + uint64_t(s.count) * 1000;
        resume_poll_ = polls_;  // only time: a frame may end it too
        return;
      case Kind::kShot: {
        std::string path = ShotPath(s.path);
        if (WritePng(path, machine.video, machine.mouse))
          shots_.push_back(path);
        else
          errors_.push_back("line " + std::to_string(s.line) + ": cannot write " + path);
        continue;  // takes no poll
      }
    }
  }
  // Script used up: watch for the program going idle, and for the time it
  // takes since.
  const uint64_t generation = machine.video.Generation();
  // The first pass after the last step only records where both countdowns start.
  if (!done_) {
    done_ = true;
    script_end_us_ = now_us_;
    idle_generation_ = generation;
    idle_since_poll_ = polls_;
    return;
  }
  // Tested before the idle check, whose early return on changed video memory would keep a
  // constantly drawing program running.
  if (options_.after_script_ms != 0 && now_us_ - script_end_us_ >= uint64_t(options_.after_script_ms) * 1000)
    throw ProgramExit{0, {}, true};
  if (generation != idle_generation_) {
    idle_generation_ = generation;
    idle_since_poll_ = polls_;
    return;
  }
  if (options_.idle_polls != 0 && polls_ - idle_since_poll_ >= options_.idle_polls)
    throw ProgramExit{0, {}, true};
}

}  // namespace qvx
