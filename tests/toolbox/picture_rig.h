#pragma once
// A PC in 640x350 graphics over a scratch directory, for the picture
// engines, and the pictures and reference rasters they are checked with.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/rig.h"

namespace qvx::test {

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

// The engines are handed their DOS memory by each test; the mouse driver
// is reset for the window modes.
class PictureRig : public Rig {
 public:
  explicit PictureRig(std::string script = {}, uint32_t free_memory = 400 * 1024) : Rig(PictureSetup(script, free_memory)) {
    Regs reset;  // mouse function 0
    m().Int33(reset);
  }

  void Put(const std::string& name, const std::vector<uint8_t>& bytes) { dir().Write(name, bytes); }
  void PutFixture(const std::string& name) { Put(name, Fixture(name)); }

  uint8_t Pixel(int x, int y) const { return Px(x, y); }
  void Fill(uint8_t colour) { Flood(m().video, colour); }
  std::vector<uint8_t> Screen() const { return Capture(m().video); }

 private:
  static RigSetup PictureSetup(std::string script, uint32_t free_memory) {
    RigSetup s;
    s.script = std::move(script);
    s.config.dos.free_memory_bytes = free_memory;
    s.scratch = true;
    s.idle_polls = 0;
    s.after_script_ms = 0;
    s.far_heap_back = 0;
    return s;
  }
};

}  // namespace qvx::test
