// The sound pump's loops in both forms: the SSE2 one the pump runs on this
// processor must give the portable one's bits, frame for frame, or the
// captures of a build for another processor would differ.
#include "platform/sound/frame_loops.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace qvx {
namespace {

namespace loops = frame_loops;

// What one level becomes, and a run of them: the vector body takes eight
// at a time, so runs of every length up to two bodies and a tail.
TEST(SoundFrameLoops, LevelsToPcmMatchesThePortableForm) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> levels = {-2.0f, -1.0f, -0.5f, -1e-30f, -0.0f, 0.0f, 1e-30f, 1.0f, 1.5f, 1e30f, -1e30f, inf, -inf};
  for (const float edge : {-1.0f, 1.0f}) levels.push_back(std::nextafter(edge, 0.0f));  // just inside the clamp
  for (const float half : {0.5f, -0.5f, 1.5f}) levels.push_back(half / loops::kOutputGain);
  for (int k = -24000; k <= 24000; k += 7) levels.push_back((float(k) + 0.5f) / loops::kOutputGain);
  std::mt19937 random(1994);
  std::uniform_real_distribution<float> spread(-1.25f, 1.25f);
  for (int i = 0; i < 20000; ++i) levels.push_back(spread(random));

  for (size_t n = 0; n <= 17; ++n) {
    SCOPED_TRACE(testing::Message() << "runs of " << n);
    for (size_t at = 0; at + n <= levels.size(); at += n ? n : 1) {
      std::array<int16_t, 17> want{}, got{};
      loops::portable::LevelsToPcm(levels.data() + at, want.data(), n);
      loops::fast::LevelsToPcm(levels.data() + at, got.data(), n);
      ASSERT_EQ(got, want) << "from level " << at << " (" << levels[at] << ")";
    }
  }
}

TEST(SoundFrameLoops, AtMostOneMatchesThePortableForm) {
  for (const float v : {-std::numeric_limits<float>::infinity(), -1.0f, 0.0f, 0.5f, std::nextafter(1.0f, 0.0f), 1.0f,
                        std::nextafter(1.0f, 2.0f), 2.0f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(std::bit_cast<uint32_t>(loops::fast::AtMostOne(v)),
              std::bit_cast<uint32_t>(loops::portable::AtMostOne(v)));
  }
}

// The first frame that differs between the two forms, or -1.
int FirstDifferentFrame(size_t count, float a, float d, float phase, const loops::PhaseStep& step) {
  std::vector<float> want(count + loops::kLevelSlack), got(count + loops::kLevelSlack);
  loops::portable::PeriodLevels(want.data(), count, a, d, phase, step);
  loops::fast::PeriodLevels(got.data(), count, a, d, phase, step);
  for (size_t f = 0; f < count; ++f)
    if (std::bit_cast<uint32_t>(got[f]) != std::bit_cast<uint32_t>(want[f])) return int(f);
  return -1;
}

// The frames of one period: the four-lane sums step the phase exactly as
// adding it frame by frame does, also where it passes 1 inside a run.
TEST(SoundFrameLoops, PeriodLevelsMatchThePortableForm) {
  struct Case {
    const char* label;
    size_t count;
    float a, d, phase;
    double clocks, rate;  // the period, which gives the frame's share
  };
  const Case cases[] = {
      {"one frame", 1, 0.25f, 0.5f, 0.0f, 54, 44100},
      {"a Sound Blaster period of 15 kHz at 44.1 kHz", 3, -0.3f, 0.7f, 0.1f, 80, 44100},
      {"phase passes 1 in the second four", 7, 0.0f, 1.0f, 0.0f, 100, 44100},
      {"falling level, period of 11 kHz", 5, 0.9f, -1.4f, 0.37f, 108, 44100},
      {"the timer's slowest rate, a whole chunk", 256, 0.125f, -0.25f, 0.0f, 65536, 44100},
      {"a chunk begun inside the period", 200, -0.5f, 0.75f, 0.8125f, 20000, 44100},
      {"a period shorter than a frame", 4, 0.2f, 0.2f, 0.0f, 16, 44100},
      {"the lowest host rate", 13, 0.6f, -0.1f, 0.05f, 600, 8000},
      {"no change of level", 9, 0.4f, 0.0f, 0.3f, 75, 44100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    loops::PhaseStep step;
    step.Set(float(1193182.0 / (c.clocks * c.rate)));
    EXPECT_EQ(FirstDifferentFrame(c.count, c.a, c.d, c.phase, step), -1);
  }

  // And a spread of periods, levels and starting phases.
  std::mt19937 random(615);
  std::uniform_real_distribution<float> level(-1.0f, 1.0f), start(0.0f, 1.0f);
  std::uniform_int_distribution<int> clocks(20, 3000), count(1, 64);
  for (int i = 0; i < 2000; ++i) {
    loops::PhaseStep step;
    step.Set(float(1193182.0 / (double(clocks(random)) * 44100.0)));
    const size_t n = size_t(count(random));
    const float a = level(random), d = level(random), phase = start(random);
    ASSERT_EQ(FirstDifferentFrame(n, a, d, phase, step), -1)
        << "dphase " << step.dphase << ", " << n << " frames from phase " << phase << ", a " << a << ", d " << d;
  }
}

}  // namespace
}  // namespace qvx
