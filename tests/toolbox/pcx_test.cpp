#include "toolbox/picture/pcx.h"

#include <gtest/gtest.h>

#include "tests/toolbox/picture_rig.h"
#include "toolbox/picture/gif.h"

namespace qvx {
namespace {

using test::Fixture;
using test::IndexRaster;
using test::PictureRig;

// A PCX header of the four fields the engine reads, then `data`.
std::vector<uint8_t> Pcx(int xmax, int ymax, int plane_line, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = 1;
  f[8] = uint8_t(xmax), f[9] = uint8_t(xmax >> 8);
  f[10] = uint8_t(ymax), f[11] = uint8_t(ymax >> 8);
  f[65] = 4;
  f[66] = uint8_t(plane_line), f[67] = uint8_t(plane_line >> 8);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

struct Values {
  int16_t x1, y1, x2, y2, xorg, yorg, mode;
  bool operator==(const Values&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Values& v) {
  return o << "(" << v.x1 << "," << v.y1 << ")-(" << v.x2 << "," << v.y2 << ") org " << v.xorg << ","
           << v.yorg << " mode " << v.mode;
}

Values View(PictureRig& rig, const std::string& name, Values v) {
  PCXVIEW(rig.t(), name + '\0', v.x1, v.y1, v.x2, v.y2, v.xorg, v.yorg, v.mode);
  return v;
}

void ExpectImageAt(PictureRig& rig, const std::vector<std::vector<uint8_t>>& raster, int xorg, int yorg,
                   int x1, int y1, int x2, int y2) {
  EXPECT_EQ(test::FirstDifference(test::Page(rig.m().video),
                                  [&](int x, int y) { return uint32_t(raster[size_t(y - yorg)][size_t(x - xorg)]); },
                                  {x1, y1, x2, y2}),
            "");
}

TEST(PcxRows, RunsAreCutAtTheRowEndAndCrossPlaneLines) {
  // Plane line 2 bytes: a row is 8 bytes.
  const std::vector<uint8_t> data = {
      0xC3, 0x11,        // 11 11 11  (crosses from plane 0's line into plane 1's)
      0x22,              // a literal
      0xC1, 0xC5,        // a run of one byte C5h (a literal that high needs a run)
      0xC9, 0x33,        // 33 x 9: three fit, six are dropped
      0x44, 0xC0, 0x55,  // next row: 44, then a run of 0 (nothing), ...
      0xC2, 0x66,        // 66 66
  };
  std::vector<uint8_t> file = Pcx(15, 1, 2, data);
  PcxRows rows(file, 2);
  auto r0 = rows.Next();
  EXPECT_EQ(std::vector<uint8_t>(r0.begin(), r0.end()),
            (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x22, 0xC5, 0x33, 0x33, 0x33}));
  auto r1 = rows.Next();
  // Past the data the bytes count as zeros.
  EXPECT_EQ(std::vector<uint8_t>(r1.begin(), r1.end()), (std::vector<uint8_t>{0x44, 0x66, 0x66, 0, 0, 0, 0, 0}));
}

TEST(PcxHeader, ChecksAndRefusals) {
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    PcxRefusal want;
  };
  auto with = [](size_t at, uint8_t v) {
    std::vector<uint8_t> f = Pcx(7, 0, 2, {0xC8, 0x0F});
    f[at] = v;
    return f;
  };
  std::vector<Case> cases = {
      {"accepted", Pcx(7, 0, 2, {}), PcxRefusal::kNone},
      {"byte 0", with(0, 0x0B), PcxRefusal::kManufacturer},
      {"byte 64", with(64, 1), PcxRefusal::kReserved},
      {"plane line of 250 fits", Pcx(1999, 0, 250, {}), PcxRefusal::kNone},
      {"plane line of 251", Pcx(2007, 0, 251, {}), PcxRefusal::kPlaneLine},
      {"plane line 0", Pcx(7, 0, 0, {}), PcxRefusal::kPlaneLine},
      {"negative Xmax", Pcx(0xFFFF, 0, 2, {}), PcxRefusal::kSize},
      {"short header", std::vector<uint8_t>(100, 0x0A), PcxRefusal::kShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PcxHeader h;
    EXPECT_EQ(ParsePcxHeader(c.file, h), c.want) << PcxRefusalName(ParsePcxHeader(c.file, h));
    // Through the engine: mode -1, every other value back unchanged, nothing drawn.
    PictureRig rig;
    rig.Fill(9);
    rig.Put("t.pcx", c.file);
    const Values in = {10, 20, 30, 40, 10, 20, 0};
    const Values out = View(rig, "t.pcx", in);
    if (c.want == PcxRefusal::kNone) {
      EXPECT_EQ(out.mode, 0);
    } else {
      EXPECT_EQ(out, (Values{10, 20, 30, 40, 10, 20, -1}));
      EXPECT_EQ(rig.Pixel(10, 20), 9);
    }
  }
  PictureRig rig;
  EXPECT_EQ(View(rig, "absent.pcx", {1, 2, 3, 4, 5, 6, 2}), (Values{1, 2, 3, 4, 5, 6, -1}));
}

TEST(PcxFit, WindowAndOriginWrittenBack) {
  // Image 100 x 50 (Xmax 99, Ymax 49).
  struct Case {
    const char* label;
    Values in, out;
  } cases[] = {
      {"window larger than the image", {10, 20, 300, 200, 0, 0, 0}, {10, 20, 109, 69, 10, 20, 0}},
      {"window just the image's size", {10, 20, 109, 69, 10, 20, 0}, {10, 20, 109, 69, 10, 20, 0}},
      {"origin right of and below the corner", {10, 20, 50, 40, 30, 35, 0}, {10, 20, 50, 40, 10, 20, 0}},
      {"origin leaving a gap right and below", {10, 20, 50, 40, -80, -40, 0}, {10, 20, 50, 40, -49, -9, 0}},
      {"origin inside the range kept", {10, 20, 50, 40, -5, 0, 0}, {10, 20, 50, 40, -5, 0, 0}},
      {"wider only", {0, 0, 639, 10, 0, -5, 0}, {0, 0, 99, 10, 0, -5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PcxState s;
    s.header = {99, 49, 14};
    s.x1 = c.in.x1, s.y1 = c.in.y1, s.x2 = c.in.x2, s.y2 = c.in.y2, s.xorg = c.in.xorg, s.yorg = c.in.yorg;
    PcxFit(s, true);
    EXPECT_EQ((Values{s.x1, s.y1, s.x2, s.y2, s.xorg, s.yorg, 0}), c.out);
    // The same values come back from PCXVIEW in mode 0.
    PictureRig rig;
    rig.Put("t.pcx", Pcx(99, 49, 14, {}));
    EXPECT_EQ(View(rig, "t.pcx", c.in), c.out);
  }
}

TEST(PcxView, ToolPicturesInAWindowMatchTheirRasters) {
  struct Case {
    const char* file;
    Values in;
  } cases[] = {
      {"pic13x7.pcx", {3, 5, 300, 300, 0, 0, 0}},     // shrinks to the image at (3, 5)
      {"p203x61.pcx", {17, 9, 120, 40, -37, -11, 0}},  // a part, at a negative origin
      {"p203x61.pcx", {101, 3, 101, 60, 40, 3, 0}},    // one column
      {"p203x61.pcx", {437, 289, 639, 349, 437, 289, 0}},  // the screen's last byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + ::testing::PrintToString(c.in));
    PictureRig rig;
    rig.Fill(12);
    rig.PutFixture(c.file);
    const Values v = View(rig, c.file, c.in);
    ASSERT_EQ(v.mode, 0);
    const auto raster = IndexRaster(std::string(c.file) + ".idx");
    ExpectImageAt(rig, raster, v.xorg, v.yorg, v.x1, v.y1, v.x2, v.y2);
    // Only the window's pixels changed.
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (x < v.x1 || x > v.x2 || y < v.y1 || y > v.y2) {
          ASSERT_EQ(rig.Pixel(x, y), 12) << x << "," << y;
        }
  }
}

TEST(PcxView, WindowInsideOneByteChangesNothingOutside) {
  PictureRig rig;
  rig.Fill(3);
  rig.Put("w.pcx", Pcx(15, 0, 2, {0xC2, 0xFF, 0xC6, 0x00}));  // colour 1 across the row
  const Values v = View(rig, "w.pcx", {10, 0, 12, 0, 0, 0, 0});
  EXPECT_EQ(v, (Values{10, 0, 12, 0, 0, 0, 0}));
  for (int x = 0; x < 24; ++x) EXPECT_EQ(rig.Pixel(x, 0), (x >= 10 && x <= 12) ? 1 : 3) << x;
}

TEST(PcxView, FullScreenModeCoversTheScreenAndLeavesTheAdapterReset) {
  PictureRig rig;
  rig.PutFixture("full.pcx");
  const Values in = {1, 2, 3, 4, 5, 6, 3};
  EXPECT_EQ(View(rig, "full.pcx", in), in);
  // The same picture as the GIF maker wrote it, in the standard palette's order.
  const GifPicture gif = DecodeGif(Fixture("full.gif"));
  ASSERT_EQ(gif.error, 0);
  const uint8_t kStd[16][3] = {{0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                               {170, 0, 0},     {170, 0, 170},  {170, 170, 0},  {170, 170, 170},
                               {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                               {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  uint8_t to_std[16] = {};
  for (int i = 0; i < gif.head.colours; ++i)
    for (int k = 0; k < 16; ++k)
      if (std::equal(kStd[k], kStd[k] + 3, gif.head.palette.data() + 3 * i)) to_std[i] = uint8_t(k);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(rig.Pixel(x, y), to_std[gif.indexes[size_t(y * 640 + x)]]) << x << "," << y;
  const GraphicsRegs& gc = rig.m().video.Graphics();
  EXPECT_EQ(gc.set_reset | gc.enable_set_reset | gc.colour_compare | gc.data_rotate | gc.read_map | gc.mode |
                gc.colour_dont_care | gc.bit_mask,
            0);
  EXPECT_EQ(rig.m().video.Sequencer().map_mask, 0x0F);
  EXPECT_FALSE(rig.m().mouse.Visible());
}

TEST(PcxView, OtherModesDrawNothing) {
  for (int16_t mode : {4, -2, 99}) {
    PictureRig rig;
    rig.Fill(6);
    rig.PutFixture("pic13x7.pcx");
    const Values in = {0, 0, 600, 300, 0, 0, mode};
    EXPECT_EQ(View(rig, "pic13x7.pcx", in), in);
    EXPECT_EQ(rig.Pixel(0, 0), 6);
  }
}

TEST(XorFrame, TwiceRestoresTheScreen) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 100, 50}, {100, 50, 10, 10}, {3, 4, 5, 6}, {0, 0, 639, 350}, {20, 20, 20, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    PictureRig rig;
    rig.PutFixture("full.pcx");
    Values v = {0, 0, 0, 0, 0, 0, 3};
    View(rig, "full.pcx", v);
    const auto before = rig.Screen();
    XORFRAME(rig.t(), int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2));
    const auto once = rig.Screen();
    // The left edge, away from the corners, is the picture XOR 12.
    const int xa = std::min(c.x1, c.x2), ya = std::min(c.y1, c.y2), yb = std::min(349, std::max(c.y1, c.y2));
    if (c.x1 != c.x2 && yb - ya > 1) {
      EXPECT_EQ(once[size_t((ya + 1) * 640 + xa)], before[size_t((ya + 1) * 640 + xa)] ^ 12);
    }
    XORFRAME(rig.t(), int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2));
    EXPECT_EQ(rig.Screen(), before);
  }
}

TEST(PcxView, DragAndPanInModeOne) {
  // Drag (100, 80) to (300, 200); the window shrinks to the image's 61 rows
  // and the fit puts the image's right edge on the window's (origin 98).
  // In the pan loop the pointer sits at (320, 175): 30 left and 20 up move
  // nothing (both edges are already on the window's), far right stops
  // where the image's left edge meets the window's; then a press.
  const char* script =
      "wait 2\n"
      "move 100 80\n"
      "down L\n"
      "move 180 130\n"
      "move 300 200\n"
      "up L\n"
      "wait 2\n"
      "move 290 155\n"
      "wait 2\n"
      "move 639 175\n"
      "wait 2\n"
      "down R\n";
  PictureRig rig(script);
  rig.PutFixture("p203x61.pcx");
  // The user's sensitivity, to be restored.
  Regs sens;
  sens.ax = 0x1A, sens.bx = 33, sens.cx = 44, sens.dx = 55;
  rig.m().Int33(sens);
  const Values v = View(rig, "p203x61.pcx", {0, 0, 0, 0, 0, 0, 1});
  // The window shrinks to the image's height (61 rows) at the dragged corner.
  EXPECT_EQ(v.x1, 100);
  EXPECT_EQ(v.y1, 80);
  EXPECT_EQ(v.x2, 300);
  EXPECT_EQ(v.y2, 140);
  EXPECT_EQ(v.yorg, 80) << "the image cannot move up past the window's top";
  EXPECT_EQ(v.xorg, 100);
  EXPECT_EQ(v.mode, 1);
  const auto raster = IndexRaster("p203x61.pcx.idx");
  ExpectImageAt(rig, raster, v.xorg, v.yorg, v.x1, v.y1, v.x2, v.y2);
  Regs get;
  get.ax = 0x1B;
  rig.m().Int33(get);
  EXPECT_EQ(get.bx, 33);
  EXPECT_EQ(get.cx, 44);
  EXPECT_EQ(get.dx, 55);
  EXPECT_FALSE(rig.m().mouse.Visible());
}

TEST(PcxView, PanInModeTwoStopsAtTheImageEdges) {
  const char* script =
      "wait 2\n"
      "move 20 175\n"  // 300 left: the image's right edge stops at the window's
      "wait 2\n"
      "move 320 0\n"  // 175 up: its bottom edge stops at the window's
      "wait 2\n"
      "down L\n";
  PictureRig rig(script);
  rig.PutFixture("p203x61.pcx");
  const Values v = View(rig, "p203x61.pcx", {50, 60, 149, 89, 50, 60, 2});
  EXPECT_EQ(v, (Values{50, 60, 149, 89, int16_t(149 - 202), int16_t(89 - 60), 2}));
  ExpectImageAt(rig, IndexRaster("p203x61.pcx.idx"), v.xorg, v.yorg, v.x1, v.y1, v.x2, v.y2);
}

}  // namespace
}  // namespace qvx
