#include "toolbox/filetrap.h"

namespace qvx {

bool FILETRAP(Toolbox& t, int error) {
  if (error == 0) return false;
  if (t.trap.armed) {
    t.m.Beep();
    if (t.variant != Variant::kIconEditor) t.trap.error_flag = 5;
  }
  return true;
}

}  // namespace qvx
