#pragma once
// A Microsoft-compatible mouse driver behind interrupt 33h.
//
//   0  reset          AX=FFFFh, BX=2 buttons; hidden (counter -1), ranges to the screen
//   1  show           counter += 1, never above 0; shown when 0
//   2  hide           counter -= 1
//   3  position       BX buttons, CX x, DX y
//   4  set position   CX x, DX y (clamped to the ranges)
//   6  release data   BX button (in), AX buttons now, BX release count, CX/DX last release
//   7  x range        CX min, DX max (inclusive; swapped if reversed)
//   8  y range        CX min, DX max
//   9  graphics shape BX hot x, CX hot y, ES:DX 16 screen-mask then 16 cursor-mask words
//   1Ah set sensitivity  BX x, CX y, DX double-speed threshold
//   1Bh get sensitivity
//
// The pointer is never drawn into video memory: the front end composes it
// over the shown page as (pixel AND screen mask) XOR cursor mask.
#include <array>
#include <cstdint>
#include <span>

#include "platform/cpu.h"

namespace qvx {

class MouseDriver {
 public:
  MouseDriver();

  // Interrupt 33h. `es` is the program data segment DX points into (only
  // function 9 reads it). All four registers come back.
  void Int33(Regs& r, std::span<const uint8_t> es = {});

  // Host side: the front end reports what the real mouse did.
  void HostMove(int x, int y);            // absolute, in screen pixels
  void HostMotion(int dx_mickeys, int dy_mickeys);
  void HostButtons(uint16_t buttons);     // bit 0 left, bit 1 right

  // What the front end composes.
  bool Visible() const { return show_counter_ == 0; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int HotX() const { return hot_x_; }
  int HotY() const { return hot_y_; }
  const std::array<uint16_t, 16>& ScreenMask() const { return screen_mask_; }
  const std::array<uint16_t, 16>& CursorMask() const { return cursor_mask_; }
  uint16_t Buttons() const { return buttons_; }
  int ShowCounter() const { return show_counter_; }

  // Draws the pointer over a 640x350 image of colour indexes.
  void ComposeOver(std::span<uint8_t> indexes, int width = 640, int height = 350) const;

  // Bumped whenever the pointer's picture or place changes.
  uint64_t Generation() const { return generation_; }

 private:
  int x_ = 320, y_ = 175;
  int min_x_ = 0, max_x_ = 639, min_y_ = 0, max_y_ = 349;
  int show_counter_ = -1;
  uint16_t buttons_ = 0;
  int hot_x_ = 0, hot_y_ = 0;
  std::array<uint16_t, 16> screen_mask_{};
  std::array<uint16_t, 16> cursor_mask_{};
  std::array<uint16_t, 2> press_count_{}, release_count_{};
  std::array<int, 2> release_x_{}, release_y_{}, press_x_{}, press_y_{};
  int sens_x_ = 50, sens_y_ = 50, threshold_ = 50;
  int mickey_rem_x_ = 0, mickey_rem_y_ = 0;
  uint64_t generation_ = 1;
};

}  // namespace qvx
