#pragma once
// A machine, a toolbox and small modules built in code for the player's tests.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "toolbox/mod/player_state.h"
#include "toolbox/mod/interface.h"
#include "toolbox/toolbox.h"
#include "tools/modgen/modgen.h"

namespace qvx::modtest {

class NullHost : public Host {
 public:
  uint64_t NowUs() override { return now_us; }
  void Yield(Machine&, uint32_t slice_us) override { now_us += slice_us; }
  void Spin(Machine&, uint32_t us) override { now_us += us; }
  bool IsHeadless() const override { return true; }
  uint64_t now_us = 0;
};

inline MachineConfig Config(bool sound_blaster = true) {
  MachineConfig c;
  c.start_seconds = 0;
  return c;
}

struct Rig {
  explicit Rig(SoundConfig sound = {}) : m(host, Config()), t(m, Variant::kDemo) {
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

  NullHost host;
  Machine m;
  Toolbox t;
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

inline std::string TecnoballzDir() {
  for (const char* d : {"/usr/share/games/tecnoballz/musics", "/usr/share/tecnoballz/musics"})
    if (std::filesystem::is_directory(d)) return d;
  return {};
}

}  // namespace qvx::modtest
