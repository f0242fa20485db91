#pragma once
// Text pictures and the installation files made from them.
//
// A text picture: '#' lines are comments; "size W H" gives the size;
// "key C N" makes character C stand for colour N (0-9 and A-F stand for
// themselves); then H rows of W characters, top row first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::datagen {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour numbers, row by row
};

// Reads a text picture; on a fault returns false with `error` naming the line.
bool ParsePicture(std::string_view text, Picture& out, std::string& error);

// The graphics GET block of the picture: width and height words, then per
// row the bytes of plane 0, 1, 2, 3 (bit 7 leftmost, padded with 0).
std::vector<uint8_t> GetBlock(const Picture& p);

// An icon file: the memory-image header (FDh, segment, offset, length 1131),
// the 50 x 40 GET block and 7 bytes after it: 1138 bytes.
std::vector<uint8_t> IconFile(const Picture& p);

// A pointer picture: lines beginning with '#' are comments unless they
// are a row; "hot X Y" gives the hot spot
// as the pointer file stores it (the driver's hot-spot pixel); then 16
// rows of 16 characters, '.' transparent, '#' black, 'o' white and '^'
// inverted (screen mask and cursor mask bits 1/0, 0/0, 0/1, 1/1).
struct PointerPicture {
  int hot_x = 0, hot_y = 0;
  std::string image;  // 512 characters: the 16 screen mask rows, then the 16 cursor mask rows
};
bool ParsePointerPicture(std::string_view text, PointerPicture& out, std::string& error);

// A sparkle file: the 22 x 52 GET block as 16 x 21 integers, element
// (i, j) being word i + 16 j, written one a line as PRINT # writes an
// integer, i outside and j inside.
std::string SparkleFile(const Picture& p);

// The 16 EGA colours as R, G, B, the palette both picture files carry.
extern const uint8_t kEgaRgb[16][3];

// A 16-colour PCX file of four planes: the 128-byte header (version 5,
// run-length coded, 1 bit a pixel, the EGA palette), then each row as the
// run-length coded lines of planes 0 to 3, no run crossing a line.
std::vector<uint8_t> PcxFile(const Picture& p);

// A GIF87a file: the picture as one image, the EGA colours as its global
// table in their order (so the palette the decoder loads is the default
// one), LZW coded with minimum code size 4.
std::vector<uint8_t> GifFile(const Picture& p);

}  // namespace qvx::datagen
