#include "toolbox/sparkle.h"

namespace qvx {

// The sparkle images arrive with the panel renderer; until then nothing is read.
void LOADSPRK(Toolbox&) {}

}  // namespace qvx
