// Commands whose work arrives with later parts of the editor; until then
// choosing them does nothing.
#include "panel_designer/commands.h"

namespace qvx {

void RUNPANEL(Designer&) {}

}  // namespace qvx
