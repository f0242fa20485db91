// Sparkles: the transposed image files and a pass that flashes each
// sparkler and leaves the screen as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_rig.h"
#include "toolbox/sparkle.h"

namespace qvx {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A solid 22 x 52 GET block in one colour, as a sparkle image.
SparkleImage Solid(int colour) {
  // The header is two little-endian words, width 22 and height 52.
  std::vector<uint8_t> block = {22, 0, 52, 0};
  for (int row = 0; row < 52; ++row)
    for (int plane = 0; plane < 4; ++plane) {
      // Each plane stores its own bit of the colour. A row of 22 pixels needs three bytes per
      // plane, and the mask 0xFC drops the two unused bits of the last one.
      const uint8_t on = (colour >> plane & 1) ? 0xFF : 0x00;
      block.insert(block.end(), {on, on, uint8_t(on & 0xFC)});
    }
  SparkleImage image{};
  // The block is 4 + 52 x 4 x 3 = 628 bytes, so 314 words are filled and the rest of the image
  // stays 0.
  for (size_t w = 0; w < block.size() / 2; ++w) image[w] = int16_t(block[2 * w] | block[2 * w + 1] << 8);
  return image;
}

TEST(Loadsprk, FileLinesRunThroughColumnsOutsideRowsInside) {
  test::PictureRig rig;
  std::string file;
  for (int n = 0; n < kSparkleWords; ++n) file += " " + std::to_string(n) + " \r\n";
  rig.Put("TWINCAP2.REQ", Bytes(file));  // names are found whatever their case
  rig.Put("twincap4.req", Bytes(" 7 \r\n-8\r\n"));
  LOADSPRK(rig.t());
  const SparkleImage& one = rig.t().sparkles.images[0];
  EXPECT_EQ(one[1], 21) << "element (1, 0) is line 21";
  EXPECT_EQ(one[16], 1) << "element (0, 1) is line 1";
  EXPECT_EQ(one[size_t(SparkleWord(15, 20))], 335);
  for (int n = 0; n < kSparkleWords; ++n) ASSERT_EQ(one[size_t(SparkleWord(n / 21, n % 21))], n) << n;
  const SparkleImage& two = rig.t().sparkles.images[1];
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[16], -8);
  EXPECT_EQ(two[1], 0) << "a short file leaves the rest at 0";
}

TEST(Loadsprk, MissingOrDamagedFiles) {
  struct Case {
    const char* label;
    const char* file;  // nullptr: no file
    std::vector<int16_t> first_words;  // words 0, 16, 32 (the first three lines)
    bool opened;
  } cases[] = {
      {"missing: an empty image", nullptr, {0, 0, 0}, false},
      {"empty file", "", {0, 0, 0}, true},
      {"no numbers read as 0", "abc\r\n\r\n 12abc\r\n", {0, 0, 12}, true},
      {"beyond 16 bits saturates", "70000\r\n-70000\r\n 1.5\r\n", {32767, -32768, 2}, true},
      {"lines ended by LF alone", "1\n2\n3\n", {1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::PictureRig rig;
    if (c.file) rig.Put("spark.req", Bytes(c.file));
    SparkleImage image;
    // Filling with 99 shows that the loader clears the whole image, even when the file cannot be
    // opened.
    image.fill(99);
    EXPECT_EQ(LoadSparkleFile(rig.t(), "spark.req", image), c.opened);
    EXPECT_EQ(image[0], c.first_words[0]);
    EXPECT_EQ(image[16], c.first_words[1]);
    EXPECT_EQ(image[32], c.first_words[2]);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(image[335], 0);
  }
}

// A host that notes the colour at one point whenever the program shows a
// frame for a while: what a person sees during each pause.
class SpyHost : public HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  // The pixel is read before the base class handles the frame, so it is the colour on the screen
  // as the pause starts.
  void Frame(Machine& m, uint32_t us) override {
    pauses.push_back({us, m.video.Pixel(0, probe_x, probe_y)});
    HeadlessHost::Frame(m, us);
  }
  struct Pause {
    uint32_t us;
    uint8_t colour;
    bool operator==(const Pause&) const = default;
  };
  std::vector<Pause> pauses;
  // The default point lies in the cell of a sparkler at 320, 200.
  int probe_x = 320, probe_y = 200;
};

// The two images are set directly as solid blocks, with no files involved, in colours that tell
// them apart at the probed point.
class SpyRig : public test::Rig {
 public:
  SpyRig() : Rig(SpySetup()) {
    t().sparkles.images[0] = Solid(1);
    t().sparkles.images[1] = Solid(4);
  }
  // The cast is valid because the setup below makes the host a SpyHost.
  SpyHost& spy() { return static_cast<SpyHost&>(host()); }

 private:
  // This is static because it runs to build the argument of the base class, before the object
  // itself exists.
  static test::RigSetup SpySetup() {
    test::RigSetup s;
    s.idle_polls = 0;
    s.after_script_ms = 0;
    s.far_heap_back = 0;
    s.make_host = [](std::vector<ScriptStep> steps, HeadlessOptions options) {
      return std::make_unique<SpyHost>(std::move(steps), options);
    };
    return s;
  }
};

TEST(Sparkle, FlashesImageOneTwoOneAndPutsTheCellBack) {
  SpyRig r;
  test::Flood(r.m().video, 8);
  std::vector<std::string> list(21);
  // Entries are used from index 2, and the number passed to SPARKLE is the last index to use, so 2
  // means a single sparkler.
  list[2] = "320, 200";
  int16_t armed = 1;
  std::string key;
  SPARKLE(r.t(), list, 2, armed, key);
  using P = SpyHost::Pause;
  // The image's colour bits are combined with the screen's: 8 with 1 gives 9, and 8 with 4 gives
  // 12. Reading 12 and not 13 shows that the first image is gone before the second is drawn.
  const std::vector<P> want = {{400 * kSparkleCountUs, 8 | 1}, {1000 * kSparkleCountUs, 8 | 4},
                               {400 * kSparkleCountUs, 8 | 1}};
  EXPECT_EQ(r.spy().pauses, want);
  EXPECT_EQ(r.m().video.Pixel(0, 320, 200), 8);
  EXPECT_EQ(armed, 1) << "left to the caller";
  EXPECT_FALSE(r.m().mouse.Visible());
  // A third of a second for a sparkler, give or take.
  EXPECT_NEAR(double(1800 * kSparkleCountUs), 333'000.0, 10'000.0);
}

TEST(Sparkle, PassLeavesTheScreenBitIdentical) {
  struct Case {
    const char* label;
    std::vector<std::string> entries;  // from index 2
    bool clip;
  } cases[] = {
      {"two overlapping cells", {"320, 200", "330, 215"}, false},
      {"corners and edges: the cell is cut by the screen", {"0, 0", "639, 349", "5, 340", "630, 3"}, false},
      {"clipped to the work area", {"8, 40", "320, 200", "634, 341"}, true},
      {"empty entries skipped, odd texts", {"", "abc", "-30000 -30000", "32767, 32767"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SpyRig r;
    // The colours vary from pixel to pixel, so a cell put back one pixel off would be noticed.
    test::Paint(r.m().video, [](int x, int y) { return uint8_t((x * 7 + y * 3 + x * y) % 16); });
    if (c.clip) r.m().gfx.View(6, 35, 634, 341);
    const std::vector<uint8_t> before = test::Capture(r.m().video);
    std::vector<std::string> list(21);
    for (size_t i = 0; i < c.entries.size(); ++i) list[i + 2] = c.entries[i];
    int16_t armed = 1;
    std::string key;
    // With entries starting at 2, four of them fill 2..5, and the last index is the size plus one.
    SPARKLE(r.t(), list, int16_t(c.entries.size() + 1), armed, key);
    EXPECT_EQ(test::FirstDifference(test::Capture(r.m().video), before), "");
    size_t played = 0;
    for (const std::string& e : c.entries) played += !e.empty();
    // Each sparkler played makes three pauses. An entry such as abc still counts as one; only
    // empty entries are skipped, so the last case expects 3 x 3 = 9.
    EXPECT_EQ(r.spy().pauses.size(), 3 * played);
  }
}

TEST(Sparkle, KeyOrEmptyListPlaysNothing) {
  {
    SCOPED_TRACE("a key ends the pass at the first sparkler");
    SpyRig r;
    std::vector<std::string> list(21);
    list[2] = "100, 100";
    list[3] = "200, 100";
    int16_t armed = 1;
    std::string key = "a";
    // The waiting key is noticed before the first pause. The pass then disarms itself and brings
    // the arrow back, unlike a pass that plays to its end.
    SPARKLE(r.t(), list, 3, armed, key);
    EXPECT_TRUE(r.spy().pauses.empty());
    EXPECT_EQ(armed, 0);
    EXPECT_EQ(r.t().pointer.mode, 2) << "the arrow shows";
    EXPECT_TRUE(r.m().mouse.Visible());
  }
  {
    SCOPED_TRACE("an empty list: nothing, even with a key");
    SpyRig r;
    std::vector<std::string> list(21);
    list[5] = "100, 100";  // beyond the count
    int16_t armed = 1;
    std::string key = "a";
    // Indices 2..4 are empty, so the pass returns without acting on the key and leaves armed at 1.
    SPARKLE(r.t(), list, 4, armed, key);
    EXPECT_TRUE(r.spy().pauses.empty());
    EXPECT_EQ(armed, 1);
  }
}

TEST(SparklerPosition, XFromTheStartYAfterTheFirstBlank) {
  struct Case {
    const char* entry;
    int16_t x, y;
  } cases[] = {
      {"320, 200", 320, 200},
      {"50, 200)", 50, 200},  // a short x takes the parenthesis into the 8 characters
      {"7, 9", 7, 9},
      {"320,200", 320, 320},  // no blank: y is read from the start as well
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Starting from -1 shows that an empty entry really writes 0 to both.
    int16_t x = -1, y = -1;
    SparklerPosition(c.entry, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
}  // namespace qvx
