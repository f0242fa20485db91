#pragma once
// A machine, a toolbox and small modules built in code for the player's tests.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "tests/support/rig.h"
#include "toolbox/mod/background_music.h"
#include "toolbox/mod/player_state.h"
#include "toolbox/mod/interface.h"
#include "toolbox/toolbox.h"
#include "tools/modgen/modgen.h"

namespace qvx::test {

inline MachineConfig ModConfig() {
  MachineConfig c;
  c.start_seconds = 0;
  return c;
}

// The demonstration's toolbox on a machine at midnight, as it stands before
// any tune: no graphics, DOS memory as it comes.
inline test::RigSetup ModSetup(MachineConfig config = ModConfig()) {
  test::RigSetup s = test::Rig::Setup(Variant::kDemo, {}, std::move(config));
  s.idle_polls = 0;
  s.after_script_ms = 0;
  s.graphics = false;
  s.far_heap_back = 0;
  return s;
}

struct ModRig {
  explicit ModRig(SoundConfig sound = {}) : base(ModSetup()), m(base.m()), host(base.host()), t(base.t()) {
    m.sound.Connect(m.clock, sound);
    // DOS starts with all memory in the program's far heap, as the callers'
    // MODMEMCK finds it.
    MODMEMCK(t, 200000);
  }
  ModPlayer& p() { return ModPlayerOf(t); }
  // Loads module bytes through the loader (no file); 0 or -1.
  int16_t Load(const std::vector<uint8_t>& bytes) {
    mod::MemoryFile file(bytes);
    MODFREE(t);
    return ModLoadFile(p(), file);
  }
  // Chooses a device and rate and starts.
  void Start(int16_t device = 0, int16_t port = 0, int16_t rate = 11000) {
    ASSERT_EQ(MODRATE(t, rate), 0);
    ASSERT_EQ(MODDEV(t, device, port), 0);
    ASSERT_EQ(MODSTART(t), 0);
  }
  // Runs the sample interrupt as the timer would, `n` times.
  void Interrupts(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) m.clock.RunTimerInterrupt();
  }
  void Ticks(uint32_t n) { Interrupts(n * p().samples_per_tick); }

  test::Rig base;
  Machine& m;
  HeadlessHost& host;
  Toolbox& t;
};

// A one-pattern song with two plain samples: 1 a looping square of 64
// bytes at volume 40, 2 a one-shot of 32 bytes at volume 64.
inline modgen::Song BasicSong() {
  modgen::Song s;
  s.title = "basic";
  s.samples.resize(2);
  s.samples[0] = {"loop", modgen::Synth("square", 64), 40, 0, 32};
  s.samples[1] = {"shot", modgen::Synth("saw", 32), 64, 0, 1};
  s.patterns.resize(1);
  s.order = {0};
  return s;
}

inline modgen::Note N(uint8_t sample, uint16_t period, uint8_t command = 0, uint8_t operand = 0) {
  return {sample, period, command, operand};
}

// Starts a tune that loops, as a panel's music element does, from the
// rig's scratch folder.
inline void StartTune(test::Rig& r) {
  r.dir().Write("TUNE.MOD", modgen::Write(BasicSong()));
  std::string name = "TUNE";
  int16_t once = 0, loop = 1, stop = 0;
  PLAYMOD(r.t(), name, once, loop, stop);
  ASSERT_EQ(MODPLAYQ(r.t()), -1) << "the tune did not start";
}

inline std::string TecnoballzDir() {
  for (const char* d : {"/usr/share/games/tecnoballz/musics", "/usr/share/tecnoballz/musics"})
    if (std::filesystem::is_directory(d)) return d;
  return {};
}

}  // namespace qvx::test
