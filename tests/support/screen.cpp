/*
 * Reads pictures through one kind of function, a pixel position in and a value out, so that pages,
 * screenshots and stored captures go through the same comparison. The capture overload of
 * FirstDifference wraps its bytes that way page by page and calls the PixelAt one. Captures hold
 * one byte a pixel, row by row, page 1 after page 0.
 */
#include "tests/support/screen.h"

#include <cstdio>

namespace qvx::test {

namespace {

constexpr size_t kPagePixels = size_t(Video::kWidth) * Video::kHeight;

// Palette indexes in decimal, RGB values in hex.
std::string Value(uint32_t v) {
  if (v < 16) return std::to_string(v);
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", v);
  return text;
}

}  // namespace

PixelAt Page(const Video& video, int page) {
  return [&video, page](int x, int y) { return uint32_t(video.Pixel(page, x, y)); };
}

PixelAt ShotIndexes(const PngImage& shot, const Video& video) {
  // The shot is held by reference and must outlive the returned function; the palette is copied,
  // so later palette changes do not alter the result.
  return [&shot, palette = video.PaletteRgb()](int x, int y) -> uint32_t {
    const uint32_t rgb = shot.At(x, y);
    // When two indexes show the same colour, the lower one is returned.
    for (uint32_t i = 0; i < palette.size(); ++i)
      if (palette[i] == rgb) return i;
    return rgb | 0x1000000;  // no index shows it: never equal to one
  };
}

std::string FirstDifference(const PixelAt& got, const PixelAt& want, Area area) {
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      const uint32_t g = got(x, y), w = want(x, y);
      if (g != w)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " + Value(g) + ", want " + Value(w);
    }
  return "";
}

std::vector<uint8_t> Capture(const Video& video, int page) {
  std::vector<uint8_t> s;
  s.reserve(kPagePixels);
  for (int y = 0; y < Video::kHeight; ++y)
    for (int x = 0; x < Video::kWidth; ++x) s.push_back(video.Pixel(page, x, y));
  return s;
}

std::vector<uint8_t> CaptureBoth(const Video& video) {
  std::vector<uint8_t> s = Capture(video, 0);
  const std::vector<uint8_t> one = Capture(video, 1);
  s.insert(s.end(), one.begin(), one.end());
  return s;
}

std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  // Two empty captures pass this test and count as equal, since there is no page to compare.
  if (got.size() != want.size() || got.size() % kPagePixels != 0)
    return "sizes differ: " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (size_t page = 0; page < got.size() / kPagePixels; ++page) {
    auto at = [page](const std::vector<uint8_t>& s) {
      // With 640 by 350 pixels a page, (3, 2) on page 1 is byte 224000 + 1280 + 3 = 225283.
      return [&s, page](int x, int y) { return uint32_t(s[page * kPagePixels + size_t(y) * Video::kWidth + x]); };
    };
    const std::string d = FirstDifference(at(got), at(want));
    if (!d.empty()) return "page " + std::to_string(page) + " " + d;
  }
  return "";
}

void Paint(Video& video, const std::function<uint8_t(int x, int y)>& colour, int page) {
  for (int y = 0; y < Video::kHeight; ++y)
    for (int x = 0; x < Video::kWidth; ++x) video.SetPixel(page, x, y, colour(x, y));
}

void Flood(Video& video, uint8_t colour, int page) {
  Paint(video, [colour](int, int) { return colour; }, page);
}

}  // namespace qvx::test
