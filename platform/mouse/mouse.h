#pragma once
// A Microsoft-compatible mouse driver behind interrupt 33h.
//
//   0  reset          AX=FFFFh, BX=2 buttons; hidden (counter -1), ranges to the
//                     screen, pointer centred, default arrow, counts cleared
//   1  show           counter += 1, never above 0; shown when 0
//   2  hide           counter -= 1
//   3  position       BX buttons, CX x, DX y
//   4  set position   CX x, DX y (clamped to the ranges)
//   5  press data     BX button (in), AX buttons now, BX press count, CX/DX last press
//   6  release data   BX button (in), AX buttons now, BX release count, CX/DX last release
//   7  x range        CX min, DX max (inclusive; swapped if reversed)
//   8  y range        CX min, DX max
//   9  graphics shape BX hot x, CX hot y, ES:DX 16 screen-mask then 16 cursor-mask words
//   1Ah set sensitivity  BX x, CX y, DX double-speed threshold (each 0-100, 50 = 1:1)
//   1Bh get sensitivity
//
// Any other function leaves every register as it was. Registers the driver
// does not answer in (AX for 1-4, 7-9, 1Ah, 1Bh) come back unchanged.
//
// The pointer is never drawn into video memory: the front end composes it
// over the shown page as (pixel AND screen mask) XOR cursor mask.
#include <array>
#include <cstdint>
#include <span>

#include "platform/cpu.h"

namespace qvx {

using PointerMask = std::array<uint16_t, 16>;  // one word a row, bit 15 leftmost

// The show counter after one show (function 1) or hide (function 2).
int PointerCounterAfter(int counter, bool show);

// Decodes the 64-byte mask record of function 9 (words low byte first).
// False, masks untouched, when the record is shorter than 64 bytes.
bool DecodeMaskRecord(std::span<const uint8_t> record, PointerMask& screen, PointerMask& cursor);

// One pointer pixel over a 4-bit colour: 1/0 transparent, 0/0 black,
// 0/1 white, 1/1 inverted.
constexpr uint8_t ComposePointerPixel(uint8_t pixel, bool screen_bit, bool cursor_bit) {
  return uint8_t((screen_bit ? pixel : 0) ^ (cursor_bit ? 0x0F : 0));
}

class MouseDriver {
 public:
  static constexpr int kButtons = 2;
  static constexpr int kScreenWidth = 640, kScreenHeight = 350;

  MouseDriver();

  // Interrupt 33h. `es` is the program data segment DX points into (only
  // function 9 reads it; a record that does not fit in it leaves the shape
  // as it was). All four registers come back.
  void Int33(Regs& r, std::span<const uint8_t> es = {});

  // Host side: the front end reports what the real mouse did.
  void HostMove(int x, int y);            // absolute, in screen pixels, clamped to the ranges
  // Relative motion, scaled by the sensitivity (50 = one pixel a mickey);
  // fractions carry over to the next motion. The window sends this while
  // a program pins the pointer with function 4 (the picture pan).
  void HostMotion(int dx_mickeys, int dy_mickeys);
  void HostButtons(uint16_t buttons);     // bit 0 left, bit 1 right

  // What the front end composes.
  bool Visible() const { return show_counter_ == 0; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int HotX() const { return hot_x_; }
  int HotY() const { return hot_y_; }
  const PointerMask& ScreenMask() const { return screen_mask_; }
  const PointerMask& CursorMask() const { return cursor_mask_; }
  uint16_t Buttons() const { return buttons_; }
  int ShowCounter() const { return show_counter_; }
  int MinX() const { return min_x_; }
  int MaxX() const { return max_x_; }
  int MinY() const { return min_y_; }
  int MaxY() const { return max_y_; }

  // Draws the pointer over an image of colour indexes, `width` by `height`
  // (clipped to the image and to the span; nothing when hidden).
  void ComposeOver(std::span<uint8_t> indexes, int width = kScreenWidth, int height = kScreenHeight) const;

  // Bumped whenever the pointer's picture or place changes.
  uint64_t Generation() const { return generation_; }

  // How often each function was called since power-on (tests count the
  // show and hide calls a program makes).
  uint32_t Calls(uint16_t function) const { return function < calls_.size() ? calls_[function] : 0; }

 private:
  void Reset();
  void MoveTo(int x, int y);
  void ButtonData(Regs& r, bool presses);

  int x_ = kScreenWidth / 2, y_ = kScreenHeight / 2;
  int min_x_ = 0, max_x_ = kScreenWidth - 1, min_y_ = 0, max_y_ = kScreenHeight - 1;
  int show_counter_ = -1;
  uint16_t buttons_ = 0;
  int hot_x_ = 0, hot_y_ = 0;
  PointerMask screen_mask_{};
  PointerMask cursor_mask_{};
  std::array<uint16_t, kButtons> press_count_{}, release_count_{};
  std::array<int, kButtons> release_x_{}, release_y_{}, press_x_{}, press_y_{};
  int sens_x_ = 50, sens_y_ = 50, threshold_ = 50;
  int mickey_rem_x_ = 0, mickey_rem_y_ = 0;  // motion carried over, in 1/50 pixel
  uint64_t generation_ = 1;
  std::array<uint32_t, 0x20> calls_{};
};

}  // namespace qvx
