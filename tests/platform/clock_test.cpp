/*
 * Checks that one microsecond counter drives the time and date texts, the BIOS tick count in
 * memory, the retrace signal and the timer chip's channels. The fixture owns that counter and the
 * clock reads it through a callback, so the tests need no waiting. Texts, retrace and chip queries
 * follow the counter as it stands, while ticks reach memory in two steps: SetStart seeds the
 * count, then Run moves the counter and polls the clock.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <vector>

namespace qvx {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ticks are counted only while vector 8 points at the ROM handler, so without this line the
    // tick tests would see no count move.
    memory.SetVector(8, rom::kSegment, rom::kTimerOffset);
    clock.SetTimeSource([this] { return now_us; });
  }
  // The counter moves before Advance, which reads it to work out how many ticks are due. Setting
  // now_us alone changes the time but polls nothing.
  void Run(uint64_t us) {
    now_us += us;
    clock.Advance();
  }
  // Reads the count from memory, where a program would find it, rather than asking the clock.
  uint32_t Ticks() const { return memory.Read32(bda::kTickCount); }
  uint8_t MidnightFlag() const { return memory.Read8(bda::kMidnightFlag); }

  // Must stay declared before clock, whose initializer binds to it.
  Memory memory;
  Clock clock{memory};
  uint64_t now_us = 0;
};

TEST_F(ClockTest, TimeAndDateTexts) {
  struct Case {
    const char* label;
    int year, month, day;
    // Seconds after midnight at counter 0. It may pass a day's end: 93600 on June 30 is one day
    // and 7200 s, giving 02:00:00 on July 1.
    double start;
    uint64_t run_us;
    const char* time;
    const char* date;
  } cases[] = {
      {"midnight", 1994, 6, 15, 0, 0, "00:00:00", "06-15-1994"},
      {"fraction is cut", 1994, 6, 15, 3661.999, 0, "01:01:01", "06-15-1994"},
      {"runs on", 1994, 6, 15, 3600, 61'500'000, "01:01:01", "06-15-1994"},
      {"over midnight", 1994, 6, 15, 86399.9, 200'000, "00:00:00", "06-16-1994"},
      {"new year", 1999, 12, 31, 86399, 1'000'000, "00:00:00", "01-01-2000"},
      {"leap day", 2000, 2, 28, 86399.5, 600'000, "00:00:00", "02-29-2000"},
      {"no leap day in 1900", 1900, 2, 28, 86399.5, 600'000, "00:00:00", "03-01-1900"},
      {"two days on", 1994, 6, 15, 43200, 2 * 86'400'000'000ull, "12:00:00", "06-17-1994"},
      {"start beyond a day moves the date", 1994, 6, 30, 86400 + 7200, 0, "02:00:00", "07-01-1994"},
      {"bad month and day are pulled in", 1994, 13, 40, 0, 0, "00:00:00", "12-31-1994"},
      {"day 0 of February", 1994, 2, 0, 0, 0, "00:00:00", "02-01-1994"},
      {"NaN start is midnight", 1994, 6, 15, std::nan(""), 0, "00:00:00", "06-15-1994"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    now_us = 0;
    clock.SetStart(c.year, c.month, c.day, c.start);
    now_us = c.run_us;
    EXPECT_EQ(clock.TimeText(), c.time);
    EXPECT_EQ(clock.DateText(), c.date);
  }
}

TEST_F(ClockTest, SecondsSinceMidnightKeepsFractionsAndWraps) {
  clock.SetStart(1994, 6, 15, 100.25);
  now_us = 500'000;
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 100.75);
  // The start belongs to counter 0, not to the moment of the call: 86399.5 plus the 0.5 s already
  // run is exactly 86400, which wraps to 0.0 on the next day.
  clock.SetStart(1994, 6, 15, 86399.5);  // power-on was 0.5 s ago
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.0);
  now_us += 250'000;
  EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.25);
  EXPECT_EQ(clock.Date(), (CivilDate{1994, 6, 16}));
}

TEST_F(ClockTest, HostStartGivesTheHostsDate) {
  // A start of -1 takes date and time from the host and ignores the 1994 date passed with it. The
  // values can't be known here, so only their form and range are checked.
  clock.SetStart(1994, 6, 15, -1);
  EXPECT_TRUE(std::regex_match(clock.DateText(), std::regex(R"(\d\d-\d\d-20\d\d)"))) << clock.DateText();
  EXPECT_TRUE(std::regex_match(clock.TimeText(), std::regex(R"(\d\d:\d\d:\d\d)")));
  EXPECT_GE(clock.SecondsSinceMidnight(), 0.0);
  EXPECT_LT(clock.SecondsSinceMidnight(), 86400.0);
}

TEST_F(ClockTest, BiosTicksFollowMachineTime) {
  struct Case {
    const char* label;
    double start;
    uint64_t run_us;
    int steps;  // the run split into this many polls
    // Whole ticks at 1193182 / 65536 = 18.2065 a second, rounded down: 10 s gives 182.07, so 182.
    uint32_t ticks;
  } cases[] = {
      {"power-on at midnight", 0, 0, 1, 0},
      {"ten seconds", 0, 10'000'000, 1, 182},
      {"ten seconds in 1 ms polls", 0, 10'000'000, 10'000, 182},
      {"ten seconds in odd polls", 0, 10'000'000, 7, 182},
      {"noon at power-on", 43200, 0, 1, 786521},
      {"noon plus a second", 43200, 1'000'000, 3, 786521 + 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    now_us = 0;
    clock.SetStart(1994, 6, 15, c.start);
    uint64_t done = 0;
    for (int i = 1; i <= c.steps; ++i) {
      // Each target is computed from the whole run, so rounding never adds up and the last poll
      // lands exactly on run_us. Seven steps of 10 s go to 1428571, 2857142, 4285714 and so on.
      uint64_t to = c.run_us * uint64_t(i) / uint64_t(c.steps);
      Run(to - done);
      done = to;
    }
    EXPECT_EQ(Ticks(), c.ticks);
    EXPECT_EQ(MidnightFlag(), 0);
  }
}

TEST_F(ClockTest, TickCountWrapsAtMidnightWithTheFlag) {
  clock.SetStart(1994, 6, 15, 86399.9);
  EXPECT_EQ(Ticks(), Clock::kTicksPerDay - 1);  // the last tick of the day
  Run(1'000'000);
  // Eighteen ticks fall in the second: the first wraps the count to 0, the other seventeen bring
  // it to 17.
  EXPECT_EQ(Ticks(), 17u);
  EXPECT_EQ(MidnightFlag(), 1);
  EXPECT_EQ(clock.DateText(), "06-16-1994");
}

TEST_F(ClockTest, ProgramsCountWrapIsKept) {
  clock.SetStart(1994, 6, 15, 0);
  // Ticks are added to whatever memory holds. Two of the 18 reach the day's end and wrap to 0,
  // leaving 16; a count recomputed from the time would be 18.
  memory.Write32(bda::kTickCount, Clock::kTicksPerDay - 2);  // as a program might
  Run(1'000'000);                                            // 18 ticks
  EXPECT_EQ(Ticks(), 16u);
  EXPECT_EQ(MidnightFlag(), 1);
}

TEST_F(ClockTest, NoTicksWhileTheTimerVectorIsTakenOver) {
  clock.SetStart(1994, 6, 15, 0);
  Run(1'000'000);
  ASSERT_EQ(Ticks(), 18u);
  memory.SetVector(8, 0x1234, 0x0100);  // the music player's handler
  Run(4'000'000);
  EXPECT_EQ(Ticks(), 18u);
  memory.Write32(bda::kTickCount, 90);  // it keeps the count itself
  Run(1'000'000);
  EXPECT_EQ(Ticks(), 90u);
  // Ticks that passed during the takeover are not made up. The vector returns at 6 s, when 109
  // have elapsed; at 7 s it is 127, so 18 are added to the program's 90.
  memory.SetVector(8, rom::kSegment, rom::kTimerOffset);
  Run(1'000'000);  // 6 s: 109 ticks since power-on, 91 at the handover
  EXPECT_EQ(Ticks(), 90u + 18u);
}

// At 70 frames a second a frame lasts 14285.71 us and retrace fills its last 1300, so the first
// whole microsecond inside is 12986 and the last is 14285.
TEST_F(ClockTest, RetraceOnceAFrame) {
  struct Case {
    uint64_t us;
    bool retrace;
  } cases[] = {
      {0, false},     {6000, false},  {12985, false}, {12986, true},  {14285, true},
      {14286, false}, {27271, false}, {27272, true},  {28571, true},  {28572, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.us);
    now_us = c.us;
    EXPECT_EQ(clock.InRetrace(), c.retrace);
  }
  // One rising edge a frame, in retrace about 1.3 ms of each 14.3 ms.
  int edges = 0, in_retrace = 0;
  bool was = false;
  for (now_us = 0; now_us < 1'000'000; ++now_us) {
    bool r = clock.InRetrace();
    edges += r && !was;
    in_retrace += r;
    was = r;
  }
  EXPECT_EQ(edges, 70);
  // The tolerance allows one sample a frame, as frame edges fall between whole microseconds.
  EXPECT_NEAR(in_retrace, 70 * 1300, 70);
}

TEST_F(ClockTest, Channel0DivisorAndRate) {
  struct Case {
    const char* label;
    // Divisor 0 counts as 65536 for the rate, yet is read back as 0.
    uint32_t divisor;
    double hz;
  } cases[] = {
      {"BIOS rate", 0, 18.2065}, {"11 kHz player", 108, 11047.98}, {"15 kHz player", 79, 15103.57},
      {"largest", 65535, 18.2068}, {"one", 1, 1193182.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clock.SetChannel0Divisor(c.divisor);
    EXPECT_EQ(clock.Channel0Divisor(), c.divisor);
    EXPECT_NEAR(clock.Channel0Hz(), c.hz, 0.01);
  }
}

TEST_F(ClockTest, PitPortsProgramChannel0) {
  clock.PitOut(0x43, 0x36);  // channel 0, low/high, mode 3
  clock.PitOut(0x40, 108);
  EXPECT_FALSE(clock.pit().Channel(0).loaded);  // waits for the high byte
  clock.PitOut(0x40, 0);
  EXPECT_EQ(clock.Channel0Divisor(), 108u);
  EXPECT_EQ(clock.pit().Channel(0).mode, 3);
  EXPECT_NEAR(clock.Channel0Hz(), 11047.98, 0.01);

  clock.PitOut(0x43, 0x36);
  clock.PitOut(0x40, 0);
  clock.PitOut(0x40, 0);
  EXPECT_EQ(clock.Channel0Divisor(), 0u);
  EXPECT_NEAR(clock.Channel0Hz(), 18.2065, 0.001);
}

TEST_F(ClockTest, PitSpeakerOneShotTakesLowBytes) {
  std::vector<std::pair<int, uint16_t>> loads;
  clock.pit().SetLoadListener([&](int ch, uint16_t count, uint64_t) { loads.emplace_back(ch, count); });
  clock.PitOut(0x43, 0xB0);  // channel 2, low/high, mode 0
  clock.PitOut(0x42, 0);
  clock.PitOut(0x42, 0);
  clock.PitOut(0x43, 0x90);  // channel 2, low byte only, mode 0
  clock.PitOut(0x42, 32);
  clock.PitOut(0x42, 65);
  const PitChannel& ch2 = clock.pit().Channel(2);
  EXPECT_EQ(ch2.mode, 0);
  EXPECT_EQ(ch2.access, 1);
  EXPECT_EQ(ch2.reload, 65);
  // A low/high pair makes one load, but in low-byte mode each byte is a load of its own. Compared
  // before the tone below, which loads the channel again.
  EXPECT_EQ(loads, (std::vector<std::pair<int, uint16_t>>{{2, 0}, {2, 32}, {2, 65}}));

  clock.PitOut(0x43, 0xB6);  // a tone: channel 2, low/high, mode 3
  clock.PitOut(0x42, 0x33);
  clock.PitOut(0x42, 0x05);
  EXPECT_EQ(clock.pit().Channel(2).reload, 0x0533);
  EXPECT_EQ(clock.pit().Channel(2).mode, 3);
}

TEST_F(ClockTest, PitCountsDownOnMachineTime) {
  clock.PitOut(0x43, 0x34);  // channel 0, low/high, mode 2
  clock.PitOut(0x40, 0xE8);
  clock.PitOut(0x40, 0x03);  // 1000
  now_us = 100;              // 119 timer clocks
  clock.PitOut(0x43, 0x00);  // latch channel 0
  now_us = 200;
  uint8_t lo = clock.PitIn(0x40);
  uint8_t hi = clock.PitIn(0x40);
  // 100 us x 1.193182 MHz is 119.3 clocks, so 119 have been counted. Both bytes must be read to
  // release the latch.
  EXPECT_EQ(lo | (hi << 8), 1000 - 119);  // the latched count, not the present one
  lo = clock.PitIn(0x40);
  hi = clock.PitIn(0x40);
  EXPECT_EQ(lo | (hi << 8), 1000 - 238);  // latch released: counting on
  EXPECT_EQ(clock.PitIn(0x43), 0xFF);

  // Mode 0: the output rises when the count runs out.
  now_us = 0;
  clock.PitOut(0x43, 0x30);  // channel 0, low/high, mode 0
  clock.PitOut(0x40, 1193 & 0xFF);
  clock.PitOut(0x40, 1193 >> 8);  // 1 ms
  // 1193 clocks take 999.85 us, so the output is still low at 999 and high at 1000.
  now_us = 999;
  EXPECT_FALSE(clock.pit().Output(0, now_us));
  now_us = 1000;
  EXPECT_TRUE(clock.pit().Output(0, now_us));
}

TEST_F(ClockTest, TimerInterruptIsStoredForTheAudioThread) {
  int runs = 0;
  EXPECT_FALSE(clock.HasTimerInterrupt());
  clock.RunTimerInterrupt();  // nothing installed: nothing happens
  clock.SetTimerInterrupt([&] { ++runs; });
  clock.RunTimerInterrupt();
  clock.RunTimerInterrupt();
  EXPECT_EQ(runs, 2);
  // A null handler uninstalls the interrupt, which also drops the reference to the local runs.
  clock.SetTimerInterrupt(nullptr);
  EXPECT_FALSE(clock.HasTimerInterrupt());
}

}  // namespace
}  // namespace qvx
