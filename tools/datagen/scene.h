#pragma once
// Pictures of ours drawn from a small description, one command a line,
// into the 16 EGA colours; "#" lines are comments. C2 after a colour makes
// a checkerboard of the two (the toolbox's two-colour fill).
//
//   size W H                       the picture, at most 640 by 350; colour 0
//   fill C [C2]                    the whole picture
//   rect X1 Y1 X2 Y2 C [C2]        a filled box, corners inclusive
//   frame X1 Y1 X2 Y2 C            its outline
//   line X1 Y1 X2 Y2 C
//   disc X Y R C [C2]              a filled circle
//   ring X Y R C [RY]              its outline; RY: an ellipse that high
//   poly C X1 Y1 X2 Y2 X3 Y3 ...   a filled polygon
//   sky Y1 Y2 C1 C2 ...            rows Y1..Y2 in bands from C1 down to the
//                                  last colour, each step dithered over
//   stars SEED N C Y1 Y2           N dots in rows Y1..Y2, where colour 0 is
//   floor Y1 Y2 X C N              a perspective grid below the horizon Y1:
//                                  N lines into the vanishing point (X, Y1)
//                                  and rows closing up towards it
//   text X Y S C TEXT              the BIOS 8x8 glyphs, S times as large
//   spiral X Y R TURNS C1 C2 ...   an arm of 2x2 dots that winds out, its
//                                  colour running through the list
#include <string>
#include <string_view>

#include "tools/datagen/picture.h"

namespace qvx::datagen {

bool ParseScene(std::string_view text, Picture& out, std::string& error);

}  // namespace qvx::datagen
