#include "toolbox/keyboard.h"

namespace qvx {

// What is waiting now, without a poll: keys typed from here on are the
// new owner's.
void EmptyKeyboard(Toolbox& t) { t.m.keyboard.Clear(); }

}  // namespace qvx
