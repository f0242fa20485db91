#pragma once
// What the MOD player asks of DOS: the module file, the module block and
// the critical-error guard. Kept in one place so the loader itself sees
// only ModFile.
#include <cstdint>
#include <memory>
#include <string_view>

#include "toolbox/mod/loader.h"
#include "toolbox/mod/player_state.h"

namespace qvx::mod {

// MODOPEN: opens `name` (up to its zero byte) for reading only. 0, or the
// player's error code for the failure (MODDOSER).
int16_t MODOPEN(ModPlayer& p, std::string_view name, std::unique_ptr<ModFile>& file);

// MODCRIT / MODCRITX: the player's interrupt 24h handler in and out.
void MODCRIT(ModPlayer& p);
void MODCRITX(ModPlayer& p);

// The module block (MODMEM, MODSHRNK, MODMFREE), in units of 16 bytes.
uint16_t DosLargestFree(ModPlayer& p);
bool DosAllocate(ModPlayer& p, uint16_t units, uint16_t& segment);
bool DosResize(ModPlayer& p, uint16_t segment, uint16_t units);
bool DosFree(ModPlayer& p, uint16_t segment);
// MODMEMCK's service of the program's memory manager: far heap back to DOS.
void DosReleaseFarHeap(ModPlayer& p, uint32_t bytes);
uint16_t DosCurrentProcess(ModPlayer& p);

}  // namespace qvx::mod
