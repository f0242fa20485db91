#pragma once
// A PC with the headless front end under it, driven from a script, over a
// scratch folder when asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "tests/support/scratch.h"
#include "tests/support/script.h"

namespace qvx::test {

struct MachineSetup {
  std::string script;      // headless script lines (see platform/frontend/script.h)
  MachineConfig config;
  bool scratch = false;    // a scratch folder as the current DOS directory
  // After the script: polls without drawing, and machine time, that end
  // the run with ProgramExit{script_ended}; 0 never.
  uint32_t idle_polls = 0;
  uint32_t after_script_ms = 0;
  // A host of the test's own (one that watches the pauses, say); empty: a plain one.
  std::function<std::unique_ptr<HeadlessHost>(std::vector<ScriptStep>, HeadlessOptions)> make_host;
};

class MachineRig {
 public:
  explicit MachineRig(MachineSetup setup = {});
  virtual ~MachineRig();
  MachineRig(const MachineRig&) = delete;
  MachineRig& operator=(const MachineRig&) = delete;

  Machine& m() { return *machine_; }
  const Machine& m() const { return *machine_; }
  HeadlessHost& host() { return *host_; }
  ScratchDir& dir();  // only with a scratch folder

  uint8_t Px(int x, int y, int page = 0) const { return machine_->video.Pixel(page, x, y); }

  // Files in the scratch folder.
  std::string Path(const std::string& name) { return dir().Path(name); }
  void Write(const std::string& name, std::string_view bytes) { dir().Write(name, bytes); }
  std::string Read(const std::string& name) { return dir().Read(name); }

 private:
  std::unique_ptr<ScratchDir> dir_;  // first made, last gone
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace qvx::test
