#pragma once
// The editors' exit screen: panels, a line, the installation's icons and a
// starry sky under the busy pointer, for four to five seconds or until its
// close box is clicked. What it is drawn over and whether it waits follow
// the profile.
#include "toolbox/toolbox.h"

namespace qvx {

void EXITSCRN(Toolbox& t);

}  // namespace qvx
