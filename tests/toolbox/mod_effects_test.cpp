// The tracker's row commands, each as a table of (row data -> period,
// volume and speed on every tick).
#include <sstream>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using test::BasicSong;
using test::N;
using test::ModRig;

// One channel's period and volume with the player's speed, at one moment. The defaulted comparison
// lets a whole run of these be checked against a table in a single EXPECT_EQ.
struct TickState {
  uint16_t period;
  uint8_t volume;
  uint8_t speed;
  bool operator==(const TickState&) const = default;
};

// The casts matter: a uint8_t goes to a stream as a character, not as a number.
std::string Show(const std::vector<TickState>& v) {
  std::ostringstream o;
  for (const auto& s : v) o << "(" << s.period << "," << int(s.volume) << "," << int(s.speed) << ") ";
  return o.str();
}

// Loads the rows (channel 0), then records channel 0 after the load and
// after each of `ticks` tracker ticks.
std::vector<TickState> RunRows(const std::vector<modgen::Note>& rows, int ticks, int channel = 0) {
  modgen::Song s = BasicSong();
  // Indexes run pattern, row, channel. Rows beyond those given stay as BasicSong left them.
  for (size_t i = 0; i < rows.size(); ++i) s.patterns[0][i][size_t(channel)] = rows[i];
  ModRig r;
  EXPECT_EQ(r.Load(modgen::Write(s)), 0);
  std::vector<TickState> out;
  auto record = [&] {
    const ModChannel& c = r.p().channels[size_t(channel)];
    out.push_back({c.period, c.volume, r.p().speed});
  };
  // The load has already played row 0, so this first entry shows that row's note and command, and
  // the result holds ticks + 1 entries.
  record();
  for (int i = 0; i < ticks; ++i) {
    ModTrackerTick(r.p());
    record();
  }
  return out;
}

// At speed 6, entries 0 to 5 belong to row 0 and entry 6 is where row 1 begins. Slides do not act
// on a row's first entry: with A12 on row 1 the volume is still 5 at entry 6, then 3, 1 and 0.
// That is also why the slides under F01 leave the period at 428. The volume of 40 is what sample 1
// brings when no command sets another.
TEST(ModEffects, RowCommandsTickByTick) {
  struct Case {
    const char* label;
    std::vector<modgen::Note> rows;
    std::vector<TickState> expect;
  } cases[] = {
      {"A12 lowers by 2 a tick and stops at 0",
       {N(1, 428, 0xC, 5), N(0, 0, 0xA, 0x12)},
       {{428, 5, 6}, {428, 5, 6}, {428, 5, 6}, {428, 5, 6}, {428, 5, 6}, {428, 5, 6},
        {428, 5, 6}, {428, 3, 6}, {428, 1, 6}, {428, 0, 6}, {428, 0, 6}, {428, 0, 6}}},
      {"A30 raises by 3 a tick and stops at 64",
       {N(1, 428, 0xC, 58), N(0, 0, 0xA, 0x30)},
       {{428, 58, 6}, {428, 58, 6}, {428, 58, 6}, {428, 58, 6}, {428, 58, 6}, {428, 58, 6},
        {428, 58, 6}, {428, 61, 6}, {428, 64, 6}, {428, 64, 6}, {428, 64, 6}, {428, 64, 6}}},
      {"A with both halves: the low one wins",
       {N(1, 428, 0xA, 0x41)},
       {{428, 40, 6}, {428, 39, 6}, {428, 38, 6}, {428, 37, 6}, {428, 36, 6}, {428, 35, 6}}},
      {"1 slides the period down and stops at 113",
       {N(1, 121, 0x1, 4)},
       {{121, 40, 6}, {117, 40, 6}, {113, 40, 6}, {113, 40, 6}, {113, 40, 6}, {113, 40, 6}}},
      {"2 slides the period up and stops at 1023",
       {N(1, 1016, 0x2, 3)},
       {{1016, 40, 6}, {1019, 40, 6}, {1022, 40, 6}, {1023, 40, 6}, {1023, 40, 6}, {1023, 40, 6}}},
      {"3 slides towards the target and stops on it",
       {N(1, 400), N(0, 300, 0x3, 30)},
       {{400, 40, 6}, {400, 40, 6}, {400, 40, 6}, {400, 40, 6}, {400, 40, 6}, {400, 40, 6},
        {400, 40, 6}, {370, 40, 6}, {340, 40, 6}, {310, 40, 6}, {300, 40, 6}, {300, 40, 6}}},
      {"3 without a period keeps the last target",
       {N(1, 200), N(0, 260, 0x3, 40), N(0, 0, 0x3, 40)},
       {{200, 40, 6}, {200, 40, 6}, {200, 40, 6}, {200, 40, 6}, {200, 40, 6}, {200, 40, 6},
        {200, 40, 6}, {240, 40, 6}, {260, 40, 6}, {260, 40, 6}, {260, 40, 6}, {260, 40, 6},
        {260, 40, 6}}},
      {"C80 plays at 64", {N(1, 428, 0xC, 80)}, {{428, 64, 6}, {428, 64, 6}}},
      {"F01: every tick a row, no per-tick action",
       {N(1, 428, 0xF, 1), N(0, 0, 0x2, 5), N(0, 0, 0x2, 5), N(0, 0, 0xC, 9)},
       {{428, 40, 1}, {428, 40, 1}, {428, 40, 1}, {428, 9, 1}}},
      {"F03 holds a row three ticks",
       {N(1, 428, 0xF, 3), N(0, 0, 0xC, 9)},
       {{428, 40, 3}, {428, 40, 3}, {428, 40, 3}, {428, 9, 3}}},
      {"a sample without a period resets the volume",
       {N(1, 428, 0xC, 10), N(1, 0)},
       {{428, 10, 6}, {428, 10, 6}, {428, 10, 6}, {428, 10, 6}, {428, 10, 6}, {428, 10, 6},
        {428, 40, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // One tick fewer than the expected entries, as the first entry is the state after the load.
    auto got = RunRows(c.rows, int(c.expect.size()) - 1);
    EXPECT_EQ(got, c.expect) << Show(got);
  }
}

TEST(ModEffects, SpeedZeroMakesRowsOf256Ticks) {
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 428, 0xF, 0);
  s.patterns[0][1][0] = N(0, 0, 0xC, 7);
  ModRig r;
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  // The load counts as the first of row 0's 256 steps, so 255 more ticks stay on it and the next
  // one plays C07.
  for (int i = 0; i < 255; ++i) ModTrackerTick(r.p());
  EXPECT_EQ(r.p().channels[0].volume, 40);
  ModTrackerTick(r.p());
  EXPECT_EQ(r.p().channels[0].volume, 7);
}

TEST(ModEffects, ToneSlideDoesNotRestartTheNote) {
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 400);
  s.patterns[0][1][0] = N(0, 300, 0x3, 30);
  ModRig r;
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  r.Start();
  // The note begun by the load reports -1. The 0 after row 1 begins shows that the slide's period
  // triggered nothing.
  EXPECT_EQ(MODTRIGQ(r.t, 0), -1);
  r.Ticks(3);
  uint16_t before = r.p().channels[0].position;
  // Six ticks in all at speed 6. A position neither 0 nor the earlier one means the sample kept
  // playing.
  r.Ticks(3);  // row 1 begins
  EXPECT_EQ(MODTRIGQ(r.t, 0), 0);
  EXPECT_NE(r.p().channels[0].position, 0);
  EXPECT_NE(r.p().channels[0].position, before);
}

// Order list moves: B and D end the row's pattern; B names the entry.
TEST(ModEffects, JumpAndBreak) {
  struct Case {
    const char* label;
    modgen::Note cell;
    int row;
    uint16_t next_entry;
  } cases[] = {
      {"D goes on at the next entry", N(0, 0, 0xD, 0x20), 5, 2},
      {"B01 goes on at entry 1", N(0, 0, 0xB, 1), 9, 1},
      {"B00 on the last entry goes back to entry 0", N(0, 0, 0xB, 0), 0, 0},
      {"B beyond the song is its end", N(0, 0, 0xB, 9), 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    modgen::Song s = BasicSong();
    s.patterns.resize(3);
    s.order = {0, 1, 2};
    // The entry that holds the command: the last one, 2, for B00, otherwise 1. B09 also expects
    // entry 0 but stays on entry 1, since its operand is not 0.
    int entry = c.next_entry == 0 && c.cell.command == 0xB && c.cell.operand == 0 ? 2 : 1;
    // Channel 2 keeps the command clear of the marks in channel 0, which share its row when the
    // row is 0.
    s.patterns[size_t(s.order[size_t(entry)])][size_t(c.row)][2] = c.cell;
    s.patterns[1][0][0] = N(1, 301);  // marks: entry 1's, 2's and 0's first rows
    s.patterns[2][0][0] = N(1, 302);
    s.patterns[0][0][0] = N(1, 300);
    ModRig r;
    ASSERT_EQ(r.Load(modgen::Write(s)), 0);
    ModPlayer& p = r.p();
    p.speed = 1;
    // With speed 1 as well, each tick from here plays one row, without waiting out the six ticks
    // of row 0.
    p.tick_counter = 1;
    // Row 0 of entry 0 was played by the load; walk to the entry's start.
    for (int i = 0; i < 63 + 64 * (entry - 1); ++i) ModTrackerTick(p);
    // The position names the row to be played next: after 63 ticks row 63 of entry 0 has been
    // played and entry 1 is already current.
    ASSERT_EQ(p.order_position, entry);
    for (int i = 0; i <= c.row; ++i) ModTrackerTick(p);
    EXPECT_EQ(p.order_position, c.next_entry);
    EXPECT_EQ(p.row, 0);
    ModTrackerTick(p);  // the entry's first row
    // The order is 0, 1, 2, so entry n starts with the mark 300 + n.
    EXPECT_EQ(p.channels[0].period, 300 + c.next_entry);
  }
}

TEST(ModEffects, MasterVolumeScalesTheVolumeRow) {
  ModRig r;
  modgen::Song s = BasicSong();
  s.patterns[0][0][0] = N(1, 428, 0xC, 64);
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  struct Case {
    int16_t master;
    uint16_t row;
    int16_t cvol;
  } cases[] = {{255, 64, 63}, {128, 32, 32}, {0, 0, 0}, {0x1FF, 64, 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.master);
    // Takes effect at once, with no tick between. At 255 the row is 64 but the query gives 63, and
    // 0x1FF acts like 255.
    MODVOL(r.t, c.master);
    EXPECT_EQ(r.p().channels[0].volume_row, c.row);
    EXPECT_EQ(MODCVOLQ(r.t, 0), c.cvol);
  }
  // Channels 4 and -1 are out of range and read as 0. The master volume is still 0x1FF here, so it
  // is not what silences channel 4.
  EXPECT_EQ(MODCVOLQ(r.t, 4), 0);
  EXPECT_EQ(MODCPERQ(r.t, 0), 428);
  EXPECT_EQ(MODCPERQ(r.t, -1), 0);
  EXPECT_EQ(MODCSMPQ(r.t, 0), 1);
}

}  // namespace
}  // namespace qvx
