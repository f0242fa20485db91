#pragma once
// Headless script lines as a hand makes them: a click, a press held, a
// drag, typed text and a key, each followed by the wait that lets the
// program take it (the lines are in platform/frontend/script.h).
#include <string>

namespace qvx::test {

// A pause: a plain number is polls ("wait N"), Ms(...) machine time
// ("sleep MS"). No polls writes no line.
struct Wait {
  constexpr Wait(int polls) : count(polls) {}  // implicit: a number is polls
  int count = 0;
  bool ms = false;
};
constexpr Wait Ms(int ms) {
  Wait w(ms);
  w.ms = true;
  return w;
}
std::string Pause(Wait wait);

// "X Y", a point as the lines take it.
std::string At(int x, int y);

// The pointer moved to `at`, the button pressed or released; then `then`.
std::string Move(const std::string& at, Wait then);
std::string Down(Wait then, char button = 'L');
std::string Up(Wait then, char button = 'L');

// The front end's click (the left button held kClickHoldPolls polls).
std::string Click(const std::string& at, Wait then = 2);

// A press in place: the pointer left at `at` for `settle`, the button held
// `hold`, then `after` once released. The defaults are a person's press.
struct PressPace {
  Wait settle = 2;
  Wait hold = Ms(100);
  Wait after = 3;
  char button = 'L';
};
std::string Press(const std::string& at, const PressPace& pace = {});
// A press held and released over a few passes of loops that poll the mouse
// several times a pass (the test run's, the panel editor's).
inline constexpr PressPace kSlowPress{.settle = 5, .hold = 15, .after = 15};

// A press at `from` moved to `to` while held, released there: `settle` at
// `from` before the press, `hold` before the move, `travel` at `to` before
// the release, then `after`. The defaults are a person's stroke, about
// 150 ms.
struct DragPace {
  Wait settle = 2;
  Wait hold = Ms(50);
  Wait travel = Ms(100);
  Wait after = 10;
  char button = 'L';
};
std::string Drag(const std::string& from, const std::string& to, const DragPace& pace = {});

// `text` typed, then the polls the field takes to read it: `per_key` a
// key and `after` more. No text: only the wait.
std::string Type(const std::string& text, int after, int per_key = 2);

// One named key (ENTER, ESC, F1 ...), then `then`.
std::string Key(const std::string& name, Wait then);

}  // namespace qvx::test
