// 60 s of a real module to PCM: through our sample interrupt and device,
// and through libxmp for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/machine.h"
#include "toolbox/mod/player_state.h"
#include "toolbox/mod/interface.h"
#include "toolbox/toolbox.h"

#ifdef QVX_HAVE_XMP
#include <xmp.h>
#endif

namespace qvx {
namespace {

constexpr int kSeconds = 60;
constexpr const char* kModule = "/usr/share/games/tecnoballz/musics/tecnoballz.mod";

// Time moves only when the machine yields, and then by exactly the slice asked for, so nothing
// waits for a real clock.
class BenchHost : public Host {
 public:
  uint64_t NowUs() override { return now_us; }
  void Yield(Machine&, uint32_t slice_us) override { now_us += slice_us; }
  uint64_t now_us = 0;
};

// A file that cannot be opened gives an empty vector, which RenderOurs takes as a module that is
// not installed.
std::vector<uint8_t> ModuleBytes() {
  std::ifstream in(kModule, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The machine is shared: the median of five runs is what the table takes.
void Repeated(benchmark::internal::Benchmark* b) { b->Repetitions(5)->ReportAggregatesOnly(true); }

// Builds a new machine for each iteration, so every render starts at the beginning of the song.
// Loading, rate, device and start are all done before the clock runs, and only Render and the code
// after it are timed.
void RenderOurs(benchmark::State& state, int16_t device, int16_t port, int16_t rate) {
  auto bytes = ModuleBytes();
  if (bytes.empty()) {
    state.SkipWithError("tecnoballz-data is not installed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    BenchHost host;
    Machine m(host, {});
    m.sound.Connect(m.clock, {});
    m.sound.AttachAudioDevice(true);  // pulled as the audio device would
    Toolbox t(m, Variant::kDemo);
    MODMEMCK(t, 200000);
    mod::MemoryFile file(bytes);
    ModLoadFile(ModPlayerOf(t), file);
    MODRATE(t, rate);
    MODDEV(t, device, port);
    MODSTART(t);
    // Sized by the host's output rate, not by the module's rate argument. At 44,100 Hz it would be
    // 2,646,000 samples for the 60 s.
    std::vector<int16_t> pcm(size_t(m.sound.HostRateHz()) * kSeconds);
    state.ResumeTiming();
    m.sound.Render(pcm);
    benchmark::DoNotOptimize(pcm.data());
  }
}

void BM_Ours60sSoundBlaster15k(benchmark::State& state) { RenderOurs(state, 2, 0x220, 15000); }
void BM_Ours60sPrinterDac15k(benchmark::State& state) { RenderOurs(state, 1, 0x378, 15000); }
void BM_Ours60sSpeaker15k(benchmark::State& state) { RenderOurs(state, 0, 0, 15000); }
void BM_Ours60sSpeaker11k(benchmark::State& state) { RenderOurs(state, 0, 0, 11000); }
// Process CPU time also counts work done on other threads. It adds "/process_time" to the name,
// which the table's rows include; the "/repeats:5" that follows is stripped by the reporter.
BENCHMARK(BM_Ours60sSoundBlaster15k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Apply(Repeated);
BENCHMARK(BM_Ours60sPrinterDac15k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Apply(Repeated);
BENCHMARK(BM_Ours60sSpeaker15k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Apply(Repeated);
BENCHMARK(BM_Ours60sSpeaker11k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Apply(Repeated);

#ifdef QVX_HAVE_XMP
void BM_Libxmp60s(benchmark::State& state) {
  if (!std::filesystem::exists(kModule)) {
    state.SkipWithError("tecnoballz-data is not installed");
    return;
  }
  const int rate = 44100;
  for (auto _ : state) {
    state.PauseTiming();
    xmp_context ctx = xmp_create_context();
    xmp_load_module(ctx, kModule);
    xmp_start_player(ctx, rate, XMP_FORMAT_MONO);
    std::vector<int16_t> pcm(size_t(rate) * kSeconds);
    state.ResumeTiming();
    // The size is in bytes, two for each mono sample: 5,292,000 in all. The final 0 turns off the
    // loop check, so a module shorter than 60 s starts over until the buffer is full.
    xmp_play_buffer(ctx, pcm.data(), int(pcm.size() * 2), 0);
    benchmark::DoNotOptimize(pcm.data());
    state.PauseTiming();
    // Player, module and context are released in the reverse order of their creation, off the
    // clock.
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Libxmp60s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Apply(Repeated);
#endif

}  // namespace
}  // namespace qvx
