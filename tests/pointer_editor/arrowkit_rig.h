#pragma once
// Runs the pointer editor headless in a scratch folder that holds the
// installed font file and icons, and keeps its state for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "pointer_editor/pointer_editor.h"
#include "tests/support/machine_rig.h"
#include "tests/support/program_run.h"

namespace qvx::test {

namespace fs = std::filesystem;

// Where the window's parts answer to the pointer.
inline std::string Cell(int c, int r) { return At(123 + 6 * c, 93 + 6 * r); }
inline const std::string kWhite = "320 98", kBlack = "364 98", kInverted = "320 119", kTransparent = "364 119",
                         kHotSpot = "270 100";
inline const std::string kSave = "265 147", kTest = "265 164", kDefault = "265 181", kNew = "346 147",
                         kLoad = "346 164", kExit = "346 181", kCloseBox = "115 68";
inline const std::string kAccept = "300 250", kCancel = "170 250";
// The name field takes a key every two polls (a click ends the field before
// a waiting key): typed text waits that, and 4 polls more.
constexpr int kTypeAfter = 4;
// Save under `name`: the dialog, the name typed, Accept.
inline std::string SaveAs(const std::string& name) {
  return Click(kSave) + "wait 5\n" + Type(name, kTypeAfter) + Click(kAccept) + "wait 3\n";
}

// The pointer editor's routines called one at a time on a PC in graphics
// whose current directory is the scratch folder; the script, if any,
// drives the mouse. Idle polls end nothing, so a notice waits its time.
class ArrowkitRoutines : public test::ProgramRun {
 protected:
  void Start(const std::string& script = {}) {
    kit_.reset();
    test::MachineSetup setup;
    setup.script = script;
    setup.config = dir_.Config();
    setup.after_script_ms = 30000;
    pc_ = std::make_unique<test::MachineRig>(std::move(setup));
    m().gfx.Screen(9, 0, 0);
    kit_ = std::make_unique<Arrowkit>(m());
  }
  Machine& m() { return pc_->m(); }
  Toolbox& t() { return kit_->t; }

  std::unique_ptr<test::MachineRig> pc_;
  std::unique_ptr<Arrowkit> kit_;  // gone before the machine it talks to
};

class ArrowkitRun : public test::ProgramRun {
 protected:
  void SetUp() override { Install({"stdfont.req", "KWZICON1.ICO", "KWZICON2.ICO", "KWZICON3.ICO"}); }

  const RunResult& Run(const std::string& script, MachineConfig config = {}) {
    kit_.reset();
    return RunProgram(script, std::move(config), [this](Machine& m) {
      kit_ = std::make_unique<Arrowkit>(m);
      RunPointerEditor(*kit_);
    });
  }

  // The colour inside grid cell (c, r), away from its grid lines and outline.
  uint8_t CellColour(int c, int r) const { return Px(120 + 6 * c + 3, 90 + 6 * r + 3); }
  PointerEditor& editor() { return kit_->e; }

  std::unique_ptr<Arrowkit> kit_;
};

}  // namespace qvx::test
