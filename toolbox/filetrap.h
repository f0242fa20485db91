#pragma once
#include "toolbox/toolbox.h"

namespace qvx {

// The file-error trap: a run-time file operation that failed with `error`
// while the trap is armed beeps once and sets the error flag to 5; the
// program goes on with the next statement. Returns whether it failed.
// The icon editor's form (ICONTRAP, armed for the whole run) only beeps.
bool FILETRAP(Toolbox& t, int error);

}  // namespace qvx
