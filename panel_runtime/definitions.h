#pragma once
#include "panel_runtime/runtime.h"

namespace qvx {

// Draws the designed panel's buttons, icon buttons, field boxes and switch
// boxes over its elements (render modes 0 and 2).
void SHOWDEFS(PanelRuntime& rt);

}  // namespace qvx
