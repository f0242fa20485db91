#pragma once
// The screen engine's smooth scroll and screen save blocks.
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

void SCROLLWIN(Toolbox& t, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t step);
int16_t SAVERECT(Toolbox& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& handle);
int16_t RESTRECT(Toolbox& t, int16_t handle);
// Gives a live save block back to DOS without putting it on the screen
// (the menu bar's "BAIL!", whose callers redraw); 0, or -1 as RESTRECT.
int16_t FreeSaveBlock(Toolbox& t, int16_t handle);
void SETPAGE(Toolbox& t, int16_t bytes_per_row, int16_t page_offset);

}  // namespace qvx
