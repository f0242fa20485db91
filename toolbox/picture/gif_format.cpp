/*
 * Turns a stream of file pieces into a checked image head and then into byte spans for the LZW
 * decoder. The caller fills the buffer once, ReadGifHead() takes bytes up to the image flags, and
 * GifDataBlocks goes on from the same position after the minimum code size. Its spans point
 * straight into the input buffer, so a refill replaces what they showed.
 */
#include "toolbox/picture/gif_format.h"

#include <algorithm>
#include <cstring>

namespace qvx {

bool GifInput::Fill() {
  size_t got = 0;
  const bool ok = ReadFile(buffer_, got);
  pos_ = 0;
  count_ = ok ? std::min(got, buffer_.size()) : 0;
  if (ok && count_ == 0) eof_ = true;
  return ok;
}

bool GifMemoryInput::ReadFile(std::span<uint8_t> into, size_t& got) {
  got = std::min(into.size(), file_.size() - at_);
  if (got) std::memcpy(into.data(), file_.data() + at_, got);
  at_ += got;
  return true;
}

// GIFHEAD
int16_t ReadGifHead(GifInput& in, GifHead& head) {
  // GIFSIG
  static constexpr char kSig[] = "GIF87a";
  for (int i = 0; i < 6; ++i)
    if (in.Byte() != uint8_t(kSig[i])) return gif_error::kSignature;

  // GIFSCRN
  head.screen_width = in.Word();
  head.screen_height = in.Word();
  const uint8_t flags = in.Byte();
  head.has_global = (flags & 0x80) != 0;
  // Size bits of 3 give 16 colours and 4 give 32, refused here before the table could overrun the
  // palette's 48 bytes.
  const int colours = 2 << (flags & 7);
  if (colours > 16) return gif_error::kScreen;
  head.colours = colours;
  head.background = in.Byte();
  if (in.Byte() != 0) return gif_error::kScreen;
  if (head.has_global)
    for (int i = 0; i < colours * 3; ++i) head.palette[size_t(i)] = in.Byte();

  // GIFIMAGE
  for (;;) {
    const uint8_t introducer = in.Byte();
    if (introducer == 0x2C) break;
    if (introducer != 0x21) return gif_error::kBlock;
    in.Byte();  // label
    // Past the end of the file the sizes read as 0, which ends the skip.
    for (uint8_t size = in.Byte(); size != 0; size = in.Byte())
      for (int i = 0; i < size; ++i) in.Byte();
  }
  head.left = in.Word();
  head.top = in.Word();
  head.width = in.Word();
  // The sum is an int and cannot wrap; 1000 + 536 just fits.
  if (head.left + head.width > kGifRowBuffer) return gif_error::kBlock;
  head.height = in.Word();
  const uint8_t image_flags = in.Byte();
  if (image_flags & 0x80) return gif_error::kBlock;
  // An empty image has no row to end; the decoder would run past its row.
  if (head.width == 0 || head.height == 0) return gif_error::kBlock;
  head.interlaced = (image_flags & 0x40) != 0;
  return gif_error::kNone;
}

void GifDataBlocks::Start() {
  block_left_ = 0;
  zeros_ = false;
  TakeSize();
  SetSpan();
}

void GifDataBlocks::TakeSize() {
  if (!in_.Failed()) block_left_ = in_.Byte();
}

void GifDataBlocks::SetSpan() {
  // A span stops at the end of the sub-block or of the buffer, whichever is nearer. A 255-byte
  // sub-block with 100 bytes buffered gives 100, then 155 after the refill.
  const size_t n = std::min(block_left_, in_.Available());
  if (n == 0 && (block_left_ != 0 || in_.Failed())) {
    // The file ended (or failed) inside the data.
    zeros_ = true;
    next = kZeros.data();
    limit = next + kZeros.size();
    return;
  }
  span_start_ = next = in_.Here();
  limit = next + n;
}

void GifDataBlocks::Refill() {
  if (zeros_) {
    next = kZeros.data();
    limit = next + kZeros.size();
    return;
  }
  const size_t taken = size_t(next - span_start_);
  block_left_ -= taken;
  in_.Consume(taken);
  if (block_left_ == 0) TakeSize();
  SetSpan();
}

}  // namespace qvx
