// Decoding a 640x350 16-colour picture: our GIF decoder into video memory,
// giflib into memory (DGifSlurp, for comparison only), and our PCX engine
// full screen. Run: qvx_bench --benchmark_filter=Picture
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/toolbox.h"

#if QVX_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

// Reads the file whole, byte for byte. A missing file gives an empty vector, not an error.
std::vector<uint8_t> Picture(const char* name) {
  std::ifstream f(std::string(QVX_PICTURE_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Virtual time and no input.
struct NullHost : qvx::HeadlessHost {
  NullHost() : qvx::HeadlessHost({}, qvx::HeadlessOptions{0, {}, 0}) {}
};

// The machine refers to the host and the toolbox to the machine. Declared in this order, they are
// destroyed toolbox first and host last.
struct Rig {
  NullHost host;
  std::unique_ptr<qvx::Machine> m;
  std::unique_ptr<qvx::Toolbox> t;
  Rig() {
    qvx::MachineConfig config;
    config.dos.host_directory = QVX_PICTURE_DATA;
    m = std::make_unique<qvx::Machine>(host, config);
    t = std::make_unique<qvx::Toolbox>(*m, qvx::Variant::kPanelEditor);
    qvx::Regs r;
    // BIOS video call with AH = 0, set mode, and AL = 10h, the 640x350 mode in 16 colours.
    r.ax = 0x0010;
    m->Int10(r);
  }
};

void PictureGifOursIntoVideo(benchmark::State& state) {
  const auto file = Picture(state.range(0) ? "fulli.gif" : "full.gif");
  Rig rig;
  qvx::GifWindow w;
  for (auto _ : state) {
    // The input is made anew and filled for every iteration, so each decode starts at the first
    // byte.
    qvx::GifMemoryInput in(file);
    in.Fill();
    if (qvx::GifShow(*rig.t, in, w, 0) != 0) state.SkipWithError("decode failed");
  }
  state.SetLabel(state.range(0) ? "interlaced" : "plain");
  // One picture is 640 x 350 = 224,000 pixels.
  state.counters["px/s"] = benchmark::Counter(640.0 * 350, benchmark::Counter::kIsIterationInvariantRate);
}
// The argument picks the file, 1 being the interlaced one, and becomes the "/0" or "/1" by which
// the table finds the figure.
BENCHMARK(PictureGifOursIntoVideo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole GIFVIEW: DOS memory, the file read through DOS, the guard.
void PictureGifViewFromFile(benchmark::State& state) {
  Rig rig;
  // In BASIC a negative SETMEM shrinks the far heap, which leaves DOS memory for GIFVIEW to take.
  rig.m->dos.SetMem(-70000);
  // The name carries its own zero byte, counted in the string's length.
  const std::string name = std::string("full.gif") + '\0';
  for (auto _ : state)
    if (qvx::GIFVIEW(*rig.t, name, 0, 0, 0, 0, 639, 349, 0) != 0) state.SkipWithError("GIFVIEW failed");
}
BENCHMARK(PictureGifViewFromFile)->Unit(benchmark::kMicrosecond);

#if QVX_HAVE_GIFLIB
struct MemoryReader {
  const std::vector<uint8_t>* file;
  size_t at;
};
// giflib's read callback: it copies what is asked for or what is left, whichever is less, and
// returns that count. With 4 bytes left, a request for 10 gives 4, and the next one gives 0. The
// position never passes the end, so the subtraction cannot wrap.
int ReadMemory(GifFileType* gif, GifByteType* into, int n) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  const size_t k = std::min(size_t(n), r->file->size() - r->at);
  std::memcpy(into, r->file->data() + r->at, k);
  r->at += k;
  return int(k);
}

void PictureGifGiflibIntoMemory(benchmark::State& state) {
  const auto file = Picture(state.range(0) ? "fulli.gif" : "full.gif");
  for (auto _ : state) {
    MemoryReader r{&file, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&r, ReadMemory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib failed");
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits[0]);
    DGifCloseFile(gif, &error);
  }
  state.SetLabel(state.range(0) ? "interlaced" : "plain");
  state.counters["px/s"] = benchmark::Counter(640.0 * 350, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PictureGifGiflibIntoMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

void PicturePcxFullScreen(benchmark::State& state) {
  const auto file = Picture("full.pcx");
  Rig rig;
  qvx::PcxState s;
  // The state only refers to the bytes, so the vector must outlive it. At most kPcxFileBuffer
  // bytes of the file are offered to the decoder.
  s.file = {file.data(), std::min<size_t>(file.size(), qvx::kPcxFileBuffer)};
  // The header is parsed once, outside the loop; the timed calls all reuse the same state.
  if (qvx::ParsePcxHeader(s.file, s.header) != qvx::PcxRefusal::kNone) state.SkipWithError("header");
  for (auto _ : state) qvx::PCXFULL(*rig.t, s);
  state.counters["px/s"] = benchmark::Counter(640.0 * 350, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PicturePcxFullScreen)->Unit(benchmark::kMicrosecond);

// The limit for a full-screen picture: its four planes of 28,000 bytes
// written once, by memcpy, and through the video model's plane writes.
void PicturePlanesMemcpy(benchmark::State& state) {
  // One bit a pixel in each plane: 640 x 350 / 8 = 28,000 bytes.
  constexpr size_t kPlane = 28000;
  std::vector<uint8_t> from(4 * kPlane, 0x5A), to(4 * kPlane);
  for (auto _ : state) {
    for (size_t p = 0; p < 4; ++p) std::memcpy(to.data() + p * kPlane, from.data() + p * kPlane, kPlane);
    // This and the next call make the compiler treat the copied bytes as used, so it cannot remove
    // the copies.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PicturePlanesMemcpy)->Unit(benchmark::kMicrosecond);

void PicturePlanesVideoModel(benchmark::State& state) {
  constexpr size_t kPlane = 28000;
  Rig rig;
  std::vector<uint8_t> from(kPlane, 0x5A);
  qvx::Video& v = rig.m->video;
  uint8_t flip = 0;
  for (auto _ : state) {
    // Other bytes each time, so that every write changes the planes.
    flip ^= 0xFF;
    for (uint8_t& b : from) b ^= flip;
    for (int p = 0; p < 4; ++p) {
      // Selects the plane to write through the sequencer's map mask: register 2 in the low byte,
      // the plane's bit in the high byte. Plane 2 gives 0x0402. All four planes are then written
      // at the same offset 0.
      v.OutW(0x3C4, uint16_t(0x02 | (1 << (8 + p))));
      v.WriteBytes(0, from);
    }
  }
}
BENCHMARK(PicturePlanesVideoModel)->Unit(benchmark::kMicrosecond);

void PicturePcxViewFromFile(benchmark::State& state) {
  Rig rig;
  const std::string name = std::string("full.pcx") + '\0';
  for (auto _ : state) {
    // Set afresh for each call, so that no call starts from values left by the one before.
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, xo = 0, yo = 0, mode = 3;
    qvx::PCXVIEW(*rig.t, name, x1, y1, x2, y2, xo, yo, mode);
  }
}
BENCHMARK(PicturePcxViewFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
