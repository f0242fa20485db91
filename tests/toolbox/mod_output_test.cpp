// The sounding half: rates and divisors, the devices' port sequences, the
// BIOS clock kept by the player, play once, loop and pause.
#include <algorithm>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using test::BasicSong;
using test::N;
using test::ModRig;

std::vector<uint8_t> TuneBytes() {
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 428);
  s.patterns[0][0][1] = N(2, 214);
  return modgen::Write(s);
}

TEST(ModOutput, RatesAndDivisors) {
  struct Case {
    int16_t rate;
    int16_t result;
    uint16_t divisor, per_tick;
  } cases[] = {{1999, -1, 0, 0}, {25001, -1, 0, 0}, {2000, 0, 596, 40}, {25000, 0, 47, 500},
               {11000, 0, 108, 220}, {15000, 0, 79, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    ModRig r;
    EXPECT_EQ(MODRATE(r.t, c.rate), c.result);
    if (c.result) {
      EXPECT_EQ(MODERROR(r.t), -4);
      continue;
    }
    EXPECT_EQ(r.p().timer_divisor, c.divisor);
    EXPECT_EQ(r.p().samples_per_tick, c.per_tick);
    // The period-step table: (floor(3,575,872 / rate) x 256) div p.
    EXPECT_EQ(r.p().period_steps[428], (3575872 / c.rate) * 256 / 428);
  }
}

TEST(ModOutput, StartNeedsModuleDeviceAndRate) {
  ModRig r;
  EXPECT_EQ(MODSTART(r.t), -1);
  EXPECT_EQ(MODERROR(r.t), -5);
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  EXPECT_EQ(MODSTART(r.t), -1);
  EXPECT_EQ(MODERROR(r.t), -6);
  ASSERT_EQ(MODRATE(r.t, 11000), 0);
  EXPECT_EQ(MODSTART(r.t), -1);
  EXPECT_EQ(MODERROR(r.t), -6);
  ASSERT_EQ(MODDEV(r.t, 0, 0), 0);
  EXPECT_EQ(MODSTART(r.t), 0);
  EXPECT_EQ(MODPLAYQ(r.t), -1);
  EXPECT_EQ(MODSTART(r.t), 0);  // already playing: nothing
}

TEST(ModOutput, SpeakerStartAndStop) {
  ModRig r;
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  r.Start(0, 0, 11000);
  const Pit& pit = r.m.clock.pit();
  EXPECT_EQ(r.m.sound.speaker().Port61() & 3, 3);
  EXPECT_EQ(pit.Channel(2).mode, 0);
  EXPECT_EQ(pit.Channel(2).access, 1);  // low byte only, after control word 90h
  EXPECT_EQ(pit.Channel(0).reload, 108);
  EXPECT_EQ(pit.Channel(0).mode, 3);
  EXPECT_EQ(r.m.memory.VectorSegment(8), mod::kHandlerSegment);
  EXPECT_EQ(r.m.memory.VectorOffset(8), mod::kSpeakerHandler);
  // Each sample writes one pulse width from the translation table.
  r.Interrupts(1);
  EXPECT_GE(pit.Channel(2).reload, 1);
  EXPECT_LE(pit.Channel(2).reload, 65);
  MODHALT(r.t);
  EXPECT_EQ(MODPLAYQ(r.t), 0);
  EXPECT_EQ(r.m.sound.speaker().Port61() & 3, 0);
  EXPECT_EQ(pit.Channel(0).reload, 0);
  EXPECT_EQ(r.m.memory.VectorSegment(8), rom::kSegment);
  EXPECT_EQ(r.m.memory.VectorOffset(8), rom::kTimerOffset);
}

TEST(ModOutput, SpeakerTranslationTable) {
  std::array<uint8_t, 256> table{};
  BuildSpeakerTable(table);
  struct Case {
    int value, count;
  } cases[] = {{-128, 65}, {-127, 65}, {-112, 63}, {-96, 61}, {-64, 56}, {-32, 49}, {-16, 45}, {-8, 40},
               {-4, 36},   {-2, 34},   {-1, 33},   {0, 32},   {1, 31},   {2, 30},   {4, 28},   {8, 24},
               {16, 21},   {32, 16},   {64, 10},   {96, 5},   {112, 3},  {126, 1},  {127, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(table[uint8_t(int8_t(c.value))], c.count);
  }
  for (int v = -128; v < 127; ++v) EXPECT_GE(table[uint8_t(int8_t(v))], table[uint8_t(int8_t(v + 1))]) << v;
}

TEST(ModOutput, SoundBlasterSequences) {
  ModRig r;
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  ASSERT_EQ(MODRATE(r.t, 15000), 0);
  r.m.sound.LogPorts(true);
  ASSERT_EQ(MODDEV(r.t, 2, -1), 0);
  EXPECT_EQ(r.p().port, 0x220);
  using A = Sound::PortAccess;
  // The search: nothing answers at 210h; 220h resets and gives AAh.
  std::vector<A> probe = {{0x216, 1, true},  {0x216, 0, true},  {0x21A, 0xFF, false}, {0x226, 1, true},
                          {0x226, 0, true},  {0x22A, 0xAA, false}, {0x226, 1, true},  {0x226, 0, true},
                          {0x22A, 0xAA, false}};
  auto log = r.m.sound.TakePortLog();
  EXPECT_EQ(log, probe);
  ASSERT_EQ(MODSTART(r.t), 0);
  log = r.m.sound.TakePortLog();
  std::vector<A> start = {{0x226, 1, true}, {0x226, 0, true}, {0x22A, 0xAA, false}, {0x22C, 0x7F, false},
                          {0x22C, 0xD1, true}};
  EXPECT_EQ(log, start);
  EXPECT_TRUE(r.m.sound.sound_blaster().SpeakerOn());
  r.Interrupts(1);
  log = r.m.sound.TakePortLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], (A{0x22C, 0x7F, false}));
  EXPECT_EQ(log[1], (A{0x22C, 0x10, true}));
  EXPECT_EQ(log[2], (A{0x22C, 0x7F, false}));
  EXPECT_EQ(log[3].port, 0x22C);
  EXPECT_EQ(r.m.sound.sound_blaster().DirectByte(), log[3].value);
}

TEST(ModOutput, PrinterDacWritesTheSamplePlus80h) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(2, 428, 0xC, 64);
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  r.Start(1, 0x378, 11000);
  r.m.sound.LogPorts(true);
  ModPlayer& p = r.p();
  // The first byte the channel plays, scaled by the volume table.
  int8_t first = p.volume_table[64][p.module.block[p.module.samples[1].data]];
  r.Interrupts(1);
  auto log = r.m.sound.TakePortLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], (Sound::PortAccess{0x378, uint8_t(first + 0x80), true}));
}

TEST(ModOutput, DeviceChoiceFailures) {
  SoundConfig no_card;
  no_card.sound_blaster = false;
  ModRig r(no_card);
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  r.Start(0, 0, 11000);
  EXPECT_EQ(MODDEV(r.t, 3, 0), -1);
  EXPECT_EQ(MODERROR(r.t), -2);
  EXPECT_EQ(MODPLAYQ(r.t), -1);  // untouched
  EXPECT_EQ(MODCARD(r.t), -1);   // playing: no search
  MODHALT(r.t);
  EXPECT_EQ(MODCARD(r.t), -1);   // no card anywhere
  ASSERT_EQ(MODSTART(r.t), 0);
  EXPECT_EQ(MODDEV(r.t, 2, -1), -1);
  EXPECT_EQ(MODERROR(r.t), -3);
  EXPECT_EQ(r.p().device, ModDevice::kSpeaker);
  EXPECT_EQ(MODPLAYQ(r.t), -1);  // resumed with the old device
  EXPECT_EQ(r.m.memory.VectorOffset(8), mod::kSpeakerHandler);
  EXPECT_EQ(MODDEV(r.t, 2, 0x200), -1);  // below 210h fails at once
}

TEST(ModOutput, CardAnswersWhenNotPlaying) {
  ModRig r;
  r.m.sound.LogPorts(true);
  EXPECT_EQ(MODCARD(r.t), 0x220);
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  r.Start();
  r.m.sound.TakePortLog();
  EXPECT_EQ(MODCARD(r.t), -1);
  EXPECT_TRUE(r.m.sound.TakePortLog().empty());
}

// 549 tracker ticks advance the BIOS count by exactly 200.
TEST(ModOutput, ClockKeptByThePlayer) {
  struct Case {
    const char* label;
    uint32_t start;
    uint32_t ticks;
    uint32_t expect;
    uint8_t midnight;
  } cases[] = {
      {"549 ticks give 200", 1000, 549, 1200, 0},
      {"1098 ticks give 400", 0, 1098, 400, 0},
      {"midnight wraps to 0", 0x1800B0 - 1, 3, 0, 1},
      {"and counts on", 0x1800B0 - 2, 549, 198, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ModRig r;
    ASSERT_EQ(r.Load(TuneBytes()), 0);
    r.Start(0, 0, 2000);
    r.m.memory.Write32(bda::kTickCount, c.start);
    r.m.memory.Write8(bda::kMidnightFlag, 0);
    r.Ticks(c.ticks);
    EXPECT_EQ(r.m.memory.Read32(bda::kTickCount), c.expect);
    EXPECT_EQ(r.m.memory.Read8(bda::kMidnightFlag), c.midnight);
  }
}

TEST(ModOutput, PlayOnceStopsAtTheEndAndLoopStartsAgain) {
  for (bool once : {true, false}) {
    SCOPED_TRACE(once ? "once" : "loop");
    ModRig r;
    modgen::Song s = BasicSong();
    s.patterns[0][0][0] = N(1, 428, 0xF, 1);  // one tick a row
    ASSERT_EQ(r.Load(modgen::Write(s)), 0);
    MODONCE(r.t, once ? 1 : 0);
    EXPECT_EQ(MODONCEQ(r.t), once ? -1 : 0);
    r.Start(0, 0, 2000);
    // Row 0 was played by the load; the end comes as row 63 is done.
    r.Ticks(62);
    EXPECT_EQ(MODPLAYQ(r.t), -1);
    r.Ticks(1);
    EXPECT_EQ(MODPLAYQ(r.t), once ? 0 : -1);
    EXPECT_EQ(r.p().order_position, 0);
    if (once) {
      EXPECT_EQ(r.m.memory.VectorOffset(8), rom::kTimerOffset);
      EXPECT_EQ(r.m.clock.pit().Channel(0).reload, 0);
      uint32_t bios = r.m.memory.Read32(bda::kTickCount);
      r.Ticks(10);  // the timer now reaches nothing of ours
      EXPECT_EQ(r.m.memory.Read32(bda::kTickCount), bios);
      EXPECT_EQ(MODSTART(r.t), 0);
      EXPECT_EQ(MODPLAYQ(r.t), -1);
      EXPECT_EQ(r.p().row, 0);  // entry 0 again, from its first row
    }
  }
}

// A load whose first row already ends a play-once song halts nothing: no
// interrupt runs yet, so the speaker and timer are left as the program has them.
TEST(ModOutput, SongEndDuringTheLoadLeavesTheHardwareAlone) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 428, 0xD, 0);  // breaks out of the song's only entry
  MODONCE(r.t, 1);
  r.m.Out(0x61, 0x03);
  r.m.Out(0x43, 0x36);
  r.m.Out(0x40, 0x34);
  r.m.Out(0x40, 0x12);
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  EXPECT_EQ(r.m.sound.speaker().Port61() & 3, 3);
  EXPECT_EQ(r.m.clock.pit().Channel(0).reload, 0x1234);
  EXPECT_EQ(r.p().order_position, 0);
  EXPECT_EQ(MODPLAYQ(r.t), 0);
}

TEST(ModOutput, PauseHoldsTheTrackerButNotTheSoundOrTheClock) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 428, 0xA, 0x01);
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  r.Start(1, 0x378, 2000);
  r.Ticks(2);
  MODPAUSE(r.t, 1);
  EXPECT_EQ(MODPAUSQ(r.t), 1);
  ModPlayer& p = r.p();
  uint8_t volume = p.channels[0].volume, row = p.row, counter = p.tick_counter;
  uint32_t bios = r.m.memory.Read32(bda::kTickCount);
  std::vector<uint8_t> out;
  r.m.sound.LogPorts(true);
  r.Ticks(549);
  for (const auto& a : r.m.sound.TakePortLog()) out.push_back(a.value);
  EXPECT_EQ(p.channels[0].volume, volume);
  EXPECT_EQ(p.row, row);
  EXPECT_EQ(p.tick_counter, counter);
  EXPECT_EQ(r.m.memory.Read32(bda::kTickCount), bios + 200);
  // The looping square keeps sounding: both of its levels all along.
  EXPECT_GT(std::count_if(out.end() - 200, out.end(), [](uint8_t v) { return v > 0x80; }), 50);
  EXPECT_GT(std::count_if(out.end() - 200, out.end(), [](uint8_t v) { return v < 0x80; }), 50);
  MODPAUSE(r.t, 0);
  r.Ticks(1);
  EXPECT_EQ(p.channels[0].volume, volume - 1);
}

TEST(ModOutput, OneShotFallsSilentAndLoopWraps) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(2, 428);  // 32-byte one-shot
  s.patterns[0][0][1] = N(1, 428);  // 64-byte loop
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  r.Start(1, 0x378, 11000);
  r.Interrupts(200);  // step 0.76: the one-shot is done after about 41 samples
  const ModChannel& shot = r.p().channels[0];
  const ModChannel& loop = r.p().channels[1];
  EXPECT_GE(shot.position, shot.current_end);
  EXPECT_EQ(loop.current_end, 62);
  EXPECT_LT(loop.position, 62);
  // Only the loop sounds now.
  ModChannel keep = shot;
  int8_t mixed = ModMix(r.p());
  EXPECT_EQ(shot.position, keep.position);
  (void)mixed;
}

// Mend: a sample change without a note onto a shorter sample must not let
// the channel read past the new sample's end.
TEST(ModOutput, SampleChangeOntoAShorterSampleStaysInside) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.samples.resize(3);
  s.samples[2] = {"long", modgen::Synth("sine", 4000), 64, 0, 1};
  s.patterns[0][0][0] = N(3, 113);
  s.patterns[0][1][0] = N(2, 0);  // the 32-byte one-shot, no note
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  r.Start(1, 0x378, 11000);
  r.Ticks(6);  // row 1 now
  const ModChannel& c = r.p().channels[0];
  EXPECT_EQ(c.sample_number, 2);
  EXPECT_LE(c.current_end, 31);
  uint32_t limit = r.p().module.samples[1].data + 32;
  for (int i = 0; i < 100; ++i) {
    if (c.position < c.current_end) {
      EXPECT_LT(c.data + c.position, limit);
    }
    r.Interrupts(1);
  }
}

TEST(ModOutput, MachineTimePumpRunsTheInterruptAtTheTimerRate) {
  ModRig r;
  ASSERT_EQ(r.Load(TuneBytes()), 0);
  r.Start(0, 0, 11000);
  uint64_t before = r.m.sound.InterruptsRun();
  r.host.Spin(r.m, 1000000);  // a second of machine time
  r.m.sound.Pump();
  uint64_t ran = r.m.sound.InterruptsRun() - before;
  EXPECT_NEAR(double(ran), 1193182.0 / 108, 2.0);
  EXPECT_EQ(r.m.memory.VectorOffset(8), mod::kSpeakerHandler);
}

}  // namespace
}  // namespace qvx
