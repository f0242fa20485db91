#pragma once
// The BIOS keyboard buffer: (character, scan code) pairs, read without waiting.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

struct KeyStroke {
  uint8_t ch = 0;    // ASCII, or 0 for an extended key
  uint8_t scan = 0;  // BIOS scan code
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;  // what the BIOS buffer holds

  void Push(KeyStroke k);  // dropped (with no beep here) when the buffer is full
  // The non-waiting read: "" when empty, one character, or CHR$(0) + scan
  // code for an extended key.
  std::string Inkey();
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }

 private:
  std::deque<KeyStroke> buffer_;
};

// Key names of the scripts and the window front end ("ENTER", "F1",
// "SHIFT-TAB", "CTRL-Y", "ALT-C", ...) to what the BIOS would buffer.
std::optional<KeyStroke> KeyForName(std::string_view name);
// A plain printable character to its stroke (scan code of the US layout).
KeyStroke KeyForChar(char c);

}  // namespace qvx
