#pragma once
// The driver's own pointer picture, set by function 0.
#include "platform/mouse/mouse.h"

namespace qvx {

void DefaultPointer(PointerMask& screen, PointerMask& cursor, int& hot_x, int& hot_y);

}  // namespace qvx
