#pragma once
// Background music as the programs drive it (PLAYMOD, STOPMOD), over the
// MOD player's interface.
#include <cstdint>
#include <string>

#include "toolbox/toolbox.h"

namespace qvx {

// Stops a tune that plays: waits for vertical retrace, removes the player's
// DOS-call guard and frees the module. The panel editor runs it after every
// visit to its menu bar; the file lists and pick lists run it too.
void STOPMOD(Toolbox& t);

// Stops the music (stop = 1), or loads and starts a tune on the Sound
// Blaster when there is one, else on the PC speaker. ".MOD" is appended to
// a name without a dot, then a zero byte, and the name is left so. Any
// failing player step ends it silently.
void PLAYMOD(Toolbox& t, std::string& name, int16_t& once, int16_t& loop, int16_t& stop);

// PLAYMOD's start of a tune with the sample rate of each device (PLAYMOD:
// 11,000 for the speaker, 15,000 for the Sound Blaster; the
// demonstration's music control gives one rate for both).
void StartTune(Toolbox& t, std::string& name, int16_t once, int16_t loop, int16_t speaker_rate,
               int16_t blaster_rate);

}  // namespace qvx
