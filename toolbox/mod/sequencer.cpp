// The tracker: order list -> pattern -> row -> tick, with the row commands.
#include <algorithm>

#include "toolbox/mod/player_state.h"

namespace qvx {

namespace {

// Clamped while still an int, so a slide that takes the sum below zero ends at kMinPeriod instead
// of wrapping to a huge period.
uint16_t ClampPeriod(int period) { return uint16_t(std::clamp<int>(period, mod::kMinPeriod, mod::kMaxPeriod)); }

// A cell's period reaches this unclamped, so one past the table's end gives step 0 rather than a
// read outside it.
uint16_t StepOf(const ModPlayer& p, uint16_t period) { return period < p.period_steps.size() ? p.period_steps[period] : 0; }

void SetPeriod(ModPlayer& p, ModChannel& c, int period) {
  c.period = ClampPeriod(period);
  c.step = StepOf(p, c.period);
}

// Commands 1 and 2 (MODPORUP, MODPORDN): the slide a tick.
void SlideRow(ModChannel& c, int slide) {
  c.slide = int16_t(slide);
  c.tick_command = ModPerTickAction::kPeriodSlide;
}

// Command 3 (MODTONE).
void MODTONE(ModChannel& c, const mod::Cell& cell) {
  // The operand is taken afresh, so 0 means no movement on this row. The target does persist: a
  // cell without a period goes on towards the earlier one.
  c.slide = cell.operand;
  if (cell.period) c.target = cell.period;
  if (c.target < c.period)
    c.tick_command = ModPerTickAction::kToneDown;
  else if (c.target > c.period)
    c.tick_command = ModPerTickAction::kToneUp;
  else
    c.tick_command = ModPerTickAction::kNone;
}

// Command A (MODVSLID).
void MODVSLID(ModChannel& c, uint8_t operand) {
  // The low digit wins when both are set: 35 hex gives -5 a tick, 30 hex gives +3.
  c.volume_delta = (operand & 0x0F) ? int8_t(-(operand & 0x0F)) : int8_t(operand >> 4);
  c.tick_command = ModPerTickAction::kVolumeSlide;
}

void MODCHAN(ModPlayer& p, ModChannel& c, const mod::Cell& cell) {
  // Samples count from 1. Number 0, or one past the count, leaves the channel's sample and volume
  // as they were.
  if (cell.sample != 0 && cell.sample <= p.module.sample_count) {
    const mod::SampleRecord& s = p.module.samples[cell.sample - 1u];
    c.sample_number = cell.sample;
    c.end = s.end;
    c.volume = s.volume;
    c.repeat_start = s.repeat_start;
    c.loop_end = s.loop_end;
    c.data = s.data;
    // Mend: a sounding channel goes on in the new sample's data; its end
    // must not lie past the new sample's.
    if (c.current_end > c.end) c.current_end = c.end;
  }
  // With command 3 the period is a target to slide to, so the sounding note keeps its position and
  // is not restarted.
  if (cell.period != 0 && cell.command != 3) {
    c.period = cell.period;
    c.step = StepOf(p, c.period);
    c.position = 0;
    c.fraction = 0;
    c.current_end = c.end;
    c.new_note = 0xFF;
  }
  // Cleared on every row, so a slide lasts only for the row that asks for it.
  c.tick_command = ModPerTickAction::kNone;
  switch (cell.command) {
    case 0x1: SlideRow(c, -int(cell.operand)); break;
    case 0x2: SlideRow(c, cell.operand); break;
    case 0x3: MODTONE(c, cell); break;
    case 0xA: MODVSLID(c, cell.operand); break;
    case 0xB:  // MODJUMP
      // MODROW counts this down to 0 once all channels have read the row, so the later channels
      // still play their cells.
      p.rows_left = 1;
      p.jump_pending = true;
      p.jump_entry = cell.operand;
      break;
    case 0xC: c.volume = std::min<uint8_t>(cell.operand, 64); break;  // MODSETVL
    case 0xD: p.rows_left = 1; break;                                  // MODBREAK
    case 0xF: p.speed = cell.operand; break;                           // MODSPEED
    default: break;
  }
}

}  // namespace

void MODROWPT(ModPlayer& p) {
  p.row_pattern = p.module.order[p.order_position % mod::kOrderEntries];
  p.row = 0;
  p.rows_left = mod::kRows;
}

void MODRESET(ModPlayer& p) {
  p.channels = {};
  p.speed = 6;
  p.order_position = 0;
  p.jump_pending = false;
  MODROWPT(p);
  p.tick_countdown = p.samples_per_tick;
  MODROW(p);
  MODVOLPT(p);
}

void MODNEXTP(ModPlayer& p) {
  // A pending jump replaces the next order entry; a plain break just moves on by one.
  uint16_t next = p.jump_pending ? p.jump_entry : uint16_t(p.order_position + 1);
  p.jump_pending = false;
  if (next >= p.module.song_length) {
    // As MODHALT: only a running interrupt is stopped (a load's first row
    // may end the song too). From within the interrupt, it removes itself.
    if (p.play_once.load() && p.playing.load()) MODTIMR0(p);
    next = 0;
  }
  p.order_position = next;
  MODROWPT(p);
}

void MODROW(ModPlayer& p) {
  for (int ch = 0; ch < mod::kChannels; ++ch)
    MODCHAN(p, p.channels[size_t(ch)], p.module.CellAt(p.row_pattern, p.row, ch));
  p.row = uint8_t((p.row + 1) % mod::kRows);
  // Set after the channels, so a speed command already governs its own row.
  p.tick_counter = p.speed;
  if (--p.rows_left == 0) MODNEXTP(p);
}

void MODTICK(ModPlayer& p) {
  for (ModChannel& c : p.channels) {
    switch (c.tick_command) {
      case ModPerTickAction::kNone:
        break;
      case ModPerTickAction::kPeriodSlide:  // MODSLIDE
        SetPeriod(p, c, c.period + c.slide);
        break;
      case ModPerTickAction::kVolumeSlide:  // MODVSTEP
        c.volume = uint8_t(std::clamp(c.volume + c.volume_delta, 0, 64));
        break;
      case ModPerTickAction::kToneDown:  // MODTSTEP, towards a lower period
        // Landing exactly on the target is not passing it. From 428 to 400 by 14, the ticks give
        // 414, then 400; the next would give 386, so the period stays at 400 and the slide ends.
        if (c.period - c.slide < c.target) {  // would pass it
          SetPeriod(p, c, c.target);
          c.tick_command = ModPerTickAction::kNone;
        } else {
          SetPeriod(p, c, c.period - c.slide);
        }
        break;
      case ModPerTickAction::kToneUp:
        if (c.period + c.slide > c.target) {
          SetPeriod(p, c, c.target);
          c.tick_command = ModPerTickAction::kNone;
        } else {
          SetPeriod(p, c, c.period + c.slide);
        }
        break;
    }
  }
}

void MODVOLPT(ModPlayer& p) {
  // 255 bypasses the scaling, which would turn 64 into 63; 128 gives 32.
  uint8_t master = p.master_volume.load(std::memory_order_relaxed);
  for (ModChannel& c : p.channels)
    c.volume_row = master == 255 ? c.volume : uint16_t((c.volume * master) >> 8);
}

void ModTrackerTick(ModPlayer& p) {
  if (p.paused.load(std::memory_order_relaxed)) return;
  // At speed 6 a row is one MODROW and then five MODTICKs, so slides act five times.
  if (--p.tick_counter == 0)
    MODROW(p);
  else
    MODTICK(p);
  // Runs after either branch, so volume changes count in the same tick.
  MODVOLPT(p);
  if (p.on_tick) p.on_tick(p);
}

void MODSTEPS(ModPlayer& p) {
  // Steps are cached per channel and go stale when period_steps is rebuilt.
  for (ModChannel& c : p.channels) c.step = StepOf(p, c.period);
}

}  // namespace qvx
