#pragma once
// The MOD player's state (ModPlayer: the player state, the channel records,
// the output state and the tables) and the inner routines that work on it:
// loader -> module model (module.h) -> sequencer (sequencer.cpp) -> voices
// (the channel records below) -> mixer and output (output.cpp).
//
// The sample interrupt runs on the audio pump's thread with the sound
// device's "interrupts off" lock held; the main program takes that lock
// around whatever the interrupt reads together. The flags the two share
// (playing, play once, paused, master volume) are atomics, each changed by
// one store.
//
// Tests drive the player without audio: ModTrackerTick() is the tracker's
// tick (MODROW or MODTICK, then MODVOLPT), ModMix() one mixed output
// sample, ModInterrupt() one whole run of the sample interrupt.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "toolbox/mod/loader.h"
#include "toolbox/mod/module.h"
#include "toolbox/toolbox.h"

namespace qvx {

// What a channel does on each tick of a row after its first (the channel's
// tick command): the per-tick work of the row command that set it.
enum class ModPerTickAction : uint8_t { kNone, kPeriodSlide, kVolumeSlide, kToneDown, kToneUp };

// One of the four channel records the mixer reads and advances.
struct ModChannel {
  uint16_t end = 0;
  uint8_t volume = 0;
  uint16_t repeat_start = 0;
  uint16_t loop_end = 0;
  uint32_t data = 0;
  uint16_t position = 0;
  uint8_t fraction = 0;
  uint16_t current_end = 0;
  uint16_t step = 0;     // 8.8
  uint16_t period = 0;
  int16_t slide = 0;
  int8_t volume_delta = 0;
  uint16_t target = 0;
  ModPerTickAction tick_command = ModPerTickAction::kNone;
  uint16_t volume_row = 0;
  uint8_t new_note = 0;
  uint8_t sample_number = 0;
};

enum class ModDevice : uint16_t { kSpeaker = 0, kPrinterDac = 1, kSoundBlaster = 2 };

struct ModPlayer {
  explicit ModPlayer(Machine& machine);
  ~ModPlayer();
  ModPlayer(const ModPlayer&) = delete;
  ModPlayer& operator=(const ModPlayer&) = delete;

  Machine& m;

  // Shared with the interrupt.
  std::atomic<uint8_t> playing{0};
  std::atomic<uint8_t> play_once{0};
  std::atomic<uint8_t> paused{0};
  std::atomic<uint8_t> master_volume{255};

  uint8_t module_held = 0;
  uint8_t setup = 0;  // bit 0 device chosen, bit 1 rate set, bit 2 loaded since the last start
  int16_t error = 0;
  // The critical-error record lives in the load's guard (engine_dos.h).

  // The module block: DOS's segment and size, and its contents.
  uint16_t block_segment = 0;
  uint16_t block_units = 0;
  mod::Module module;

  // Tracker.
  uint8_t speed = 6;
  uint8_t tick_counter = 0;
  uint16_t order_position = 0;
  uint32_t row_pattern = 0;  // byte offset of the current converted pattern
  uint8_t row = 0;           // the next row in it
  uint8_t rows_left = 64;
  bool jump_pending = false; // command B: the next entry is jump_entry
  uint16_t jump_entry = 0;
  std::array<ModChannel, mod::kChannels> channels{};

  // Output.
  ModDevice device = ModDevice::kSpeaker;
  uint16_t port = 0;
  uint16_t rate = 0;
  uint16_t samples_per_tick = 0;
  uint16_t timer_divisor = 0;
  uint16_t tick_countdown = 0;
  uint16_t clock_accumulator = 0;
  uint16_t kept_timer_segment = 0, kept_timer_offset = 0;
  uint16_t installed_handler = 0;  // offset of the handler in the player's segment, 0: none
  Clock::TimerHandler isr = nullptr;  // what the timer runs: the handler behind the vector

  // Interrupt 21h guard.
  uint8_t guard = 0;
  uint16_t kept_dos_segment = 0, kept_dos_offset = 0;
  uint16_t guard_owner = 0;

  // Tables.
  std::array<std::array<int8_t, 256>, 65> volume_table{};
  std::array<uint16_t, 1024> period_steps{};
  std::array<uint8_t, 256> speaker_table{};

  // Called after every tracker tick (tests and traces); not on the hot path otherwise.
  std::function<void(const ModPlayer&)> on_tick;
};

// The player of a program run, made at its first use.
ModPlayer& ModPlayerOf(Toolbox& t);

// Where the player's handlers "live": vector 08h points here while it plays.
namespace mod {
constexpr uint16_t kHandlerSegment = 0xF100;
constexpr uint16_t kSpeakerHandler = 0x0100, kPrinterHandler = 0x0200, kSoundBlasterHandler = 0x0300;
constexpr uint16_t kCritHandler = 0x0400, kGuardHandler = 0x0500;
constexpr uint32_t kPitHz = 1193182;
constexpr uint32_t kPeriodClock = 3575872;
}  // namespace mod

// Tables (pure).
void MODVOLTB(ModPlayer& p);
void MODPERTB(ModPlayer& p);
void BuildSpeakerTable(std::array<uint8_t, 256>& table);

// Sequencer (sequencer.cpp); the caller holds "interrupts off" or the
// interrupt is not installed.
void MODRESET(ModPlayer& p);
void MODROWPT(ModPlayer& p);
void MODROW(ModPlayer& p);
void MODNEXTP(ModPlayer& p);
void MODTICK(ModPlayer& p);  // the per-tick actions of the four channels
void MODVOLPT(ModPlayer& p);
void ModTrackerTick(ModPlayer& p);  // the tick the interrupt runs 50 times a second
void MODSTEPS(ModPlayer& p);

// Mixer and output (output.cpp).
int8_t ModMix(ModPlayer& p);       // one output sample of the four channels
void ModInterrupt(ModPlayer& p);   // one run of the installed sample interrupt
void BIOSTICK(ModPlayer& p);
void MODTIMR0(ModPlayer& p);       // with "interrupts off" held
bool SBRESET(ModPlayer& p, uint16_t port);
int16_t SBDETECT(ModPlayer& p);

// Load from an open file (MODLOAD's steps 2 to 7, without the DOS open).
int16_t ModLoadFile(ModPlayer& p, mod::ModFile& file);

}  // namespace qvx
