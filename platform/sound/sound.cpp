#include "platform/sound/sound.h"

namespace qvx {

uint8_t Sound::In(uint16_t port) {
  if (port == 0x61) return port61_;
  return 0xFF;
}

void Sound::Out(uint16_t port, uint8_t value) {
  if (port == 0x61) port61_ = value;
}

}  // namespace qvx
