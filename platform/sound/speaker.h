#pragma once
// The PC speaker: port 61h and timer channel 2.
//
//   61h bit 0  timer 2 gate      bit 1  speaker data (the line follows timer 2)
//
// Pulse-width sound: timer 2 in mode 0 (one-shot) holds its output low from
// each count written until the count runs out, then high. A program that
// rewrites the count once a sample period sets the share of the period the
// cone is pulled in, which the speaker's inertia turns into a level.
#include <cstdint>

namespace qvx {

class PcSpeaker {
 public:
  void SetPort61(uint8_t value) { port61_ = value; }
  uint8_t Port61() const { return port61_; }
  bool On() const { return (port61_ & 3) == 3; }

  // Timer 2 was given a count (0 = 65536) in the sample period running now.
  void Channel2Loaded(uint16_t count, uint8_t mode) {
    count_ = count ? count : 65536;
    loaded_ = mode == 0 || mode == 1;
  }

  // Level of the sample period of `period_clocks` timer clocks that has
  // just ended, before the speaker's own DC coupling, -1 to +1.
  float EndPeriod(uint32_t period_clocks) {
    float x = 0.0f;
    if (On()) {
      uint32_t low = loaded_ ? (count_ < period_clocks ? count_ : period_clocks) : 0;
      x = 1.0f - 2.0f * float(low) / float(period_clocks ? period_clocks : 1);
    }
    loaded_ = false;
    return x;
  }
  // EndPeriod() of a period with the speaker off: level 0.
  void EndPeriodOff() { loaded_ = false; }

 private:
  uint8_t port61_ = 0;
  uint32_t count_ = 0;
  bool loaded_ = false;
};

}  // namespace qvx
