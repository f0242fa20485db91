#pragma once
// A machine in 640x350 graphics with a toolbox, for the fuzz targets:
// virtual time and no input, and no end of the run however much machine
// time the inputs take together.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/toolbox.h"

namespace fuzz {

// DOS on a folder of its own under the temporary directory.
inline qvx::MachineConfig InScratch(const std::string& prefix) {
  qvx::MachineConfig config;
  const auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  config.dos.host_directory = dir.string();
  return config;
}

// A folder of its own (InScratch), removed again when the target ends.
struct ScratchFolder {
  explicit ScratchFolder(const std::string& prefix) : config(InScratch(prefix)), dir(config.dos.host_directory) {}
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  qvx::MachineConfig config;  // DOS on the folder
  std::filesystem::path dir;
};

struct Rig {
  qvx::HeadlessHost host{{}, qvx::HeadlessOptions{0, {}, 0}};
  qvx::Machine m;
  qvx::Toolbox t{m, qvx::Variant::kPanelEditor};
  explicit Rig(qvx::MachineConfig config = {}) : m(host, std::move(config)) {
    qvx::Regs r;
    r.ax = 0x0010;
    m.Int10(r);
  }
};

// The input as text lines, split at each LF.
inline std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    lines.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A headless host with no end to the run that types the keys it is
// handed, one at a poll that finds the keyboard empty: a window that
// empties the keyboard where it begins still gets them.
class TypingHost : public qvx::HeadlessHost {
 public:
  TypingHost() : HeadlessHost({}, qvx::HeadlessOptions{0, {}, 0}) {}
  void Type(std::deque<qvx::KeyStroke> keys) { keys_ = std::move(keys); }
  void Yield(qvx::Machine& machine, uint32_t slice_us) override {
    HeadlessHost::Yield(machine, slice_us);
    if (!keys_.empty() && machine.keyboard.Empty()) {
      machine.keyboard.Push(keys_.front());
      keys_.pop_front();
    }
  }

 private:
  std::deque<qvx::KeyStroke> keys_;
};

// A machine in 640x350 graphics on a folder of its own, removed again at
// the end, for the targets that read their input from a file.
struct FolderRig {
  explicit FolderRig(const std::string& prefix) : folder(prefix), dir(folder.dir) {
    machine = std::make_unique<qvx::Machine>(host, folder.config);
    machine->gfx.Screen(9, 0, 0);
  }
  // The bytes as a file of that name, written through DOS.
  void Put(const std::string& name, const uint8_t* data, size_t size) {
    uint16_t handle = 0;
    if (machine->dos.Create(name, 0, handle) != 0) std::abort();
    uint32_t written = 0;
    machine->dos.Write(handle, {data, size}, written);
    machine->dos.Close(handle);
  }
  ScratchFolder folder;  // first made, last removed: after the machine
  const std::filesystem::path& dir;
  TypingHost host;
  std::unique_ptr<qvx::Machine> machine;
};

inline int16_t Word(const uint8_t* p) { return int16_t(p[0] | (p[1] << 8)); }

}  // namespace fuzz
