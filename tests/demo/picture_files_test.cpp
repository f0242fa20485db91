// The installation's picture files: the generator's PCX and GIF writers
// read back by the toolbox's own decoders, and the pictures the pages and
// the title name, as installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx_format.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/scene.h"

namespace qvx {
namespace {

using datagen::Picture;

// Repeatable pixels: the standard fixes the sequence of mt19937, and the plain remainder avoids
// the library's distributions, which may differ between implementations. With colours at 1 every
// pixel is 0; it must not be 0 itself.
Picture Noise(int width, int height, uint32_t seed, int colours) {
  Picture p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
  std::mt19937 rng(seed);
  for (uint8_t& v : p.pixels) v = uint8_t(rng() % uint32_t(colours));
  return p;
}

// What the PCX rows decode to, pixel by pixel.
std::vector<uint8_t> PcxIndexes(const std::vector<uint8_t>& file, PcxHeader& h) {
  // A refusal is recorded but does not stop the function, which goes on with whatever the header
  // holds. The header is handed back through h for the caller's own checks.
  EXPECT_EQ(ParsePcxHeader(file, h), PcxRefusal::kNone);
  // The size is taken from the far corner alone, which holds for pictures that start at (0, 0).
  const int width = h.xmax + 1, height = h.ymax + 1;
  std::vector<uint8_t> out(size_t(width) * size_t(height));
  PcxRows rows(file, h.plane_line);
  for (int y = 0; y < height; ++y) {
    const auto row = rows.Next();
    for (int x = 0; x < width; ++x) {
      uint8_t v = 0;
      // A row holds four planes one after the other, each plane_line bytes long, with the leftmost
      // pixel in the top bit. Pixel 10 is mask 0x20 in byte 1 of each plane, and plane n supplies
      // bit n of the colour.
      for (int plane = 0; plane < 4; ++plane)
        if (row[size_t(plane * h.plane_line + x / 8)] & (0x80 >> (x % 8))) v = uint8_t(v | 1 << plane);
      out[size_t(y) * size_t(width) + size_t(x)] = v;
    }
  }
  EXPECT_EQ(rows.Position(), file.size()) << "the rows end with the file";
  return out;
}

TEST(PictureFiles, PcxAndGifReadBackAsWritten) {
  struct Case {
    const char* label;
    Picture p;
  } cases[] = {
      {"one pixel", Noise(1, 1, 1, 16)},
      {"odd width, runs", Noise(13, 7, 2, 2)},
      {"one colour (long runs)", Noise(203, 61, 3, 1)},
      {"noise: the code table fills and clears", Noise(320, 200, 4, 16)},
      {"the whole screen", Noise(640, 350, 5, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PcxHeader h;
    EXPECT_EQ(PcxIndexes(datagen::PcxFile(c.p), h), c.p.pixels);
    // Rows are padded to an even number of bytes a plane: a picture one pixel wide needs 1 byte
    // and gets 2. This reads the header that the call above filled in.
    EXPECT_EQ(h.plane_line % 2, 0);

    const std::vector<uint8_t> gif = datagen::GifFile(c.p);
    const GifPicture g = DecodeGif(gif);
    EXPECT_EQ(g.error, 0);
    EXPECT_EQ(g.head.width, c.p.width);
    EXPECT_EQ(g.head.height, c.p.height);
    EXPECT_EQ(g.indexes, c.p.pixels);
  }
}

TEST(PictureFiles, TheGifTableIsTheDefaultPaletteInItsOrder) {
  const GifPicture g = DecodeGif(datagen::GifFile(Noise(4, 4, 6, 16)));
  ASSERT_EQ(g.head.colours, 16);
  for (int i = 0; i < 16; ++i) {
    // Each colour takes three bytes, so colour 5 starts at byte 15. GifEgaValue turns them into an
    // EGA register value, the form in which the default palette is kept.
    const uint8_t* rgb = &g.head.palette[size_t(3 * i)];
    EXPECT_EQ(GifEgaValue(rgb[0], rgb[1], rgb[2]), kDefaultEgaPalette[size_t(i)]) << "colour " << i;
  }
}

TEST(PictureFiles, ScenesDrawAndRefuseWhatIsNoCommand) {
  Picture p;
  std::string error;
  // The rect covers (2, 1) to (3, 2) with two colours in turn: squares where x + y is even take
  // the first, 4, and odd ones the second, 5. Hence (2, 1) is 5 and (3, 1) is 4.
  ASSERT_TRUE(datagen::ParseScene("size 8 4\nfill 1\nrect 2 1 3 2 4 5\nline 0 3 7 3 14\n", p, error)) << error;
  EXPECT_EQ(p.pixels[0], 1);
  EXPECT_EQ(p.pixels[1 * 8 + 2], 5) << "the checkerboard's odd square";
  EXPECT_EQ(p.pixels[1 * 8 + 3], 4);
  EXPECT_EQ(p.pixels[3 * 8 + 7], 14);
  // One fault in each script: a command before any size, a width of 700, a rect short of
  // arguments, a colour above 15 and an unknown word.
  for (const char* bad : {"fill 1\n", "size 700 10\n", "size 8 4\nrect 1 2 3\n", "size 8 4\nfill 16\n", "size 8 4\nbox 1\n"})
    EXPECT_FALSE(datagen::ParseScene(bad, p, error)) << bad;
}

TEST(PictureFiles, InstalledPicturesAreWhatTheEnginesTake) {
  const std::string dir = QVX_SUITE_DATA_DIR;
  for (const char* name : {"vexhoriz.pcx", "TARSDUSK.PCX", "ORBIT.PCX"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> f = test::ReadBytes(dir + "/" + name);
    ASSERT_LE(f.size(), kPcxFileBuffer) << "the engine reads no more";
    PcxHeader h;
    // Called for the checks inside it, that the header is accepted and the rows end with the file;
    // the pixels are not used.
    PcxIndexes(f, h);
  }
  const std::vector<uint8_t> vex = test::ReadBytes(dir + "/vexhoriz.pcx");
  PcxHeader h;
  ASSERT_EQ(ParsePcxHeader(vex, h), PcxRefusal::kNone);
  // The header gives the last column and row, so 639 and 349 mean 640 by 350.
  EXPECT_EQ(h.xmax, 639) << "the title fills the screen";
  EXPECT_EQ(h.ymax, 349);
  EXPECT_EQ(DecodeGif(test::ReadBytes(dir + "/NEBULA.GIF")).error, 0);
}

}  // namespace
}  // namespace qvx
