#pragma once
// A PC in 640x350 graphics over a scratch directory, for the picture engines.
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "toolbox/toolbox.h"

namespace qvx::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> Fixture(const std::string& name) {
  return ReadBytes(std::string(QVX_TOOLBOX_TEST_DATA) + "/" + name);
}

// A reference raster: one line a row, one hex digit a pixel.
inline std::vector<std::vector<uint8_t>> IndexRaster(const std::string& name) {
  std::ifstream f(std::string(QVX_TOOLBOX_TEST_DATA) + "/" + name);
  std::vector<std::vector<uint8_t>> rows;
  for (std::string line; std::getline(f, line);) {
    std::vector<uint8_t> row;
    for (char c : line) row.push_back(uint8_t(c <= '9' ? c - '0' : c - 'a' + 10));
    rows.push_back(row);
  }
  return rows;
}

class PictureRig {
 public:
  explicit PictureRig(std::string script = {}, uint32_t free_memory = 400 * 1024) {
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("qvx_pic_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    ParsedScript parsed = ParseScript(script);
    HeadlessOptions options;
    options.idle_polls = 0;
    host_ = std::make_unique<HeadlessHost>(parsed.steps, options);
    MachineConfig config;
    config.dos.host_directory = dir_.string();
    config.dos.free_memory_bytes = free_memory;
    m_ = std::make_unique<Machine>(*host_, config);
    t_ = std::make_unique<Toolbox>(*m_, Variant::kPanelEditor);
    Regs r;
    r.ax = 0x0010;
    m_->Int10(r);
    Regs reset;  // mouse function 0
    m_->Int33(reset);
  }
  ~PictureRig() {
    t_.reset();
    m_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Machine& m() { return *m_; }
  Toolbox& t() { return *t_; }
  HeadlessHost& host() { return *host_; }

  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void PutFixture(const std::string& name) { Put(name, Fixture(name)); }

  uint8_t Pixel(int x, int y) const { return m_->video.Pixel(0, x, y); }
  void Fill(uint8_t colour) {
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) m_->video.SetPixel(0, x, y, colour);
  }
  std::vector<uint8_t> Screen() const {
    std::vector<uint8_t> s(640 * 350);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) s[size_t(y * 640 + x)] = Pixel(x, y);
    return s;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Toolbox> t_;
};

}  // namespace qvx::test
