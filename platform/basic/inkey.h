#pragma once
// The strings INKEY$ gives for the keys the programs test: one character,
// or a zero byte and the key's scan code for keys without a character.
#include <cstdint>
#include <string>

namespace qvx::inkey {

inline std::string Extended(uint8_t scan) { return std::string(1, '\0') + char(scan); }

inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1B";
inline const std::string kCtrlY = "\x19";

inline const std::string kShiftTab = Extended(15);
inline const std::string kHome = Extended(71);
inline const std::string kUp = Extended(72);
inline const std::string kPageUp = Extended(73);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kEnd = Extended(79);
inline const std::string kDown = Extended(80);
inline const std::string kPageDown = Extended(81);
inline const std::string kInsert = Extended(82);
inline const std::string kDelete = Extended(83);

// F1 to F10 are scan codes 59 to 68, F11 and F12 133 and 134.
inline std::string FunctionKey(int n) { return Extended(uint8_t(n <= 10 ? 58 + n : 122 + n)); }

}  // namespace qvx::inkey
