// The installation's picture generator: its PCX and GIF87a files read back
// by the toolbox's decoders pixel for pixel, and its scenes.
#include <gtest/gtest.h>

#include <string>

#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx_format.h"
#include "tools/datagen/picture.h"
#include "tools/datagen/scene.h"

namespace qvx {
namespace {

using datagen::Picture;

// Every pixel its own function of the position: long runs, short runs and
// noise, so that the LZW table fills and starts again more than once.
Picture Pattern(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p.pixels.push_back(uint8_t(y < h / 3 ? x / 40 % 16 : y < 2 * h / 3 ? (x * 7 + y * 13) % 16 : (x * x + y * 3 + x * y) % 16));
  return p;
}

std::vector<uint8_t> PcxPixels(const std::vector<uint8_t>& file, int& w, int& h) {
  PcxHeader head;
  EXPECT_EQ(ParsePcxHeader(file, head), PcxRefusal::kNone);
  w = head.xmax + 1;
  h = head.ymax + 1;
  PcxRows rows(file, head.plane_line);
  std::vector<uint8_t> px;
  for (int y = 0; y < h; ++y) {
    const auto row = rows.Next();
    for (int x = 0; x < w; ++x) {
      uint8_t c = 0;
      for (int p = 0; p < 4; ++p) c |= uint8_t((row[size_t(p * head.plane_line + x / 8)] >> (7 - x % 8) & 1) << p);
      px.push_back(c);
    }
  }
  EXPECT_EQ(rows.Position(), file.size()) << "every byte is a row's";
  return px;
}

TEST(PictureFiles, ReadBackAsWritten) {
  for (auto [w, h] : {std::pair{1, 1}, {17, 3}, {320, 200}, {640, 350}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Picture p = Pattern(w, h);
    int pw = 0, ph = 0;
    EXPECT_EQ(PcxPixels(datagen::PcxFile(p), pw, ph), p.pixels);
    EXPECT_EQ(pw * 1000 + ph, w * 1000 + h);

    const GifPicture g = DecodeGif(datagen::GifFile(p));
    ASSERT_EQ(g.error, 0);
    EXPECT_EQ(g.head.width * 1000 + g.head.height, w * 1000 + h);
    EXPECT_EQ(g.head.colours, 16);
    EXPECT_EQ(g.indexes, p.pixels);
    for (int c = 0; c < 16; ++c)
      EXPECT_EQ(GifEgaValue(g.head.palette[size_t(3 * c)], g.head.palette[size_t(3 * c + 1)],
                            g.head.palette[size_t(3 * c + 2)]),
                uint8_t(c < 8 ? (c == 6 ? 0x14 : c) : c + 0x30))
          << "the default EGA palette, colour " << c;
  }
}

TEST(Scene, DrawsItsCommandsAndNamesBadLines) {
  Picture p;
  std::string error;
  ASSERT_TRUE(datagen::ParseScene("# a comment\nsize 8 4\nfill 1\nrect 1 1 2 2 4 14\nline 0 3 7 3 15\n"
                                  "disc 6 1 1 2\nframe 0 0 7 3 7\n",
                                  p, error))
      << error;
  // The checkerboard starts with its first colour; the frame, drawn last,
  // lies over the line and the disc.
  std::string got;
  for (uint8_t c : p.pixels) got += "0123456789ABCDEF"[c];
  EXPECT_EQ(got,
            "77777777"
            "74E11227"
            "7E411127"
            "77777777");

  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {
      {"fill 1\n", "line 1: the size must come first"},
      {"size 700 10\n", "line 1: a size is two numbers, at most 640 by 350"},
      {"size 8 8\nrect 0 0 1 1 16\n", "line 2: not a command, or the wrong numbers for 'rect'"},
      {"size 8 8\ncircle 1 1 1 1\n", "line 2: not a command, or the wrong numbers for 'circle'"},
      {"size 8 8\nline 1 2 x\n", "line 2: numbers only after 'line'"},
      {"# nothing\n", "line 1: no size"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(datagen::ParseScene(b.text, p, error));
    EXPECT_EQ(error, b.error);
  }
}

}  // namespace
}  // namespace qvx
