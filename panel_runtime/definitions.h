#pragma once
#include <string_view>

#include "panel_runtime/runtime.h"

namespace qvx {

// Draws the designed panel's buttons, icon buttons, field boxes and switch
// boxes over its elements (render modes 0 and 2).
void SHOWDEFS(PanelRuntime& rt);

// One record drawn as a picture, as SHOWDEFS draws it (the demonstration's
// page reader draws its pages' definition lines the same way): the icon,
// the field box and the switch box.
void DrawIconButtonRecord(Toolbox& t, std::string_view record);
void DrawFieldBox(Toolbox& t, std::string_view record);
void DrawSwitchBox(Toolbox& t, std::string_view record);

}  // namespace qvx
