// The picture files of the installation: PCX and GIF87a in the EGA colours.
#include <algorithm>
#include <unordered_map>

#include "tools/datagen/picture.h"

namespace qvx::datagen {

const uint8_t kEgaRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

namespace {

void Word(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8 & 0xFF));
}

// Runs of at most 63 within one plane line; a lone byte with both top bits
// set must be a run of one.
void RunLength(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
    if (n > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | n));
    out.push_back(line[i]);
    i += n;
  }
}

// Packs codes from the least significant bit up, each as wide as the
// decoder will read it: its table grows one code behind the coder's, so
// its width is followed here code by code.
class Codes {
 public:
  Codes(std::vector<uint8_t>& out, int min_size) : out_(out), clear_(1 << min_size), min_size_(min_size) { Reset(); }

  void Put(int code) {
    bits_in_ |= uint32_t(code) << filled_;
    filled_ += width_;
    for (; filled_ >= 8; filled_ -= 8, bits_in_ >>= 8) out_.push_back(uint8_t(bits_in_));
    if (code == clear_) {
      Reset();
    } else if (after_clear_) {
      after_clear_ = false;
    } else if (decoder_next_ < 4096) {
      ++decoder_next_;
      if (decoder_next_ == 1 << width_ && width_ < 12) ++width_;
    }
  }
  void Flush() {
    if (filled_ > 0) out_.push_back(uint8_t(bits_in_));
    bits_in_ = 0;
    filled_ = 0;
  }

 private:
  void Reset() {
    width_ = min_size_ + 1;
    decoder_next_ = clear_ + 2;
    after_clear_ = true;
  }

  std::vector<uint8_t>& out_;
  const int clear_, min_size_;
  int width_ = 0, decoder_next_ = 0;
  bool after_clear_ = true;
  uint32_t bits_in_ = 0;
  int filled_ = 0;
};

}  // namespace

std::vector<uint8_t> PcxFile(const Picture& p) {
  const int plane_line = (p.width + 15) / 16 * 2;  // even, as the format asks
  std::vector<uint8_t> out(128, 0);
  out[0] = 0x0A;  // manufacturer
  out[1] = 5;     // version
  out[2] = 1;     // run-length coded
  out[3] = 1;     // bits a pixel in each plane
  out[8] = uint8_t(p.width - 1), out[9] = uint8_t((p.width - 1) >> 8);
  out[10] = uint8_t(p.height - 1), out[11] = uint8_t((p.height - 1) >> 8);
  out[12] = out[14] = 75;  // dots an inch
  for (int c = 0; c < 16; ++c) std::copy_n(kEgaRgb[c], 3, out.begin() + 16 + 3 * c);
  out[65] = 4;  // planes
  out[66] = uint8_t(plane_line), out[67] = uint8_t(plane_line >> 8);
  out[68] = 1;  // a colour palette
  std::vector<uint8_t> line(size_t(plane_line), 0);
  for (int y = 0; y < p.height; ++y)
    for (int plane = 0; plane < 4; ++plane) {
      std::fill(line.begin(), line.end(), 0);
      for (int x = 0; x < p.width; ++x)
        if (p.pixels[size_t(y) * size_t(p.width) + size_t(x)] >> plane & 1) line[size_t(x / 8)] |= uint8_t(0x80 >> x % 8);
      RunLength(out, line);
    }
  return out;
}

std::vector<uint8_t> GifFile(const Picture& p) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
  Word(out, p.width);
  Word(out, p.height);
  out.push_back(0xB3);  // a global table of 16 entries, 4 bits of colour resolution
  out.push_back(0);     // background
  out.push_back(0);     // aspect
  for (const auto& rgb : kEgaRgb) out.insert(out.end(), rgb, rgb + 3);
  out.push_back(0x2C);  // the image: at 0, 0, as large as the screen, not interlaced
  Word(out, 0);
  Word(out, 0);
  Word(out, p.width);
  Word(out, p.height);
  out.push_back(0);

  constexpr int kMinSize = 4, kClear = 1 << kMinSize, kEnd = kClear + 1;
  std::vector<uint8_t> data;
  Codes codes(data, kMinSize);
  std::unordered_map<uint32_t, int> strings;  // (prefix code << 8 | byte) -> code
  int next = kEnd + 1;
  codes.Put(kClear);
  int prefix = p.pixels.empty() ? 0 : p.pixels[0];
  for (size_t i = 1; i < p.pixels.size(); ++i) {
    const uint8_t c = p.pixels[i];
    const uint32_t key = uint32_t(prefix) << 8 | c;
    if (const auto found = strings.find(key); found != strings.end()) {
      prefix = found->second;
      continue;
    }
    codes.Put(prefix);
    if (next < 4096) {
      strings.emplace(key, next++);
    } else {
      codes.Put(kClear);
      strings.clear();
      next = kEnd + 1;
    }
    prefix = c;
  }
  codes.Put(prefix);
  codes.Put(kEnd);
  codes.Flush();

  out.push_back(kMinSize);
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

}  // namespace qvx::datagen
