/*
 * Handles the port accesses the inline paths leave over: reads drain a small byte queue that reset
 * and the version command fill, and speaker changes swap the table Level() reads from.
 */
#include "platform/sound/sound_blaster.h"

namespace qvx {

// A byte that finds all four slots taken is dropped.
void SoundBlaster::Queue(uint8_t value) {
  if (read_count_ < read_queue_.size()) read_queue_[read_count_++] = value;
}

uint8_t SoundBlaster::InOther(uint16_t offset) {
  switch (offset) {
    case 0x0A:
      if (read_count_ > 0) {
        last_read_ = read_queue_[0];
        for (uint8_t i = 1; i < read_count_; ++i) read_queue_[i - 1] = read_queue_[i];
        --read_count_;
      }
      // An empty queue repeats the last byte taken, or AAh before any read.
      return last_read_;
    case 0x0E:
      return read_count_ > 0 ? 0xFF : 0x7F;
    default:
      return 0xFF;
  }
}

void SoundBlaster::OutOther(uint16_t offset, uint8_t value) {
  if (offset == 0x06) {
    if (value & 1) {
      reset_high_ = true;
    } else if (reset_high_) {
      // The falling edge of reset: the DSP comes back with AAh waiting.
      reset_high_ = false;
      speaker_on_ = false;
      await_direct_ = false;
      direct_ = 0x80;
      UpdateLevel();
      // Emptied first, so AAh is the next byte read whatever was still waiting.
      read_count_ = 0;
      Queue(0xAA);
    }
    return;
  }
  if (offset != 0x0C) return;  // Write() took the direct byte and command 10h
  switch (value) {
    case 0xD1:
      speaker_on_ = true;
      UpdateLevel();
      break;
    case 0xD3:
      speaker_on_ = false;
      UpdateLevel();
      break;
    case 0xE1: Queue(2); Queue(1); break;
    default: break;
  }
}

}  // namespace qvx
