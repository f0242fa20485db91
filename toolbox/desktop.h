#pragma once
// The desktop of the icon and pointer editors: the screen-wide framed
// panel with its close box, the title and the sunken work area.
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

void DrawEditorDesktop(Toolbox& t, std::string_view title);

}  // namespace qvx
