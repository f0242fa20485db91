// Starting a program by name: which host executable that runs.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/basic/strings.h"
#include "platform/dos/dos.h"

namespace qvx {

namespace {

bool Executable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string SuiteProgram(std::string_view name) {
  const std::string upper = UCASE(name);
  for (std::string_view program : kSuitePrograms)
    if (upper == program) {
      std::string executable(program.substr(0, program.find('.')));
      for (char& c : executable) c = char(std::tolower(static_cast<unsigned char>(c)));
      return executable;
    }
  return {};
}

uint16_t Dos::ResolveProgram(std::string_view name, std::string& host_path) const {
  host_path.clear();
  // The suite's own programs come from where the suite is installed, never
  // from the current directory, whatever files lie there.
  if (const std::string executable = SuiteProgram(name); !executable.empty()) {
    if (config_.install_directory.empty()) return Fail(dos_error::kFileNotFound);
    const std::string path = config_.install_directory + "/" + executable;
    if (!Executable(path)) return Fail(dos_error::kFileNotFound);
    host_path = path;
    return 0;
  }
  if (UCASE(name) == "QVCONFIG.EXE" && !config_.qvconfig_path.empty() && Executable(config_.qvconfig_path)) {
    host_path = config_.qvconfig_path;
    return 0;
  }
  return Fail(dos_error::kFileNotFound);
}

}  // namespace qvx
