#include "panel_runtime/render.h"

namespace qvx {

// The renderer arrives with the element lines; until then it draws nothing.
void SHOWPANL(PanelRuntime&, int16_t) {}

}  // namespace qvx
