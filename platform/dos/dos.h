#pragma once
// DOS as the suite sees it. (Placeholder; the DOS layer replaces it.)
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_config.h"
#include "platform/memory.h"

namespace qvx {

class Dos {
 public:
  Dos(Memory& memory, const DosConfig& config) : memory_(memory), config_(config) {}

  // Finds the executable that starting `name` runs. 0, or DOS's error code.
  uint16_t ResolveProgram(std::string_view name, std::string& host_path) const;

 private:
  Memory& memory_;
  DosConfig config_;
};

}  // namespace qvx
