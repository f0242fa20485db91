#pragma once
// Colour codes, the box fill engine and the 3-D panels.
//
//   0..15    plain colour          16, 17   no fill
//   18..153  checkerboard of the pair (i, j), i <= j, numbered row by row
#include <cstdint>

#include "toolbox/toolbox.h"

namespace qvx {

// The pair (i, j) of a colour code 18..153; false for any other code.
bool ColourPair(int16_t code, int16_t& i, int16_t& j);

// Corners in the order left, top, right, bottom. colour_b 16 = solid.
void FASTFILL(Toolbox& t, int16_t left, int16_t top, int16_t right, int16_t bottom,
              int16_t colour_a, int16_t colour_b);

// Panels take top, left, bottom, right.
void FILLBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code,
             int16_t = 0, int16_t = 0);
void SMLPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code,
              int16_t bottom_right, int16_t top_left);
void BIGPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style,
              int16_t c1, int16_t c2);
void BEVLPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code);
// SMLPANEL with both border colours 1: the panel statement CALL OUTPANEL.
void OUTPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code);
void SHADPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code);

// The graphics controller after an engine call: registers 0-5, 7, 8 zeroed.
void ResetGraphicsController(Toolbox& t);

}  // namespace qvx
