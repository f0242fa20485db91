// The BIOS type-ahead buffer and the non-waiting read.
#include "platform/keyboard/keyboard.h"

namespace qvx {

void Keyboard::Push(KeyStroke k) {
  if (buffer_.size() >= kCapacity) return;  // the BIOS drops a key it has no room for
  buffer_.push_back(k);
}

std::string Keyboard::Inkey() {
  if (buffer_.empty()) return {};
  KeyStroke k = buffer_.front();
  buffer_.pop_front();
  if (k.ch == 0) return std::string{char(0), char(k.scan)};
  return std::string(1, char(k.ch));
}

}  // namespace qvx
