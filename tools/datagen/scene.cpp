#include "tools/datagen/scene.h"

#include <algorithm>
#include <cstdlib>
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
    if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
    p_.pixels[size_t(y) * size_t(p_.width) + size_t(x)] = uint8_t(b >= 0 && (x + y) % 2 ? b : a);
  }
  void Rect(int x1, int y1, int x2, int y2, int a, int b = -1) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    for (int y = std::max(y1, 0); y <= std::min(y2, p_.height - 1); ++y)
      for (int x = std::max(x1, 0); x <= std::min(x2, p_.width - 1); ++x) Dot(x, y, a, b);
  }
  void Line(int x1, int y1, int x2, int y2, int c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1), sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Dot(x1, y1, c);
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
  void Text(int x, int y, int scale, int c, const std::string& s) {
    for (size_t k = 0; k < s.size(); ++k) {
      const uint8_t* glyph = &kBiosFont8x8[size_t(uint8_t(s[k])) * 8];
      for (int r = 0; r < 8; ++r)
        for (int bit = 0; bit < 8; ++bit)
          if (glyph[r] & (0x80 >> bit)) {
            const int left = x + (8 * int(k) + bit) * scale, top = y + r * scale;
            Rect(left, top, left + scale - 1, top + scale - 1, c);
          }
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
  Canvas canvas(out);
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string command;
    f >> command;
    std::vector<int> n;
    if (command == "text") {
      int v = 0;
      for (int i = 0; i < 4 && f >> v; ++i) n.push_back(v);
      std::string rest;
      std::getline(f, rest);
      if (n.size() != 4 || rest.size() < 2 || n[2] < 1 || !Colour(n[3])) return fail("text X Y S C TEXT");
      if (out.width == 0) return fail("the size must come first");
      canvas.Text(n[0], n[1], n[2], n[3], rest.substr(1));
      continue;
    }
    for (int v = 0; f >> v;) n.push_back(v);
    if (!f.eof()) return fail("numbers only after '" + command + "'");
    if (command == "size") {
      if (n.size() != 2 || n[0] < 1 || n[1] < 1 || n[0] > 640 || n[1] > 350)
        return fail("a size is two numbers, at most 640 by 350");
      out.width = n[0];
      out.height = n[1];
      out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
      continue;
    }
    if (out.width == 0) return fail("the size must come first");
    const size_t count = n.size();
    auto colours_ok = [&](size_t first) {
      for (size_t i = first; i < count; ++i)
        if (!Colour(n[i])) return false;
      return true;
    };
    if (command == "fill" && (count == 1 || count == 2) && colours_ok(0)) {
      canvas.Rect(0, 0, out.width - 1, out.height - 1, n[0], count == 2 ? n[1] : -1);
    } else if (command == "rect" && (count == 5 || count == 6) && colours_ok(4)) {
      canvas.Rect(n[0], n[1], n[2], n[3], n[4], count == 6 ? n[5] : -1);
    } else if (command == "frame" && count == 5 && colours_ok(4)) {
      canvas.Line(n[0], n[1], n[2], n[1], n[4]);
      canvas.Line(n[0], n[3], n[2], n[3], n[4]);
      canvas.Line(n[0], n[1], n[0], n[3], n[4]);
      canvas.Line(n[2], n[1], n[2], n[3], n[4]);
    } else if (command == "line" && count == 5 && colours_ok(4)) {
      canvas.Line(n[0], n[1], n[2], n[3], n[4]);
    } else if (command == "disc" && (count == 4 || count == 5) && n[2] >= 0 && colours_ok(3)) {
      canvas.Disc(n[0], n[1], n[2], n[3], count == 5 ? n[4] : -1);
    } else {
      return fail("not a command, or the wrong numbers for '" + command + "'");
    }
  }
  if (out.width == 0) return fail("no size");
  return true;
}

}  // namespace qvx::datagen
