// The picture files of the installation: PCX and GIF87a in the EGA colours.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "tools/datagen/picture.h"

namespace qvx::datagen {

// Bits 0, 1 and 2 of a colour add 170 of blue, green and red, and bit 3 adds 85 to all three, so
// 12 is 255, 85, 85. Colour 6 breaks the pattern: its green is halved to give brown.
const uint8_t kEgaRgb[16][3] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};

namespace {

// Low byte first, as both formats store their words: 640 becomes 80h 02h.
void Word(std::vector<uint8_t>& out, int v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}

// Runs of at most 63; a single byte with its top two bits set needs a count too.
void RunLengthLine(std::vector<uint8_t>& out, const std::vector<uint8_t>& line) {
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
    // Three bytes FFh become C3h FFh and a lone FFh becomes C1h FFh, but a lone 7Fh stands as it
    // is. A hundred zeros make two runs, 63 and 37: FFh 00h E5h 00h.
    if (n > 1 || (line[i] & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | n));
    out.push_back(line[i]);
    i += n;
  }
}

// LSB-first code packing, with the code width the decoder will use: it
// adds its entry one code after the coder, so its width is followed here.
class CodeWriter {
 public:
  CodeWriter(std::vector<uint8_t>& data, int min_size) : data_(data), min_size_(min_size) { Reset(); }

  void Put(int code) {
    // At most 7 bits wait here between calls and a code has at most 12, so 32 bits are ample.
    acc_ |= uint32_t(code) << fill_;
    fill_ += bits_;
    while (fill_ >= 8) {
      data_.push_back(uint8_t(acc_ & 0xFF));
      acc_ >>= 8;
      fill_ -= 8;
    }
    // The clear code itself goes out at the old width; only the codes after it use the new one.
    if (code == (1 << min_size_)) {
      Reset();
    } else if (first_) {
      // The first code after a clear has no string before it to extend, so the decoder adds no
      // entry for it.
      first_ = false;
    } else if (decoder_next_ < 4096) {
      ++decoder_next_;
      // With minimum size 4 the count starts at 18 and reaches 32 with the 15th code after a
      // clear, so the 16th is the first of 6 bits. At 12 bits the width stays put.
      if (decoder_next_ == (1 << bits_) && bits_ < 12) ++bits_;
    }
  }
  // Pads the last byte with 0 bits, so it belongs after the end code and nowhere earlier.
  void Flush() {
    if (fill_ > 0) data_.push_back(uint8_t(acc_ & 0xFF));
    acc_ = 0;
    fill_ = 0;
  }

 private:
  void Reset() {
    bits_ = min_size_ + 1;
    decoder_next_ = (1 << min_size_) + 2;
    first_ = true;
  }
  std::vector<uint8_t>& data_;
  int min_size_;
  int bits_ = 0, decoder_next_ = 0;
  bool first_ = true;
  uint32_t acc_ = 0;
  int fill_ = 0;
};

}  // namespace

std::vector<uint8_t> PcxFile(const Picture& p) {
  // 50 pixels would fit in 7 bytes but take 8 here.
  const int plane_line = (p.width + 15) / 16 * 2;  // even, as the format wants
  std::vector<uint8_t> out(128, 0);
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 1;
  auto put = [&](size_t at, int v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t((v >> 8) & 0xFF);
  };
  // The window starts at 0, 0 in the zeroed header and its far corner is inclusive, hence the
  // minus 1.
  put(8, p.width - 1);
  put(10, p.height - 1);
  put(12, 75);
  put(14, 75);
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 3; ++k) out[size_t(16 + 3 * c + k)] = kEgaRgb[c][k];
  out[65] = 4;
  // Readers split the data into planes by this length, so it must match the line the loop below
  // encodes.
  put(66, plane_line);
  put(68, 1);
  std::vector<uint8_t> line(static_cast<size_t>(plane_line));
  for (int y = 0; y < p.height; ++y)
    for (int plane = 0; plane < 4; ++plane) {
      // Bits are ORed in, so those of the plane before must go first.
      std::fill(line.begin(), line.end(), 0);
      for (int x = 0; x < p.width; ++x)
        if (p.pixels[size_t(y) * size_t(p.width) + size_t(x)] >> plane & 1) line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      RunLengthLine(out, line);
    }
  return out;
}

std::vector<uint8_t> GifFile(const Picture& p) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
  Word(out, p.width);
  Word(out, p.height);
  out.push_back(0xB3);  // a global table of 16, 4 bits of colour resolution
  out.push_back(0);
  out.push_back(0);
  for (const auto& rgb : kEgaRgb) out.insert(out.end(), rgb, rgb + 3);
  out.push_back(0x2C);
  Word(out, 0);
  Word(out, 0);
  Word(out, p.width);
  Word(out, p.height);
  out.push_back(0);

  constexpr int kMin = 4, kClear = 16, kEnd = 17;
  std::vector<uint8_t> data;
  CodeWriter codes(data, kMin);
  std::unordered_map<uint32_t, int> table;
  int next = kEnd + 1;
  codes.Put(kClear);
  // w is the code of the string matched so far; for a single pixel that is its colour.
  int w = p.pixels.empty() ? 0 : p.pixels[0];
  for (size_t i = 1; i < p.pixels.size(); ++i) {
    const uint8_t c = p.pixels[i];
    // Prefix code and next pixel in one number: the colour fits the low 8 bits, so no two pairs
    // collide.
    const uint32_t key = uint32_t(w) << 8 | c;
    if (auto found = table.find(key); found != table.end()) {
      w = found->second;
      continue;
    }
    // Pixels 1 1 1 1 give the codes 16, 1, 18, 1, 17: the first miss stores "1 1" as 18, which the
    // next two pixels then match.
    codes.Put(w);
    if (next < 4096) {
      table[key] = next++;
    } else {
      // With all 4096 codes used, both sides start over. No pixel is lost, as c opens the next
      // string in either case.
      codes.Put(kClear);
      table.clear();
      next = kEnd + 1;
    }
    w = c;
  }
  // The loop writes a string only when the next pixel breaks it, so the last one is still pending.
  codes.Put(w);
  codes.Put(kEnd);
  codes.Flush();

  out.push_back(kMin);
  // The data goes in blocks of up to 255 bytes, each led by its length; the zero length after the
  // loop ends them.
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
