/*
 * Checks GIFVIEW, which draws a GIF on the EGA screen of a PictureRig, DecodeGif, which returns
 * the colour indexes alone, and LzwDecoder on its own. The files are fixtures or are built here:
 * PackCodes turns LZW codes into bytes and BuildGif puts the blocks of a GifSpec around them. View
 * makes the call, and the outcome is read back as pixels, registers and GIFERROR. The decoder-only
 * tests use BytesIn and RowsOut instead, with ReferenceDecode as a plain second decoder to compare
 * against. The width counting in PackCodes must stay in step with the decoder, or later codes are
 * cut at the wrong bits.
 */
#include "toolbox/picture/gif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/toolbox/picture_rig.h"
#include "toolbox/picture/lzw.h"

namespace qvx {
namespace {

using test::Fixture;
using test::IndexRaster;
using test::PictureRig;

// Packs codes LSB first, each as wide as the decoder expects it: the width
// grows when an added entry makes the next free code 2^width; the clear
// code, the code after it (or a first code that is not a clear) and the end
// code add none.
std::vector<uint8_t> PackCodes(int m, const std::vector<int>& codes) {
  const int clear = 1 << m, end = clear + 1;
  // For m = 4 codes start 5 bits wide and 18 is the first free code. After a clear, the first code
  // adds nothing and the next fourteen raise next_free to 32, so the code after those is the first
  // in 6 bits.
  int width = m + 1, next_free = clear + 2;
  bool no_entry = true;
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    // Fewer than 8 bits are waiting here and a code has at most 12, so 32 bits hold them without
    // loss.
    acc |= uint32_t(c) << bits;
    bits += width;
    while (bits >= 8) {
      out.push_back(uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
    if (c == clear) {
      width = m + 1;
      next_free = clear + 2;
      no_entry = true;
    } else if (c == end) {
    } else if (no_entry) {
      // This code has no predecessor to extend, so the table does not grow.
      no_entry = false;
    } else if (next_free < 4096) {
      ++next_free;
      // The new width counts from the following code on. At next_free 4096 both numbers stand
      // still until a clear.
      if (next_free >= (1 << width) && width < 12) ++width;
    }
  }
  if (bits > 0) out.push_back(uint8_t(acc));
  return out;
}

// The defaults make an accepted 4 x 2 picture once data holds its eight pixels. Nothing checks
// that the fields agree: a test that changes the table size in screen_flags has to resize palette
// too.
struct GifSpec {
  std::string signature = "GIF87a";
  uint8_t screen_flags = 0x83;  // global table of 16
  uint8_t aspect = 0;
  std::vector<uint8_t> palette = std::vector<uint8_t>(16 * 3, 0);
  std::vector<uint8_t> before_image;  // extensions or other blocks
  uint16_t left = 0, top = 0, width = 4, height = 2;
  uint8_t image_flags = 0;
  uint8_t min_code_size = 4;
  std::vector<uint8_t> data;  // LZW bytes, cut into sub-blocks of 255
  // Also governs the zero-length sub-block that closes the data; false leaves out both.
  bool trailer = true;
};

// Writes the blocks in file order. With the default table and no before_image the image descriptor
// starts at 13 + 48 = 61; tests below rely on such sums to find or cut a place in the file.
std::vector<uint8_t> BuildGif(const GifSpec& s) {
  std::vector<uint8_t> f(s.signature.begin(), s.signature.end());
  auto word = [&](uint16_t v) {
    f.push_back(uint8_t(v));
    f.push_back(uint8_t(v >> 8));
  };
  word(640);
  word(350);
  f.push_back(s.screen_flags);
  f.push_back(0);
  f.push_back(s.aspect);
  if (s.screen_flags & 0x80) f.insert(f.end(), s.palette.begin(), s.palette.end());
  f.insert(f.end(), s.before_image.begin(), s.before_image.end());
  f.push_back(0x2C);
  word(s.left);
  word(s.top);
  word(s.width);
  word(s.height);
  f.push_back(s.image_flags);
  f.push_back(s.min_code_size);
  // 300 data bytes become one block of 255 and one of 45.
  for (size_t at = 0; at < s.data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, s.data.size() - at);
    f.push_back(uint8_t(n));
    f.insert(f.end(), s.data.begin() + ptrdiff_t(at), s.data.begin() + ptrdiff_t(at + n));
  }
  if (s.trailer) {
    f.push_back(0);
    f.push_back(0x3B);
  }
  return f;
}

// Every pixel as its own root code, after one clear.
std::vector<uint8_t> RawCodes(int m, const std::vector<uint8_t>& pixels) {
  // Pixels must be below 1 << m, or they would read as clear, end or table codes. {9, 3} with m =
  // 4 gives 16, 9, 3, 17, each 5 bits wide, which pack to 0x30, 0x8D, 0x08.
  std::vector<int> codes = {1 << m};
  for (uint8_t p : pixels) codes.push_back(p);
  codes.push_back((1 << m) + 1);
  return PackCodes(m, codes);
}

// Starts 0, 7, 14, 5, 12, 4 and repeats every 20 pixels, which is out of step with the 8 pixels of
// a screen byte, so neighbouring bytes differ.
std::vector<uint8_t> Ramp(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7 + i / 5) % 16);
  return v;
}

// As the callers do: 70,000 bytes of far heap back to DOS around the call.
int16_t View(PictureRig& rig, const std::string& name, int xoff = 0, int yoff = 0, int x1 = 0, int y1 = 0,
             int x2 = 639, int y2 = 349, int keep = 1) {
  // Without this the call has no memory for its work area and fails with 108, as a test below
  // shows.
  rig.m().dos.SetMem(-70000);
  const int16_t r = GIFVIEW(rig.t(), name + '\0', int16_t(xoff), int16_t(yoff), int16_t(x1), int16_t(y1),
                            int16_t(x2), int16_t(y2), int16_t(keep));
  rig.m().dos.SetMem(999999);
  return r;
}

// The screen under the image's place against a reference raster; reports
// the first differing pixel.
void ExpectRaster(PictureRig& rig, const std::vector<std::vector<uint8_t>>& raster, int x0, int y0) {
  ASSERT_FALSE(raster.empty());
  // Both functions take image coordinates and the corners of the box are inclusive, hence the - 1.
  // An empty string means no difference.
  EXPECT_EQ(test::FirstDifference([&](int x, int y) { return uint32_t(rig.Pixel(x0 + x, y0 + y)); },
                                  [&](int x, int y) { return uint32_t(raster[size_t(y)].at(size_t(x))); },
                                  {0, 0, int(raster[0].size()) - 1, int(raster.size()) - 1}),
            "")
      << "in image coordinates";
}

TEST(GifView, ToolPicturesMatchTheirRasters) {
  struct Case {
    const char* file;
    const char* raster;
    // The largest offsets end the 203 x 61 picture at 437 + 203 = 640 and 289 + 61 = 350, so a
    // bound that is one off loses a column or a row.
    int xoff, yoff;
  } cases[] = {
      {"pic13x7.gif", "pic13x7.gif.idx", 0, 0},       {"pic13x7i.gif", "pic13x7.gif.idx", 3, 2},
      {"p203x61.gif", "p203x61.gif.idx", 5, 9},   {"p203x61i.gif", "p203x61.gif.idx", 0, 0},
      {"p203x61.gif", "p203x61.gif.idx", 437, 289},  // the last column and row of the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.xoff) + "," + std::to_string(c.yoff));
    PictureRig rig;
    rig.PutFixture(c.file);
    ASSERT_EQ(View(rig, c.file, c.xoff, c.yoff), 0) << GIFERROR(rig.t());
    ExpectRaster(rig, IndexRaster(c.raster), c.xoff, c.yoff);
    GifPicture pic = DecodeGif(Fixture(c.file));
    ASSERT_EQ(pic.error, 0);
    std::vector<uint8_t> flat;
    for (auto& row : IndexRaster(c.raster)) flat.insert(flat.end(), row.begin(), row.end());
    // The raster is flattened from the top row down, so an interlaced file must come out of
    // DecodeGif in that order as well.
    EXPECT_EQ(pic.indexes, flat);
  }
}

// GIF interlacing sends the rows in four passes that begin at rows 0, 4, 2 and 1. At height 3 the
// second pass has no row, and at height 1 only the first has one.
TEST(GifView, InterlacePassesForHeightsOneToEight) {
  for (int h = 1; h <= 8; ++h) {
    SCOPED_TRACE("height " + std::to_string(h));
    const std::string name = "ilace_h" + std::to_string(h) + ".gif";
    PictureRig rig;
    rig.Fill(7);
    rig.PutFixture(name);
    ASSERT_EQ(View(rig, name, 20, 30), 0) << GIFERROR(rig.t());
    ExpectRaster(rig, IndexRaster("ilace_h" + std::to_string(h) + ".gif.idx"), 20, 30);
    // Nothing below the image: a pass that begins past the last row is empty.
    for (int y = 30 + h; y < 30 + 12; ++y)
      for (int x = 20; x < 31; ++x) ASSERT_EQ(rig.Pixel(x, y), 7) << x << "," << y;
  }
}

TEST(GifView, PlainAndInterlacedAtATopOtherThanZeroGiveTheSameScreen) {
  std::vector<std::vector<uint8_t>> screens;
  for (const char* file : {"p203x61.gif", "p203x61i.gif"}) {
    std::vector<uint8_t> bytes = Fixture(file);
    // The low three bits of the flags give the table size as 2 << n colours. The sum holds only if
    // no extension precedes the descriptor, which the assertion checks.
    const size_t descriptor = 13 + 3 * size_t(2 << (bytes[10] & 7));
    ASSERT_EQ(bytes[descriptor], 0x2C);
    // Only low bytes are written here, so the fixture's high bytes must be 0 for these to be the
    // whole values.
    bytes[descriptor + 3] = 17;  // top = 17
    bytes[descriptor + 1] = 6;   // left = 6
    PictureRig rig;
    rig.Put("moved.gif", bytes);
    ASSERT_EQ(View(rig, "moved.gif", 100, 50), 0);
    // Logical (6, 17) lands at (106, 67).
    ExpectRaster(rig, IndexRaster("p203x61.gif.idx"), 106, 67);
    screens.push_back(rig.Screen());
  }
  // Whole screens are compared, so a stray pixel outside the picture shows too.
  EXPECT_EQ(screens[0], screens[1]);
}

TEST(GifView, OffsetsPutLogicalOriginAt100By50) {
  GifSpec s;
  s.width = 2;
  s.height = 1;
  s.data = RawCodes(4, {9, 3});
  PictureRig rig;
  rig.Put("a.gif", BuildGif(s));
  ASSERT_EQ(View(rig, "a.gif", 100, 50), 0);
  EXPECT_EQ(rig.Pixel(100, 50), 9);
  EXPECT_EQ(rig.Pixel(101, 50), 3);
  // Columns 96 to 103 share one screen byte, so drawing 100 and 101 must leave 99 as it was.
  EXPECT_EQ(rig.Pixel(99, 50), 0);
}

TEST(GifView, WindowClipsAndEdgeBytesKeepTheirOtherPixels) {
  // A 640x350 picture through windows whose edges fall inside bytes.
  struct Case {
    // A screen byte holds eight pixels. The cases include a single pixel, swapped corners inside
    // one byte (9 to 13 lies in 8 to 15), windows past the screen's edges and exactly one whole
    // byte.
    int x1, y1, x2, y2;
  } cases[] = {{3, 4, 3, 4}, {13, 0, 9, 20}, {0, 0, 639, 349}, {601, 340, 700, 400}, {-20, -5, 12, 2}, {8, 1, 15, 1}};
  const auto full = DecodeGif(Fixture("full.gif"));
  ASSERT_EQ(full.error, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + "-" + std::to_string(c.x2) + "," +
                 std::to_string(c.y2));
    PictureRig rig;
    rig.Fill(5);
    rig.PutFixture("full.gif");
    ASSERT_EQ(View(rig, "full.gif", 0, 0, c.x1, c.y1, c.x2, c.y2), 0);
    // Corners are sorted first and clipped after: 13 and 9 become 9 to 13, and -20 and 12 become 0
    // to 12.
    const int xa = std::max(0, std::min(c.x1, c.x2)), xb = std::min(639, std::max(c.x1, c.x2));
    const int ya = std::max(0, std::min(c.y1, c.y2)), yb = std::min(349, std::max(c.y1, c.y2));
    auto want = [&](int x, int y) -> uint32_t {
      const bool inside = x >= xa && x <= xb && y >= ya && y <= yb;
      return inside ? full.indexes[size_t(y * 640 + x)] : 5;
    };
    EXPECT_EQ(test::FirstDifference(test::Page(rig.m().video), want), "");
    // Both masks must be back at all planes and all bits, as the next code to draw may count on
    // them.
    EXPECT_EQ(rig.m().video.Sequencer().map_mask, 0x0F);
    EXPECT_EQ(rig.m().video.Graphics().bit_mask, 0xFF);
  }
}

TEST(GifView, WholeBytesAreWrittenWhateverBitMaskTheLastEngineLeft) {
  GifSpec s;
  s.width = 16;
  s.height = 1;
  s.data = RawCodes(4, Ramp(16));
  PictureRig rig;
  rig.Put("a.gif", BuildGif(s));
  // The low byte picks graphics register 8 and the high byte is its new value. With the mask at 0
  // a write stores the latches instead of the data, so an engine that sets the mask only for
  // partial bytes would lose these 16 pixels, which fill two whole bytes.
  rig.m().OutW(0x3CE, 0x0008);  // bit mask 0, as the PCX engine leaves it
  ASSERT_EQ(View(rig, "a.gif"), 0);
  const auto ramp = Ramp(16);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(rig.Pixel(x, 0), ramp[size_t(x)]) << x;
}

TEST(GifView, HeaderRefusals) {
  auto base = [] {
    GifSpec s;
    s.data = RawCodes(4, Ramp(8));
    return s;
  };
  struct Case {
    const char* label;
    GifSpec spec;
    int16_t error;
    bool after_palette = false;  // refused by the decoding, after the palette is set
  };
  std::vector<Case> cases;
  cases.push_back({"GIF87a accepted", base(), 0});
  {
    GifSpec s = base();
    s.signature = "GIF89a";
    cases.push_back({"version 89a", s, -3});
  }
  {
    GifSpec s = base();
    s.screen_flags = 0x84;
    // The table really has 32 entries, so the blocks after it stay in place and only the size can
    // cause the refusal.
    s.palette.resize(32 * 3);
    cases.push_back({"32 colours", s, -4});
  }
  {
    GifSpec s = base();
    s.screen_flags = 0x04;  // no table, but the size field still says 32
    cases.push_back({"32 colours without a table", s, -4});
  }
  {
    GifSpec s = base();
    s.aspect = 49;
    cases.push_back({"aspect byte", s, -4});
  }
  {
    GifSpec s = base();
    s.image_flags = 0x80;
    cases.push_back({"local colour table", s, -5});
  }
  {
    GifSpec s = base();
    s.before_image = {0x3B};
    cases.push_back({"trailer before the image", s, -5});
  }
  {
    GifSpec s = base();
    // The first extension has sub-blocks of 4 and 3 bytes and a closing 0; the second has no data,
    // just the closing 0.
    s.before_image = {0x21, 0xF9, 4, 1, 2, 3, 4, 3, 'a', 'b', 'c', 0, 0x21, 0xFE, 0};
    cases.push_back({"extensions skipped", s, 0});
  }
  {
    GifSpec s = base();
    s.left = 1528;
    s.width = 8;
    cases.push_back({"right edge at 1,536", s, 0});
  }
  {
    GifSpec s = base();
    s.left = 1529;
    s.width = 8;
    cases.push_back({"right edge past 1,536", s, -5});
  }
  {
    GifSpec s = base();
    s.width = 0;
    cases.push_back({"empty image", s, -5});
  }
  {
    GifSpec s = base();
    s.min_code_size = 12;
    cases.push_back({"minimum code size 12", s, -5, true});
  }
  {
    GifSpec s = base();
    // The clear code is 2048 and codes start at 12 bits, the widest GIF allows; a minimum size of
    // 12 would need 13.
    s.min_code_size = 11;
    s.width = 1;
    s.height = 1;
    s.data = PackCodes(11, {2048, 5, 2049});
    cases.push_back({"minimum code size 11", s, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureRig rig;
    // Ramp begins with 0, so a pixel drawn at the origin would replace this 1.
    rig.Fill(1);
    rig.Put("t.gif", BuildGif(c.spec));
    const auto palette_before = rig.m().video.Attribute().palette;
    // The last argument, keep = 0, lets the palette be loaded; with View's default of 1 the
    // palette check below would prove nothing.
    EXPECT_EQ(View(rig, "t.gif", 0, 0, 0, 0, 639, 349, 0), c.error ? -1 : 0);
    EXPECT_EQ(GIFERROR(rig.t()), c.error);
    if (c.error) {
      EXPECT_EQ(rig.Pixel(0, 0), 1) << "nothing drawn";
      if (!c.after_palette) {
        EXPECT_EQ(rig.m().video.Attribute().palette, palette_before) << "palette alone";
      }
    }
    // The fuzzer's path gives the same verdict.
    EXPECT_EQ(DecodeGif(BuildGif(c.spec)).error, c.error);
  }
}

TEST(GifView, DamagedStreams) {
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    int16_t error;
  };
  const std::vector<uint8_t> good = Fixture("p203x61.gif");
  const size_t descriptor = 13 + 3 * size_t(2 << (good[10] & 7));
  ASSERT_EQ(good[descriptor], 0x2C);
  GifSpec cut_ext;
  cut_ext.before_image = {0x21, 0xFE, 200, 'x'};
  std::vector<uint8_t> in_extension = BuildGif(cut_ext);
  // Cuts after 13 header bytes, 48 palette bytes and the 4 of before_image: the sub-block promises
  // 200 bytes and holds one.
  in_extension.resize(13 + 48 + 4);
  GifSpec cycle;  // a clear, then a stale code as the first string: taken as a pixel
  cycle.width = 3;
  cycle.height = 1;
  // 18 is the next free code after the clear, so 20 would be refused as too high in any later
  // place.
  cycle.data = PackCodes(4, {16, 20, 18, 18, 17});
  GifSpec no_end;  // the data stops without an end code, in a zero-length sub-block
  // Sixteen pixels are declared and eight coded, so the decoder has to go on past the zero-length
  // sub-block, which counts as running out of data.
  no_end.width = 8;
  no_end.height = 2;
  {
    std::vector<int> codes = {16};
    for (int i = 0; i < 8; ++i) codes.push_back(i);
    no_end.data = PackCodes(4, codes);
  }
  std::vector<uint8_t> no_end_file = BuildGif(no_end);
  no_end_file.pop_back();  // no trailer: the file ends in the terminator
  // The descriptor is 10 bytes long, so the cut after it removes even the minimum code size. That
  // gives -1 like a cut in the data, while a cut before the descriptor gives -5.
  std::vector<Case> cases = {
      {"cut inside the data", std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2)), -1},
      {"cut inside an extension", in_extension, -5},
      {"cut after the descriptor", std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(descriptor + 10)), -1},
      {"stale code after a clear", BuildGif(cycle), 0},
      {"no end code", no_end_file, -1},
      {"empty file", {}, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureRig rig;
    rig.Put("t.gif", c.file);
    EXPECT_EQ(View(rig, "t.gif"), c.error ? -1 : 0);
    EXPECT_EQ(GIFERROR(rig.t()), c.error);
    EXPECT_EQ(DecodeGif(c.file).error, c.error);
  }
}

TEST(GifLzw, StringsAcrossRowsAndTheNextFreeCode) {
  // In the first case 1 and 2 make 6 = [1 2], which then fills the end of row one and the start of
  // row two. In the second, 6 and 7 are each used in the step that makes them: [1 1], then [1 1
  // 1].
  struct Case {
    const char* label;
    std::vector<int> codes;  // m = 2: clear 4, end 5, first free 6
    uint16_t width, height;
    // A row left unfinished counts as 0. In the last case 1, 2 fill row one and 3 goes into row
    // two; then 9 arrives while 8 is the next free code, and the 3 is not kept.
    std::vector<uint8_t> pixels;
    int16_t error;
  } cases[] = {
      {"string over the row end", {4, 1, 2, 6, 3, 0, 5}, 3, 2, {1, 2, 1, 2, 3, 0}, 0},
      {"next free code, twice", {4, 1, 6, 7, 5}, 6, 1, {1, 1, 1, 1, 1, 1}, 0},
      {"clear inside the data", {4, 1, 2, 4, 3, 6, 5}, 5, 1, {1, 2, 3, 3, 3}, 0},
      {"first code not a clear", {2, 3, 6, 5}, 4, 1, {2, 3, 2, 3}, 0},
      // Encoders write these; the second clear is a clear again, not a pixel.
      {"two clears at the start", {4, 4, 1, 2, 6, 5}, 4, 1, {1, 2, 1, 2}, 0},
      {"two clears inside the data", {4, 1, 2, 4, 4, 3, 6, 5}, 5, 1, {1, 2, 3, 3, 3}, 0},
      {"end code right after a clear", {4, 1, 2, 4, 5}, 2, 1, {1, 2}, 0},
      // After the second clear, 7 is taken as a pixel but still names [2 1]
      // as the prefix of the new 6 = [2 1 0]; entering 7 anew as [0 2] then
      // changes what 6 reads as: [0 2 0].
      {"a stale prefix whose entry is entered anew", {4, 1, 2, 6, 4, 7, 0, 6, 6, 5}, 12, 1,
       {1, 2, 1, 2, 7, 0, 2, 1, 0, 0, 2, 0}, 0},
      {"code above the next free code", {4, 1, 2, 3, 9}, 2, 2, {1, 2, 0, 0}, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GifSpec s;
    s.min_code_size = 2;
    s.width = c.width;
    s.height = c.height;
    s.data = PackCodes(2, c.codes);
    const auto file = BuildGif(s);
    GifPicture pic = DecodeGif(file);
    EXPECT_EQ(pic.error, c.error);
    EXPECT_EQ(pic.indexes, c.pixels);
    // On the screen too: the rows finished before a failure stay drawn.
    PictureRig rig;
    rig.Put("t.gif", file);
    EXPECT_EQ(View(rig, "t.gif"), c.error ? -1 : 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(rig.Pixel(x, y), c.pixels[size_t(y * c.width + x)]);
  }
}

// Codes from memory, for driving the decoder alone.
class BytesIn : public LzwInput {
 public:
  explicit BytesIn(std::vector<uint8_t> b) : bytes_(std::move(b)) {
    // One spare zero byte lets a decoder read a byte past the last code without this counting as
    // running out.
    bytes_.push_back(0);
    next = bytes_.data();
    limit = next + bytes_.size();
  }
  void Refill() override {
    // Stays set, so Failed keeps answering true however often zeros are handed out.
    ran_out_ = true;
    next = zeros_;
    limit = zeros_ + sizeof zeros_;
  }
  bool Failed() const override { return ran_out_; }

 private:
  std::vector<uint8_t> bytes_;
  uint8_t zeros_[8] = {};
  bool ran_out_ = false;
};

// Collects pixels a finished row at a time. row stays on the same buffer, so FinishRow has to copy
// the pixels out, and a row that is cut off never reaches pixels.
class RowsOut : public LzwOutput {
 public:
  explicit RowsOut(int width) : buffer_(size_t(width)) {
    row = buffer_.data();
    end = width;
  }
  bool FinishRow() override {
    pixels.insert(pixels.end(), buffer_.begin(), buffer_.end());
    return true;
  }
  std::vector<uint8_t> pixels;

 private:
  std::vector<uint8_t> buffer_;
};

TEST(GifLzw, FullTableAddsNothingAndStaysAtTwelveBits) {
  // 5,000 root codes after one clear: the table (first free 18) is full
  // after 4,079 of them.
  std::vector<int> codes = {16};
  std::vector<uint8_t> want;
  // The first root adds nothing and the next 4,078 make entries 18 to 4095; the rest must leave
  // the table alone.
  for (int i = 0; i < 5000; ++i) {
    codes.push_back(i % 16);
    want.push_back(uint8_t(i % 16));
  }
  codes.push_back(4095);  // the last entry made
  codes.push_back(17);
  auto decoder = std::make_unique<LzwDecoder>();
  decoder->Init(4);
  BytesIn in(PackCodes(4, codes));
  // At width 1 each pixel finishes a row, so none is held back from pixels.
  RowsOut out(1);
  EXPECT_EQ(decoder->Decode(in, out), LzwResult::kEnd);
  EXPECT_EQ(decoder->NextFree(), 4096);
  EXPECT_EQ(decoder->CodeLength(), 12);
  // Entry 18 + j - 1 is root j - 1 followed by root j, so 4095 is roots 4077, 4078.
  want.push_back(uint8_t(4077 % 16));
  want.push_back(uint8_t(4078 % 16));
  EXPECT_EQ(out.pixels, want);
}

// The decoding as the byte links give it (prefix, last byte, length), one
// code at a time: what the decoder's eight-bytes-a-link walk must match.
struct Reference {
  std::vector<uint8_t> pixels;
  LzwResult result = LzwResult::kInputFailed;  // the codes ran out
};
// Takes code numbers rather than bits, so a mismatch with LzwDecoder can also come from the
// packing.
Reference ReferenceDecode(int m, const std::vector<int>& codes) {
  const int clear = 1 << m, end = clear + 1;
  // length is the string's length less one, so the zeros it starts with are right for root codes.
  std::vector<uint16_t> prefix(4096), length(4096);
  std::vector<uint8_t> suffix(4096);
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = uint8_t(i);
  int next = clear + 2, prev = 0;
  uint8_t prev_first = 0;
  Reference r;
  // Fills the string from its last pixel back along prefix, counting by length instead of stopping
  // at a root. Stale entries may have been entered anew, even into a circle, and the count still
  // ends the walk.
  auto string_of = [&](int code) {
    std::vector<uint8_t> s(size_t(length[size_t(code)]) + 1);
    for (size_t i = s.size(); i-- > 0; code = prefix[size_t(code)]) s[i] = suffix[size_t(code)];
    return s;
  };
  bool pixel_next = codes.empty() || codes[0] != clear;
  for (int code : codes) {
    // A clear straight after a clear falls through to the clear handling below, which sets
    // pixel_next again.
    if (pixel_next && code != clear) {
      pixel_next = false;
      // An end code right after a clear ends the stream, but as the very first code it is taken as
      // a pixel. Comparing addresses tells that first element from later ones of equal value.
      if (code == end && &code != &codes[0]) return r.result = LzwResult::kEnd, r;
      r.pixels.push_back(uint8_t(code));
      prev = code;
      prev_first = uint8_t(code);  // the pixel's value, whatever string the code names
      continue;
    }
    pixel_next = false;
    // The clear and end codes always lie below next, so this check can come before theirs.
    if (code > next) return r.result = LzwResult::kBadCode, r;
    if (code == clear) {
      next = clear + 2;
      pixel_next = true;
      continue;
    }
    if (code == end) return r.result = LzwResult::kEnd, r;
    const bool room = next < 4096;
    const int new_length = length[size_t(prev)] + 1;
    // Strings grown since one clear cannot get this long: with m = 2 there are 4,090 free codes,
    // so at most 4,091 pixels. Growing on from a stale code that already names a long string can.
    if (room && new_length >= 4096) return r.result = LzwResult::kBadCode, r;
    // The code names the entry this step creates, the previous string plus its own first pixel, so
    // it must be entered before string_of reads it.
    if (code == next) {
      prefix[size_t(code)] = uint16_t(prev);
      suffix[size_t(code)] = prev_first;
      length[size_t(code)] = uint16_t(new_length);
    }
    const std::vector<uint8_t> s = string_of(code);
    r.pixels.insert(r.pixels.end(), s.begin(), s.end());
    // Other codes make their entry only after the string is read: its first pixel is needed, and
    // it may run through the stale entry at next. In the stale prefix case above, 6 reads [2 1 0]
    // before 7 is overwritten and [0 2 0] after.
    if (room) {
      if (code != next) {
        prefix[size_t(next)] = uint16_t(prev);
        suffix[size_t(next)] = s[0];
        length[size_t(next)] = uint16_t(new_length);
      }
      ++next;
    }
    prev = code;
    prev_first = s[0];
  }
  return r;
}

TEST(GifLzw, RandomStreamsDecodeAsAlongTheByteLinks) {
  // Mostly codes that name strings, with clears, stale codes after them and
  // now and then a code past the table; rows of a width that cuts strings.
  uint32_t seed = 12345;
  auto random = [&](uint32_t n) {
    // The fixed seed makes a failing round come back on each run. The low 8 bits are dropped
    // because they repeat with short periods in this kind of generator.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int m = 2 + int(random(7));
    const int clear = 1 << m;
    std::vector<int> codes = {clear};
    int next = clear + 2, width = m + 1;  // as PackCodes counts them
    bool after_clear = true;
    // At most 3,049 codes. Even for m = 8, where next starts at 258, it ends at 3,306 or lower, so
    // the table does not fill in this test.
    const int count = 50 + int(random(3000));
    for (int i = 0; i < count; ++i) {
      int code;
      const uint32_t pick = random(1000);
      if (pick < 3) {
        code = clear;
      } else if (after_clear && pick < 40) {
        // Gives clear + 2 to 2 * clear - 1, the numbers past the end code that still fit in m + 1
        // bits.
        code = clear + 2 + int(random(uint32_t(clear) - 2));  // a stale code as the pixel
      } else if (pick < 41 && next + 1 < (1 << width)) {
        code = next + 1;  // past the table: the decoder stops there
      } else {
        // The range includes next itself, so the entry just being made is named too.
        code = int(random(uint32_t(next) + 1));
        // A clear or end code drawn here is swapped for a root, which leaves clears to the first
        // branch and the end code to the line after the loop.
        if (code == clear || code == clear + 1) code = int(random(uint32_t(clear)));
      }
      codes.push_back(code);
      if (code == clear) {
        next = clear + 2;
        width = m + 1;
        after_clear = true;
      } else {
        // The order of the tests matters: ++next may run only for a code that adds an entry.
        if (!after_clear && next < 4096 && ++next >= (1 << width) && width < 12) ++width;
        after_clear = false;
      }
    }
    codes.push_back(clear + 1);
    const Reference want = ReferenceDecode(m, codes);
    const size_t row_width = 1 + random(40);
    auto decoder = std::make_unique<LzwDecoder>();
    decoder->Init(m);
    BytesIn in(PackCodes(m, codes));
    RowsOut out{int(row_width)};
    EXPECT_EQ(decoder->Decode(in, out), want.result);
    // The rows finished before the stream ended.
    std::vector<uint8_t> rows(want.pixels.begin(),
                              want.pixels.begin() + ptrdiff_t(want.pixels.size() / row_width * row_width));
    // The integer division above drops the unfinished row: 100 pixels at width 40 leave 80.
    ASSERT_EQ(out.pixels.size(), rows.size());
    EXPECT_EQ(out.pixels, rows);
  }
}

TEST(GifView, InputBufferRefillFallsOnEveryPartOfASubBlock) {
  // A file longer than one 32,768-byte input piece; a comment extension
  // shifts the data so that the piece's last byte is a sub-block's size
  // byte, its first data byte, or its last data byte.
  const int kWidth = 640, kHeight = 60;
  const std::vector<uint8_t> pixels = Ramp(size_t(kWidth) * kHeight);
  GifSpec s;
  s.width = kWidth;
  s.height = kHeight;
  s.data = RawCodes(4, pixels);
  struct Case {
    const char* label;
    size_t offset_in_block;  // of byte 32,767 from its sub-block's size byte
  } cases[] = {{"size byte", 0}, {"first data byte", 1}, {"last data byte", 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    bool placed = false;
    // Each comment byte moves the data on by one. Size bytes are 256 apart and the first lies at
    // 76 + n, so (32,767 - 76 - n) % 256 is 0 at n = 179, 1 at n = 178 and 255 at n = 180.
    for (int n = 1; n < 256 && !placed; ++n) {
      s.before_image = {0x21, 0xFE, uint8_t(n)};
      s.before_image.resize(size_t(3 + n), 'x');
      s.before_image.push_back(0);
      const size_t first_size = 13 + 48 + s.before_image.size() + 10 + 1;
      placed = (kGifInputBuffer - 1 - first_size) % 256 == c.offset_in_block;
    }
    ASSERT_TRUE(placed);
    const std::vector<uint8_t> file = BuildGif(s);
    ASSERT_GT(file.size(), kGifInputBuffer);
    const GifPicture pic = DecodeGif(file);
    ASSERT_EQ(pic.error, 0);
    EXPECT_EQ(pic.indexes, pixels);
    PictureRig rig;
    rig.Put("big.gif", file);
    ASSERT_EQ(View(rig, "big.gif"), 0) << GIFERROR(rig.t());
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(rig.Pixel(x, y), pixels[size_t(y * kWidth + x)]) << x << "," << y;
  }
}

TEST(GifView, EarlyStopReadsNoFurtherThanTheWindowBottom) {
  const std::vector<uint8_t> good = Fixture("p203x61.gif");
  const std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
  const auto raster = IndexRaster("p203x61.gif.idx");
  struct Case {
    const char* label;
    int y2;
    int16_t result;
  } cases[] = {{"window ends above the cut", 10, 0}, {"window reaches past the cut", 349, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PictureRig rig;
    rig.Put("cut.gif", cut);
    EXPECT_EQ(View(rig, "cut.gif", 0, 0, 0, 0, 639, c.y2), c.result);
    // Rows 0 to 10 lie above the cut, so they must be drawn in the failing case as well.
    std::vector<std::vector<uint8_t>> top(raster.begin(), raster.begin() + 11);
    ExpectRaster(rig, top, 0, 0);
  }
  // Interlaced images have no early stop: the cut shows.
  const std::vector<uint8_t> ig = Fixture("p203x61i.gif");
  PictureRig rig;
  rig.Put("cut.gif", std::vector<uint8_t>(ig.begin(), ig.begin() + ptrdiff_t(ig.size() / 2)));
  // Row 1 comes only in the fourth pass, so even a window of 11 rows needs data from beyond the
  // cut.
  EXPECT_EQ(View(rig, "cut.gif", 0, 0, 0, 0, 639, 10), -1);
  EXPECT_EQ(GIFERROR(rig.t()), -1);
}

TEST(GifView, PaletteLoading) {
  // Bit 7 of a component sets its strong EGA bit (red 4, green 2, blue 1) and bit 6 its weak one
  // (red 0x20, green 0x10, blue 8). Lower bits are ignored, so 0x3F gives 0.
  struct Case {
    uint8_t r, g, b, value;
  } colours[] = {{0x80, 0, 0, 0x04}, {0x40, 0, 0, 0x20}, {0, 0x80, 0, 0x02}, {0, 0x40, 0, 0x10},
                 {0, 0, 0x80, 0x01}, {0, 0, 0x40, 0x08}, {0xFF, 0xFF, 0xFF, 0x3F}, {0x3F, 0x3F, 0x3F, 0x00}};
  for (const Case& c : colours) EXPECT_EQ(GifEgaValue(c.r, c.g, c.b), c.value) << int(c.r) << "," << int(c.g) << "," << int(c.b);

  GifSpec s;
  s.screen_flags = 0x82;  // 8 colours
  s.palette.clear();
  for (const Case& c : colours) s.palette.insert(s.palette.end(), {c.r, c.g, c.b});
  s.data = RawCodes(4, Ramp(8));
  for (int keep : {0, 1, 2}) {
    SCOPED_TRACE("keep " + std::to_string(keep));
    PictureRig rig;
    // 0x15 is none of the eight expected values, so an untouched register cannot pass for a loaded
    // one.
    for (int i = 0; i < 16; ++i) rig.m().video.SetPaletteRegister(i, 0x15);
    rig.Put("p.gif", BuildGif(s));
    ASSERT_EQ(View(rig, "p.gif", 0, 0, 0, 0, 639, 349, keep), 0);
    for (int i = 0; i < 16; ++i) {
      // The table has 2 << 2 = 8 colours, so registers 8 to 15 keep their value whatever keep is.
      const uint8_t want = (keep != 1 && i < 8) ? colours[i].value : 0x15;
      EXPECT_EQ(rig.m().video.PaletteRegister(i), want) << "register " << i;
    }
  }
}

TEST(GifView, WindowWhollyOffTheScreenOpensNothing) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{-10, 0, -1, 100}, {640, 0, 700, 100}, {0, -50, 100, -1}, {0, 350, 100, 360}, {-1, 400, -30, 350}};
  for (const Case& c : cases) {
    PictureRig rig;
    const auto palette = rig.m().video.Attribute().palette;
    // No such file: a 0 result shows it was never opened.
    EXPECT_EQ(View(rig, "absent.gif", 0, 0, c.x1, c.y1, c.x2, c.y2, 0), 0);
    EXPECT_EQ(GIFERROR(rig.t()), 0);
    EXPECT_EQ(rig.m().video.Attribute().palette, palette);
  }
}

TEST(GifView, DosFailuresAndTheCriticalErrorGuard) {
  {
    SCOPED_TRACE("file not found");
    PictureRig rig;
    EXPECT_EQ(View(rig, "absent.gif"), -1);
    EXPECT_EQ(GIFERROR(rig.t()), 102);
  }
  {
    SCOPED_TRACE("no memory for the work area: the far heap not given back");
    PictureRig rig;
    rig.PutFixture("pic13x7.gif");
    // Calls GIFVIEW directly, since View would give the heap back first.
    EXPECT_EQ(GIFVIEW(rig.t(), std::string("pic13x7.gif") + '\0', 0, 0, 0, 0, 639, 349, 1), -1);
    EXPECT_EQ(GIFERROR(rig.t()), 108);
  }
  {
    SCOPED_TRACE("read fault answered fail");
    PictureRig rig;
    rig.PutFixture("pic13x7.gif");
    // Interrupt 0x24 is the DOS critical error handler; the caller's vector must be in place again
    // even when the call fails.
    const uint16_t seg = rig.m().memory.VectorSegment(0x24), off = rig.m().memory.VectorOffset(0x24);
    // The heap stays given back for the rest of this block, so the sizes of the largest free block
    // can be compared.
    rig.m().dos.SetMem(-70000);
    const uint16_t free_before = rig.m().dos.LargestFreeBlock();
    // The first call uses the fault up, which is why the second can succeed.
    rig.m().dos.SimulateDiskError(0x0B);
    EXPECT_EQ(GIFVIEW(rig.t(), std::string("pic13x7.gif") + '\0', 0, 0, 0, 0, 639, 349, 1), -1);
    EXPECT_EQ(GIFERROR(rig.t()), 0x0B);
    EXPECT_EQ(rig.m().memory.VectorSegment(0x24), seg);
    EXPECT_EQ(rig.m().memory.VectorOffset(0x24), off);
    EXPECT_EQ(rig.m().dos.LargestFreeBlock(), free_before) << "work area given back";
    // The next call starts clean.
    EXPECT_EQ(GIFVIEW(rig.t(), std::string("pic13x7.gif") + '\0', 0, 0, 0, 0, 639, 349, 1), 0);
    EXPECT_EQ(GIFERROR(rig.t()), 0);
    EXPECT_EQ(rig.m().dos.LargestFreeBlock(), free_before);
  }
}

}  // namespace
}  // namespace qvx
