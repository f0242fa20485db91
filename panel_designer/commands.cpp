// Commands whose work arrives with later parts of the editor; until then
// choosing them does nothing.
#include "panel_designer/commands.h"

namespace qvx {

void RUNPANEL(Designer&) {}
void PALETTE(Designer&, int16_t, int16_t, int16_t) {}
void SWCHDEF(Designer&) {}
void BUTNDEF(Designer&) {}
void ICBDEFS(Designer&) {}
void FUNCDEFS(Designer&) {}
void DRAGICON(Designer&) {}

}  // namespace qvx
