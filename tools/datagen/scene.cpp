/*
 * Paints a picture from commands, one a line, in the order they stand, so later shapes cover
 * earlier ones. ParseScene checks a line's numbers and calls the Canvas method for it; each shape
 * reaches the caller's Picture through Dot, which drops what falls outside. The size line has to
 * come first because it allocates the pixels. A fault ends the work at once and leaves the picture
 * partly drawn.
 */
#include "tools/datagen/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/fonts/fonts.h"

namespace qvx::datagen {

namespace {

class Canvas {
 public:
  explicit Canvas(Picture& p) : p_(p) {}

  // A pixel of colour a, or of the checkerboard a/b when b is 0..15.
  void Dot(int x, int y, int a, int b = -1) {
    // The clipping for all shapes is done here, so they may start, end or lie wholly off the
    // picture.
    if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
    // Colour a goes where x + y is even, b where it is odd. Counting from the picture's corner
    // makes neighbouring checkerboards join without a seam.
    p_.pixels[size_t(y) * size_t(p_.width) + size_t(x)] = uint8_t(b >= 0 && (x + y) % 2 ? b : a);
  }
  int At(int x, int y) const {
    // -1 equals no colour, so a test for a colour fails outside the picture.
    if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return -1;
    return p_.pixels[size_t(y) * size_t(p_.width) + size_t(x)];
  }
  void Rect(int x1, int y1, int x2, int y2, int a, int b = -1) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Dot(x, y, a, b);
  }
  void Line(int x1, int y1, int x2, int y2, int c) {
    // Bresenham's line for all directions, with dy kept negative so that one error term serves
    // both axes. From (0, 0) to (3, 1) err starts at 2 and the dots are (0, 0), (1, 0), (2, 1),
    // (3, 1).
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Dot(x1, y1, c);
      // Tested after the dot, so the end point is drawn and a line of no length gives one dot.
      if (x1 == x2 && y1 == y2) return;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x1 += sx;
      if (e2 <= dx) err += dx, y1 += sy;
    }
  }
  void Disc(int cx, int cy, int r, int a, int b) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) Dot(cx + x, cy + y, a, b);
  }
  void Ring(int cx, int cy, int r, int ry, int c) {
    // A circle's outline is about 6.3 r long, so 8 r steps put the dots less than a pixel apart.
    // The minimum of 8 keeps the divisor above 0 for a radius of 0.
    const int steps = std::max(8, 8 * r);
    for (int i = 0; i < steps; ++i) {
      const double a = 2 * M_PI * i / steps;
      Dot(cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(ry * std::sin(a))), c);
    }
  }
  // Even-odd rule, sampled at the middle of each row.
  void Poly(const std::vector<int>& xy, int c) {
    const size_t n = xy.size() / 2;
    for (int y = 0; y < p_.height; ++y) {
      // Corners have whole coordinates, so a half never meets one: each edge is clearly crossed or
      // not, and a level edge, which would divide by 0 below, is never crossed.
      const double sy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < n; ++i) {
        // The remainder joins the last corner back to the first.
        const double x1 = xy[2 * i], y1 = xy[2 * i + 1], x2 = xy[2 * ((i + 1) % n)], y2 = xy[2 * ((i + 1) % n) + 1];
        if ((y1 <= sy) != (y2 <= sy)) xs.push_back(x1 + (sy - y1) * (x2 - x1) / (y2 - y1));
      }
      std::sort(xs.begin(), xs.end());
      // Sorted crossings pair up as entry and exit. A pixel is filled when its middle lies between
      // them: crossings at 1.5 and 4.0 fill pixels 1 to 3.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) Dot(x, y, c);
    }
  }
  // Bands from the first colour to the last; inside each band a 4x4
  // ordered dither moves from one colour to the next.
  void Sky(int y1, int y2, const std::vector<int>& colours) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // One colour or a single row leaves nothing to blend, so the first colour fills the box.
    if (colours.size() < 2 || y2 <= y1) {
      if (!colours.empty()) Rect(0, y1, p_.width - 1, y2, colours[0]);
      return;
    }
    // N colours make N - 1 bands. With three colours over rows 0 to 99 a band is 50 rows; row 75
    // is at 1.5, halfway from the second colour to the third, and 8 exceeds half of the 16
    // thresholds.
    const double band = double(y2 - y1 + 1) / double(colours.size() - 1);
    for (int y = y1; y <= y2; ++y) {
      const double at = (y - y1) / band;
      // The limit keeps colours[k + 1] inside the list.
      const size_t k = std::min(size_t(at), colours.size() - 2);
      const double f = at - double(k);
      for (int x = 0; x < p_.width; ++x) Dot(x, y, f * 16 > kBayer[y & 3][x & 3] + 0.5 ? colours[k + 1] : colours[k]);
    }
  }
  void Stars(uint32_t seed, int n, int c, int y1, int y2) {
    for (int i = 0; i < n; ++i) {
      // A fixed generator, so a seed gives the same sky on every run. The low 8 bits are dropped
      // because they repeat after short cycles.
      seed = seed * 1103515245u + 12345u;
      const int x = int((seed >> 8) % uint32_t(p_.width));
      seed = seed * 1103515245u + 12345u;
      const int y = y1 + int((seed >> 8) % uint32_t(std::max(1, y2 - y1 + 1)));
      // A star that lands on a drawn pixel is lost, not moved, so fewer than n may appear; what is
      // drawn before the stars hides them.
      if (At(x, y) == 0) Dot(x, y, c);
    }
  }
  void Floor(int y1, int y2, int vx, int c, int n) {
    for (int i = 0; i <= n; ++i) {
      // The lower ends run from one width left of the picture to one width right of it, so the fan
      // also fills the bottom corners. n must not be 0.
      const int bx = -p_.width + (3 * p_.width) * i / n;
      Line(vx, y1, bx, y2, c);
    }
    // Rows at 1/z, denser towards the horizon.
    for (int i = 1; i <= 12; ++i) {
      // For a floor 120 high the rows fall 10, 10, 12, 13 and so on below the horizon, the last
      // two at 60 and 120.
      const int y = y1 + int((y2 - y1) * (1.0 / (13 - i)));
      Line(0, y, p_.width - 1, y, c);
    }
  }
  void Text(int x, int y, int scale, int c, const std::string& s) {
    for (size_t k = 0; k < s.size(); ++k) {
      // Eight bytes a glyph, top row first, bit 7 leftmost. Each set bit becomes a box of scale by
      // scale pixels; the minus 1 is there because Rect includes both corners.
      const uint8_t* glyph = &kBiosFont8x8[size_t(uint8_t(s[k])) * 8];
      for (int r = 0; r < 8; ++r)
        for (int b = 0; b < 8; ++b)
          if (glyph[r] & (0x80 >> b)) Rect(x + (8 * int(k) + b) * scale, y + r * scale, x + (8 * int(k) + b + 1) * scale - 1,
                                            y + (r + 1) * scale - 1, c);
    }
  }
  void Spiral(int cx, int cy, int r, double turns, const std::vector<int>& colours) {
    // 400 dots a turn; turns of 0 or less draw nothing.
    const int steps = int(turns * 400);
    for (int i = 0; i < steps; ++i) {
      // Angle and radius both grow evenly with f, which spaces the windings equally. The 0.75
      // below flattens the spiral.
      const double f = double(i) / steps, a = 2 * M_PI * turns * f, rr = r * f;
      // With four colours, f = 0.5 picks the third.
      const int c = colours[std::min(colours.size() - 1, size_t(f * double(colours.size())))];
      const int x = cx + int(std::lround(rr * std::cos(a))), y = cy + int(std::lround(rr * std::sin(a) * 0.75));
      Rect(x, y, x + 1, y + 1, c);
    }
  }

 private:
  Picture& p_;
};

bool Colour(int c) { return c >= 0 && c <= 15; }

}  // namespace

bool ParseScene(std::string_view text, Picture& out, std::string& error) {
  out = {};
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  // Made before the size is known, which works because Canvas keeps a reference and reads the size
  // at each dot.
  Canvas canvas(out);
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream f(line);
    std::string command;
    if (!(f >> command) || command[0] == '#') continue;
    if (command == "size") {
      if (!(f >> out.width >> out.height) || out.width < 1 || out.height < 1 || out.width > 640 || out.height > 350)
        return fail("a size is two numbers, at most 640 by 350");
      out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
      continue;
    }
    if (out.pixels.empty()) return fail("the size comes first");
    std::vector<int> n;
    std::string rest;
    if (command == "text") {
      int v = 0;
      // Stops after four numbers so that a text beginning with digits stays whole; blanks inside
      // the text are kept.
      for (int i = 0; i < 4 && f >> v; ++i) n.push_back(v);
      std::getline(f >> std::ws, rest);
      if (n.size() != 4 || n[2] < 1 || !Colour(n[3]) || rest.empty()) return fail("text X Y SCALE COLOUR TEXT");
      canvas.Text(n[0], n[1], n[2], n[3], rest);
      continue;
    }
    for (int v = 0; f >> v;) n.push_back(v);
    // Reading ends at the end of the line or at a word that is no number, and eof tells the two
    // apart.
    if (!f.eof()) return fail("numbers only after '" + command + "'");
    auto colours = [&](size_t from) {
      // The min keeps the start of the range valid when the line is too short, as all_of runs
      // before the size test.
      return std::all_of(n.begin() + long(std::min(from, n.size())), n.end(), Colour) && from <= n.size();
    };
    const size_t k = n.size();
    // In each branch the count is tested before a number is used as a colour, so no index passes
    // the end of n. A missing second colour is passed as -1, which Dot takes as plain.
    if (command == "fill" && (k == 1 || k == 2) && colours(0)) {
      canvas.Rect(0, 0, out.width - 1, out.height - 1, n[0], k == 2 ? n[1] : -1);
    } else if (command == "rect" && (k == 5 || k == 6) && colours(4)) {
      canvas.Rect(n[0], n[1], n[2], n[3], n[4], k == 6 ? n[5] : -1);
    } else if (command == "frame" && k == 5 && colours(4)) {
      canvas.Line(n[0], n[1], n[2], n[1], n[4]);
      canvas.Line(n[0], n[3], n[2], n[3], n[4]);
      canvas.Line(n[0], n[1], n[0], n[3], n[4]);
      canvas.Line(n[2], n[1], n[2], n[3], n[4]);
    } else if (command == "line" && k == 5 && colours(4)) {
      canvas.Line(n[0], n[1], n[2], n[3], n[4]);
    } else if (command == "disc" && (k == 4 || k == 5) && colours(3)) {
      canvas.Disc(n[0], n[1], n[2], n[3], k == 5 ? n[4] : -1);
    } else if (command == "ring" && (k == 4 || k == 5) && Colour(n[3])) {
      canvas.Ring(n[0], n[1], n[2], k == 5 ? n[4] : n[2], n[3]);
    } else if (command == "poly" && k >= 7 && k % 2 == 1 && Colour(n[0])) {
      canvas.Poly(std::vector<int>(n.begin() + 1, n.end()), n[0]);
    } else if (command == "sky" && k >= 3 && colours(2)) {
      canvas.Sky(n[0], n[1], std::vector<int>(n.begin() + 2, n.end()));
    } else if (command == "stars" && k == 5 && Colour(n[2])) {
      canvas.Stars(uint32_t(n[0]), n[1], n[2], n[3], n[4]);
    } else if (command == "floor" && k == 5 && Colour(n[3]) && n[4] > 0) {
      canvas.Floor(n[0], n[1], n[2], n[3], n[4]);
    } else if (command == "spiral" && k >= 5 && colours(4)) {
      canvas.Spiral(n[0], n[1], n[2], n[3], std::vector<int>(n.begin() + 4, n.end()));
    } else {
      // A known command with a wrong count or a colour outside 0-15 ends here too.
      return fail("'" + command + "' with " + std::to_string(k) + " numbers is not a command (see scene.h)");
    }
  }
  if (out.pixels.empty()) return fail("no size");
  return true;
}

}  // namespace qvx::datagen
