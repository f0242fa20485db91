// GIFVIEW: the DOS steps, the row order, and the writes into the planes.
#include "toolbox/picture/gif.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>

#include "toolbox/engine_dos.h"

namespace qvx {

namespace {

static_assert(std::endian::native == std::endian::little, "row conversion reads 8 pixels as one word");

constexpr uint16_t kWorkParagraphs = 4106;  // 65,696 bytes
constexpr uint32_t kWorkZeroed = 65536;

//   pass  first row  step
//   0     top        8
//   1     top + 4    8
//   2     top + 2    4
//   3     top + 1    2
constexpr int kPassStart[4] = {0, 4, 2, 1};
// For an image of 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
constexpr int kPassStep[4] = {8, 8, 4, 2};

// GIFROW: the row order. Rows past the image's last (only in damaged data)
// are decoded but not drawn.
class GifRows : public LzwOutput {
 public:
  GifRows(const GifHead& head, uint8_t* buffer, int yoff, int bottom)
      : head_(head), yoff_(yoff), bottom_(bottom), image_row_(head.top), end_row_(head.top + head.height) {
    row = buffer;
    left = head.left;
    end = head.left + head.width;
    step_ = head.interlaced ? kPassStep[0] : 1;
  }

  // The decoder calls this when the row buffer is full. Returning false ends the decoding early,
  // which Decode() counts as success. Interlaced images do not stop early, because a later pass
  // returns to rows further up that may lie in the window.
  bool FinishRow() override {
    if (!done_) Plot(image_row_);
    if (!head_.interlaced) {
      ++image_row_;
      // Once set, further rows are not plotted, which keeps MemoryRows inside its width x height
      // array.
      if (image_row_ >= end_row_) done_ = true;
      // The rows below the window are not decoded at all.
      return image_row_ + yoff_ <= bottom_;
    }
    if (done_) return true;
    image_row_ += step_;
    // A pass with no rows in a short image begins and ends at once.
    while (image_row_ >= end_row_) {
      // With a height of 1, row 0 is followed by the starts 4, 2 and 1, all past the end, so the
      // loop runs through to pass 3 and finishes the image.
      if (pass_ == 3) {
        done_ = true;
        break;
      }
      ++pass_;
      image_row_ = head_.top + kPassStart[pass_];
      step_ = kPassStep[pass_];
    }
    return true;
  }

 protected:
  virtual void Plot(int image_row) = 0;
  const GifHead& head_;

 private:
  int yoff_ = 0, bottom_ = 0;
  int image_row_ = 0, end_row_ = 0;
  int pass_ = 0, step_ = 1;
  bool done_ = false;
};

class ScreenRows : public GifRows {
 public:
  ScreenRows(Toolbox& t, const GifHead& head, uint8_t* buffer, const GifWindow& w)
      : GifRows(head, buffer, w.yoff, w.y2), t_(t), w_(w) {}

 private:
  void Plot(int image_row) override { GIFPLOT(t_, row, image_row, head_, w_); }
  Toolbox& t_;
  const GifWindow& w_;
};

// The bottom of INT_MAX makes the window test in FinishRow() hold for each row, so the whole image
// is decoded.
class MemoryRows : public GifRows {
 public:
  MemoryRows(const GifHead& head, uint8_t* buffer, std::vector<uint8_t>& out)
      : GifRows(head, buffer, 0, INT_MAX), out_(out) {}

 private:
  void Plot(int image_row) override {
    const size_t y = size_t(image_row - head_.top);
    // The row buffer is indexed by logical column, so the image's pixels begin at head_.left,
    // while the output has no margin.
    std::memcpy(out_.data() + y * head_.width, row + head_.left, head_.width);
  }
  std::vector<uint8_t>& out_;
};

struct GifWork {
  LzwDecoder lzw;
  std::array<uint8_t, kGifRowBuffer> row{};
};

// GIFDECOD after the head: LZWINIT, then LZWDECOD.
int16_t Decode(GifInput& in, const GifHead& head, GifWork& work, GifRows& rows) {
  const int m = in.Byte();
  // 12 bits or more leave no room for the clear and end codes.
  if (!LzwDecoder::MinCodeSizeValid(m)) return in.Error() ? in.Error() : gif_error::kBlock;
  work.lzw.Init(m);
  GifDataBlocks data(in);
  data.Start();
  switch (work.lzw.Decode(data, rows)) {
    case LzwResult::kEnd:
    case LzwResult::kStopped:
      return gif_error::kNone;
    case LzwResult::kBadCode:
      return gif_error::kBadCode;
    case LzwResult::kInputFailed:
      break;
  }
  // End of file and a failed read both arrive as kInputFailed; the input's own state tells them
  // apart.
  return in.EndOfFile() ? gif_error::kEndOfFile : in.Error();
}

class DosInput : public GifInput {
 public:
  DosInput(Machine& m, uint16_t handle, engine_dos::CriticalGuard& guard)
      : m_(m), handle_(handle), guard_(guard) {}

 protected:
  bool ReadFile(std::span<uint8_t> into, size_t& got) override {
    got = 0;
    if (const int16_t code = guard_.Outcome(engine_dos::Read(m_, handle_, into, got))) {
      SetError(code);
      // Fill() gets false and does not mark the end of the file, so the code set here is reported
      // rather than -1.
      got = 0;
      return false;
    }
    return true;
  }

 private:
  Machine& m_;
  uint16_t handle_;
  engine_dos::CriticalGuard& guard_;
};

// Bit p of each of the 8 pixels in `eight` gathered into one plane byte,
// the first pixel in bit 7.
inline uint8_t PlaneByte(uint64_t eight, int p) {
  // After the mask, pixel i is a single bit at 8i. The multiplier has bits at 9k, and k = 7 - i
  // moves that bit to 63 - i, which the shift turns into bit 7 - i. No two products share a bit,
  // so nothing carries. Pixels 1,0,0,0,0,0,0,1 with p = 0 give 81h.
  return uint8_t((((eight >> p) & 0x0101010101010101ull) * 0x8040201008040201ull) >> 56);
}

}  // namespace

int16_t GIFERROR(Toolbox& t) { return t.picture.gif_error; }

bool GIFCLIP(int16_t xoff, int16_t yoff, int16_t x1, int16_t y1, int16_t x2, int16_t y2, GifWindow& w) {
  w.xoff = xoff;
  w.yoff = yoff;
  w.x1 = std::min(x1, x2);
  w.x2 = std::max(x1, x2);
  w.y1 = std::min(y1, y2);
  w.y2 = std::max(y1, y2);
  // This test must precede the clamping: columns 700 to 800 would otherwise become 700 to 639, an
  // inverted window.
  if (w.x2 < 0 || w.x1 > 639 || w.y2 < 0 || w.y1 > 349) return false;
  w.x1 = std::max(w.x1, 0);
  w.y1 = std::max(w.y1, 0);
  w.x2 = std::min(w.x2, 639);
  w.y2 = std::min(w.y2, 349);
  return true;
}

// Only the top two bits of each component count. For example, AAh, 55h, 00h gives 04h for red and
// 10h for green, together 14h.
uint8_t GifEgaValue(uint8_t r, uint8_t g, uint8_t b) {
  //   red 7 -> 04h  red 6 -> 20h  green 7 -> 02h  green 6 -> 10h  blue 7 -> 01h  blue 6 -> 08h
  return uint8_t((r & 0x80 ? 0x04 : 0) | (r & 0x40 ? 0x20 : 0) | (g & 0x80 ? 0x02 : 0) |
                 (g & 0x40 ? 0x10 : 0) | (b & 0x80 ? 0x01 : 0) | (b & 0x40 ? 0x08 : 0));
}

void GIFPAL(Toolbox& t, const GifHead& head) {
  for (int i = 0; i < head.colours; ++i) {
    const uint8_t* c = head.palette.data() + 3 * i;
    Regs r;
    // BIOS function 10h, subfunction 00h sets one palette register: BL is the register, BH the
    // value. ReadGifHead() caps the count at 16, so i stays within the registers.
    r.ax = 0x1000;
    r.bx = uint16_t(i | (GifEgaValue(c[0], c[1], c[2]) << 8));
    t.m.Int10(r);
  }
}

// Splits the visible span at byte boundaries: a partial byte, whole bytes, then another partial
// byte. Columns 5 to 30 are drawn as 5-7, two whole bytes for 8-23, and 24-30.
void GIFPLOT(Toolbox& t, const uint8_t* row, int image_row, const GifHead& head, const GifWindow& w) {
  const int sy = image_row + w.yoff;
  if (sy < w.y1 || sy > w.y2) return;
  // From here a and b are screen columns; subtracting w.xoff gives the index into the row. The
  // clipped window keeps them in 0..639, so at most 80 whole bytes go into each lane.
  int a = std::max(head.left + w.xoff, w.x1);
  const int b = std::min(head.left + head.width - 1 + w.xoff, w.x2);
  if (a > b) return;
  Video& v = t.m.video;
  const uint16_t base = uint16_t(sy * 80);
  auto seq = [&](uint8_t mask) { t.m.OutW(0x3C4, uint16_t(0x02 | (mask << 8))); };
  auto bit_mask = [&](uint8_t mask) { t.m.OutW(0x3CE, uint16_t(0x08 | (mask << 8))); };

  // A byte that holds only some of the row's pixels: under a bit mask, over
  // latches loaded by one read.
  auto partial = [&](int from, int to) {
    uint8_t planes[4] = {};
    uint8_t mask = 0;
    for (int x = from; x <= to; ++x) {
      const uint8_t px = row[x - w.xoff];
      const uint8_t bit = uint8_t(0x80 >> (x & 7));
      mask |= bit;
      for (int p = 0; p < 4; ++p)
        if (px & (1 << p)) planes[p] |= bit;
    }
    const uint16_t at = uint16_t(base + from / 8);
    bit_mask(mask);
    // The value is dropped; the read matters because it loads the latches of all four planes. The
    // pixels outside the mask are written back from them, so this must come before the first
    // write.
    v.Read(at);
    for (int p = 0; p < 4; ++p) {
      seq(uint8_t(1 << p));
      v.Write(at, planes[p]);
    }
    bit_mask(0xFF);
  };

  if (a % 8 != 0) {
    // a | 7 is the last column of the byte. If the span ends inside this byte, a becomes b + 1 and
    // both later steps are skipped.
    const int to = std::min(b, a | 7);
    partial(a, to);
    a = to + 1;
  }
  const int whole = a <= b ? (b - a + 1) / 8 : 0;
  if (whole > 0) {
    uint8_t lanes[4][80];
    const uint8_t* src = row + (a - w.xoff);
    for (int j = 0; j < whole; ++j) {
      uint64_t eight;
      std::memcpy(&eight, src + 8 * j, 8);
      lanes[0][j] = PlaneByte(eight, 0);
      lanes[1][j] = PlaneByte(eight, 1);
      lanes[2][j] = PlaneByte(eight, 2);
      lanes[3][j] = PlaneByte(eight, 3);
    }
    // Whole bytes need the full bit mask, whatever the last engine left.
    bit_mask(0xFF);
    const uint16_t at = uint16_t(base + a / 8);
    for (int p = 0; p < 4; ++p) {
      seq(uint8_t(1 << p));
      v.WriteBytes(at, std::span<const uint8_t>(lanes[p], size_t(whole)));
    }
    a += whole * 8;
  }
  if (a <= b) partial(a, b);
  seq(0x0F);
  bit_mask(0xFF);
}

int16_t GifShow(Toolbox& t, GifInput& in, const GifWindow& w, int16_t keep) {
  GifHead head;
  int16_t e = ReadGifHead(in, head);
  // After a failed read the bytes come back as zeros, which the head parser may report as a format
  // error, so the input's own code takes precedence.
  if (in.Error()) e = in.Error();
  if (e) return e;
  // Without a global table head.palette is still all zeros, and loading it would turn the
  // registers black.
  if (keep != 1 && head.has_global) GIFPAL(t, head);
  auto work = std::make_unique<GifWork>();
  ScreenRows rows(t, head, work->row.data(), w);
  return Decode(in, head, *work, rows);
}

GifPicture DecodeGif(std::span<const uint8_t> file) {
  GifPicture pic;
  GifMemoryInput in(file);
  // The first piece must be loaded before the head is read, since Byte() gives 0 from an empty
  // buffer.
  in.Fill();
  pic.error = ReadGifHead(in, pic.head);
  if (pic.error) return pic;
  pic.indexes.assign(size_t(pic.head.width) * pic.head.height, 0);
  auto work = std::make_unique<GifWork>();
  MemoryRows rows(pic.head, work->row.data(), pic.indexes);
  pic.error = Decode(in, pic.head, *work, rows);
  return pic;
}

int16_t GIFVIEW(Toolbox& t, const std::string& name, int16_t xoff, int16_t yoff, int16_t x1, int16_t y1,
                int16_t x2, int16_t y2, int16_t keep) {
  // A reference to the stored code, so each assignment below is at once what GIFERROR() returns.
  int16_t& err = t.picture.gif_error;
  err = 0;
  engine_dos::CriticalGuard guard(t.m);  // GIFCRIT; GIFCRITX on every return

  uint16_t segment = 0;
  if ((err = guard.Outcome(engine_dos::Allocate(t.m, kWorkParagraphs, segment)))) return -1;  // GIFALLOC
  for (uint8_t& b : t.m.memory.Window(Linear(segment, 0), kWorkZeroed)) b = 0;  // GIFCLEAR
  // A failure to free is recorded only when no earlier error is, so the first cause is the one
  // reported.
  auto free_work = [&] {  // GIFFREE
    const int16_t e = guard.Outcome(engine_dos::Free(t.m, segment));
    if (e && !err) err = e;
  };

  GifWindow w;
  if (!GIFCLIP(xoff, yoff, x1, y1, x2, y2, w)) {
    free_work();
    return err ? -1 : 0;
  }

  uint16_t handle = 0;
  // Without a zero byte find() gives npos, and the whole name is used.
  const std::string_view chars = std::string_view(name).substr(0, name.find('\0'));  // FARNAME
  if ((err = guard.Outcome(engine_dos::OpenRead(t.m, chars, handle)))) {  // GIFOPEN
    free_work();
    return -1;
  }
  auto in = std::make_unique<DosInput>(t.m, handle, guard);
  // An empty file passes Fill() and is then refused by its signature, as its bytes read as 0.
  if (in->Fill()) err = GifShow(t, *in, w, keep);
  else err = in->Error();

  // The handle is closed and the block freed whether or not the drawing succeeded, and a close
  // error does not replace an earlier one.
  const int16_t closed = guard.Outcome(engine_dos::Close(t.m, handle));  // GIFCLOSE
  if (closed && !err) err = closed;
  free_work();
  return err ? -1 : 0;
}

}  // namespace qvx
