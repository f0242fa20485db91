/*
 * Turns text pictures into pixel arrays and pointer masks, and packs pixels into the plane-ordered
 * GET blocks that the icon and sparkle files are built on. Both parsers clear their output first
 * and read through one line counter, so a fault carries the number of the line last read. GetBlock
 * makes no checks of its own: it indexes by width and height, so pixels must hold width times
 * height entries, as a successful ParsePicture leaves them.
 */
#include "tools/datagen/picture.h"

#include <sstream>

#include "toolbox/picture/icon_file.h"

namespace qvx::datagen {

namespace {

int HexColour(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // -1 marks a character without a colour; it becomes a fault only if a row uses that character.
  return -1;
}

// The lines of a text picture, CR LF or LF, counted for the error text.
class Lines {
 public:
  explicit Lines(std::string_view text) : in_{std::string(text)} {}
  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    // Blank and comment lines count too, so the number matches the source as an editor shows it.
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  // Returns false so that a parser can set the error and leave in one return statement.
  bool Fail(std::string& error, const std::string& why) const {
    error = "line " + std::to_string(number_) + ": " + why;
    return false;
  }

 private:
  std::istringstream in_;
  int number_ = 0;
};

}  // namespace

bool ParsePicture(std::string_view text, Picture& out, std::string& error) {
  out = {};
  int key[256];
  // Hex digits start out as their own colours. A key line may replace one, and changes only the
  // rows below it, since rows are translated as they are read.
  for (int c = 0; c < 256; ++c) key[c] = HexColour(char(c));
  Lines lines(text);
  std::string line;
  int row = 0;
  auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
  while (lines.Next(line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("size ", 0) == 0) {
      std::istringstream f(line.substr(5));
      if (!(f >> out.width >> out.height) || out.width < 1 || out.height < 1 || out.width > 640 ||
          out.height > 350)
        return fail("a size is two numbers, at most 640 by 350");
      out.pixels.assign(size_t(out.width) * size_t(out.height), 0);
      continue;
    }
    if (line.rfind("key ", 0) == 0) {
      // The fields are found by position: in "key . 12" the character is at 4, a blank at 5 and
      // the number from 6. That lets a blank itself be given a colour. The length test comes
      // before substr, which throws when it starts past the end.
      int colour = -1;
      std::istringstream f(line.size() > 6 ? line.substr(6) : std::string());
      if (line.size() < 7 || line[5] != ' ' || !(f >> colour) || colour < 0 || colour > 15)
        return fail("a key is one character and a colour 0-15");
      key[uint8_t(line[4])] = colour;
      continue;
    }
    if (out.width == 0) return fail("the size must come before the rows");
    if (row >= out.height) return fail("more rows than the size says");
    if (int(line.size()) != out.width)
      return fail("a row of " + std::to_string(line.size()) + " characters, not " + std::to_string(out.width));
    for (int x = 0; x < out.width; ++x) {
      // The cast keeps characters above 127 from giving a negative index.
      const int c = key[uint8_t(line[size_t(x)])];
      if (c < 0) return fail(std::string("no colour for '") + line[size_t(x)] + "'");
      out.pixels[size_t(row) * size_t(out.width) + size_t(x)] = uint8_t(c);
    }
    ++row;
  }
  if (out.width == 0) return fail("no size");
  // Surplus rows were refused in the loop, so only a shortage can show here.
  if (row != out.height) return fail(std::to_string(row) + " rows, not " + std::to_string(out.height));
  return true;
}

bool ParsePointerPicture(std::string_view text, PointerPicture& out, std::string& error) {
  out = {};
  Lines lines(text);
  std::string line, screen, cursor;
  int rows = 0;
  bool hot = false;
  auto fail = [&](const std::string& why) { return lines.Fail(error, why); };
  while (lines.Next(line)) {
    // A black pixel and a comment both begin with '#'. Sixteen characters drawn only from the four
    // pixel characters make a row; one other character among them makes the line a comment.
    const bool pixels = line.size() == 16 && line.find_first_not_of(".#o^") == std::string::npos;
    if (line.empty() || (line[0] == '#' && !pixels)) continue;
    if (line.rfind("hot ", 0) == 0) {
      std::istringstream f(line.substr(4));
      if (!(f >> out.hot_x >> out.hot_y) || out.hot_x < 0 || out.hot_x > 255 || out.hot_y < 0 || out.hot_y > 255)
        return fail("a hot spot is two numbers 0-255");
      hot = true;
      continue;
    }
    if (line.size() != 16) return fail("a row of " + std::to_string(line.size()) + " characters, not 16");
    if (++rows > 16) return fail("more than 16 rows");
    for (char c : line) {
      // The screen is ANDed with the first mask and XORed with the second: 'o' clears the pixel
      // with 0 and then sets it with 1, while '^' keeps it with 1 and then flips it.
      switch (c) {
        case '.': screen += '1', cursor += '0'; break;
        case '#': screen += '0', cursor += '0'; break;
        case 'o': screen += '0', cursor += '1'; break;
        case '^': screen += '1', cursor += '1'; break;
        default: return fail(std::string("no pixel for '") + c + "'");
      }
    }
  }
  if (!hot) return fail("no hot spot");
  if (rows != 16) return fail(std::to_string(rows) + " rows, not 16");
  out.image = screen + cursor;
  return true;
}

std::vector<uint8_t> GetBlock(const Picture& p) {
  // Rounded up to whole bytes: 22 pixels take 3, 50 take 7.
  const int bpr = (p.width + 7) / 8;
  std::vector<uint8_t> b = {uint8_t(p.width), uint8_t(p.width >> 8), uint8_t(p.height), uint8_t(p.height >> 8)};
  for (int y = 0; y < p.height; ++y)
    for (int plane = 0; plane < 4; ++plane)
      for (int k = 0; k < bpr; ++k) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = k * 8 + bit;
          // Pixels past the width are skipped, which leaves the padding bits 0. A pixel of colour
          // 5 sets its bit in planes 0 and 2.
          if (x < p.width && (p.pixels[size_t(y) * size_t(p.width) + size_t(x)] >> plane & 1))
            byte = uint8_t(byte | 0x80 >> bit);
        }
        b.push_back(byte);
      }
  return b;
}

std::vector<uint8_t> IconFile(const Picture& p) { return WriteIconFile(GetBlock(p), 0xA000, 0); }

std::string SparkleFile(const Picture& p) {
  constexpr int kCols = 16, kRows = 21;
  std::vector<uint8_t> block = GetBlock(p);
  // A 22 x 52 block has 4 + 3 * 4 * 52 = 628 bytes and the array 672, so the last 22 integers are
  // 0. Another picture size would be padded or cut to fit without notice, so the caller must check
  // it.
  block.resize(2 * kCols * kRows, 0);
  std::string out;
  for (int i = 0; i < kCols; ++i)
    for (int j = 0; j < kRows; ++j) {
      const size_t w = size_t(i + kCols * j);
      const int16_t v = int16_t(block[2 * w] | block[2 * w + 1] << 8);
      // PRINT # gives a sign place (blank or '-') and a blank after the digits.
      out += (v < 0 ? "" : " ") + std::to_string(v) + " \r\n";
    }
  return out;
}

}  // namespace qvx::datagen
