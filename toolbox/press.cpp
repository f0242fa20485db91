/*
 * Turns the stream of mouse polls into presses. NotePoll compares the buttons with those of the
 * previous poll and records origin, serial number and last position in t.press; the hit tests only
 * read that record, so they are as fresh as the last poll. TypematicDue uses the serial number to
 * tell a new press from one still held.
 */
#include "toolbox/press.h"

#include "toolbox/pointer.h"

namespace qvx {

void NotePoll(Toolbox& t, int16_t x, int16_t y, int16_t buttons) {
  Toolbox::Press& p = t.press;
  if (buttons != 0 && p.last_buttons == 0) {
    ++p.serial;
    p.x = x;
    p.y = y;
    p.known = true;
  } else if (buttons != 0 && p.last_buttons < 0) {
    // Held at the run's first poll: the press began in another program.
    ++p.serial;
    // The serial still advances, so TypematicDue sees a new press although PressOrigin reports
    // none.
    p.known = false;
  }
  p.last_buttons = buttons;
  p.last_x = x;
  p.last_y = y;
}

void ForgetPress(Toolbox& t) { t.press.known = false; }

bool PressOrigin(const Toolbox& t, int16_t& x, int16_t& y) {
  if (!t.press.known) return false;
  x = t.press.x;
  y = t.press.y;
  return true;
}

bool PressBeganIn(const Toolbox& t, int top, int left, int bottom, int right) {
  int16_t x = 0, y = 0;
  return PressOrigin(t, x, y) && left < x && x < right && top < y && y < bottom;
}

bool HeldOn(const Toolbox& t, int top, int left, int bottom, int right) {
  const Toolbox::Press& p = t.press;
  return p.last_buttons > 0 && left < p.last_x && p.last_x < right && top < p.last_y && p.last_y < bottom &&
         PressBeganIn(t, top, left, bottom, right);
}

size_t WaitForPressOn(Toolbox& t, int16_t& x, int16_t& y, std::initializer_list<PressBox> boxes) {
  // This leaves last_buttons alone, so a button still down has to be released before NotePoll can
  // record a new origin.
  ForgetPress(t);
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    if (buttons != 1) continue;
    size_t i = 0;
    for (const PressBox& b : boxes) {
      if (HeldOn(t, b.top, b.left, b.bottom, b.right)) return i;
      ++i;
    }
  }
}

bool TypematicDue(Toolbox& t, Typematic& repeat) {
  const uint64_t now = t.m.clock.NowUs();
  if (repeat.press != t.press.serial) {
    repeat.press = t.press.serial;
    repeat.due_us = now + kTypematicDelayUs;
    return true;
  }
  if (now < repeat.due_us) return false;
  repeat.due_us += kTypematicPeriodUs;
  // With a press at 0, a poll at 410000 acts and sets 483333. If the next comes at 600000, 566666
  // is already past, so the repeat is due at 683333.
  if (repeat.due_us <= now) repeat.due_us = now + kTypematicPeriodUs;
  return true;
}

}  // namespace qvx
