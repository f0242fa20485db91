/*
 * Shuts a playing tune down at vertical retrace; otherwise returns at once.
 */
#include "toolbox/music.h"

#include "toolbox/modplayer.h"

namespace qvx {

void STOPMOD(Toolbox& t) {
  if (MODPLAYQ(t) == 0) return;
  while ((t.m.In(0x3DA) & 0x08) == 0) {
  }
  MODUNHK(t);
  MODFREE(t);
}

}  // namespace qvx
