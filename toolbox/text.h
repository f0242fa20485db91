#pragma once
// The graphic text engine: 8x8 glyphs written straight into the planes.
#include <cstdint>
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

// Points the interrupt 43h vector at the video BIOS's 8x8 set (43 rows).
void ROMFONT(Toolbox& t);

// `text` ends at its first byte 0. The first glyph's left column is x + 9.
void FONTTEXT(Toolbox& t, const uint8_t* text, int16_t x, int16_t y, int16_t colour, int16_t spare = 0);

void PUTTXT(Toolbox& t, std::string_view text, int16_t x, int16_t y, int16_t colour);

}  // namespace qvx
