#pragma once
#include <cstdint>

#include "panel_runtime/runtime.h"

namespace qvx {

// Draws the element list (mode 0, 2) or the requester element list (mode 1).
void SHOWPANL(PanelRuntime& rt, int16_t mode);

}  // namespace qvx
