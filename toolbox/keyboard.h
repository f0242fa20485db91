#pragma once
// Keys act only where they were typed. The programs poll far faster than a
// hand types, and most of their loops (a main loop, a menu, a drag) read no
// keys, so a key pressed there would wait in the BIOS buffer and act later
// on something else. A list, a dialog, a help or a page that reads keys
// therefore empties the buffer where it begins.
#include "toolbox/toolbox.h"

namespace qvx {

void EmptyKeyboard(Toolbox& t);

}  // namespace qvx
