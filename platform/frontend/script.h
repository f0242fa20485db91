#pragma once
// The input script of the headless front end: one command a line.
//
//   move X Y      pointer to (X, Y) in screen pixels
//   down L|R      press the left or right button (held until `up`)
//   up L|R        release it
//   click X Y     move, press left, hold for kClickHoldPolls polls, release
//   key NAME      one named key (ENTER, ESC, F1, SHIFT-TAB, CTRL-Y, ALT-C ...)
//                 when the whole argument is a name the keyboard knows;
//                 otherwise the argument's characters are typed
//   type TEXT     TEXT typed literally, everything after the one blank
//   wait N        N polls pass before the next line
//   sleep MS      MS milliseconds of machine time pass before the next line
//   shot FILE     a PNG screenshot of the shown page with the pointer
//   # ...         a comment; blank lines are ignored
//
// Every mouse and key step takes one poll, so each mouse state is seen by at
// least one poll and keys arrive one a poll; `shot` takes none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"

namespace qvx {

inline constexpr uint32_t kClickHoldPolls = 3;

struct ScriptStep {
  enum class Kind : uint8_t { kMove, kDown, kUp, kKey, kWait, kSleep, kShot };
  Kind kind = Kind::kWait;
  int x = 0, y = 0;       // kMove
  uint16_t button = 0;    // kDown, kUp: 1 left, 2 right
  KeyStroke key{};        // kKey
  uint32_t count = 0;     // kWait: polls; kSleep: milliseconds
  std::string path;       // kShot
  int line = 0;           // the script line it came from

  bool operator==(const ScriptStep&) const = default;
};

struct ParsedScript {
  std::vector<ScriptStep> steps;
  int error_line = 0;  // 0: no error
  std::string error;   // "line 3: unknown command 'mvoe'"

  bool ok() const { return error_line == 0; }
};

// Parses a whole script; stops at the first bad line.
ParsedScript ParseScript(std::string_view text);

}  // namespace qvx
