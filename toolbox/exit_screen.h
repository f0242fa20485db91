#pragma once
// The editors' exit screen: panels, a line, the installation's icons and a
// starry sky under the busy pointer, for four to five seconds or until its
// close box is clicked. The icon and pointer editors draw their variant.
#include "toolbox/toolbox.h"

namespace qvx {

void EXITSCRN(Toolbox& t);

}  // namespace qvx
