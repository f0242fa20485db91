#pragma once
#include <cstdint>
#include <string>

#include "toolbox/toolbox.h"

namespace qvx {

// Draws <name>.ICO with its top-left corner at (x, y).
void PUTICON(Toolbox& t, int16_t x, int16_t y, const std::string& name);

}  // namespace qvx
