#pragma once
#include <cstdint>
#include <string>

namespace qvx {

struct DosConfig {
  std::string host_directory = ".";  // the host folder that is the current directory
  std::string dos_directory = "C:\\SUITE";  // what the programs see as drive and path
  std::string install_directory;     // where the suite's own executables live
  std::string qvconfig_path;         // QVCONFIG.EXE stands outside the suite
  uint32_t free_memory_bytes = 400 * 1024;  // conventional memory free to programs (QVX_DOSMEM)
};

}  // namespace qvx
