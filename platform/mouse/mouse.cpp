// The interrupt 33h functions and the host's reports of the real mouse.
#include <algorithm>

#include "platform/mouse/mouse.h"
#include "platform/mouse/pointer_shape.h"

namespace qvx {

namespace {

// Registers carry signed 16-bit coordinates.
int Signed(uint16_t v) { return int16_t(v); }
uint16_t Word(int v) { return uint16_t(int16_t(v)); }

// Stops at FFFFh, since wrapping to 0 would read as no presses at all.
uint16_t CountUp(uint16_t count) { return count == 0xFFFF ? count : uint16_t(count + 1); }

// Scales mickeys by a 0-100 sensitivity (50 = 1:1), carrying the fraction
// in 1/50 pixel so slow motion is not lost.
int ScaleMotion(int mickeys, int sensitivity, int& remainder) {
  // At sensitivity 30 one mickey totals 30: no pixel, 30 carried. The next totals 60: one pixel,
  // 10 carried. Division truncates toward zero, so leftward or upward motion carries a negative
  // remainder.
  long total = long(mickeys) * sensitivity + remainder;
  long pixels = total / 50;
  remainder = int(total - pixels * 50);
  return int(pixels);
}

}  // namespace

int PointerCounterAfter(int counter, bool show) {
  // Hides nest but shows do not pile up: from -2 one show gives -1, still hidden, a second gives
  // 0, and a third stays at 0.
  if (show) return counter < 0 ? counter + 1 : 0;
  return counter > -32768 ? counter - 1 : counter;  // a real driver's counter is a word too
}

MouseDriver::MouseDriver() { Reset(); }

// buttons_ and calls_ are left alone: a button held through a reset stays down, and the call
// counts run on.
void MouseDriver::Reset() {
  show_counter_ = -1;
  min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  x_ = kScreenWidth / 2, y_ = kScreenHeight / 2;
  DefaultPointer(screen_mask_, cursor_mask_, hot_x_, hot_y_);
  press_count_ = {}, release_count_ = {};
  press_x_ = {}, press_y_ = {}, release_x_ = {}, release_y_ = {};
  sens_x_ = 50, sens_y_ = 50, threshold_ = 50;
  mickey_rem_x_ = 0, mickey_rem_y_ = 0;
  ++generation_;
}

void MouseDriver::MoveTo(int x, int y) {
  // std::clamp needs min <= max, which functions 7 and 8 ensure by swapping reversed limits.
  x = std::clamp(x, min_x_, max_x_);
  y = std::clamp(y, min_y_, max_y_);
  if (x == x_ && y == y_) return;
  x_ = x, y_ = y;
  ++generation_;
}

void MouseDriver::ButtonData(Regs& r, bool presses) {
  unsigned button = r.bx;
  r.ax = buttons_;
  if (button >= kButtons) {  // no such button: nothing counted, position now
    r.bx = 0, r.cx = Word(x_), r.dx = Word(y_);
    return;
  }
  auto& count = presses ? press_count_ : release_count_;
  r.bx = count[button];
  r.cx = Word(presses ? press_x_[button] : release_x_[button]);
  r.dx = Word(presses ? press_y_[button] : release_y_[button]);
  count[button] = 0;  // reading clears the count
}

void MouseDriver::Int33(Regs& r, std::span<const uint8_t> es) {
  // Counted before the switch, because some functions overwrite AX.
  if (r.ax < calls_.size()) ++calls_[r.ax];
  switch (r.ax) {
    case 0x00:
      Reset();
      r.ax = 0xFFFF;
      r.bx = kButtons;
      break;
    case 0x01:
    case 0x02: {
      bool was = Visible();
      show_counter_ = PointerCounterAfter(show_counter_, r.ax == 0x01);
      // A second hide, from -1 to -2, changes no picture, so the generation stays.
      if (Visible() != was) ++generation_;
      break;
    }
    case 0x03:
      r.bx = buttons_;
      r.cx = Word(x_);
      r.dx = Word(y_);
      break;
    case 0x04:
      MoveTo(Signed(r.cx), Signed(r.dx));
      break;
    case 0x05:
    case 0x06:
      ButtonData(r, r.ax == 0x05);
      break;
    case 0x07:
    case 0x08: {
      int lo = Signed(r.cx), hi = Signed(r.dx);
      if (lo > hi) std::swap(lo, hi);
      if (r.ax == 0x07)
        min_x_ = lo, max_x_ = hi;
      else
        min_y_ = lo, max_y_ = hi;
      // Pulls the pointer into the new range: x 320 with a range of 0 to 100 moves to 100.
      MoveTo(x_, y_);
      break;
    }
    case 0x09: {
      // subspan needs an offset within the span; DX equal to the size gives an empty record, which
      // DecodeMaskRecord refuses.
      if (r.dx > es.size()) break;
      PointerMask screen{}, cursor{};
      if (!DecodeMaskRecord(es.subspan(r.dx), screen, cursor)) break;
      screen_mask_ = screen, cursor_mask_ = cursor;
      hot_x_ = Signed(r.bx), hot_y_ = Signed(r.cx);
      ++generation_;
      break;
    }
    case 0x1A:
      sens_x_ = std::min<int>(r.bx, 100);
      sens_y_ = std::min<int>(r.cx, 100);
      threshold_ = std::min<int>(r.dx, 100);
      break;
    case 0x1B:
      r.bx = uint16_t(sens_x_);
      r.cx = uint16_t(sens_y_);
      r.dx = uint16_t(threshold_);
      break;
    default:
      break;
  }
}

void MouseDriver::HostMove(int x, int y) {
  // An absolute position makes fractions left from earlier relative motion meaningless, so they
  // are dropped.
  mickey_rem_x_ = 0, mickey_rem_y_ = 0;
  MoveTo(x, y);
}

void MouseDriver::HostMotion(int dx_mickeys, int dy_mickeys) {
  int dx = ScaleMotion(dx_mickeys, sens_x_, mickey_rem_x_);
  int dy = ScaleMotion(dy_mickeys, sens_y_, mickey_rem_y_);
  MoveTo(x_ + dx, y_ + dy);
}

void MouseDriver::HostButtons(uint16_t buttons) {
  buttons &= (1u << kButtons) - 1;
  for (int b = 0; b < kButtons; ++b) {
    bool was = buttons_ & (1u << b), now = buttons & (1u << b);
    // Only a change from the previous state counts, so repeating a report adds nothing, and
    // buttons_ must be updated after the loop. The position stored is the current one, so a move
    // belonging to the click has to be reported first.
    if (!was && now) {
      press_count_[b] = CountUp(press_count_[b]);
      press_x_[b] = x_, press_y_[b] = y_;
    } else if (was && !now) {
      release_count_[b] = CountUp(release_count_[b]);
      release_x_[b] = x_, release_y_[b] = y_;
    }
  }
  buttons_ = buttons;
}

}  // namespace qvx
