#pragma once
#include <string_view>

#include "panel_runtime/runtime.h"

namespace qvx {

// Draws the designed panel's buttons, icon buttons, field boxes and switch
// boxes over its elements (render modes 0 and 2).
void SHOWDEFS(PanelRuntime& rt);

// The keyboard selection's mark around the button face (x, y)-(x + width,
// y + height): two rectangles and a line along its right side, in colour 2
// to mark it and 8 to take the mark off (the face is not redrawn). The
// pointer is hidden while it draws and shown as the arrow after.
void MarkButton(Toolbox& t, int16_t x, int16_t y, int16_t width, int16_t height, int16_t colour);

// One record drawn as a picture, as SHOWDEFS draws it (the demonstration's
// page reader draws its pages' definition lines the same way): the icon,
// the field box and the switch box.
void DrawIconButtonRecord(Toolbox& t, std::string_view record);
void DrawFieldBox(Toolbox& t, std::string_view record);
void DrawSwitchBox(Toolbox& t, std::string_view record);

}  // namespace qvx
