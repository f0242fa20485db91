#pragma once
#include <cstdint>
#include <string>

#include "toolbox/toolbox.h"

namespace qvx {

// Mode 1 draws the bar only; any other mode tracks the mouse and returns the
// chosen keyword, "" or "BAIL!" in `result`.
void MENUBAR(Toolbox& t, const std::string& description, int16_t top, int16_t left, int16_t spare,
             int16_t right, int16_t mode, std::string& result);

}  // namespace qvx
