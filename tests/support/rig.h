#pragma once
// The toolbox of one program on a PC in 640x350 graphics, as the programs
// set it up: the ROM font selected and far heap handed back to DOS so that
// save blocks, pictures and tunes find DOS memory. The panel run-time's
// lists on top when asked.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "panel_runtime/runtime.h"
#include "tests/support/machine_rig.h"
#include "tests/support/screen.h"
#include "toolbox/text.h"
#include "toolbox/toolbox.h"

namespace qvx::test {

struct RigSetup {
  Variant variant = Variant::kPanelEditor;
  std::string script;
  MachineConfig config;
  bool scratch = false;
  // A routine left waiting after the script fails its test instead of
  // hanging it.
  uint32_t idle_polls = 20000;
  uint32_t after_script_ms = 30000;
  bool graphics = true;            // screen 9 and ROMFONT
  int32_t far_heap_back = 200000;  // bytes of far heap given back to DOS; 0 none
  bool runtime = false;            // the panel run-time's lists
  std::function<std::unique_ptr<HeadlessHost>(std::vector<ScriptStep>, HeadlessOptions)> make_host;
};

class Rig : public MachineRig {
 public:
  explicit Rig(RigSetup setup = {})
      : MachineRig({setup.script, setup.config, setup.scratch, setup.idle_polls, setup.after_script_ms,
                    setup.make_host}),
        toolbox_(std::make_unique<Toolbox>(m(), setup.variant)) {
    if (setup.runtime) runtime_ = std::make_unique<PanelRuntime>(*toolbox_);
    if (setup.graphics) {
      m().gfx.Screen(9, 0, 0);
      ROMFONT(*toolbox_);
    }
    if (setup.far_heap_back > 0) m().dos.SetMem(-setup.far_heap_back);
  }
  // The short form most routine tests take.
  Rig(Variant variant, std::string_view script = {}, MachineConfig config = {})
      : Rig(Setup(variant, script, std::move(config))) {}
  ~Rig() override {
    runtime_.reset();
    toolbox_.reset();  // before the machine it talks to
  }

  static RigSetup Setup(Variant variant, std::string_view script = {}, MachineConfig config = {}) {
    RigSetup s;
    s.variant = variant;
    s.script = std::string(script);
    s.config = std::move(config);
    return s;
  }

  Toolbox& t() { return *toolbox_; }
  PanelRuntime& rt() {
    if (!runtime_) throw std::logic_error("this rig has no panel run-time");
    return *runtime_;
  }

 private:
  std::unique_ptr<Toolbox> toolbox_;
  std::unique_ptr<PanelRuntime> runtime_;
};

}  // namespace qvx::test
