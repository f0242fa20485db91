// The PCM that each device makes of one tune, through both sound pumps,
// checked against the hashes it gave when the test was written: a change
// to the mixer, a device, the timer hook or the resampler that moves a
// single sample shows here.
#include <cinttypes>
#include <cstdio>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using modtest::Rig;

// Every row command the player carries out, looping and one-shot samples,
// a sample change without a note, speed changes and a song end (played
// once) well inside the capture.
constexpr const char* kTune = R"(
title capture
sample 1 square square 64 48 loop
sample 2 saw saw 300 64
sample 3 sine sine 32 40 loop
sample 4 noise noise 1500 40
pattern 0
C-2 01 F03 | A-2 02 ... | E-3 03 C20 | C-2 04 ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. 105 | --- .. ... | --- .. A02 | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. 203 | C-3 02 ... | --- .. A20 | A-3 04 C30
--- .. ... | --- .. ... | --- .. ... | --- .. ...
G-2 .. 308 | --- .. ... | C-3 03 ... | --- .. ...
--- .. 300 | --- .. ... | --- .. ... | --- .. ...
--- 03 ... | F-1 02 F02 | --- .. ... | C-2 04 ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
C-1 01 ... | --- .. ... | B-3 03 110 | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | B-2 02 A01 | --- .. ... | D-2 04 ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
E-2 01 F04 | --- .. ... | --- .. 210 | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
C-2 02 ... | D-2 01 ... | --- .. ... | C-2 04 D00
pattern 1
A-1 02 F02 | C-3 01 A30 | --- 03 ... | D-2 04 C40
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
C-2 .. 304 | --- .. ... | G-3 03 ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. ...
--- .. ... | --- .. ... | --- .. ... | --- .. B05
order 0 1 0
)";

std::vector<uint8_t> Tune() {
  modgen::Song song;
  std::string error;
  EXPECT_TRUE(modgen::ParseSong(kTune, song, error)) << error;
  return modgen::Write(song);
}

uint64_t Fnv1a64(const std::vector<int16_t>& pcm) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int16_t s : pcm)
    for (uint8_t byte : {uint8_t(s), uint8_t(uint16_t(s) >> 8)}) {
      h ^= byte;
      h *= 0x100000001b3ull;
    }
  return h;
}

std::string Hex(uint64_t h) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, h);
  return text;
}

struct Device {
  const char* name;
  int16_t device, port, rate, second_rate;
  uint64_t render_hash, pump_hash;
};

// The tune played once on a device, pulled by an audio device or pumped on
// machine time, and what the program does meanwhile at fixed points of the
// capture: a rate change, the master volume, a beep, a pause.
struct Playing {
  Playing(const Device& device, bool audio_device) : d(device) {
    if (audio_device)
      r.m.sound.AttachAudioDevice(true);
    else
      r.m.sound.CaptureToMemory(true);
    EXPECT_EQ(r.Load(Tune()), 0);
    MODONCE(r.t, 1);
    r.Start(d.device, d.port, d.rate);
  }
  void Meanwhile(size_t frame) {
    const size_t rate = r.m.sound.HostRateHz();
    if (!rate_changed && frame >= rate) {
      rate_changed = true;
      ASSERT_EQ(MODRATE(r.t, d.second_rate), 0);
      MODVOL(r.t, 160);
      r.m.Beep();
    }
    if (!paused && frame >= rate * 3 / 2) {
      paused = true;
      MODPAUSE(r.t, 1);
    }
    if (!resumed && frame >= rate * 17 / 10) {
      resumed = true;
      MODPAUSE(r.t, 0);
    }
  }

  Rig r;
  const Device& d;
  bool rate_changed = false, paused = false, resumed = false;
};

// The audio device's pulls, in sizes that cut periods anywhere.
std::vector<int16_t> CaptureRender(const Device& d, size_t frames) {
  Playing play(d, true);
  std::vector<int16_t> pcm(frames);
  static constexpr size_t kPulls[] = {1, 3, 256, 700, 77, 1024, 2, 4096, 511};
  for (size_t at = 0, i = 0; at < frames; ++i) {
    play.Meanwhile(at);
    const size_t n = std::min(kPulls[i % std::size(kPulls)], frames - at);
    play.r.m.sound.Render(std::span<int16_t>(pcm.data() + at, n));
    at += n;
  }
  return pcm;
}

// The headless pump on machine time, in uneven slices.
std::vector<int16_t> CapturePump(const Device& d, size_t frames) {
  Playing play(d, false);
  static constexpr uint32_t kSlices[] = {1000, 700, 3100, 20, 1500};
  std::vector<int16_t> pcm;
  for (size_t i = 0; pcm.size() < frames; ++i) {
    play.Meanwhile(pcm.size());
    play.r.host.Spin(play.r.m, kSlices[i % std::size(kSlices)]);
    play.r.m.sound.Pump();
    std::vector<int16_t> got = play.r.m.sound.TakeCaptured();
    pcm.insert(pcm.end(), got.begin(), got.end());
  }
  pcm.resize(frames);
  return pcm;
}

TEST(ModCapture, EachDeviceGivesTheSamePcmAsBefore) {
  const Device devices[] = {
      {"PC speaker", 0, 0, 11000, 8000, 0x9b5a99f6c88a9beeull, 0xc5a104deefbc3dd9ull},
      {"printer-port DAC", 1, 0x378, 15000, 22000, 0xef643447e51f1c2cull, 0x56671b504df0d8dbull},
      {"Sound Blaster", 2, 0x220, 15000, 11025, 0x40728de154c3126aull, 0x995cf4add737ef55ull},
  };
  const size_t frames = 44100 * 7 / 2;  // 3.5 s: the song ends after 2 s
  for (const Device& d : devices) {
    SCOPED_TRACE(d.name);
    const std::vector<int16_t> rendered = CaptureRender(d, frames);
    const std::vector<int16_t> pumped = CapturePump(d, frames);
    EXPECT_EQ(Hex(Fnv1a64(rendered)), Hex(d.render_hash));
    EXPECT_EQ(Hex(Fnv1a64(pumped)), Hex(d.pump_hash));
    // Not silence: the tune sounds through the whole first second.
    int peak = 0;
    for (size_t i = 0; i < 44100; ++i) peak = std::max(peak, std::abs(int(rendered[i])));
    EXPECT_GT(peak, 2000);
  }
}

}  // namespace
}  // namespace qvx
