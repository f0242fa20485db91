// Placeholder until the keyboard lands.
#include "platform/keyboard/keyboard.h"

namespace qvx {

void Keyboard::Push(KeyStroke k) { buffer_.push_back(k); }
std::string Keyboard::Inkey() { return {}; }
std::optional<KeyStroke> KeyForName(std::string_view) { return std::nullopt; }
KeyStroke KeyForChar(char c) { return {uint8_t(c), 0}; }

}  // namespace qvx
