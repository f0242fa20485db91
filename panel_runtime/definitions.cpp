#include "panel_runtime/definitions.h"

namespace qvx {

// The definition records arrive with their own commands; until then there
// is nothing to draw.
void SHOWDEFS(PanelRuntime&) {}

}  // namespace qvx
