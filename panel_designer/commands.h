#pragma once
// The panel editor's command handlers, reached from the main loop's dispatch.
#include <cstdint>

#include "panel_designer/designer.h"

namespace qvx {

void OPEN(Designer& d);
void SAVE(Designer& d);
void RUNPANEL(Designer& d);
void ABOUT(Designer& d);
void SHELL(Designer& d);
// The four EGA planes to and from KWZSAVE.BP1..4 (no command calls them).
void SCRNSAVE(Designer& d);
void SCRNLOAD(Designer& d);
void MOVE(Designer& d);
void INPCX(Designer& d);
void INGIF(Designer& d);
void INICO(Designer& d);
void INMOD(Designer& d);
// The colour palette: sets d.current_colour; the three arguments are not
// read. The caller hides the pointer and keeps the screen on page 1.
void PALETTE(Designer& d, int16_t top, int16_t left, int16_t mode);
// The colour code of a palette choice: row 16 a plain colour (column 16 no
// fill, 17), else the pair of the column and the row, 18..153.
int16_t PaletteCode(int16_t column, int16_t row);
void LINE(Designer& d);
void CIRCLE(Designer& d);
void PAINT(Designer& d);
void TEXT(Designer& d);
void DRAWBOX(Designer& d, int16_t kind);
void TECHBOX(Designer& d);
void SIZZLE(Designer& d);
// The rubber band shared with the picture imports: top-left corner out,
// the bottom-right corner left in the mouse position.
void RUBRBOX(Designer& d, int16_t& y1, int16_t& x1, int16_t& cancel);
// Appends a line to the element list; false when its 200 lines are full.
bool AppendElement(Designer& d, const std::string& line);
void WAITCLIK(Designer& d, int16_t& x, int16_t& y);
void FIELDDEF(Designer& d);
void SWCHDEF(Designer& d);
void BUTNDEF(Designer& d);
void ICBDEFS(Designer& d);
void FUNCDEFS(Designer& d);
// The placement steps of the definition requesters (the dialog runner calls
// them through PanelRuntime::placement): colour and position of the record
// being edited.
void DBUTPLAC(Designer& d);
void DFLDPLAC(Designer& d);
void DSWCPLAC(Designer& d);
// Drags the icon named by field value 1; its top-left corner is left in
// the mouse position.
void DRAGICON(Designer& d);
void MBARDEFS(Designer& d, std::string& menu_bar);

}  // namespace qvx
