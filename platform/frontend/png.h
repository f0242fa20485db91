#pragma once
// Screenshots as PNG (8-bit RGB), and a reader for the tests that check them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvx {

class MouseDriver;
class Video;

// The shown page with the pointer composed over it, 640x350.
bool WritePng(const std::string& path, const Video& video, const MouseDriver& mouse);
// Any picture of 0x00RRGGBB pixels, row by row.
bool WritePngRgb(const std::string& path, int width, int height, std::span<const uint32_t> rgb);

struct PngImage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row; alpha is dropped
  std::string error;          // empty when the file was read

  uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Reads any PNG libpng understands; refuses pictures over 16384 on a side.
PngImage ReadPng(const std::string& path);

}  // namespace qvx
