#pragma once
// The MOD player's interface as the programs call it (the MOD* calls):
// load and free a module, start and stop it, choose the device and rate,
// the flags, the queries and the texts. Arguments and results are 16-bit;
// flags come back as -1 (set) or 0. Errors are kept in the last-error code
// that MODERROR reads and clears (mod_error:: in module.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/mod/module.h"
#include "toolbox/toolbox.h"

namespace qvx {

int16_t MODLOAD(Toolbox& t, std::string_view name);  // the name as the caller built it (".MOD" and a zero byte)
int16_t MODFREE(Toolbox& t);   // halts and frees the module
int16_t MODSTART(Toolbox& t);
void MODHALT(Toolbox& t);
int16_t MODDEV(Toolbox& t, int16_t device, int16_t port);  // 0 speaker, 1 printer-port DAC, 2 Sound Blaster
int16_t MODRATE(Toolbox& t, int16_t rate);                 // 2,000 to 25,000 Hz
int16_t MODCARD(Toolbox& t);   // the Sound Blaster's port, or -1
int16_t MODERROR(Toolbox& t);
void MODVOL(Toolbox& t, int16_t volume);
void MODPAUSE(Toolbox& t, int16_t flag);
void MODONCE(Toolbox& t, int16_t flag);

int16_t MODPLAYQ(Toolbox& t);  // -1 while a module plays, else 0
int16_t MODLDQ(Toolbox& t);
int16_t MODONCEQ(Toolbox& t);
int16_t MODPAUSQ(Toolbox& t);
int16_t MODTRIGQ(Toolbox& t, int16_t channel);
int16_t MODCVOLQ(Toolbox& t, int16_t channel);
int16_t MODCPERQ(Toolbox& t, int16_t channel);
int16_t MODCSMPQ(Toolbox& t, int16_t channel);

std::string MODTITLE(Toolbox& t);
std::string MODSNAME(Toolbox& t, int16_t n);
int16_t MODNSAMP(Toolbox& t);
uint16_t MODSIZE(Toolbox& t);   // units of 16 bytes
uint16_t DOSFREEM(Toolbox& t);  // units of 16 bytes
void MODMEMCK(Toolbox& t, int32_t bytes);

void MODHOOK(Toolbox& t);
void MODUNHK(Toolbox& t);      // removes the DOS-call guard
int16_t MODHOOKQ(Toolbox& t);
// The guard's look at one DOS call (what its interrupt 21h handler does
// before it goes on to DOS): AX of the call and the calling process.
void MODGUARD(Toolbox& t, uint16_t ax, uint16_t psp);

}  // namespace qvx
