// Checks a screen dump of the X display (xwd -root) for the probe's window:
// the colour bars at 4:3 and the white pointer at (100, 100); or, given
// points, that the 640x350 picture has those colours there.
//
//   window_check SHOT.xwd OUT.png X Y W H [PX,PY=RRGGBB ...]
//
// X Y W H: where the window's inside is on the screen. Writes OUT.png for a
// look, prints what it found, exits 0 when every check holds.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frontend/png.h"

namespace {

// Reads the whole dump into memory, turns it into rows of 0xRRGGBB values, and compares single
// pixels of that picture with expected colours. The main function works out where the 4:3 picture
// sits in the window, and its two lambdas share that result: one maps 640x350 coordinates to a
// screen pixel, the other counts mismatches. Exit code 1 means a check failed, 2 that checking
// could not be done.
constexpr std::array<uint32_t, 16> kEgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Picture {
  int width = 0, height = 0;
  // Row by row from the top, with no padding: pixel (x, y) is at y * width + x.
  std::vector<uint32_t> rgb;
};

// Does no bounds check, so the caller must first make sure that at + 3 is inside b.
uint32_t Be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// Counts the zero bits below the mask's lowest set bit: 0x00FF00 gives 8. The test for a zero mask
// keeps the loop from running forever.
int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

// XWD version 7, ZPixmap, 24 or 32 bits a pixel, true colour.
bool ReadXwd(const std::string& path, Picture& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 100) return error = "too short", false;
  uint32_t header_size = Be32(b, 0), version = Be32(b, 4), format = Be32(b, 8);
  uint32_t width = Be32(b, 16), height = Be32(b, 20), byte_order = Be32(b, 28);
  uint32_t bpp = Be32(b, 44), bytes_per_line = Be32(b, 48);
  uint32_t red = Be32(b, 56), green = Be32(b, 60), blue = Be32(b, 64), ncolors = Be32(b, 76);
  if (version != 7 || format != 2) return error = "not an XWD ZPixmap", false;
  if ((bpp != 32 && bpp != 24) || width == 0 || height == 0 || width > 16384 || height > 16384)
    return error = "unsupported pixel layout", false;
  // The pixels follow the header and a colour map of 12 bytes an entry. The sum is 64 bits wide so
  // that large header values cannot wrap past the size check.
  uint64_t data = uint64_t(header_size) + uint64_t(ncolors) * 12;
  if (uint64_t(bytes_per_line) < uint64_t(width) * (bpp / 8) || data + uint64_t(bytes_per_line) * height > b.size())
    return error = "truncated", false;
  out.width = int(width), out.height = int(height);
  out.rgb.resize(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = size_t(data + uint64_t(y) * bytes_per_line + uint64_t(x) * (bpp / 8));
      uint32_t v = 0;
      for (uint32_t i = 0; i < bpp / 8; ++i) {
        uint32_t byte = uint8_t(b[at + i]);
        // Byte order 0 puts the lowest byte first: bytes 11 22 33 44 become 0x44332211, and
        // 0x11223344 in the other order.
        v |= byte_order == 0 ? byte << (8 * i) : byte << (8 * (bpp / 8 - 1 - i));
      }
      uint32_t r = (v & red) >> Shift(red), g = (v & green) >> Shift(green), bl = (v & blue) >> Shift(blue);
      out.rgb[size_t(y) * width + x] = r << 16 | g << 8 | bl;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: window_check SHOT.xwd OUT.png X Y W H [PX,PY=RRGGBB ...]\n");
    return 2;
  }
  Picture screen;
  std::string error;
  if (!ReadXwd(argv[1], screen, error)) {
    std::fprintf(stderr, "window_check: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  qvx::WritePngRgb(argv[2], screen.width, screen.height, screen.rgb);
  int wx = std::atoi(argv[3]), wy = std::atoi(argv[4]), ww = std::atoi(argv[5]), wh = std::atoi(argv[6]);
  // The picture: 4:3 inside the window, centred.
  int pw = ww, ph = ww * 3 / 4;
  // A window wider than 4:3 is limited by its height: 1280x800 gives a picture 1066 wide, with 107
  // pixels left of it.
  if (ww * 3 > wh * 4) ph = wh, pw = wh * 4 / 3;
  int px = wx + (ww - pw) / 2, py = wy + (wh - ph) / 2;
  auto at = [&](double x, double y) -> uint32_t {  // a pixel of the 640x350 picture
    int sx = px + int(x * pw / 640.0), sy = py + int(y * ph / 350.0);
    // No RRGGBB colour equals this value, so a point off the screen counts as a mismatch.
    if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return 0xFFFFFFFF;
    return screen.rgb[size_t(sy) * size_t(screen.width) + size_t(sx)];
  };
  int failures = 0;
  auto check = [&](const char* what, double x, double y, uint32_t want) {
    uint32_t got = at(x, y);
    if (got != want) {
      std::printf("%s at (%.1f, %.1f): %06X, want %06X\n", what, x, y, got, want);
      ++failures;
    }
  };
  // Points on the command line replace the built-in bar and pointer checks.
  if (argc > 7) {
    for (int i = 7; i < argc; ++i) {
      double x = 0, y = 0;
      unsigned want = 0;
      if (std::sscanf(argv[i], "%lf,%lf=%x", &x, &y, &want) != 3) {
        std::fprintf(stderr, "window_check: not a point: %s\n", argv[i]);
        return 2;
      }
      // The half aims at the middle of the picture's pixel, away from rounding at its edges.
      check("point", x + 0.5, y + 0.5, want);
    }
    std::printf("%s\n", failures ? "window check FAILED" : "window check passed");
    return failures ? 1 : 0;
  }
  for (int bar = 0; bar < 16; ++bar) {
    check("bar", bar * 40 + 20.5, 300.5, kEgaRgb[size_t(bar)]);
    // Close to the bar's left edge, so a small sideways shift shows up: bar 3 starts at 120 and is
    // sampled at 121.5.
    check("bar", bar * 40 + 1.5, 20.5, kEgaRgb[size_t(bar)]);
  }
  check("pointer", 100.5, 100.5, 0xFFFFFF);
  check("pointer", 108.5, 108.5, 0xFFFFFF);
  check("pointer", 115.5, 115.5, 0xFFFFFF);
  // The pointer covers 100 to 115 both ways, so these three points lie just outside it, in bar 2
  // (columns 80 to 119).
  check("beside the pointer", 117.5, 108.5, kEgaRgb[2]);
  check("below the pointer", 108.5, 117.5, kEgaRgb[2]);
  check("above the pointer", 108.5, 98.5, kEgaRgb[2]);
  std::printf("%s\n", failures ? "window check FAILED" : "window check passed");
  return failures ? 1 : 0;
}
