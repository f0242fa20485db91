/*
 * Scrolls, saves and restores screen rectangles in the planar 16-colour modes by driving the
 * adapter's registers directly. Horizontally a rectangle is a masked left byte, whole middle bytes
 * and a masked right byte. SETPAGE sets the row length and segment that the other routines address
 * with. SAVERECT copies the planes into a DOS block and lists it as live; RESTRECT or
 * FreeSaveBlock then uses that handle up, once. The drawing routines rely on write mode 0 and
 * leave the bit mask and map mask fully open.
 */
#include "toolbox/savearea.h"

#include <algorithm>
#include <utility>

namespace qvx {

namespace {

// Indexed by x & 7, bit 7 being the leftmost pixel. A left edge at x = 10 gives 3Fh, pixels 2-7 of
// its byte; a right edge at x = 20 gives F8h, pixels 0-4.
constexpr uint8_t kLeftMask[8] = {0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr uint8_t kRightMask[8] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};
constexpr uint16_t kSignature = 'Q' | ('Z' << 8);

// The engine addresses video memory as segment:offset; the adapter window
// starts at A000h, so another segment is an offset into the same planes.
uint16_t VideoOffset(const Toolbox& t, uint16_t offset) {
  // Segment A7D0h, for example, adds 7D00h to the offset; the sum wraps at 64K.
  return uint16_t(((t.screen.segment - 0xA000) << 4) + offset);
}
uint8_t VRead(Toolbox& t, uint16_t offset) { return t.m.video.Read(VideoOffset(t, offset)); }
void VWrite(Toolbox& t, uint16_t offset, uint8_t v) { t.m.video.Write(VideoOffset(t, offset), v); }

void SelectGc(Toolbox& t, uint8_t index) { t.m.Out(0x3CE, index); }
void GcData(Toolbox& t, uint8_t v) { t.m.Out(0x3CF, v); }
void SelectSeq(Toolbox& t, uint8_t index) { t.m.Out(0x3C4, index); }
void SeqData(Toolbox& t, uint8_t v) { t.m.Out(0x3C5, v); }

// In write mode 1 a write stores the four latches that the last read filled, so one read and one
// write move 8 pixels in all planes. The map mask must be opened here because EDGECOPY leaves only
// plane 3 enabled.
void WMODE1(Toolbox& t) {
  SelectGc(t, 5);
  if (t.profile.write_mode_keeps_bits) {
    const uint8_t mode = t.m.In(0x3CF);
    GcData(t, uint8_t((mode & ~3) | 1));
  } else {
    GcData(t, 1);
  }
  SelectSeq(t, 2);
  SeqData(t, 0x0F);
}

void WMODE0(Toolbox& t) {
  SelectGc(t, 5);
  if (t.profile.write_mode_keeps_bits) {
    const uint8_t mode = t.m.In(0x3CF);
    GcData(t, uint8_t(mode & ~3));
  } else {
    GcData(t, 0);
  }
}

// One strip of bytes to copy: the offsets of its first row, and a stride that is negative when the
// copy runs upwards.
struct ScrollWork {
  uint16_t source = 0, destination = 0;
  int rows = 0;
  int stride = 0;
};

void EDGECOPY(Toolbox& t, const ScrollWork& w, uint8_t mask) {
  SelectGc(t, 8);
  GcData(t, mask);
  // Both index registers stay on these choices through the loop, so GcData picks the plane to read
  // and SeqData the plane to write.
  SelectGc(t, 4);
  SelectSeq(t, 2);
  uint16_t src = w.source, dst = w.destination;
  for (int r = 0; r < w.rows; ++r) {
    uint8_t planes[4];
    for (uint8_t p = 0; p < 4; ++p) {
      GcData(t, p);
      planes[p] = VRead(t, src);
    }
    // Loads the latches with the destination byte; the pixels outside the bit mask are written
    // back from them and so keep their colour.
    VRead(t, dst);
    for (uint8_t p = 0; p < 4; ++p) {
      SeqData(t, uint8_t(1 << p));
      VWrite(t, dst, planes[p]);
    }
    src = uint16_t(src + w.stride);
    dst = uint16_t(dst + w.stride);
  }
}

uint32_t BlockAddress(uint16_t segment, uint16_t offset) { return Linear(segment, offset); }

// Marks a live block consumed; false for a handle that holds none.
bool TakeBlock(Toolbox& t, uint16_t segment) {
  auto live = std::find(t.screen.live_blocks.begin(), t.screen.live_blocks.end(), segment);
  // Only a block this engine saved and has not restored yet is looked at:
  // a stale handle's memory may already belong to someone else.
  if (live == t.screen.live_blocks.end()) return false;
  Memory& mem = t.m.memory;
  if (mem.Read16(BlockAddress(segment, 0)) != kSignature) return false;
  // The signature goes as well as the list entry, so a second restore or free with this handle
  // fails.
  mem.Write16(BlockAddress(segment, 0), 0);
  t.screen.live_blocks.erase(live);
  return true;
}

}  // namespace

void SETPAGE(Toolbox& t, int16_t bytes_per_row, int16_t page_offset) {
  t.screen.bytes_per_row = uint16_t(bytes_per_row);
  // A byte offset becomes paragraphs: 32000 / 16 is 7D0h, giving segment A7D0h. The unsigned cast
  // lets offsets above 32767 arrive as negative numbers; a remainder below 16 is dropped.
  t.screen.segment = uint16_t(0xA000 + uint16_t(page_offset) / 16);
}

void SCROLLWIN(Toolbox& t, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t step) {
  if (t.profile.scrollwin_orders_corners) {
    if (y1 > y2) std::swap(y1, y2);
    if (x1 > x2) std::swap(x1, x2);
  }
  const int bpr = t.screen.bytes_per_row;
  // The copy starts at the end the picture moves towards, so each source row is read before it is
  // overwritten. With y1 = 10, y2 = 20 and step 2, rows 12-20 go to 10-18 in that order, and rows
  // 19 and 20 keep their old contents.
  const int first_row = step >= 0 ? y1 : y2;
  ScrollWork w;
  w.stride = step >= 0 ? bpr : -bpr;
  w.rows = (y2 - y1 + 1) - (step >= 0 ? step : -step);
  // A step as large as the window's height leaves no row to move.
  if (w.rows <= 0) return;
  const uint16_t dst_row = uint16_t(first_row * bpr);
  const uint16_t src_row = uint16_t((first_row + step) * bpr);
  uint8_t left = kLeftMask[x1 & 7];
  const uint8_t right = kRightMask[x2 & 7];
  // Bytes from the left edge's byte to the right edge's: x1 = 10 and x2 = 37 give 3, so byte 1 is
  // the left edge, 2 and 3 the middle, 4 the right.
  const int span = (x2 - (x1 & ~7)) / 8;
  // Both edges share a byte, so only the common pixels count: x from 10 to 13 gives 3Fh & FCh =
  // 3Ch.
  if (span == 0) left = uint8_t(left & right);

  w.source = uint16_t(src_row + x1 / 8);
  w.destination = uint16_t(dst_row + x1 / 8);
  EDGECOPY(t, w, left);
  if (span >= 2) {
    WMODE1(t);
    uint16_t src = uint16_t(w.source + 1), dst = uint16_t(w.destination + 1);
    for (int r = 0; r < w.rows; ++r) {
      for (int b = 0; b < span - 1; ++b) {
        VRead(t, uint16_t(src + b));
        // The 0 is a dummy, as write mode 1 ignores the processor's byte.
        VWrite(t, uint16_t(dst + b), 0);
      }
      src = uint16_t(src + w.stride);
      dst = uint16_t(dst + w.stride);
    }
    WMODE0(t);
  }
  if (span >= 1) {
    ScrollWork e = w;
    e.source = uint16_t(w.source + span);
    e.destination = uint16_t(w.destination + span);
    EDGECOPY(t, e, right);
  }
  // Otherwise the edge's bit mask and single plane would limit whatever is drawn next.
  SelectGc(t, 8);
  GcData(t, 0xFF);
  SelectSeq(t, 2);
  SeqData(t, 0x0F);
}

int16_t SAVERECT(Toolbox& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& handle) {
  SelectGc(t, 4);
  const uint16_t width = uint16_t(x2 / 8 - x1 / 8 + 1);
  const uint16_t rows = uint16_t(y2 - y1 + 1);
  const uint16_t plane_bytes = uint16_t(rows * width);
  // Paragraphs per plane, with room for the 12-byte header: 30 plane bytes give 42 / 16 + 1 = 3.
  // The planes get equal shares, so plane p starts p * units paragraphs into the block.
  const uint16_t units = uint16_t((uint16_t(plane_bytes + 12) / 16) + 1);
  uint16_t segment = 0;
  if (t.m.dos.Allocate(uint16_t(4 * units), segment) != 0) return -1;
  handle = int16_t(segment);
  t.screen.live_blocks.push_back(segment);

  Memory& mem = t.m.memory;
  const uint16_t top_left = uint16_t(y1 * t.screen.bytes_per_row + x1 / 8);
  mem.Write16(BlockAddress(segment, 0), kSignature);
  mem.Write16(BlockAddress(segment, 2), uint16_t(x1));
  mem.Write16(BlockAddress(segment, 4), uint16_t(x2));
  mem.Write16(BlockAddress(segment, 6), top_left);
  mem.Write16(BlockAddress(segment, 8), rows);
  mem.Write16(BlockAddress(segment, 10), units);
  for (uint8_t p = 0; p < 4; ++p) {
    GcData(t, p);
    const uint16_t seg = uint16_t(segment + p * units);
    // Only plane 0 has the header in front of its data.
    uint16_t out = p == 0 ? 12 : 0;
    uint16_t screen = top_left;
    for (uint16_t r = 0; r < rows; ++r, screen = uint16_t(screen + t.screen.bytes_per_row))
      for (uint16_t b = 0; b < width; ++b) mem.Write8(BlockAddress(seg, out++), VRead(t, uint16_t(screen + b)));
  }
  return 0;
}

int16_t RESTRECT(Toolbox& t, int16_t handle) {
  const uint16_t segment = uint16_t(handle);
  if (!TakeBlock(t, segment)) return -1;
  Memory& mem = t.m.memory;
  const int16_t x1 = int16_t(mem.Read16(BlockAddress(segment, 2)));
  const int16_t x2 = int16_t(mem.Read16(BlockAddress(segment, 4)));
  // The place is kept as an offset, while row length and segment come from the current SETPAGE
  // values, so these must be the same as at the save.
  const uint16_t top_left = mem.Read16(BlockAddress(segment, 6));
  const uint16_t rows = mem.Read16(BlockAddress(segment, 8));
  const uint16_t units = mem.Read16(BlockAddress(segment, 10));
  uint8_t left = kLeftMask[x1 & 7];
  const uint8_t right = kRightMask[x2 & 7];
  const int span = (x2 - (x1 & ~7)) / 8;
  if (span == 0) left = uint8_t(left & right);

  SelectGc(t, 8);
  SelectSeq(t, 2);
  for (uint8_t p = 0; p < 4; ++p) {
    SeqData(t, uint8_t(1 << p));
    const uint16_t seg = uint16_t(segment + p * units);
    uint16_t in = p == 0 ? 12 : 0;
    uint16_t screen = top_left;
    for (uint16_t r = 0; r < rows; ++r, screen = uint16_t(screen + t.screen.bytes_per_row)) {
      GcData(t, left);
      // Fills the latches for the pixels the left mask protects; the middle bytes below are
      // replaced whole and need no such read.
      VRead(t, screen);
      VWrite(t, screen, mem.Read8(BlockAddress(seg, in++)));
      if (span >= 2) {
        GcData(t, 0xFF);
        for (int b = 1; b < span; ++b) VWrite(t, uint16_t(screen + b), mem.Read8(BlockAddress(seg, in++)));
      }
      if (span >= 1) {
        GcData(t, right);
        const uint16_t last = uint16_t(screen + span);
        VRead(t, last);
        VWrite(t, last, mem.Read8(BlockAddress(seg, in++)));
      }
    }
  }
  SeqData(t, 0x0F);
  GcData(t, 0xFF);
  // The picture is back and the handle used up even when DOS refuses the free and -1 is returned.
  return t.m.dos.Free(segment) == 0 ? 0 : -1;
}

// Gives up a saved rectangle without drawing it.
int16_t FreeSaveBlock(Toolbox& t, int16_t handle) {
  const uint16_t segment = uint16_t(handle);
  if (!TakeBlock(t, segment)) return -1;
  return t.m.dos.Free(segment) == 0 ? 0 : -1;
}

}  // namespace qvx
