#pragma once
// Whole-screen captures, painting a page in code, and the one routine that
// names the first pixel where two pictures part.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/frontend/png.h"
#include "platform/video/video.h"

namespace qvx::test {

// A picture as a function of the pixel position: a page, a PNG, a raster,
// or the colours a test works out.
using PixelAt = std::function<uint32_t(int x, int y)>;

// A rectangle of pixels, corners inclusive; the whole 640x350 screen unless told.
struct Area {
  int left = 0, top = 0, right = Video::kWidth - 1, bottom = Video::kHeight - 1;
};

PixelAt Page(const Video& video, int page = 0);
// A screenshot's pixels as the palette indexes of `video` that show them.
PixelAt ShotIndexes(const PngImage& shot, const Video& video);
inline PixelAt Colour(uint32_t colour) {
  return [colour](int, int) { return colour; };
}

// The first pixel of `area`, row by row, where `got` differs from `want`:
// "(x, y): got G, want W"; "" when they agree everywhere.
std::string FirstDifference(const PixelAt& got, const PixelAt& want, Area area = {});

// Every pixel of one page, row by row, or of both pages one after the other.
std::vector<uint8_t> Capture(const Video& video, int page = 0);
std::vector<uint8_t> CaptureBoth(const Video& video);
// The same for two captures of one or two pages ("page P (x, y): ...").
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);

// Sets every pixel of a page straight in the planes, bypassing the registers.
void Paint(Video& video, const std::function<uint8_t(int x, int y)>& colour, int page = 0);
void Flood(Video& video, uint8_t colour, int page = 0);

}  // namespace qvx::test
