// The graphics statements at their heaviest: a full-screen filled box, a
// full-screen PAINT, a page copy, a big circle, a sparkle cell's GET and
// PUT, and a screenful of graphics text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/gfx/gfx.h"
#include "platform/memory.h"
#include "platform/video/video.h"

namespace qvx {
namespace {

// Each member is built on the one before it, so the declaration order matters. Screen 9 is the
// 640x350 mode in 16 colours that the coordinates below assume.
struct GfxRig {
  Memory memory;
  Clock clock{memory};
  Video video{clock};
  Gfx gfx{video};
  GfxRig() { gfx.Screen(9); }
};

void BM_GfxFilledBoxFullScreen(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  int colour = 0;
  for (auto _ : state) rig->gfx.Line(0, 0, 639, 349, ++colour & 15, LineKind::kFilledBox);
}
BENCHMARK(BM_GfxFilledBoxFullScreen);

void BM_GfxPaintFullScreen(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  int colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 15;
    // The fill colour is also the border colour. The screen still holds the previous colour, which
    // differs from the new one, so nothing stops the fill early.
    rig->gfx.Paint(320, 175, colour, colour);  // refills the whole screen each time
  }
}
BENCHMARK(BM_GfxPaintFullScreen)->Unit(benchmark::kMillisecond);

void BM_GfxPaintMaze(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  // A comb of walls: the fill winds through 60 corridors.
  for (int x = 10; x < 630; x += 10)
    rig->gfx.Line(x, (x / 10) % 2 ? 0 : 5, x, (x / 10) % 2 ? 344 : 349, 4);
  int colour = 0;
  for (auto _ : state) {
    // Alternates between 1 and 2 and never uses 4, the walls' colour. The walls leave five rows
    // open in turn at the bottom (x = 10 ends at 344) and at the top (x = 20 starts at 5).
    colour = colour == 1 ? 2 : 1;
    rig->gfx.Paint(5, 175, colour, 4);
  }
}
BENCHMARK(BM_GfxPaintMaze)->Unit(benchmark::kMillisecond);

void BM_GfxPcopy(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  for (auto _ : state) rig->gfx.Pcopy(0, 1);
}
BENCHMARK(BM_GfxPcopy);

void BM_GfxCircle(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  for (auto _ : state) rig->gfx.Circle(320, 175, 200, 14);
}
BENCHMARK(BM_GfxCircle);

void BM_GfxLineDiagonal(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  for (auto _ : state) rig->gfx.Line(0, 0, 639, 349, 9, LineKind::kLine, 0xAAAA);
}
BENCHMARK(BM_GfxLineDiagonal);

void BM_GfxSparkleGetPut(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  // The saved box is 22 by 52 pixels, corners included. At three bytes a row in four planes that
  // is 624 bytes, and the cell has 672.
  std::vector<int16_t> cell(16 * 21);
  const auto image = rig->gfx.Get(0, 0, 21, 51);
  for (auto _ : state) {
    // Save, draw, restore: the last PUT brings back the saved background, so each iteration starts
    // from the same screen.
    rig->gfx.GetInto(301, 150, 322, 201, cell);
    rig->gfx.Put(301, 150, std::span<const uint8_t>(image), PutAction::kOr);
    rig->gfx.Put(301, 150, std::span<const int16_t>(cell), PutAction::kPset);
  }
}
BENCHMARK(BM_GfxSparkleGetPut);

void BM_GfxPrintScreenful(benchmark::State& state) {
  auto rig = std::make_unique<GfxRig>();
  const std::string line(80, 'W');
  for (auto _ : state) {
    rig->gfx.Locate(1, 1);
    for (int r = 0; r < 24; ++r) rig->gfx.Print(line);
  }
}
BENCHMARK(BM_GfxPrintScreenful)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qvx
