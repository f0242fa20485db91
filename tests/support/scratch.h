#pragma once
// A folder of its own for one test, and the file helpers around it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace qvx::test {

// Made unique under the system's temporary folder (named after the running
// test) and removed with everything in it when it goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  // A machine whose current DOS directory is this folder.
  MachineConfig Config(MachineConfig config = {}) const;

  void Write(const std::string& name, std::string_view bytes) const;
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // DOS names are case-blind: these find the host file in either case.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::string Host(const std::string& name) const;
  std::vector<std::string> Names() const;  // the host names, as listed

 private:
  std::filesystem::path path_;
};

// A screenshot worth looking at after the run: copied into the folder
// QVX_KEEP_SHOTS names, when it is set, as `kept_name` (its own name when
// empty).
void KeepShot(const std::filesystem::path& shot, const std::string& kept_name = {});

std::string ReadFile(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteFile(const std::string& path, std::string_view bytes);

}  // namespace qvx::test
