/*
 * Paints the backdrop the profile names, then panels, text, icons and stars, each layer over the
 * one before. If the profile asks for no wait, the picture is left standing and the routine
 * returns; otherwise it polls mouse and clock until one of them ends the loop.
 */
#include <cmath>

#include "toolbox/exit_screen.h"
#include "toolbox/buttons.h"
#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/rect.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

struct Star {
  int16_t x, y, colour;
};

constexpr Star kStars[] = {
    {463, 91, 15},  {425, 131, 15}, {449, 147, 15}, {428, 132, 15}, {420, 162, 15}, {453, 173, 15},
    {484, 166, 15}, {437, 176, 15}, {435, 185, 15}, {463, 204, 15}, {470, 151, 15}, {470, 152, 15},
    {471, 111, 15}, {478, 126, 15}, {493, 93, 15},  {510, 101, 15}, {501, 119, 15}, {513, 79, 15},
    {530, 86, 15},  {528, 133, 15}, {434, 164, 7},  {468, 153, 7},  {406, 142, 7},  {422, 202, 7},
    {475, 101, 7},  {486, 110, 7},  {479, 77, 7},   {523, 127, 7},  {505, 134, 7},  {530, 158, 7},
    {470, 193, 7},  {530, 204, 7},  {436, 211, 7},
};

// May return 86400, as 86399.5 rounds to the even number. That still works as a start time: a
// later reading of 0 gives 0 - 86400 + 86400 = 0 elapsed.
int32_t WholeSeconds(Toolbox& t) {
  // To the nearest second, halves to the even one.
  if (t.profile.exit_screen_rounds_seconds) return int32_t(std::lrint(t.m.clock.SecondsSinceMidnight()));
  int32_t s = 0;
  CLOCKSEC(t, s);
  return s;
}

void PrintLeftFrame(Toolbox& t) {
  static constexpr const char* kLines[] = {
      "Panels with fields,", "buttons and menu bars", "for the Quorvex bulletin", "board system.", "",
      "See you again soon!",
  };
  // The lines stand at y 82, 98 and so on to 162; the empty string keeps its row free.
  int16_t y = 82;
  for (const char* line : kLines) {
    PUTTXT(t, line, 86, y, 0);
    PUTTXT(t, line, 85, int16_t(y - 1), 15);
    y = int16_t(y + 16);
  }
}

}  // namespace

void EXITSCRN(Toolbox& t) {
  switch (t.profile.exit_backdrop) {
    case ExitBackdrop::kGreyPanel:
      SMLPANEL(t, 19, 5, 342, 635, 8, 7, 0);
      break;
    case ExitBackdrop::kBlueScreen:
      MOUSEPTR(t, 0);
      // FASTFILL clips this to 639 and 349; two equal colours go through the checker fill and come
      // out solid.
      FASTFILL(t, 0, 0, 640, 350, 1, 1);
      break;
    case ExitBackdrop::kDefaultPalette:
      t.m.video.RestoreDefaultPalette();
      break;
  }
  SMLPANEL(t, 44, 74, 241, 567, 0, 0, 0);
  BIGPANEL(t, 46, 74, 233, 557, 9, 0, 7);
  PUTTXT(t, "Thank You for using a Tarsine Product!", 158, 52, 0);
  PUTTXT(t, "Thank You for using a Tarsine Product!", 155, 50, 15);
  SMLPANEL(t, 67, 82, 228, 386, 17, 0, 7);
  PrintLeftFrame(t);
  SMLPANEL(t, 67, 394, 228, 547, 17, 0, 7);
  SMLPANEL(t, 72, 400, 223, 541, 8, 7, 0);
  PUTICON(t, 480, 183, "KWZICON1");
  PUTICON(t, 480, 143, "KWZICON2");
  PUTICON(t, 408, 78, "KWZICON3");
  for (const Star& s : kStars) t.m.gfx.Pset(s.x, s.y, s.colour);

  if (!t.profile.exit_screen_waits) return;
  MOUSEPTR(t, 3);
  const int32_t start = WholeSeconds(t);
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (buttons == 1 && Rect{45, 72, 60, 92}.ContainsOrEdge(t.pointer.x, t.pointer.y)) return;
    // With readings cut to whole seconds, a start at 10.9 counts as 10 and ends at 15.0, after 4.1
    // seconds; a start at 10.0 lasts the full 5.
    if (ClockElapsed(start, WholeSeconds(t), kSecondsPerDay) > 4) return;
  }
}

}  // namespace qvx
