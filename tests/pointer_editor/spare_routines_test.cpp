// The routines the pointer editor carries for no caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/frontend/headless_host.h"
#include "platform/frontend/script.h"
#include "platform/machine.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/fill.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

class Spare : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("arrowkit-spare-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    kit_.reset();
    m_.reset();
    host_.reset();
    fs::remove_all(dir_);
  }
  void Start(const std::string& script = {}) {
    host_ = std::make_unique<HeadlessHost>(ParseScript(script).steps, HeadlessOptions{0, {}});
    MachineConfig config;
    config.dos.host_directory = dir_.string();
    m_ = std::make_unique<Machine>(*host_, config);
    m_->gfx.Screen(9, 0, 0);
    kit_ = std::make_unique<Arrowkit>(*m_);
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Machine> m_;
  std::unique_ptr<Arrowkit> kit_;
};

TEST_F(Spare, MarktmpSetsBothMarkers) {
  std::ofstream(dir_ / "NOTITLES.TMP") << "0xyz";
  Start();
  MARKTMP(kit_->t);
  EXPECT_EQ(Read("RUVEVOZI.TMP"), "1");
  EXPECT_EQ(Read("NOTITLES.TMP"), "1xyz");  // record 1 only
}

TEST_F(Spare, MousesensReadsTheDriver) {
  Start();
  int16_t h = 0, v = 0, d = 0;
  MOUSESENS(kit_->t, h, v, d);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(v, 50);
  EXPECT_EQ(d, 50);
}

TEST_F(Spare, LoadarrwFillsTheTableRowByRow) {
  std::ofstream out(dir_ / "arrow.req", std::ios::binary);
  for (int i = 0; i < 81; ++i) out << " " << i << " \r\n";
  out.close();
  Start();
  LOADARRW(kit_->t, kit_->spare);
  EXPECT_EQ(kit_->spare.arrow_table[0][8], 8);
  EXPECT_EQ(kit_->spare.arrow_table[8][0], 72);
  fs::remove(dir_ / "arrow.req");
  kit_->spare.arrow_table[1][1] = -3;
  LOADARRW(kit_->t, kit_->spare);  // missing: nothing changes
  EXPECT_EQ(kit_->spare.arrow_table[1][1], -3);
}

TEST_F(Spare, PalpickTakesAPickAndPutsTheScreenBack) {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  PaletteCell(16, top, left, bottom, right);
  const std::string nofill = std::to_string(left + 5) + " " + std::to_string(top + 4);
  PaletteCell(7, top, left, bottom, right);
  const std::string seven = std::to_string(left + 5) + " " + std::to_string(top + 4);
  Start("move " + seven + "\ndown R\nwait 2\nup R\nwait 2\nmove " + nofill + "\ndown L\nwait 2\nup L\n");
  FILLBOX(kit_->t, 200, 300, 300, 600, 3);
  PALPICK(kit_->t, kit_->spare);  // a right press picks the second colour
  EXPECT_EQ(kit_->spare.second_colour, 7);
  EXPECT_EQ(kit_->spare.first_colour, 0);
  PALPICK(kit_->t, kit_->spare);  // a left press the first; no fill is 17
  EXPECT_EQ(kit_->spare.first_colour, 17);
  EXPECT_EQ(m_->video.Pixel(0, 400, 250), 3);
}

}  // namespace
}  // namespace qvx
