#pragma once
// The font file stdfont.req and its loader, for the programs whose text
// engine draws from the font buffer (icon editor, pointer editor,
// demonstration).
//
//   offset 8c  8 bytes  glyph of character code c, top row first,
//                       bit 7 the leftmost pixel; 256 glyphs, no header
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

constexpr const char* kFontFileName = "stdfont.req";
constexpr uint32_t kFontFileBytes = 2048;

// Fills the font buffer from stdfont.req, opened for reading only, so a
// read-only installation works. A missing, short or unreadable file leaves
// the buffer as it was; true when the buffer was filled.
bool LOADFONT(Toolbox& t);

}  // namespace qvx
