// The PCM that each device makes of one tune, through both sound pumps,
// checked against the hashes it gave when the test was written: a change
// to the mixer, a device, the timer hook or the resampler that moves a
// single sample shows here. The captures are kept as WAV files, so that a
// capture that moved is named by its first differing sample.
#include <gmock/gmock.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/sound/wav_writer.h"
#include "tests/support/scratch.h"
#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;
using test::ModRig;
using ::testing::HasSubstr;

constexpr uint32_t kRateHz = 44100;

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

// Where the captures are kept: QVX_KEEP_SHOTS, as for the screenshots, or
// kept/ beside the test binary.
fs::path KeptFolder() {
  if (const char* keep = std::getenv("QVX_KEEP_SHOTS"); keep && *keep) return keep;
  std::error_code ec;
  const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
  return (ec ? fs::current_path() : binary.parent_path()) / "kept";
}

bool WriteWav(const fs::path& path, const std::vector<int16_t>& pcm) {
  WavWriter wav;
  if (!wav.Open(path.string(), kRateHz)) return false;
  wav.Append(pcm);
  wav.Close();
  return true;
}

// The samples of a file WriteWav wrote; none when it is not there.
std::vector<int16_t> ReadWav(const fs::path& path) {
  const std::vector<uint8_t> bytes = test::ReadBytes(path.string());
  std::vector<int16_t> pcm;
  for (size_t i = 44; i + 2 <= bytes.size(); i += 2) pcm.push_back(int16_t(Le16(&bytes[i])));
  return pcm;
}

// `pcm` has the hash the capture `name` gave when the test was written. A
// capture that has it is kept in `folder` as NAME.wav, the wanted capture,
// unless that is there already; one that has not is kept as NAME-ACTUAL.wav,
// and where the wanted capture is kept the failure names the first sample
// at which the two part.
::testing::AssertionResult SameAsBefore(const fs::path& folder, const std::string& name,
                                        const std::vector<int16_t>& pcm, uint64_t hash) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path wanted = folder / (name + ".wav"), actual = folder / (name + "-ACTUAL.wav");
  const std::vector<int16_t> want = ReadWav(wanted);
  const bool have_want = !want.empty() && Fnv1a64(want) == hash;
  if (Fnv1a64(pcm) == hash) {
    if (!have_want) WriteWav(wanted, pcm);
    fs::remove(actual, ec);
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure();
  failure << name << ": hash " << Hex(Fnv1a64(pcm)) << ", want " << Hex(hash) << "; ";
  if (WriteWav(actual, pcm))
    failure << "the capture is kept in " << actual.string();
  else
    failure << "the capture could not be kept in " << actual.string();
  if (!have_want)
    return failure << "; no wanted capture in " << folder.string() << " to compare (a run that passes keeps one)";
  size_t i = 0;
  while (i < pcm.size() && i < want.size() && pcm[i] == want[i]) ++i;
  char at[32];
  std::snprintf(at, sizeof at, "%.4f s", double(i) / kRateHz);
  failure << "; the first differing sample is " << i << " (" << at << "): ";
  if (i < pcm.size() && i < want.size()) return failure << "got " << pcm[i] << ", want " << want[i];
  return failure << "got " << pcm.size() << " samples, want " << want.size();
}

// "printer-port DAC" -> "mod-capture-printer-port-dac-pump".
std::string CaptureName(const char* device, const char* path) {
  std::string name = std::string("mod-capture-") + device + "-" + path;
  for (char& c : name) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return name;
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

  ModRig r;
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
    EXPECT_TRUE(SameAsBefore(KeptFolder(), CaptureName(d.name, "render"), rendered, d.render_hash));
    EXPECT_TRUE(SameAsBefore(KeptFolder(), CaptureName(d.name, "pump"), pumped, d.pump_hash));
    // Not silence: the tune sounds through the whole first second.
    int peak = 0;
    for (size_t i = 0; i < 44100; ++i) peak = std::max(peak, std::abs(int(rendered[i])));
    EXPECT_GT(peak, 2000);
  }
}

// The check above on a capture of its own: the wanted one kept, a change
// of one sample named and kept beside it.
TEST(ModCapture, AMismatchNamesTheFirstDifferingSampleAndKeepsTheCapture) {
  test::ScratchDir dir;
  std::vector<int16_t> pcm(300);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(i * 97 % 2000 - 1000);
  const uint64_t hash = Fnv1a64(pcm);
  const fs::path folder = dir.path() / "kept";
  ASSERT_TRUE(SameAsBefore(folder, "tune", pcm, hash));
  EXPECT_EQ(ReadWav(folder / "tune.wav"), pcm);

  std::vector<int16_t> changed = pcm;
  changed[123] = 7;
  const ::testing::AssertionResult result = SameAsBefore(folder, "tune", changed, hash);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.message(),
              HasSubstr("the first differing sample is 123 (0.0028 s): got 7, want " + std::to_string(pcm[123])));
  EXPECT_THAT(result.message(), HasSubstr("kept in " + (folder / "tune-ACTUAL.wav").string()));
  EXPECT_EQ(ReadWav(folder / "tune-ACTUAL.wav"), changed);
  EXPECT_EQ(ReadWav(folder / "tune.wav"), pcm) << "the wanted capture stays";

  // With no wanted capture kept, the failure says so.
  const ::testing::AssertionResult alone = SameAsBefore(dir.path() / "empty", "tune", changed, hash);
  ASSERT_FALSE(alone);
  EXPECT_THAT(alone.message(), HasSubstr("no wanted capture"));
}

}  // namespace
}  // namespace qvx
