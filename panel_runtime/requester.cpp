#include "panel_runtime/requester.h"

namespace qvx {

// The requester reader arrives with the dialogs; until then nothing is loaded.
void LOADREQ(PanelRuntime&) {}

}  // namespace qvx
