#pragma once
// The GIF decoder: a GIF87a image of at most 16 colours, decoded row by row
// into the four planes inside a clipping window, its colour table loaded
// into the palette registers unless told to keep them.
//
// GIFVIEW returns 0 (drawn, or the window lies wholly off the screen, when
// no file is opened) or -1 with the reason in GIFERROR:
//
//   -1 the file ended before the end code     -2 a code above the next free code
//   -3 not "GIF87a"                            -4 over 16 colours, or aspect not 0
//   -5 a bad block, a local colour table, an image past column 1,535, an
//      empty image, or a minimum code size of 12 or more
//   1..99 a critical error's code              100 + n: DOS extended error n
//
// The pixel at logical position (x, y) goes to (x + xoff, y + yoff). The
// row writes expect write mode 0, set/reset disabled and the replace
// function; they leave the map mask at 0Fh and the bit mask at FFh.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "toolbox/picture/gif_format.h"
#include "toolbox/toolbox.h"

namespace qvx {

// `name` is the file name followed by a zero byte. Keep = 1 leaves the
// palette alone. (x1, y1) and (x2, y2) are opposite corners in either order.
int16_t GIFVIEW(Toolbox& t, const std::string& name, int16_t xoff, int16_t yoff, int16_t x1, int16_t y1,
                int16_t x2, int16_t y2, int16_t keep);
int16_t GIFERROR(Toolbox& t);

// The offsets and the window after GIFCLIP.
struct GifWindow {
  int xoff = 0, yoff = 0;
  int x1 = 0, y1 = 0, x2 = 639, y2 = 349;
};
// Orders the corners and clips them to the screen; false when the window
// lies wholly off it.
bool GIFCLIP(int16_t xoff, int16_t yoff, int16_t x1, int16_t y1, int16_t x2, int16_t y2, GifWindow& w);

// Palette register i := the EGA value of colour i, for i below the count.
void GIFPAL(Toolbox& t, const GifHead& head);
uint8_t GifEgaValue(uint8_t r, uint8_t g, uint8_t b);

// Draws one decoded row: `row` is indexed by logical column.
void GIFPLOT(Toolbox& t, const uint8_t* row, int image_row, const GifHead& head, const GifWindow& w);

// Everything GIFVIEW does once the file is open and the first piece read:
// the head, the palette, the decoding. Returns the error code (0 drawn).
int16_t GifShow(Toolbox& t, GifInput& in, const GifWindow& w, int16_t keep);

// The same decoding into memory, for tests, fuzzers and benchmarks.
struct GifPicture {
  int16_t error = 0;
  GifHead head;                  // width, height, colours, palette
  std::vector<uint8_t> indexes;  // width x height; rows not reached stay 0
};
GifPicture DecodeGif(std::span<const uint8_t> file);

}  // namespace qvx
