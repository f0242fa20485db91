#pragma once
// A person's press, as the polls see it, and the two rules it follows on a
// machine that polls far more often than a hand moves:
//
// - A press acts only on what it began on. It begins at the first poll that
//   finds a button down after one that found none, and lasts until a poll
//   finds none. MOUSEPOS keeps the record, so every routine sees the same
//   press however many routines polled it meanwhile.
// - A target held down acts at the press, then repeats after a delay and at
//   a steady rate, as a keyboard's typematic does, in machine time.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "toolbox/toolbox.h"

namespace qvx {

// What MOUSEPOS does with every poll.
void NotePoll(Toolbox& t, int16_t x, int16_t y, int16_t buttons);

// A window or page that opens over the screen: the press held now (and
// the one before it) began on what was there before, and reaches nothing
// of the new one.
void ForgetPress(Toolbox& t);

// Where the last press began (it may be over already); false when there
// was none since ForgetPress or the run's start.
bool PressOrigin(const Toolbox& t, int16_t& x, int16_t& y);
// The last press began since ForgetPress (or the run's start).
inline bool PressFresh(const Toolbox& t) { return t.press.known; }
// The last press began strictly inside the rectangle (the hit test of
// every button of the suite).
bool PressBeganIn(const Toolbox& t, int top, int left, int bottom, int right);
// A button is down at the last poll, the pointer is strictly inside the
// rectangle, and the press began there: the rectangle's button is held.
bool HeldOn(const Toolbox& t, int top, int left, int bottom, int right);

// A rectangle a press is tested against, strictly inside as PressBeganIn.
struct PressBox {
  int top = 0, left = 0, bottom = 0, right = 0;
};
// The wait of a notice or a confirmation over the screen: polls the mouse
// into x, y until the left button alone is held on one of the boxes by a
// press that began on it, and returns that box's index. The press held as
// the wait begins (the one that asked for the window) counts for none, and
// a press from elsewhere dragged onto a box is no press on it.
size_t WaitForPressOn(Toolbox& t, int16_t& x, int16_t& y, std::initializer_list<PressBox> boxes);

// About 400 ms, then about 12 a second.
inline constexpr uint64_t kTypematicDelayUs = 400000;
inline constexpr uint64_t kTypematicPeriodUs = 1000000 / 12;

// One held target's repeat. TypematicDue is asked on the polls on which
// the target is held: true on the first poll of a press, then once the
// delay has passed, then once a period. A slow action stretches the
// period instead of bunching the repeats that fell behind.
struct Typematic {
  uint32_t press = 0;  // the press it last acted on
  uint64_t due_us = 0;
};
bool TypematicDue(Toolbox& t, Typematic& repeat);

}  // namespace qvx
