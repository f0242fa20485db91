/*
 * Turns gestures into script text. The functions other than At return complete lines or nothing,
 * so Press and Drag are just their steps joined in order, each with its own pause.
 */
#include "tests/support/script.h"

namespace qvx::test {

// Ms(0) still writes "sleep 0", while a poll count of zero or less writes nothing.
std::string Pause(Wait wait) {
  if (wait.ms) return "sleep " + std::to_string(wait.count) + "\n";
  return wait.count > 0 ? "wait " + std::to_string(wait.count) + "\n" : "";
}

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string Move(const std::string& at, Wait then) { return "move " + at + "\n" + Pause(then); }
std::string Down(Wait then, char button) { return std::string("down ") + button + "\n" + Pause(then); }
std::string Up(Wait then, char button) { return std::string("up ") + button + "\n" + Pause(then); }

std::string Click(const std::string& at, Wait then) { return "click " + at + "\n" + Pause(then); }

std::string Press(const std::string& at, const PressPace& pace) {
  return Move(at, pace.settle) + Down(pace.hold, pace.button) + Up(pace.after, pace.button);
}

std::string Drag(const std::string& from, const std::string& to, const DragPace& pace) {
  return Move(from, pace.settle) + Down(pace.hold, pace.button) + Move(to, pace.travel) + Up(pace.after, pace.button);
}

std::string Type(const std::string& text, int after, int per_key) {
  const std::string typed = text.empty() ? "" : "type " + text + "\n";
  // With the default of 2 polls a key, Type("AB", 3) ends in "wait 7": 2 * 2 + 3.
  return typed + Pause(per_key * int(text.size()) + after);
}

std::string Key(const std::string& name, Wait then) { return "key " + name + "\n" + Pause(then); }

}  // namespace qvx::test
