#pragma once
// A machine in 640x350 graphics with a toolbox on top, for routine tests.
#include <memory>
#include <string_view>

#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "toolbox/text.h"
#include "toolbox/toolbox.h"

namespace qvx::rig {

struct Rig {
  explicit Rig(Variant variant = Variant::kPanelEditor, std::string_view script = {},
               MachineConfig config = {})
      : host(ParseScript(script).steps, HeadlessOptions{20000, {}}),
        machine(std::make_unique<Machine>(host, config)),
        t(*machine, variant) {
    machine->gfx.Screen(9, 0, 0);
    ROMFONT(t);
    machine->dos.SetMem(-200000);  // as the programs do, so save blocks find DOS memory
  }

  uint8_t Px(int x, int y, int page = 0) const { return machine->video.Pixel(page, x, y); }
  Machine& m() { return *machine; }

  HeadlessHost host;
  std::unique_ptr<Machine> machine;
  Toolbox t;
};

// Fills the page with one colour, bypassing the registers.
inline void Flood(Machine& m, uint8_t colour, int page = 0) {
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) m.video.SetPixel(page, x, y, colour);
}

}  // namespace qvx::rig
