/*
 * Builds a scripted PC from the bottom up: the scratch folder if asked for, the host that plays
 * the parsed script, then the machine that runs on that host.
 */
#include "tests/support/machine_rig.h"

#include <gtest/gtest.h>

#include <stdexcept>


namespace qvx::test {

MachineRig::MachineRig(MachineSetup setup) {
  if (setup.scratch) {
    dir_ = std::make_unique<ScratchDir>();
    setup.config = dir_->Config(std::move(setup.config));
  }
  ParsedScript parsed = ParseScript(setup.script);
  // A bad script fails the test but does not stop it: the rig is still built from the steps
  // parsed.
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  HeadlessOptions options;
  options.idle_polls = setup.idle_polls;
  options.after_script_ms = setup.after_script_ms;
  host_ = setup.make_host ? setup.make_host(std::move(parsed.steps), options)
                          : std::make_unique<HeadlessHost>(std::move(parsed.steps), options);
  machine_ = std::make_unique<Machine>(*host_, std::move(setup.config));
}

MachineRig::~MachineRig() = default;

ScratchDir& MachineRig::dir() {
  // Without setup.scratch dir_ stays null, so Path, Write and Read end here too.
  if (!dir_) throw std::logic_error("this rig has no scratch folder");
  return *dir_;
}

}  // namespace qvx::test
