// The interval timer's counters on machine time.
#include "platform/clock/pit.h"

namespace qvx {

namespace {

// Timer input clocks in `us` microseconds, without overflow for any run length.
uint64_t ClocksIn(uint64_t us) {
  return (us / 1000000) * Pit::kHz + (us % 1000000) * Pit::kHz / 1000000;
}

uint64_t Period(const PitChannel& c) { return c.reload ? c.reload : 65536; }

}  // namespace

Pit::Pit() {
  // What the BIOS leaves: channel 0 the 18.2 Hz tick, channel 1 the memory
  // refresh, channel 2 idle in square-wave mode.
  channels_[0].mode = 3;
  channels_[1].mode = 2;
  channels_[1].reload = 18;
  channels_[2].mode = 3;
}

void Pit::Load(int channel, uint16_t count, uint64_t now_us, uint8_t mode) {
  PitChannel& c = channels_[size_t(channel) % 3];
  c.access = 3;
  c.mode = mode > 5 ? uint8_t(mode - 4) : mode;
  c.bcd = false;
  c.write_high = c.read_high = c.latched = false;
  c.reload = count;
  Loaded(channel % 3, now_us);
}


uint16_t Pit::Count(int channel, uint64_t now_us) const {
  const PitChannel& c = Channel(channel);
  if (!c.loaded) return c.reload;
  uint64_t n = Period(c);
  uint64_t elapsed = ClocksIn(now_us > c.load_us ? now_us - c.load_us : 0);
  switch (c.mode) {
    case 2:  // N down to 1, then reload
      return uint16_t(n - elapsed % n);
    case 3: {  // down by two in each half period
      uint64_t half = (n + 1) / 2;
      return uint16_t(n - 2 * ((elapsed % n) % half));
    }
    default:  // 0, 1, 4, 5: once down, then on past zero
      return uint16_t(n - elapsed);
  }
}

bool Pit::Output(int channel, uint64_t now_us) const {
  const PitChannel& c = Channel(channel);
  if (!c.loaded) return c.mode != 0;
  uint64_t n = Period(c);
  uint64_t elapsed = ClocksIn(now_us > c.load_us ? now_us - c.load_us : 0);
  switch (c.mode) {
    case 0:
    case 1:
      return elapsed >= n;
    case 2:
      return elapsed % n != n - 1;
    case 3:
      return elapsed % n < (n + 1) / 2;
    default:  // 4, 5: one low clock when the count runs out
      return elapsed != n;
  }
}

void Pit::OutOther(uint16_t port, uint8_t value, uint64_t now_us) {
  if (port == 0x43) {
    int channel = value >> 6;
    if (channel == 3) return;  // the 8254's read-back command: not modelled
    PitChannel& c = channels_[size_t(channel)];
    uint8_t access = (value >> 4) & 3;
    if (access == 0) {  // latch the count for reading
      if (!c.latched) {
        c.latch = Count(channel, now_us);
        c.latched = true;
        c.read_high = false;
      }
      return;
    }
    uint8_t mode = (value >> 1) & 7;
    c.access = access;
    c.mode = mode > 5 ? uint8_t(mode - 4) : mode;
    c.bcd = value & 1;
    c.loaded = false;
    c.write_high = c.read_high = c.latched = false;
    return;
  }
  if (port < 0x40 || port > 0x42) return;
  int channel = port - 0x40;
  PitChannel& c = channels_[size_t(channel)];
  switch (c.access) {
    case 1:  // low byte only: the high byte becomes 0
      c.reload = value;
      Loaded(channel, now_us);
      break;
    case 2:  // high byte only: the low byte becomes 0
      c.reload = uint16_t(value << 8);
      Loaded(channel, now_us);
      break;
    default:
      if (!c.write_high) {
        c.partial = value;
        c.write_high = true;
      } else {
        c.reload = uint16_t(c.partial | (value << 8));
        c.write_high = false;
        Loaded(channel, now_us);
      }
      break;
  }
}

uint8_t Pit::In(uint16_t port, uint64_t now_us) {
  if (port < 0x40 || port > 0x42) return 0xFF;  // the control port cannot be read
  int channel = port - 0x40;
  PitChannel& c = channels_[size_t(channel)];
  uint16_t count = c.latched ? c.latch : Count(channel, now_us);
  uint8_t byte = 0;
  switch (c.access) {
    case 1:
      byte = uint8_t(count);
      c.latched = false;
      break;
    case 2:
      byte = uint8_t(count >> 8);
      c.latched = false;
      break;
    default:
      byte = c.read_high ? uint8_t(count >> 8) : uint8_t(count);
      if (c.read_high) c.latched = false;
      c.read_high = !c.read_high;
      break;
  }
  return byte;
}

}  // namespace qvx
