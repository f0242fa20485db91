#pragma once
// The steps every drawing command of the panel editor takes around what it
// draws: the pointer hidden while the screen changes, the arrow back, and
// the clean copy of the panel on page 1 that the next command restores from.
#include "toolbox/pointer.h"
#include "toolbox/toolbox.h"

namespace qvx {

inline void HidePointer(Toolbox& t) { MOUSEPTR(t, 0); }
inline void ShowArrow(Toolbox& t) { MOUSEPTR(t, 2); }
inline void KeepCleanCopy(Toolbox& t) { t.m.gfx.Pcopy(0, 1); }
inline void RestoreCleanCopy(Toolbox& t) { t.m.gfx.Pcopy(1, 0); }

}  // namespace qvx
