// The adapter model: composing the shown page and writing through the
// registers, the two costs every frame and every fill pays.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/memory.h"
#include "platform/video/video.h"

namespace qvx {
namespace {

struct Rig {
  Memory memory;
  Clock clock{memory};
  Video video{clock};
  Rig() {
    video.SetMode(0x10);
    // Something other than one colour, so that every table entry is in play.
    for (uint32_t o = 0; o < 80 * 350; ++o)
      for (int p = 0; p < 4; ++p) video.SetPlaneByte(p, uint16_t(o), uint8_t(o * (p + 3) + (o >> 7)));
  }
};

void BM_VideoComposeRgbFrame(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  std::vector<uint32_t> frame(Video::kWidth * Video::kHeight);
  for (auto _ : state) {
    rig->video.ComposeRgb(frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // frames
  state.SetLabel("one 640x350 frame");
}
BENCHMARK(BM_VideoComposeRgbFrame);

void BM_VideoComposeIndexesFrame(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  std::vector<uint8_t> frame(Video::kWidth * Video::kHeight);
  for (auto _ : state) {
    rig->video.ComposeIndexes(frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoComposeIndexesFrame);

// A full-screen masked fill the way the toolbox's fill engine does it:
// set/reset colour on all planes, a bit mask, and a latch-loading read
// before every write.
void BM_VideoMaskedFillScreen(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  Video& v = rig->video;
  v.OutW(0x3CE, 0x0F01);  // enable set/reset, all planes
  v.OutW(0x3CE, 0x0003);  // replace
  uint8_t colour = 0;
  for (auto _ : state) {
    v.OutW(0x3CE, uint16_t(((colour++ & 15) << 8) | 0x00));  // set/reset
    v.OutW(0x3CE, 0x5A08);                                    // bit mask
    for (uint32_t o = 0; o < 80 * 350; ++o) {
      benchmark::DoNotOptimize(v.Read(uint16_t(o)));
      v.Write(uint16_t(o), 0xFF);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 80 * 350);
}
BENCHMARK(BM_VideoMaskedFillScreen);

// Write mode 1 copy of a whole page, four planes a byte, as the scroll does.
void BM_VideoLatchCopyPage(benchmark::State& state) {
  auto rig = std::make_unique<Rig>();
  Video& v = rig->video;
  v.OutW(0x3CE, 0x0105);  // write mode 1
  for (auto _ : state) {
    for (uint32_t o = 0; o < 80 * 350; ++o) {
      v.Read(uint16_t(o));
      v.Write(uint16_t(0x8000 + o), 0);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 80 * 350);
}
BENCHMARK(BM_VideoLatchCopyPage);

}  // namespace
}  // namespace qvx
