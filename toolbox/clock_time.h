#pragma once
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

// Whole seconds since midnight from the clock's "hh:mm:ss" text.
void CLOCKSEC(Toolbox& t, int32_t& seconds);

}  // namespace qvx
