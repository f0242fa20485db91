#pragma once
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

// The file-error trap: a run-time file operation that failed with `error`
// while the trap is armed beeps once and sets the error flag to 5; the
// program goes on with the next statement. Returns whether it failed.
// The icon editor's form (ICONTRAP, armed for the whole run) only beeps.
bool FILETRAP(Toolbox& t, int error);

// The existence test of the imports and the icon placement: is the file
// there with at least one byte? A file found empty is deleted and counts as
// missing. The test opens nothing that is not there, so it never leaves an
// empty file behind. kRefused: DOS refused the name or the file would not
// open; the error went through FILETRAP, which beeps when the caller armed it.
enum class FileFound { kPresent, kMissing, kRefused };
FileFound ExistenceTest(Toolbox& t, std::string_view name);

}  // namespace qvx
