// Starting a program by name: which host executable that runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/dos/dos.h"

namespace qvx {

namespace {

bool Executable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

uint16_t Dos::ResolveProgram(std::string_view name, std::string& host_path) const {
  host_path.clear();
  std::string upper;
  for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
  // The suite's own programs come from where the suite is installed, never
  // from the current directory, whatever files lie there.
  static constexpr const char* kSuite[] = {"TARSTOUR", "GLYFORGE", "PIXSMITH", "ARROWKIT"};
  for (const char* program : kSuite) {
    if (upper != std::string(program) + ".EXE") continue;
    if (config_.install_directory.empty()) return Fail(dos_error::kFileNotFound);
    std::string lower(program);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = config_.install_directory + "/" + lower;
    if (!Executable(path)) return Fail(dos_error::kFileNotFound);
    host_path = path;
    return 0;
  }
  if (upper == "QVCONFIG.EXE" && !config_.qvconfig_path.empty() && Executable(config_.qvconfig_path)) {
    host_path = config_.qvconfig_path;
    return 0;
  }
  return Fail(dos_error::kFileNotFound);
}

}  // namespace qvx
