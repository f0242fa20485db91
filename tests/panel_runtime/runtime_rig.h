#pragma once
// A machine in 640x350 graphics over a scratch directory, with a toolbox
// and the panel run-time's lists on top. A rig given a script ends the run
// when the script is used up and the program keeps polling.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel_runtime/runtime.h"
#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "toolbox/text.h"
#include "toolbox/toolbox.h"

namespace qvx::test {

class RuntimeRig {
 public:
  explicit RuntimeRig(std::string_view script = {}) {
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("qvx_rt_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    host_ = std::make_unique<HeadlessHost>(ParseScript(script).steps,
                                           HeadlessOptions{script.empty() ? 0u : 20000u, {}});
    MachineConfig config;
    config.dos.host_directory = dir_.string();
    m_ = std::make_unique<Machine>(*host_, config);
    t_ = std::make_unique<Toolbox>(*m_, Variant::kPanelEditor);
    rt_ = std::make_unique<PanelRuntime>(*t_);
    m_->gfx.Screen(9, 0, 0);
    ROMFONT(*t_);
    m_->dos.SetMem(-200000);
  }
  ~RuntimeRig() { std::filesystem::remove_all(dir_); }
  RuntimeRig(const RuntimeRig&) = delete;
  RuntimeRig& operator=(const RuntimeRig&) = delete;

  Machine& m() { return *m_; }
  Toolbox& t() { return *t_; }
  PanelRuntime& rt() { return *rt_; }
  HeadlessHost& host() { return *host_; }
  uint8_t Px(int x, int y, int page = 0) const { return m_->video.Pixel(page, x, y); }

  // The element list (from index 1) and its count (the next free index).
  void Elements(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) rt_->elements[i + 1] = lines[i];
    rt_->element_count = int16_t(lines.size() + 1);
  }
  void RequesterElements(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) rt_->requester_elements[i + 1] = lines[i];
    rt_->requester_element_count = int16_t(lines.size() + 1);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Both pages, every pixel.
  std::vector<uint8_t> Screen() const {
    std::vector<uint8_t> s;
    s.reserve(2 * 640 * 350);
    for (int page = 0; page < 2; ++page)
      for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) s.push_back(m_->video.Pixel(page, x, y));
    return s;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Toolbox> t_;
  std::unique_ptr<PanelRuntime> rt_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The first pixel where two screens differ, as text ("" when equal).
inline std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) {
      const size_t page = i / (640 * 350), at = i % (640 * 350);
      return "page " + std::to_string(page) + " (" + std::to_string(at % 640) + ", " + std::to_string(at / 640) +
             "): " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    }
  return a.size() == b.size() ? "" : "sizes differ";
}

}  // namespace qvx::test
