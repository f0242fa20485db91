#pragma once
// The key search of the built-in commands DSKSORT and DSKSRCH: the user
// picks one of the panel's key fields with the arrow keys and, unless only
// the key is asked for, types a search value into it.
//
// A key field is a field record with "1" 14th from its end; key fields are
// numbered 1, 2, ... in record order, the first 10 of them. The choice
// wraps (Down from the last goes to the first, Up from the first to the
// last), Enter takes it, Esc cancels; the mouse is not read.
#include <string>

#include "panel_runtime/runtime.h"

namespace qvx {

// value in: the Esc character asks only for a key field; anything else for
// a key field and a search value. Out:
//   cancelled (Esc), or no key field (one beep)   unchanged
//   only the key asked for                        the key field's number (" 2")
//   search value typed                            the value padded to the field's width
//   search value blank                            "Not Found..."
// The fields' boxes are redrawn empty first.
void SRCHKEY(PanelRuntime& rt, std::string& value);

}  // namespace qvx
