// The sounding half of the player: the sample interrupt (mixing, output,
// tracker tick, BIOS clock), the three devices, the rate and the timer.
#include <algorithm>

#include "toolbox/mod/player_state.h"

namespace qvx {

namespace {

constexpr uint16_t kSbWaitTurns = 0xFFFF;

// The four channels' mixing, inlined into each handler; `block` and `size`
// are the module block's.
[[gnu::always_inline]] inline int8_t MixChannels(ModPlayer& p, const uint8_t* block, size_t size) {
  int8_t mixed = 0;
  for (ModChannel& c : p.channels) {
    if (c.position >= c.current_end) {
      if (c.loop_end == 0) continue;
      c.current_end = c.loop_end;
      c.position = c.repeat_start;
    }
    size_t at = size_t(c.data) + c.position;
    uint8_t byte = 0;  // never outside the block
    if (at < size) [[likely]]
      byte = block[at];
    // The step's fraction into the fraction, its integer part and the carry
    // into the position: one addition of 16.8 + 8.8 fixed point.
    const uint32_t moved = ((uint32_t(c.position) << 8) | c.fraction) + c.step;
    c.fraction = uint8_t(moved);
    c.position = uint16_t(moved >> 8);
    mixed = int8_t(mixed + p.volume_table[c.volume_row][byte]);
  }
  return mixed;
}

// The card's own ports, several accesses a sample: straight to the sound
// bus that the machine hands them to, whose inline path answers them.
//
// Waits for the DSP's write-ready bit. Mend: bounded, so a card that never
// gets ready cannot hang the interrupt.
void SbWait(Sound& sound, uint16_t status) {
  for (uint16_t i = 0; i < kSbWaitTurns; ++i)
    if (!(sound.In(status) & 0x80)) return;
}

// What the sample interrupt works with that no interrupt changes: the
// machine's sound bus, the card's write port, the module block.
struct Fixed {
  Sound& sound;
  uint16_t sb_write;
  const uint8_t* block;
  size_t block_size;
};

// One of the three handlers (MODISRSP, MODISRLP, MODISRSB), each with its
// own copy of the mixing and the output, so the interrupt makes no device
// test. True when it ran the tracker tick.
template <ModDevice kDevice>
bool SampleInterrupt(ModPlayer& p, const Fixed& f) {
  Sound& sound = f.sound;
  const uint16_t sb_write = f.sb_write;
  if constexpr (kDevice == ModDevice::kSoundBlaster) {
    SbWait(sound, sb_write);
    sound.Out(sb_write, 0x10);
  }
  int8_t mixed = MixChannels(p, f.block, f.block_size);
  if constexpr (kDevice == ModDevice::kSpeaker) {
    p.m.Out(0x42, p.speaker_table[uint8_t(mixed)]);
  } else if constexpr (kDevice == ModDevice::kPrinterDac) {
    p.m.Out(p.port, uint8_t(mixed + 0x80));
  } else {
    SbWait(sound, sb_write);
    sound.Out(sb_write, uint8_t(mixed + 0x80));
  }
  p.m.Out(0x20, 0x20);  // end of interrupt
  if (--p.tick_countdown != 0) return false;
  p.tick_countdown = p.samples_per_tick;
  BIOSTICK(p);
  ModTrackerTick(p);
  return true;
}

void PITRATE(ModPlayer& p, uint16_t divisor) {
  p.m.Out(0x43, 0x36);
  p.m.Out(0x40, uint8_t(divisor));
  p.m.Out(0x40, uint8_t(divisor >> 8));
}

void SPKRON(ModPlayer& p) {
  p.m.Out(0x61, uint8_t(p.m.In(0x61) | 0x03));
  p.m.Out(0x43, 0xB0);
  p.m.Out(0x42, 0);
  p.m.Out(0x42, 0);
  p.m.Out(0x43, 0x90);
}

void SPKROFF(ModPlayer& p) { p.m.Out(0x61, uint8_t(p.m.In(0x61) & ~0x03)); }

void SBSTART(ModPlayer& p) {
  SBRESET(p, p.port);  // a failure here is not reported: the probe was the test
  SbWait(p.m.sound, uint16_t(p.port + 0x0C));
  p.m.Out(uint16_t(p.port + 0x0C), 0xD1);
}

void DeviceStop(ModPlayer& p) {
  if (p.device == ModDevice::kSpeaker) SPKROFF(p);
  // LPTSTOP and SBSTOP do nothing.
}

bool VectorIsOurs(const ModPlayer& p) {
  return p.m.memory.VectorSegment(8) == mod::kHandlerSegment && p.m.memory.VectorOffset(8) == p.installed_handler;
}

// What the timer runs, one interrupt after each yes of the run: the PC
// calls what vector 08h points at, which is nothing of ours once the player
// has put the kept vector back. Inside a run only the interrupt itself runs,
// and only its tracker tick puts the vector back (the end of a song played
// once), so the vector is looked at again after a tick.
template <ModDevice kDevice>
void TimerEntry(void* player, TimerRun& run) {
  ModPlayer& p = *static_cast<ModPlayer*>(player);
  const Fixed fixed{p.m.sound, uint16_t(p.port + 0x0C), p.module.block.data(), p.module.block.size()};
  bool ours = p.installed_handler && VectorIsOurs(p);
  while (run.Next())
    if (ours && SampleInterrupt<kDevice>(p, fixed)) ours = p.installed_handler && VectorIsOurs(p);
}

}  // namespace

int8_t ModMix(ModPlayer& p) { return MixChannels(p, p.module.block.data(), p.module.block.size()); }

void ModInterrupt(ModPlayer& p) {
  if (!p.isr) return;
  TimerRun run = TimerRun::Once();
  p.isr(&p, run);
}

void BIOSTICK(ModPlayer& p) {
  p.clock_accumulator = uint16_t(p.clock_accumulator + 200);
  if (p.clock_accumulator < 549) return;
  p.clock_accumulator = uint16_t(p.clock_accumulator - 549);
  uint32_t count = p.m.memory.Read32(bda::kTickCount) + 1;
  if (count >= 0x1800B0) {
    count = 0;
    p.m.memory.Write8(bda::kMidnightFlag, 1);
  }
  p.m.memory.Write32(bda::kTickCount, count);
}

void MODTIMR0(ModPlayer& p) {
  DeviceStop(p);
  PITRATE(p, 0);
  if (VectorIsOurs(p)) p.m.memory.SetVector(8, p.kept_timer_segment, p.kept_timer_offset);
  p.playing.store(0);
}

bool SBRESET(ModPlayer& p, uint16_t port) {
  if (port < 0x210 || port > 0x260) return false;
  p.m.Out(uint16_t(port + 6), 1);
  // The 8,192-turn wait: our DSP answers at once.
  p.m.Out(uint16_t(port + 6), 0);
  return p.m.In(uint16_t(port + 0x0A)) == 0xAA;
}

int16_t SBDETECT(ModPlayer& p) {
  for (uint16_t port = 0x210; port <= 0x260; port = uint16_t(port + 0x10))
    if (SBRESET(p, port)) return int16_t(port);
  return -1;
}

// ---- interface routines whose working lies here ----

void MODHALT(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  auto cli = p.m.sound.InterruptsOff();
  if (p.playing.load()) MODTIMR0(p);
  p.m.clock.SetTimerInterrupt(nullptr, nullptr);
}

int16_t MODSTART(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  if (p.playing.load()) return 0;
  if (!p.module_held) {
    p.error = mod_error::kNoModule;
    return -1;
  }
  if ((p.setup & 3) != 3) {
    p.error = mod_error::kNotSetUp;
    return -1;
  }
  auto cli = p.m.sound.InterruptsOff();
  if (p.setup & 4) {
    p.setup = uint8_t(p.setup & ~4);
    p.tick_countdown = p.samples_per_tick;
    MODPERTB(p);
    MODSTEPS(p);
  }
  p.kept_timer_segment = p.m.memory.VectorSegment(8);
  p.kept_timer_offset = p.m.memory.VectorOffset(8);
  switch (p.device) {
    case ModDevice::kSpeaker:
      SPKRON(p);
      p.installed_handler = mod::kSpeakerHandler;
      p.isr = &TimerEntry<ModDevice::kSpeaker>;
      break;
    case ModDevice::kPrinterDac:  // LPTSTART: the chosen port is the output port
      p.installed_handler = mod::kPrinterHandler;
      p.isr = &TimerEntry<ModDevice::kPrinterDac>;
      break;
    case ModDevice::kSoundBlaster:
      SBSTART(p);
      p.installed_handler = mod::kSoundBlasterHandler;
      p.isr = &TimerEntry<ModDevice::kSoundBlaster>;
      break;
  }
  p.m.memory.SetVector(8, mod::kHandlerSegment, p.installed_handler);
  p.m.clock.SetTimerInterrupt(p.isr, &p);
  PITRATE(p, p.timer_divisor);
  p.clock_accumulator = 0;
  p.playing.store(0xFF);
  return 0;
}

int16_t MODRATE(Toolbox& t, int16_t rate) {
  ModPlayer& p = ModPlayerOf(t);
  if (rate < 2000 || rate > 25000) {
    p.error = mod_error::kRate;
    return -1;
  }
  {
    auto cli = p.m.sound.InterruptsOff();
    p.rate = uint16_t(rate);
    // MODRATTB: the tables that follow the rate.
    MODPERTB(p);
    p.samples_per_tick = uint16_t(p.rate / 50);
    p.timer_divisor = uint16_t(mod::kPitHz / p.rate);
    MODSTEPS(p);
    if (p.playing.load()) PITRATE(p, p.timer_divisor);
    // A countdown of 0 would first run through 65,536 samples.
    if (p.tick_countdown == 0) p.tick_countdown = p.samples_per_tick;
  }
  p.setup |= 2;
  return 0;
}

int16_t MODDEV(Toolbox& t, int16_t device, int16_t port) {
  ModPlayer& p = ModPlayerOf(t);
  if (device < 0 || device > 2) {
    p.error = mod_error::kDevice;
    return -1;
  }
  bool was_playing = p.playing.load() != 0;
  MODHALT(t);
  bool found = true;
  uint16_t chosen = uint16_t(port);
  {
    auto cli = p.m.sound.InterruptsOff();
    // SPKRPROB and LPTPROBE always pass; LPTPROBE takes the port passed in.
    if (device == 2) {
      if (port == -1) {
        int16_t at = SBDETECT(p);
        if (at == -1)
          found = false;
        else
          chosen = uint16_t(at);
      }
      if (found) found = SBRESET(p, chosen);  // SBPROBE
    }
  }
  int16_t result = 0;
  if (found) {
    p.device = ModDevice(device);
    p.port = chosen;
    p.setup |= 1;
  } else {
    p.error = mod_error::kNotFound;
    result = -1;
  }
  if (was_playing) MODSTART(t);
  return result;
}

int16_t MODCARD(Toolbox& t) {
  ModPlayer& p = ModPlayerOf(t);
  if (p.playing.load()) return -1;
  auto cli = p.m.sound.InterruptsOff();
  return SBDETECT(p);
}

}  // namespace qvx
