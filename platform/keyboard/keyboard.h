#pragma once
// The BIOS keyboard buffer: (character, scan code) pairs, read without waiting.
//
// Scan codes are the PC/AT BIOS's (US layout). An extended key (function
// keys, arrows, Alt combinations, Shift+Tab) buffers character 0 and the
// scan code; INKEY$ then gives CHR$(0) + CHR$(scan).
//
//   key        char scan      key        char scan      key        char scan
//   Esc         27  01h       F1..F10     0  3Bh..44h   Home        0  47h
//   Backspace    8  0Eh       F11, F12    0  85h, 86h   Up          0  48h
//   Tab          9  0Fh       Shift+F1    0  54h..      PgUp        0  49h
//   Shift+Tab    0  0Fh       Ctrl+F1     0  5Eh..      Left/Right  0  4Bh/4Dh
//   Enter       13  1Ch       Alt+F1      0  68h..      End         0  4Fh
//   Ctrl+A..Z  1-26 letter    Alt+A..Z    0  letter     Down/PgDn   0  50h/51h
//   Space       32  39h       Alt+1..0    0  78h..81h   Ins/Del     0  52h/53h
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace qvx {

struct KeyStroke {
  uint8_t ch = 0;    // ASCII, or 0 for an extended key
  uint8_t scan = 0;  // BIOS scan code

  bool operator==(const KeyStroke&) const = default;
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;  // what the BIOS buffer holds

  void Push(KeyStroke k);  // dropped (with no beep here) when the buffer is full
  // The non-waiting read: "" when empty, one character, or CHR$(0) + scan
  // code for an extended key.
  std::string Inkey();
  bool Empty() const { return buffer_.empty(); }
  size_t Count() const { return buffer_.size(); }
  void Clear() { buffer_.clear(); }

 private:
  std::deque<KeyStroke> buffer_;
};

// Key names of the scripts and the window front end ("ENTER", "F1",
// "SHIFT-TAB", "CTRL-Y", "ALT-C", ...) to what the BIOS would buffer.
// Names are case-insensitive ("+" works as well as "-" after a modifier);
// a one-character name is that character itself, case kept. Unknown or
// empty names give nullopt.
std::optional<KeyStroke> KeyForName(std::string_view name);
// A plain printable character to its stroke (scan code of the US layout,
// shifted forms on their base key). Control characters give their key
// (13 Enter, 8 Backspace, 9 Tab, 27 Esc, others Ctrl+letter); other
// characters (code page 437 beyond ASCII, typed on the keypad) scan 0.
KeyStroke KeyForChar(char c);

}  // namespace qvx
