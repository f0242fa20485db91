#pragma once
// Runs the demonstration headless in a scratch folder that holds the
// installation's data (pages, pictures, tunes, icons, pointers, font), and
// keeps its state for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo/tarstour.h"
#include "tests/support/program_run.h"
#include "tests/support/screen.h"

namespace qvx::test {

namespace fs = std::filesystem;

// The main menu's titles on the bar (row 152), apart from the panel
// editor's bar, and the row of item i.
namespace tour_bar {
constexpr int kAbout = 80, kMultiMedia = 157, kGraphics = 245, kInput = 313;
}  // namespace tour_bar
inline int ItemRow(int item) { return 159 + 10 * item; }

// Picks item `item` of the menu at `title_x`: pressed on the title, held
// past the menu's settle time, released over the item.
inline std::string Choose(int title_x, int item) {
  return Drag(At(title_x, 152), At(title_x, ItemRow(item)), {.settle = 3, .hold = 300, .travel = 3, .after = 20});
}
// A press held long enough for a text field to see it and the page after it.
inline constexpr test::PressPace kPagePress{.hold = 12, .after = 10};
// Shots STEM<first>.png to STEM<last>.png, one a frame of an effect: a
// sleep shorter than a frame, and longer than a poll, ends at the next frame.
inline std::string ShotName(const std::string& stem, int i) { return stem + std::to_string(i) + ".png"; }
inline std::string FrameShots(const std::string& stem, int first, int last) {
  std::string script;
  for (int i = first; i <= last; ++i) script += "sleep 10\nshot " + ShotName(stem, i) + "\n";
  return script;
}
// Out of the way of every page's zones and of the bar.
inline const std::string kAway = "move 630 345\nwait 5\n";
// The main window's close box: the program ends.
inline const std::string kQuit = Click(At(60, 140), 10);

// The clock's box, which moves on with the time.
constexpr int kClockLeft = 445, kClockTop = 148, kClockRight = 533, kClockBottom = 157;

class DemoRun : public test::ProgramRun {
 protected:
  void SetUp() override {
    // Everything the build installed but the programs themselves.
    for (const auto& e : fs::directory_iterator(QVX_SUITE_DATA_DIR))
      if (e.is_regular_file() && e.path().has_extension()) Install({e.path().filename().c_str()});
  }

  // The script starts with the pointer away from the bar, where the
  // start-up's draw of the menu bar finds it.
  const RunResult& Run(const std::string& script, MachineConfig config = {}) {
    return RunFromStart(kAway + script, std::move(config));
  }
  // The script from the program's first instant, for what the start-up shows.
  const RunResult& RunFromStart(const std::string& script, MachineConfig config = {}) {
    tour_.reset();
    return RunProgram(script, std::move(config), [this](Machine& m) {
      tour_ = std::make_unique<Tarstour>(m);
      RunDemo(*tour_);
    });
  }

  // The main screen as a run that only starts and ends leaves it.
  static const std::vector<uint8_t>& MainScreen();
  // Where page 0 differs from the main screen, the clock aside; "" when it is the main screen.
  std::string MainScreenDifference() const;
  bool DefaultPalette() const;

  // A shot the script took, as palette indexes; kept where QVX_KEEP_SHOTS says.
  test::PixelAt Shot(const std::string& name) const {
    test::KeepShot(dir_ / name);
    auto png = std::make_shared<PngImage>(ReadPng(dir_.Path(name)));
    auto at = test::ShotIndexes(*png, run_.machine->video);
    return [png, at](int x, int y) { return at(x, y); };
  }

  std::unique_ptr<Tarstour> tour_;
};

// Copies one page of pixels with the clock's box blanked.
std::vector<uint8_t> WithoutClock(std::vector<uint8_t> page);

}  // namespace qvx::test
