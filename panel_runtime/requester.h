#pragma once
#include "panel_runtime/runtime.h"

namespace qvx {

// Reads <current panel name>.REQ into the requester lists.
void LOADREQ(PanelRuntime& rt);

}  // namespace qvx
