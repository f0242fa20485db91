// The file commands: Load, Save and Delete of icon files.
#include "icon_editor/icon_editor.h"

namespace qvx {

void LOADICON(IconEditor&) {}
void SAVEICON(IconEditor&) {}
void DELICON(IconEditor&) {}

}  // namespace qvx
