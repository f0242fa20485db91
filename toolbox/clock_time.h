#pragma once
// The time of day for the text field's idle timer and the exit screens.
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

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
