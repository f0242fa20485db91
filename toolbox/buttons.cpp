#include "toolbox/buttons.h"

namespace qvx {

// Icons arrive with the buttons and check boxes; until then nothing is drawn.
void PUTICON(Toolbox&, int16_t, int16_t, const std::string&) {}

}  // namespace qvx
