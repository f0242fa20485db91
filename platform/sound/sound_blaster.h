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
#include <cstddef>
#include <cstdint>

namespace qvx {

class SoundBlaster {
 public:
  // The write port is the one direct output touches twice a sample: its
  // status read and its bytes are answered here, the rest out of line.
  uint8_t In(uint16_t offset) { return offset == 0x0C ? WriteStatus() : InOther(offset); }
  void Out(uint16_t offset, uint8_t value) {
    if (offset == 0x0C)
      Write(value);
    else
      OutOther(offset, value);
  }
  // The write port (base+Ch): its status, never busy, and a byte written.
  static uint8_t WriteStatus() { return 0x7F; }
  void Write(uint8_t value) {
    if (await_direct_) {
      direct_ = value;
      await_direct_ = false;
      return;
    }
    if (value == 0x10) {
      await_direct_ = true;
      return;
    }
    OutOther(0x0C, value);
  }

  // The level of the direct output, -1 to +1 (0 while the speaker is off).
  float Level() const { return levels_[direct_]; }
  bool SpeakerOn() const { return speaker_on_; }
  uint8_t DirectByte() const { return direct_; }

 private:
  uint8_t InOther(uint16_t offset);
  void OutOther(uint16_t offset, uint8_t value);
  void Queue(uint8_t value);
  // Level() is read every sample period: the level of each byte, or
  // silence while the speaker is off.
  static constexpr std::array<float, 256> kLevels = [] {
    std::array<float, 256> levels{};
    for (int v = 0; v < 256; ++v) levels[size_t(v)] = float(v - 128) / 128.0f;
    return levels;
  }();
  static constexpr std::array<float, 256> kSilence{};
  void UpdateLevel() { levels_ = speaker_on_ ? kLevels.data() : kSilence.data(); }

  bool reset_high_ = false;
  bool speaker_on_ = false;
  bool await_direct_ = false;  // 10h was written; the next byte is a level
  uint8_t direct_ = 0x80;
  const float* levels_ = kSilence.data();
  std::array<uint8_t, 4> read_queue_{};
  uint8_t read_count_ = 0;
  uint8_t last_read_ = 0xAA;
};

}  // namespace qvx
