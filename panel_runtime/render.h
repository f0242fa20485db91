#pragma once
// The panel renderer: draws a list of element lines in one of three modes.
//
//   mode  list                           before the lines          after the lines
//   0     element list 1..count          work area box, clip       definitions, sparklers,
//         (the empty free slot too)                                box edges, panel menu bar
//   1     requester element list         nothing, no clip          nothing
//         1..count-1
//   2     element list 1..count          clip (box not redrawn)    definitions, panel menu bar
//
// The clip (the work area, x 6..634, y 35..341) cuts lines, circles, fills
// and sprites; the panel routines, text, icons and pictures write the
// screen directly and are not cut. The pointer is hidden on return.
#include <cstdint>

#include "panel_runtime/element_lines.h"
#include "panel_runtime/runtime.h"

namespace qvx {

// The work area box and the work area inside it.
constexpr int16_t kWorkBoxTop = 34, kWorkBoxLeft = 5, kWorkBoxBottom = 342, kWorkBoxRight = 635;

void SHOWPANL(PanelRuntime& rt, int16_t mode);

// One element as SHOWPANL draws it in `mode`; `first` for the line at index 1.
void DrawElement(PanelRuntime& rt, const Element& e, int16_t mode, bool first);

// The elements every reader of element lines draws alike: the four panels,
// icons, text, lines and circles. A framed panel also gives the corners of
// its close box and help box. False for every other kind (paint, pictures,
// music and what draws nothing), which is the caller's to draw.
bool DrawCommonElement(Toolbox& t, const Element& e, int16_t& close_x, int16_t& close_y, int16_t& help_x,
                       int16_t& help_y);

}  // namespace qvx
