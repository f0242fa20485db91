/*
 * Checks the database kit's memory and initialises the kit, ending the program when either fails.
 * Each request is a pack that the kit call receives, and the memory answer is read back from that
 * same pack.
 */
#include "panel_runtime/kit_start.h"

#include <vector>

#include "platform/basic/strings.h"
#include "platform/dbkit/packs.h"

namespace qvx {

uint32_t QueryKitMemory(Machine& m) {
  std::vector<uint8_t> pack = kit_pack::MemoryQuery();
  m.dbkit.Call(pack);
  return kit_pack::MemoryAnswer(pack);
}

namespace {

void Print(Machine& m, const std::string& text) {
  m.gfx.Locate(1, 1);
  m.gfx.Print(text);
}

}  // namespace

void CheckKitMemory(Machine& m, uint32_t needed, int32_t give_back) {
  if (QueryKitMemory(m) >= needed) return;
  // The negative amount shrinks the far heap; only the second query shows whether that was enough.
  m.dos.SetMem(-give_back);
  if (QueryKitMemory(m) >= needed) return;
  Print(m, "Insufficient RAM!");
  m.Exit(0);
}

void StartKit(Machine& m) {
  std::vector<uint8_t> init = kit_pack::Init();
  if (const uint16_t status = m.dbkit.Call(init)) {
    Print(m, STR(int32_t(status)));
    m.Exit(0);
  }
  std::vector<uint8_t> exit_pack = kit_pack::ExitRoutine();
  m.dbkit.Call(exit_pack);
}

}  // namespace qvx
