// The MOD loader on arbitrary bytes, then a few seconds of the tracker and
// mixer on whatever it accepted: nothing may read outside the module.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/machine.h"
#include "toolbox/mod/player_state.h"
#include "toolbox/mod/interface.h"
#include "toolbox/toolbox.h"

namespace {

class FuzzHost : public qvx::Host {
 public:
  uint64_t NowUs() override { return 0; }
  void Yield(qvx::Machine&, uint32_t) override {}
};

struct Rig {
  FuzzHost host;
  qvx::Machine m{host, {}};
  qvx::Toolbox t{m, qvx::Variant::kDemo};
  Rig() {
    m.sound.Connect(m.clock, {});
    qvx::MODMEMCK(t, 300000);
    qvx::MODRATE(t, 2000);
    qvx::MODDEV(t, 1, 0x378);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* rig = new Rig;  // one machine for the run: its set-up is the slow part
  qvx::ModPlayer& p = qvx::ModPlayerOf(rig->t);
  qvx::mod::MemoryFile file({data, size});
  qvx::MODFREE(rig->t);
  if (qvx::ModLoadFile(p, file) == 0) {
    qvx::MODONCE(rig->t, size & 1);
    qvx::MODSTART(rig->t);
    // 300 tracker ticks (6 s of song) at 40 samples a tick.
    for (int i = 0; i < 300 * 40; ++i) rig->m.clock.RunTimerInterrupt();
    qvx::MODTITLE(rig->t);
    for (int16_t n = 0; n <= 32; ++n) qvx::MODSNAME(rig->t, n);
  }
  return 0;
}
