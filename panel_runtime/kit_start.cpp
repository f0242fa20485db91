#include "panel_runtime/kit_start.h"

#include <array>
#include <cstring>

#include "platform/basic/strings.h"

namespace qvx {

uint32_t QueryKitMemory(Machine& m) {
  std::array<uint8_t, 8> pack{};
  pack[0] = kit_function::kMemory;
  m.dbkit.Call(pack);
  uint32_t bytes = 0;
  std::memcpy(&bytes, pack.data() + 4, 4);  // little-endian like the kit
  return bytes;
}

namespace {

void Print(Machine& m, const std::string& text) {
  m.gfx.Locate(1, 1);
  m.gfx.Print(text);
}

}  // namespace

void CheckKitMemory(Machine& m, uint32_t needed, int32_t give_back) {
  if (QueryKitMemory(m) >= needed) return;
  m.dos.SetMem(-give_back);
  if (QueryKitMemory(m) >= needed) return;
  Print(m, "Insufficient RAM!");
  m.Exit(0);
}

void StartKit(Machine& m) {
  std::array<uint8_t, 14> init{};
  init[0] = kit_function::kInit;
  init[4] = 3;  // the value that follows the status
  if (const uint16_t status = m.dbkit.Call(init)) {
    Print(m, STR(int32_t(status)));
    m.Exit(0);
  }
  std::array<uint8_t, 4> exit_pack{};
  exit_pack[0] = kit_function::kExit;
  m.dbkit.Call(exit_pack);
}

}  // namespace qvx
