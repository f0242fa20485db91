#pragma once
// Sound hardware: the speaker behind port 61h and timer channel 2, and (with
// the music player) a Sound Blaster and a printer-port DAC. For now: the beep.
#include <cstdint>

namespace qvx {

class Sound {
 public:
  void Beep() { ++beeps_; }
  int BeepCount() const { return beeps_; }

  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

 private:
  int beeps_ = 0;
  uint8_t port61_ = 0;
};

}  // namespace qvx
