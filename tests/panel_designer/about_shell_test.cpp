// File > About, File > Shell and the screen plane files, on glyforge headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_designer/commands.h"
#include "platform/frontend/png.h"

namespace qvx {
namespace {

using test::EditorRun;
using test::kFile;
using test::Pick;

constexpr int kAbout = 7, kShell = 9;

std::vector<uint8_t> Page(const Machine& m, int page) {
  std::vector<uint8_t> p;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) p.push_back(m.video.Pixel(page, x, y));
  return p;
}

class AboutShell : public EditorRun {};

TEST_F(AboutShell, AboutClosesOnAClickAndTheScreenComesBack) {
  Run("move 300 200\nwait 5\n");
  const std::vector<uint8_t> desktop = Page(*run_.machine, 0);

  Run(Pick(kFile, kAbout) + "move 600 320\nwait 20\nshot about.png\ndown R\nwait 3\nup R\nmove 300 200\nwait 5\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  // While it showed: the panel in grey, its etched rule, its frame.
  const PngImage shot = ReadPng((dir_ / "about.png").string());
  ASSERT_EQ(shot.width, 640);
  EXPECT_EQ(shot.At(300, 150), shot.At(84, 72)) << "panel body and corner share colour 7";
  EXPECT_NE(shot.At(300, 150), shot.At(320, 200 + 100)) << "the panel stands out from the work area";
  // Afterwards: the work area, the panel's place included, as before.
  const std::vector<uint8_t> after = Page(*run_.machine, 0);
  for (int y = 71; y <= 292; ++y)
    for (int x = 83; x <= 559; ++x)
      ASSERT_EQ(after[size_t(y * 640 + x)], desktop[size_t(y * 640 + x)]) << "at " << x << "," << y;
  EXPECT_EQ(after, Page(*run_.machine, 1));
}

TEST_F(AboutShell, ShellRedrawsThePanelInTheSameDirectory) {
  std::filesystem::create_directories(dir_ / "WORK");
  Run(Pick(kFile, kShell) + "move 300 200\nwait 5\n", {}, "1", [](Glyforge& e) {
    e.rt.elements[1] = "02100100200300004" "0700";  // a blue small panel
    e.rt.element_count = 2;
    e.t.m.dos.Shell("CD WORK >nul");
  });
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  EXPECT_EQ(run_.machine->dos.CurrentPath(), "C:\\SUITE\\WORK");
  EXPECT_EQ(Px(150, 150), 4) << "the panel drawn again";
  EXPECT_EQ(Px(320, 32), 8) << "the lower desktop";
  EXPECT_EQ(Px(8, 2), 8) << "the close box";
  // The menu bar still works: File > Quit ends through the exit screen.
}

TEST_F(AboutShell, PlaneFilesBringTheScreenBack) {
  Run("move 300 200\nwait 5\n", {}, "1", [](Glyforge& e) {
    e.rt.elements[1] = "14320180050" "14";
    e.rt.element_count = 2;
  });
  Machine& m = *run_.machine;
  const std::vector<uint8_t> screen = Page(m, 0);
  SCRNSAVE(editor().d);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(std::filesystem::exists(dir_ / ("KWZSAVE.BP" + std::to_string(n))));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "KWZSAVE.BP1"), 7u + 28000u);
  m.gfx.Cls();
  m.Out(0x3CE, 8);  // the engines leave the bit mask at 0
  m.Out(0x3CF, 0);
  SCRNLOAD(editor().d);
  EXPECT_EQ(Page(m, 0), screen);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(std::filesystem::exists(dir_ / ("KWZSAVE.BP" + std::to_string(n))));

  // A missing or short plane file leaves its plane as it was.
  SCRNSAVE(editor().d);
  std::filesystem::remove(dir_ / "KWZSAVE.BP1");
  std::filesystem::resize_file(dir_ / "KWZSAVE.BP2", 1000);
  m.gfx.Cls();
  SCRNLOAD(editor().d);
  for (int x = 0; x < 640; x += 7)
    for (int y = 0; y < 350; y += 5) {
      const uint8_t want = screen[size_t(y * 640 + x)] & 0x0C;  // planes 2 and 3 only
      ASSERT_EQ(m.video.Pixel(0, x, y), want) << x << "," << y;
    }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "KWZSAVE.BP2"));
}

}  // namespace
}  // namespace qvx
