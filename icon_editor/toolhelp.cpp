// TOOLHELP: the help strip under the editor's window.
#include "icon_editor/icon_editor.h"

namespace qvx {

void TOOLHELP(IconEditor&) {}

}  // namespace qvx
