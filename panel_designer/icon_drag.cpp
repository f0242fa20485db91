// DRAGICON: the icon named by field value 1 follows the pointer over the
// clean panel until a left click sets it down. The icon button placement of
// the definition requester and the icon import both place with it.
#include <algorithm>
#include <string>
#include <vector>

#include "panel_designer/commands.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"

namespace qvx {

namespace {

// Where the icon's top-left corner may go: the 50 x 40 block stays inside
// the work area.
constexpr int16_t kLeft = 6, kRight = 585, kTop = 35, kBottom = 302;

// A black block of the icon's size, dragged in place of a file that holds
// no icon so that the place can still be chosen.
IconBlock BlankIcon() {
  IconBlock b{};
  b[0] = uint8_t(kIconWidth);
  b[2] = uint8_t(kIconHeight);
  return b;
}

}  // namespace

void DRAGICON(Designer& d) {
  Toolbox& t = d.tb;
  Gfx& g = t.m.gfx;
  IconBlock icon{};
  uint16_t dos_error = 0;
  if (LoadIcon(t, t.dirs.icon + RTRIM(d.rt.field_values[1]) + ".ICO", icon, dos_error) != IconFault::kNone) {
    t.m.Beep();
    icon = BlankIcon();
  }
  g.Pcopy(1, 0);
  int16_t buttons = 0;
  do {
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  } while (t.pointer.x < 7 || t.pointer.x > kRight || t.pointer.y < kTop || t.pointer.y > kBottom);
  int16_t x = t.pointer.x, y = t.pointer.y;
  std::vector<uint8_t> under = g.Get(x, y, x + kIconWidth - 1, y + kIconHeight - 1);
  g.Put(x, y, icon, PutAction::kPset);
  // Only a press made while the icon follows sets it down: one held as the
  // pointer came into the area began outside it.
  ForgetPress(t);
  for (;;) {
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    const int16_t nx = std::clamp(t.pointer.x, kLeft, kRight), ny = std::clamp(t.pointer.y, kTop, kBottom);
    if (buttons == 1 && PressFresh(t)) {
      g.Put(x, y, under, PutAction::kPset);
      g.Put(nx, ny, icon, PutAction::kPset);
      g.Pcopy(0, 1);
      // The press that set the icon down must not reach what is drawn next;
      // the caller reads the icon's corner from the mouse position.
      WAITUP(t);
      t.pointer.x = nx;
      t.pointer.y = ny;
      return;
    }
    if (nx != x || ny != y) {
      g.Put(x, y, under, PutAction::kPset);
      under = g.Get(nx, ny, nx + kIconWidth - 1, ny + kIconHeight - 1);
      g.Put(nx, ny, icon, PutAction::kPset);
      x = nx;
      y = ny;
    }
  }
}

}  // namespace qvx
