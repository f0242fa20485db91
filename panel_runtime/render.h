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
#include "toolbox/picture/icon_file.h"
#include "toolbox/rect.h"

namespace qvx {

// The work area box and the work area inside it.
constexpr Rect kWorkBox{34, 5, 342, 635};
constexpr Rect kWorkArea = kWorkBox.Grown(-1);

// Where the panel editor places and moves what the panel holds, so that
// it stays in the work area: the range of each item's top-left corner.
//   icon, icon button   the 50 by 40 block
//   switch              its marker (x, y)-(x + 11, y + 8)
//   field               its box (x, y)-(x + 8 * width + 4, y + 11)
constexpr Rect kIconCorners = kWorkArea.CornerRange(kIconWidth - 1, kIconHeight - 1);
constexpr Rect kSwitchCorners = kWorkArea.CornerRange(11, 8);
constexpr Rect FieldCorners(int width) { return kWorkArea.CornerRange(8 * width + 4, 11); }
// A button, from its corner (x, y) to (x + width, y + height), clear of
// the box by its 3-pixel frame: placed from its definition, and moved on
// the panel (2 pixels further from the right edge). A stretched edge
// follows the pointer within kStretchedButton.
constexpr Rect kPlacedButton{38, 10, 338, 630};
constexpr Rect kMovedButton{38, 10, 338, 628};
constexpr Rect kStretchedButton{38, 10, 341, 629};
// Where a press starts a text (edges included), and where a sparkler may
// be set down (edges included; its image reaches above the work area).
constexpr Rect kTextStart{35, 6, 341, 624};
constexpr Rect kSparklerPlaces{25, 11, 322, 627};

// The work area box filled with colour code `code` (SHOWPANL's is 8), and
// the clip SHOWPANL sets: the work area.
void WorkAreaBox(Toolbox& t, int16_t code);
void ClipToWorkArea(Toolbox& t);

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
