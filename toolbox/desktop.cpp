/*
 * Paints from the outside in, each panel over the last, with the dark copy of the title under the
 * white one.
 */
#include "toolbox/desktop.h"

#include "toolbox/fill.h"
#include "toolbox/text.h"

namespace qvx {

void DrawEditorDesktop(Toolbox& t, std::string_view title) {
  BIGPANEL(t, 1, 1, 348, 638, 9, 7, 0);
  SMLPANEL(t, 16, 0, 349, 639, 8, 7, 0);
  PUTTXT(t, title, 189, 7, 0);
  PUTTXT(t, title, 187, 5, 15);
  SMLPANEL(t, 19, 5, 342, 635, 8, 7, 0);
}

}  // namespace qvx
