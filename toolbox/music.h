#pragma once
// Background music as the programs drive it, over the MOD player.
#include "toolbox/toolbox.h"

namespace qvx {

// Stops a tune that plays: waits for vertical retrace, removes the player's
// DOS-call guard and frees the module. The panel editor runs it after every
// visit to its menu bar; the file lists and pick lists run it too.
void STOPMOD(Toolbox& t);

}  // namespace qvx
