/*
 * Compares the screen a run leaves with a reference main screen, after the clock's box has been
 * zeroed in both so that the time of day cannot matter. The reference comes from one extra run
 * that only parks the pointer and quits; the first request makes it and later ones reuse it. The
 * sixteen palette registers are checked apart from the pixels.
 */
#include "tests/demo/demo_rig.h"

#include "platform/video/video.h"

namespace qvx::test {

namespace {

// The run behind MainScreen(), in a folder of its own.
class MainScreenRun : public DemoRun {
 public:
  std::vector<uint8_t> Take() {
    SetUp();
    Run(kAway + kQuit);
    return WithoutClock(test::Capture(run_.machine->video));
  }
  void TestBody() override {}
};

}  // namespace

std::vector<uint8_t> WithoutClock(std::vector<uint8_t> page) {
  // Both bounds are inclusive: 445 to 533 by 148 to 157 is 89 by 10 pixels.
  for (int y = kClockTop; y <= kClockBottom; ++y)
    for (int x = kClockLeft; x <= kClockRight; ++x) page[size_t(y) * Video::kWidth + size_t(x)] = 0;
  return page;
}

const std::vector<uint8_t>& DemoRun::MainScreen() {
  static const std::vector<uint8_t> screen = MainScreenRun().Take();
  return screen;
}

std::string DemoRun::MainScreenDifference() const {
  return test::FirstDifference(WithoutClock(test::Capture(run_.machine->video)), MainScreen());
}

bool DemoRun::DefaultPalette() const {
  for (int i = 0; i < 16; ++i)
    if (run_.machine->video.PaletteRegister(i) != kDefaultEgaPalette[size_t(i)]) return false;
  return true;
}

}  // namespace qvx::test
