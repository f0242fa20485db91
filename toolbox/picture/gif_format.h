#pragma once
// The GIF87a container as the decoder reads it, apart from the LZW codec.
//
//   "GIF87a"
//   screen    width, height (16 bits), flags (bit 7 global table, bits 0-2
//             size n: 2^(n+1) entries), background index, aspect (must be 0)
//   table     R, G, B per entry (at most 16 entries here)
//   blocks    21h label sub-blocks... 00   an extension, skipped
//             2Ch                          the image descriptor
//             anything else (3Bh too)      refused
//   image     left, top, width, height (16 bits), flags (bit 7 local table,
//             refused; bit 6 interlaced), minimum code size, data sub-blocks
//
// All words little-endian. The reader takes the file in 32,768-byte pieces
// and refills as soon as a piece's last byte is taken; a refill that gives
// no bytes marks the end of the file, after which every byte reads as 0.
#include <array>
#include <cstdint>
#include <span>

#include "toolbox/picture/lzw.h"

namespace qvx {

// The decoder's error codes (GIFERROR).
namespace gif_error {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kEndOfFile = -1;   // the file ended before the end code
inline constexpr int16_t kBadCode = -2;     // a code above the next free code
inline constexpr int16_t kSignature = -3;   // not "GIF87a"
inline constexpr int16_t kScreen = -4;      // more than 16 colours, or aspect not 0
inline constexpr int16_t kBlock = -5;       // a bad block, a local table, an image too wide
inline constexpr int16_t kDosBase = 100;    // + DOS's extended error
}  // namespace gif_error

inline constexpr int kGifRowBuffer = 1536;  // logical columns 0..1535
inline constexpr size_t kGifInputBuffer = 32768;

// The input buffer. ReadFile() is the one place bytes come from: the DOS
// read in the engine, a copy from memory in the tests and fuzzers.
class GifInput {
 public:
  virtual ~GifInput() = default;

  // GIFFILL: false when the read failed (the error code is then set).
  bool Fill();
  // GIFBYTE, GIFWORD.
  uint8_t Byte() {
    if (pos_ >= count_) return 0;
    const uint8_t b = buffer_[pos_++];
    if (pos_ == count_) Fill();
    return b;
  }
  uint16_t Word() {
    const uint8_t lo = Byte();
    return uint16_t(lo | (Byte() << 8));
  }

  bool EndOfFile() const { return eof_; }
  int16_t Error() const { return error_; }
  void SetError(int16_t e) { error_ = e; }
  bool Failed() const { return eof_ || error_ != 0; }

  // The unread part of the buffer, and taking n bytes of it without Byte().
  const uint8_t* Here() const { return buffer_.data() + pos_; }
  size_t Available() const { return count_ - pos_; }
  void Consume(size_t n) {
    pos_ += n;
    if (n != 0 && pos_ == count_) Fill();
  }

 protected:
  // Reads up to into.size() bytes; sets the error code and returns false
  // when the read itself failed.
  virtual bool ReadFile(std::span<uint8_t> into, size_t& got) = 0;

 private:
  std::array<uint8_t, kGifInputBuffer> buffer_{};
  size_t pos_ = 0, count_ = 0;
  bool eof_ = false;
  int16_t error_ = 0;
};

// A file already in memory.
class GifMemoryInput : public GifInput {
 public:
  explicit GifMemoryInput(std::span<const uint8_t> file) : file_(file) {}

 protected:
  bool ReadFile(std::span<uint8_t> into, size_t& got) override;

 private:
  std::span<const uint8_t> file_;
  size_t at_ = 0;
};

struct GifHead {
  uint16_t screen_width = 0, screen_height = 0;  // read, not used
  bool has_global = false;
  int colours = 0;               // 2 to 16
  uint8_t background = 0;        // read, not used
  std::array<uint8_t, 16 * 3> palette{};  // R, G, B per entry
  uint16_t left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
};

// GIFHEAD: signature, screen descriptor and table, blocks up to the image
// descriptor. 0, or -3, -4, -5.
int16_t ReadGifHead(GifInput& in, GifHead& head);

// The image's data sub-blocks as LZW input. Start() reads the first size
// byte; once a sub-block's last byte is taken the next size byte is taken at
// once. A zero size (the block terminator among them) is not the end of the
// data: the next size is read only when another byte is needed. When the
// file has ended or failed the codes read as zeros, and Failed() says so.
class GifDataBlocks : public LzwInput {
 public:
  explicit GifDataBlocks(GifInput& in) : in_(in) {}
  void Start();
  void Refill() override;
  bool Failed() const override { return in_.Failed(); }

 private:
  void TakeSize();
  void SetSpan();

  GifInput& in_;
  size_t block_left_ = 0;
  const uint8_t* span_start_ = nullptr;
  bool zeros_ = false;
  static constexpr std::array<uint8_t, 64> kZeros{};
};

}  // namespace qvx
