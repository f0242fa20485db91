/*
 * Drives the emulated sound hardware through its ports and checks status bytes, levels and
 * rendered samples. Host time is a plain variable, so a test sets up ports and handlers, moves the
 * time forward, calls Pump and then takes the captured samples. With an audio device attached,
 * Render runs the timer interrupt instead of Pump. Handlers are installed while InterruptsOff is
 * held, in a scope that closes before any samples are made.
 */
#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/machine.h"

namespace qvx {
namespace {

class NullHost : public Host {
 public:
  uint64_t NowUs() override { return now_us; }
  // Moves time on by the slice, so code that yields until a deadline gets there without real
  // waiting.
  void Yield(Machine&, uint32_t slice_us) override { now_us += slice_us; }
  uint64_t now_us = 0;
};

// The host is declared before the machine because the machine is constructed with it; members are
// built in this order and destroyed in reverse.
struct Rig {
  explicit Rig(SoundConfig c = {}) : m(host, {}) { m.sound.Connect(m.clock, c); }
  NullHost host;
  Machine m;
};

TEST(Sound, SoundBlasterResetAndDirectOutput) {
  Rig r;
  Sound& s = r.m.sound;
  EXPECT_EQ(s.In(0x22A), 0xAA);  // power-on: nothing read yet, the latch
  s.Out(0x226, 1);
  s.Out(0x226, 0);
  EXPECT_EQ(s.In(0x22E) & 0x80, 0x80);  // a byte waits
  EXPECT_EQ(s.In(0x22A), 0xAA);
  EXPECT_EQ(s.In(0x22E) & 0x80, 0);
  EXPECT_EQ(s.In(0x22C) & 0x80, 0);  // always ready
  s.Out(0x22C, 0xE1);
  EXPECT_EQ(s.In(0x22A), 2);
  EXPECT_EQ(s.In(0x22A), 1);
  s.Out(0x22C, 0xD1);
  s.Out(0x22C, 0x10);
  s.Out(0x22C, 0xC0);
  EXPECT_TRUE(s.sound_blaster().SpeakerOn());
  EXPECT_EQ(s.sound_blaster().DirectByte(), 0xC0);
  // The byte is centred on 80h: (192 - 128) / 128 = 0.5.
  EXPECT_FLOAT_EQ(s.sound_blaster().Level(), 0.5f);
  // Nothing answers at the other bases.
  s.Out(0x236, 1);
  s.Out(0x236, 0);
  EXPECT_EQ(s.In(0x23A), 0xFF);
}

TEST(Sound, NoCardWhenTheSettingRemovesIt) {
  SoundConfig c;
  c.sound_blaster = false;
  Rig r(c);
  r.m.sound.Out(0x226, 1);
  r.m.sound.Out(0x226, 0);
  EXPECT_EQ(r.m.sound.In(0x22A), 0xFF);
}

TEST(Sound, PrinterPortsLatchTheirData) {
  Rig r;
  for (uint16_t base : {0x378, 0x278, 0x3BC}) {
    SCOPED_TRACE(base);
    r.m.Out(base, 0x5A);
    EXPECT_EQ(r.m.In(base), 0x5A);
    r.m.Out(base, 0x80);
  }
}

// The speaker's level from the pulse width, before its DC coupling.
TEST(Sound, SpeakerPulseWidthLevels) {
  struct Case {
    uint8_t port61;
    bool loaded;
    uint16_t count;
    float level;
  } cases[] = {{3, true, 54, 0.0f}, {3, true, 27, 0.5f}, {3, true, 108, -1.0f}, {3, true, 200, -1.0f},
               {3, false, 0, 1.0f}, {1, true, 27, 0.0f},  {2, true, 27, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.port61) << " " << c.count);
    PcSpeaker s;
    s.SetPort61(c.port61);
    if (c.loaded) s.Channel2Loaded(c.count, 0);
    // With both low bits of port 61h set and a count loaded, the level is 1 - 2 * count / 108: 27
    // gives 0.5, 54 gives 0, and 200 is held at -1.
    EXPECT_FLOAT_EQ(s.EndPeriod(108), c.level);
  }
}

TEST(Sound, PumpRunsTheTimerInterruptFromMachineTime) {
  Rig r;
  int runs = 0;
  r.m.Out(0x43, 0x36);
  r.m.Out(0x40, 100);
  r.m.Out(0x40, 0);
  {
    auto cli = r.m.sound.InterruptsOff();
    r.m.clock.SetTimerInterrupt([&] {
      ++runs;
      r.m.Out(0x22C, 0x10);
      // Full and zero bytes alternate, so one cycle of the wave takes two interrupts.
      r.m.Out(0x22C, runs % 2 ? 0xFF : 0x00);
    });
  }
  r.m.Out(0x226, 1), r.m.Out(0x226, 0), r.m.Out(0x22C, 0xD1);
  r.m.sound.CaptureToMemory(true);
  r.host.now_us = 500000;
  r.m.sound.Pump();
  // Half a second at a divisor of 100 is about 5,965 interrupts.
  EXPECT_NEAR(runs, 1193182 / 100 / 2, 2);
  auto pcm = r.m.sound.TakeCaptured();
  EXPECT_EQ(pcm.size(), 44100u / 2);
  // A square wave at the interrupt rate / 2 = 5,966 Hz, near full scale.
  int16_t peak = *std::max_element(pcm.begin(), pcm.end());
  EXPECT_GT(peak, 25000);
  // Pumping again at the same time does nothing.
  int before = runs;
  r.m.sound.Pump();
  EXPECT_EQ(runs, before);
}

TEST(Sound, AudioThreadHoldsTheLevelWhileInterruptsAreOff) {
  Rig r;
  int runs = 0;
  {
    auto cli = r.m.sound.InterruptsOff();
    r.m.clock.SetTimerInterrupt([&] { ++runs; });
  }
  r.m.sound.AttachAudioDevice(true);
  // Filled with 7 so that the zeros counted below must have been written by Render.
  std::vector<int16_t> out(1024, 7);
  {
    auto cli = r.m.sound.InterruptsOff();
    std::thread audio([&] { r.m.sound.Render(out); });
    // The join sits inside the scope, so a Render that waited for the lock would hang the test
    // here.
    audio.join();  // never blocked on the lock
  }
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), 0), 1024);
  r.m.sound.Render(out);
  EXPECT_GT(runs, 0);
  // With a device attached the machine-time pump leaves the interrupt alone.
  int before = runs;
  r.host.now_us += 100000;
  r.m.sound.Pump();
  EXPECT_EQ(runs, before);
}

TEST(Sound, BeepSoundsAQuarterSecondTone) {
  Rig r;
  r.m.sound.CaptureToMemory(true);
  r.m.Beep();
  EXPECT_EQ(r.m.sound.BeepCount(), 1);
  r.host.now_us = 500000;
  r.m.sound.Pump();
  auto pcm = r.m.sound.TakeCaptured();
  ASSERT_EQ(pcm.size(), 22050u);
  int loud = 0;
  for (size_t i = 0; i < pcm.size(); ++i)
    if (std::abs(pcm[i]) > 5000) ++loud;
  // A quarter second at 44,100 Hz is 11,025 samples; both halves of the wave count because the
  // magnitude is compared.
  EXPECT_NEAR(loud, 44100 / 4, 50);
}

}  // namespace
}  // namespace qvx
