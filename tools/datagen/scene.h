#pragma once
// Pictures of ours drawn from a small description, one command a line,
// into the 16 EGA colours; "#" lines are comments. C2 after a colour makes
// a checkerboard of the two (the toolbox's two-colour fill).
//
//   size W H                 the picture, at most 640 by 350; colour 0
//   fill C [C2]              the whole picture
//   rect X1 Y1 X2 Y2 C [C2]  a filled box, corners inclusive
//   frame X1 Y1 X2 Y2 C      its outline
//   line X1 Y1 X2 Y2 C
//   disc X Y R C [C2]        a filled circle
//   text X Y S C TEXT        the BIOS 8x8 glyphs, S times as large
#include <string>
#include <string_view>

#include "tools/datagen/picture.h"

namespace qvx::datagen {

bool ParseScene(std::string_view text, Picture& out, std::string& error);

}  // namespace qvx::datagen
