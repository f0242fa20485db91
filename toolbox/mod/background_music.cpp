/*
 * Starts and stops one tune through the player's calls. StartTune frees memory and sets the flags
 * first, then loads, sets rate and device, and starts; a failing step ends the sequence.
 */
#include "toolbox/mod/background_music.h"

#include "toolbox/mod/interface.h"

namespace qvx {

void STOPMOD(Toolbox& t) {
  if (MODPLAYQ(t) == 0) return;
  while ((t.m.In(0x3DA) & 0x08) == 0) {
  }
  MODUNHK(t);
  MODFREE(t);
}

}  // namespace qvx

namespace qvx {

void PLAYMOD(Toolbox& t, std::string& name, int16_t& once, int16_t& loop, int16_t& stop) {
  if (stop == 1) {
    STOPMOD(t);
    return;
  }
  StartTune(t, name, once, loop, 11000, 15000);
}

void StartTune(Toolbox& t, std::string& name, int16_t once, int16_t loop, int16_t speaker_rate,
               int16_t blaster_rate) {
  if (name.empty()) return;
  MODMEMCK(t, 90000);
  MODVOL(t, 255);
  MODPAUSE(t, 0);
  if (once == 1) MODONCE(t, 1);
  // Runs after the `once` test, so loop wins when both are 1; with neither, the player keeps its
  // earlier setting.
  if (loop == 1) MODONCE(t, 0);
  const int16_t card = MODCARD(t);
  const int16_t device = card == -1 ? 0 : 2;
  const int16_t rate = card == -1 ? speaker_rate : blaster_rate;
  if (name.find('.') == std::string::npos) name += ".MOD";
  name += '\0';
  if (MODLOAD(t, name) != 0) return;
  if (MODRATE(t, rate) != 0) return;
  if (MODDEV(t, device, card) != 0) return;
  MODSTART(t);
}

}  // namespace qvx
