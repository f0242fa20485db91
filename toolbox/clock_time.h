#pragma once
// The time of day for the text field's idle timer and the exit screens.
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

inline constexpr int32_t kSecondsPerDay = 86400;

// How far the seconds-since-midnight clock has moved on from `from` to
// `now`, both read in one unit of which a day holds `per_day`: a `now`
// below `from` means midnight came between them. Every wait on the time
// of day measures with it, so that none stops or runs on at midnight.
template <typename T>
constexpr T ClockElapsed(T from, T now, T per_day) {
  return now < from ? now - from + per_day : now - from;
}

// Whole seconds since midnight from the clock's "hh:mm:ss" text.
void CLOCKSEC(Toolbox& t, int32_t& seconds);
// As CLOCKSEC, and armed := 1.
void CLOCKARM(Toolbox& t, int16_t& armed, int32_t& seconds);
// The seconds field of "hh:mm:ss".
int16_t CLOCKSS(Toolbox& t);

// Waits until the seconds-since-midnight clock has moved on by n
// hundredths of a second (across midnight too); called by no program.
void WAITHSEC(Toolbox& t, int16_t n);

}  // namespace qvx
