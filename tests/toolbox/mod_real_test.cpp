// Real modules from the tecnoballz-data package: loading, the row and tick
// timeline next to libxmp's (loaded at run time, for comparison only), and
// a headless WAV capture.
#include <dlfcn.h>
#include <xmp.h>

#include <cmath>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using test::ModRig;

using test::ReadBytes;

// Declares the named variable in the test and leaves the test when no folder is found. It expands
// to two statements, so it must stand directly in the test's body, not under an if without braces.
#define SKIP_WITHOUT_MODULES(dir)                                                         \
  std::string dir = test::TecnoballzDir();                                             \
  if (dir.empty()) GTEST_SKIP() << "tecnoballz-data is not installed (apt-get install tecnoballz-data)"

TEST(ModReal, LoadsEveryModuleAndRefusesTheMisnamedXm) {
  SKIP_WITHOUT_MODULES(dir);
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    auto bytes = ReadBytes(entry.path().string());
    // The content decides what to expect, not the file name. The size is tested first so that 17
    // bytes can be read.
    bool xm = bytes.size() > 17 && std::string(bytes.begin(), bytes.begin() + 17) == "Extended Module: ";
    // A new rig for each file, so no module starts from what the one before left behind.
    ModRig r;
    EXPECT_EQ(r.Load(bytes), xm ? -1 : 0);
    EXPECT_EQ(MODLDQ(r.t), xm ? 0 : -1);
    if (!xm) {
      EXPECT_EQ(MODNSAMP(r.t), 31);
      ++loaded;
    }
  }
  // Keeps the test from passing on a folder with few or no modules in it.
  EXPECT_GE(loaded, 10);
}

// libxmp through dlopen, so the test binary links nothing but the toolbox.
struct Xmp {
  void* lib = nullptr;
  // decltype takes the type from xmp.h without using the function, so no symbol has to be linked.
  decltype(&xmp_create_context) create = nullptr;
  decltype(&xmp_load_module) load = nullptr;
  decltype(&xmp_start_player) start = nullptr;
  decltype(&xmp_play_frame) play_frame = nullptr;
  decltype(&xmp_get_frame_info) frame_info = nullptr;
  decltype(&xmp_end_player) end = nullptr;
  decltype(&xmp_release_module) release = nullptr;
  decltype(&xmp_free_context) free = nullptr;
  Xmp() {
    // If the library is missing the pointers stay null and ok() is false. The caller must ask ok()
    // before using any of them.
    lib = dlopen("libxmp.so.4", RTLD_NOW);
    if (!lib) return;
    create = reinterpret_cast<decltype(create)>(dlsym(lib, "xmp_create_context"));
    load = reinterpret_cast<decltype(load)>(dlsym(lib, "xmp_load_module"));
    start = reinterpret_cast<decltype(start)>(dlsym(lib, "xmp_start_player"));
    play_frame = reinterpret_cast<decltype(play_frame)>(dlsym(lib, "xmp_play_frame"));
    frame_info = reinterpret_cast<decltype(frame_info)>(dlsym(lib, "xmp_get_frame_info"));
    end = reinterpret_cast<decltype(end)>(dlsym(lib, "xmp_end_player"));
    release = reinterpret_cast<decltype(release)>(dlsym(lib, "xmp_release_module"));
    free = reinterpret_cast<decltype(free)>(dlsym(lib, "xmp_free_context"));
  }
  // The function pointers are dead after this, so contexts must be freed first.
  ~Xmp() {
    if (lib) dlclose(lib);
  }
  // dlsym gives null for a name it cannot find, so one missing function is enough to rule the
  // library out.
  bool ok() const { return lib && create && load && start && play_frame && frame_info && end && release && free; }
};

// One tracker tick as either player reports it: place in the order, row, tick within the row
// counted from 0, ticks per row, and the four volumes.
struct Frame {
  int pos, row, frame, speed;
  std::array<int, 4> volume;
  // libxmp shows a channel whose sample has ended at volume 0 (ours keeps
  // the channel's volume): its 0 matches any volume of ours.
  bool Matches(const Frame& xmp) const {
    // Not symmetric: call it on our frame with libxmp's as the argument. Ours 40 against its 0
    // matches, ours 0 against its 40 does not.
    if (pos != xmp.pos || row != xmp.row || frame != xmp.frame || speed != xmp.speed) return false;
    for (size_t c = 0; c < 4; ++c)
      if (xmp.volume[c] != 0 && volume[c] != xmp.volume[c]) return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& o, const Frame& f) {
  return o << "pos " << f.pos << " row " << f.row << " frame " << f.frame << " speed " << f.speed << " vol "
           << f.volume[0] << "," << f.volume[1] << "," << f.volume[2] << "," << f.volume[3];
}

// Modules that use only row commands this player carries out as libxmp
// does (1, 2, A with one half, C, D00, F below 20h).
TEST(ModReal, TimelineMatchesLibxmp) {
  SKIP_WITHOUT_MODULES(dir);
  Xmp xmp;
  if (!xmp.ok()) GTEST_SKIP() << "libxmp.so.4 not found (apt-get install libxmp-dev)";
  for (const char* name : {"tecno-winn.mod", "tecnoballz.mod", "over-theme.mod", "high-score.mod"}) {
    SCOPED_TRACE(name);
    std::string path = dir + "/" + name;
    if (!std::filesystem::exists(path)) continue;

    std::vector<Frame> theirs;
    xmp_context ctx = xmp.create();
    ASSERT_EQ(xmp.load(ctx, path.c_str()), 0);
    // Only the frame information is compared, so the mixing rate and format do not affect the
    // result.
    ASSERT_EQ(xmp.start(ctx, 8000, XMP_FORMAT_MONO), 0);
    xmp_frame_info fi{};
    while (xmp.play_frame(ctx) == 0) {
      xmp.frame_info(ctx, &fi);
      // Stops when the song starts over; the frame count bounds the loop if that never happens.
      if (fi.loop_count > 0 || theirs.size() > 200000) break;
      Frame f{fi.pos, fi.row, fi.frame, fi.speed, {}};
      for (int c = 0; c < 4; ++c) f.volume[size_t(c)] = fi.channel_info[c].volume;
      theirs.push_back(f);
    }
    xmp.end(ctx);
    xmp.release(ctx);
    xmp.free(ctx);

    ModRig r;
    ASSERT_EQ(r.Load(ReadBytes(path)), 0);
    ModPlayer& p = r.p();
    // The row being played: the one the last MODROW read.
    int pos = 0, row = 0, frame = 0;
    std::vector<Frame> ours;
    for (size_t i = 0; i < theirs.size(); ++i) {
      // Recorded before the tick, because the load has already played row 0 and the player stands
      // at frame 0.
      Frame f{pos, row, frame, p.speed, {}};
      for (int c = 0; c < 4; ++c) f.volume[size_t(c)] = p.channels[size_t(c)].volume;
      ours.push_back(f);
      // The player's row and order position name the row it will read next. They are kept before
      // the tick because, if the tick reads a row, these are the values of the row that begins to
      // play.
      uint16_t next_pos = p.order_position;
      uint8_t next_row = p.row;
      ModTrackerTick(p);
      // A new row has begun when the counter is back at full speed and the position has moved. At
      // speed 6, five ticks raise frame to 5 and the sixth reads row 1 and sets it back to 0. At
      // speed 1 the counter alone decides, since each tick is a row.
      if (p.tick_counter == p.speed && (p.row != next_row || p.order_position != next_pos || p.speed == 1)) {
        pos = next_pos, row = next_row, frame = 0;
      } else {
        ++frame;
      }
    }
    // The list's size stands for no difference found.
    size_t first_difference = theirs.size();
    for (size_t i = 0; i < theirs.size(); ++i)
      if (!ours[i].Matches(theirs[i])) {
        first_difference = i;
        break;
      }
    // The frames in the message are read only when the check fails; on success the index would be
    // one past the end.
    EXPECT_EQ(first_difference, theirs.size())
        << "frame " << first_difference << ": ours " << ours[first_difference] << ", libxmp "
        << theirs[first_difference];
    // A comparison of very few frames would prove little.
    EXPECT_GT(theirs.size(), 500u);
  }
}

TEST(ModReal, HeadlessWavCaptureIsNeitherSilentNorClipped) {
  SKIP_WITHOUT_MODULES(dir);
  for (int16_t device : {2, 0}) {
    SCOPED_TRACE(device == 2 ? "Sound Blaster" : "PC speaker");
    ModRig r;
    test::ScratchDir scratch;
    auto wav = scratch / "capture.wav";
    // Both captures start before the load and the start, so they cover the same stretch from the
    // first sample on.
    ASSERT_TRUE(r.m.sound.CaptureWav(wav.string()));
    r.m.sound.CaptureToMemory(true);
    ASSERT_EQ(r.Load(ReadBytes(dir + "/tecnoballz.mod")), 0);
    r.Start(device, device == 2 ? int16_t(0x220) : int16_t(0), device == 2 ? 15000 : 11000);
    for (int i = 0; i < 8000; ++i) {  // 8 s of machine time in polls of 1 ms
      // Yield moves machine time on, and Pump then runs the sound work that has come due.
      r.m.Yield();
      r.m.sound.Pump();
    }
    r.m.sound.StopCapture();
    std::vector<int16_t> pcm = r.m.sound.TakeCaptured();
    // Eight seconds at the host's rate, give or take two samples for rounding at the ends.
    ASSERT_NEAR(double(pcm.size()), 8.0 * r.m.sound.HostRateHz(), 2.0);
    double sum = 0;
    int peak = 0, at_rail = 0;
    for (int16_t s : pcm) {
      sum += double(s) * s;
      peak = std::max(peak, std::abs(int(s)));
      // Counts samples at either limit, -32768 included.
      if (s >= 32767 || s <= -32767) ++at_rail;
    }
    double rms = std::sqrt(sum / double(pcm.size()));
    EXPECT_GT(rms, 300.0);
    // The two bounds rule out near silence and a signal stuck close to full scale, whose RMS would
    // approach 32,767.
    EXPECT_LT(rms, 16000.0);
    EXPECT_GT(peak, 2000);
    // Fewer than one sample in a thousand may touch the limits: at 44,100 Hz, 352,800 samples
    // would allow at most 351.
    EXPECT_LT(at_rail, int(pcm.size() / 1000));
    // The file holds the same samples behind a 44-byte header.
    auto bytes = ReadBytes(wav.string());
    ASSERT_EQ(bytes.size(), 44 + 2 * pcm.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // Samples are 16-bit, low byte first, so data byte 200 begins sample 100.
    EXPECT_EQ(int16_t(bytes[44 + 200] | (bytes[45 + 200] << 8)), pcm[100]);
  }
}

}  // namespace
}  // namespace qvx
