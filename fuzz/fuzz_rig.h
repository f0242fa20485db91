#pragma once
// A machine in 640x350 graphics with a toolbox, for the fuzz targets:
// virtual time and no input.
#include <cstdint>

#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/toolbox.h"

namespace fuzz {

struct Rig {
  qvx::HeadlessHost host{{}, qvx::HeadlessOptions{0, {}}};
  qvx::Machine m{host, qvx::MachineConfig{}};
  qvx::Toolbox t{m, qvx::Variant::kPanelEditor};
  Rig() {
    qvx::Regs r;
    r.ax = 0x0010;
    m.Int10(r);
  }
};

inline int16_t Word(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

}  // namespace fuzz
