#pragma once
// A Sound Blaster's DSP as direct-mode software sees it.
//
//   base+6   reset: write 1, then 0; the DSP answers AAh on the read port
//   base+Ah  read data
//   base+Ch  write command or data; read: bit 7 set while busy (ours never is)
//   base+Eh  read: bit 7 set while a byte waits on the read port
//
//   D1h speaker on, D3h speaker off, 10h direct 8-bit output (next byte is
//   the level, unsigned, 80h silence), E1h version (two bytes: 2, 1)
#include <array>
#include <cstdint>

namespace qvx {

class SoundBlaster {
 public:
  // The write port is the one direct output touches twice a sample: its
  // status read and its bytes are answered here, the rest out of line.
  uint8_t In(uint16_t offset) { return offset == 0x0C ? 0x7F : InOther(offset); }  // never busy
  void Out(uint16_t offset, uint8_t value) {
    if (offset == 0x0C) {
      if (await_direct_) {
        direct_ = value;
        await_direct_ = false;
        return;
      }
      if (value == 0x10) {
        await_direct_ = true;
        return;
      }
    }
    OutOther(offset, value);
  }

  // The level of the direct output, -1 to +1 (0 while the speaker is off).
  float Level() const { return speaker_on_ ? float(int(direct_) - 128) / 128.0f : 0.0f; }
  bool SpeakerOn() const { return speaker_on_; }
  uint8_t DirectByte() const { return direct_; }

 private:
  uint8_t InOther(uint16_t offset);
  void OutOther(uint16_t offset, uint8_t value);
  void Queue(uint8_t value);

  bool reset_high_ = false;
  bool speaker_on_ = false;
  bool await_direct_ = false;  // 10h was written; the next byte is a level
  uint8_t direct_ = 0x80;
  std::array<uint8_t, 4> read_queue_{};
  uint8_t read_count_ = 0;
  uint8_t last_read_ = 0xAA;
};

}  // namespace qvx
