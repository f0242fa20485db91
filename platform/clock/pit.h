#pragma once
// The programmable interval timer (8253/8254) as software of the day saw it.
//
//   port 40h-42h  channel 0-2 data (count in, count or latch out)
//   port 43h      control word: bits 7-6 channel, 5-4 access, 3-1 mode, 0 BCD
//                 access 00 latch the count, 01 low byte, 10 high byte,
//                 11 low then high byte
//
// Channel 0 drives interrupt 08h, channel 2 the speaker. The counters run
// at 1,193,182 Hz on machine time, so a read gives what a real counter
// would show at that moment; a count of 0 means 65536.
//
//   control 36h  channel 0, low/high, mode 3 (square wave): the timer rate
//   control B6h  channel 2, low/high, mode 3: a speaker tone
//   control B0h  channel 2, low/high, mode 0 (one-shot): a pulse width
#include <array>
#include <cstdint>
#include <functional>

namespace qvx {

struct PitChannel {
  uint16_t reload = 0;     // the count last loaded (0 = 65536)
  uint8_t access = 3;      // 1 low byte, 2 high byte, 3 low then high
  uint8_t mode = 3;        // 0-5 (6 and 7 read as 2 and 3)
  bool bcd = false;
  bool loaded = true;      // false between a control word and its count
  bool write_high = false; // low/high access: the next data write is the high byte
  bool read_high = false;  // low/high access: the next read gives the high byte
  bool latched = false;
  uint16_t latch = 0;
  uint16_t partial = 0;    // the low byte written, awaiting the high byte
  uint64_t load_us = 0;    // machine time the count was loaded
};

class Pit {
 public:
  static constexpr uint32_t kHz = 1193182;

  Pit();

  uint8_t In(uint16_t port, uint64_t now_us);
  void Out(uint16_t port, uint8_t value, uint64_t now_us) {
    // A count's low byte alone: the speaker's pulse width, once a sample.
    if (uint16_t(port - 0x40) < 3 && channels_[port - 0x40].access == 1) {
      channels_[port - 0x40].reload = value;
      Loaded(port - 0x40, now_us);
      return;
    }
    OutOther(port, value, now_us);
  }

  // Loads a count the way control word 36h/B6h and two data bytes would.
  void Load(int channel, uint16_t count, uint64_t now_us, uint8_t mode = 3);

  const PitChannel& Channel(int channel) const { return channels_[size_t(channel) % 3]; }
  // What the counter shows at `now_us`.
  uint16_t Count(int channel, uint64_t now_us) const;
  // Output line of the counter at `now_us` (mode 0: high after the count ran out).
  bool Output(int channel, uint64_t now_us) const;

  // Told of every count that reaches a counter (the speaker turns channel
  // 2's one-shot counts into pulse widths, once a sample): a plain function
  // and its data; the std::function form (tests) is wrapped.
  using LoadListener = void (*)(void* context, int channel, uint16_t count, uint8_t mode, uint64_t now_us);
  void SetLoadListener(LoadListener listener, void* context) {
    listener_function_ = nullptr;
    listener_ = listener;
    listener_context_ = context;
  }
  void SetLoadListener(std::function<void(int channel, uint16_t count, uint64_t now_us)> listener) {
    listener_function_ = std::move(listener);
    listener_ = [](void* f, int channel, uint16_t count, uint8_t, uint64_t now_us) {
      (*static_cast<std::function<void(int, uint16_t, uint64_t)>*>(f))(channel, count, now_us);
    };
    listener_context_ = &listener_function_;
  }

 private:
  void OutOther(uint16_t port, uint8_t value, uint64_t now_us);
  void Loaded(int channel, uint64_t now_us) {
    PitChannel& c = channels_[size_t(channel)];
    c.loaded = true;
    c.load_us = now_us;
    if (listener_) listener_(listener_context_, channel, c.reload, c.mode, now_us);
  }

  std::array<PitChannel, 3> channels_{};
  LoadListener listener_ = nullptr;
  void* listener_context_ = nullptr;
  std::function<void(int, uint16_t, uint64_t)> listener_function_;
};

}  // namespace qvx
