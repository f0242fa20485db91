// Opening and closing one pull-down menu in the adapter model: the save
// block, the box with its items, and the restore.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace {

void BM_PullDownOpenAndClose(benchmark::State& state) {
  using namespace qvx;
  // Press on "File", hold past the settle time, release over its first item.
  const std::string script_text = "move 20 23\ndown L\nwait 30\nmove 20 40\nwait 2\nup L\n";
  const std::string bar = [] {
    const std::string T = "\xBA", I = "\xB3", K = "\xB1";
    std::string b = T + "File";
    for (const char* item : {"New", "ClearCode", "Open", "Save", "Execute", "---", "About...", "---", "Shell", "Quit"})
      b += I + item + K + "KW";
    return b;
  }();
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessHost host(ParseScript(script_text).steps, HeadlessOptions{5000, {}});
    MachineConfig config;
    config.poll_slice_us = 10000;  // the settle time passes in a few polls
    Machine m(host, config);
    m.gfx.Screen(9, 0, 0);
    m.dos.SetMem(-64000);
    Toolbox t(m, Variant::kPanelEditor);
    ROMFONT(t);
    std::string image;
    int16_t hx = 0, hy = 0;
    PTRARROW(image, hx, hy);
    SETPTR(image, hx, hy, t.pointer.shapes[1]);
    std::string result;
    state.ResumeTiming();
    try {
      MENUBAR(t, bar, 1, 1, 349, 638, 0, result);
    } catch (const ProgramExit&) {
      state.SkipWithError("the menu did not close");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_PullDownOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
