#pragma once
// The graphics statements a DOS compiler of the day supplied, drawn through
// the adapter model: line, box, circle, paint, pset/point, get/put, page
// copy, clear screen, a clip rectangle and printed text.
//
// Coordinates are absolute screen pixels. Anything off the screen or outside
// the clip rectangle is dropped; nothing is ever written outside the planes.
// Colours above 15 are drawn as 15 (below 0 as 0) by line, circle, pset and
// paint.
//
// Every statement programs the sequencer and graphics controller registers
// it needs on entry (the toolbox's engines leave them in all kinds of states)
// and leaves the adapter in the BIOS default state on return:
//
//   sequencer  2 map mask 0Fh
//   GC         0 set/reset 0      1 enable set/reset 0   2 colour compare 0
//              3 rotate/function 0  4 read map 0  5 mode 0
//              7 colour don't care 0Fh            8 bit mask FFh
//
// In text mode the drawing statements do nothing; CLS, LOCATE, COLOR and
// PRINT work on the text buffer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qvx {

class Video;

enum class LineKind { kLine, kBox, kFilledBox };
enum class PutAction { kPset, kOr, kXor, kAnd, kPreset };

class Gfx {
 public:
  static constexpr int kTextRows = 25, kTextCols = 80, kCellHeight = 14;
  // A GET rectangle wider or taller than this is refused (no screen is).
  static constexpr int kMaxGetSide = 4096;

  explicit Gfx(Video& video);

  // SCREEN: 9 = 640x350x16 (video mode 10h), 0 = 80x25 text. Pages 0 or 1.
  // A change of mode clears the screen and resets COLOR and the cursor; the
  // same mode again only sets the pages. Either way the clip is removed.
  void Screen(int mode, int active_page = 0, int visual_page = 0);
  void SetActivePage(int page);
  int ActivePage() const { return active_page_; }

  // VIEW SCREEN (x1, y1)-(x2, y2): clip to that rectangle, absolute
  // coordinates, corners in either order, limited to the screen; ViewOff()
  // clips to the whole screen again.
  void View(int x1, int y1, int x2, int y2);
  void ViewOff();
  struct ClipRect {
    int x1 = 0, y1 = 0, x2 = 639, y2 = 349;  // empty when x1 > x2
  };
  ClipRect Clip() const { return clip_; }

  // Clears the whole active page to colour 0 (graphics, the clip does not
  // apply) or the text screen in the current COLOR; the cursor goes home.
  void Cls();

  void Pset(int x, int y, int colour);
  int Point(int x, int y);  // colour index, or -1 off the screen or outside the clip

  // LINE (x1, y1)-(x2, y2), colour[, B|BF][, style]. The style is a 16-bit
  // pattern, bit 15 first, rotating along the line (AAAAh: dotted); a box
  // outline continues it along its top, bottom, left and right edges. The
  // filled box ignores the style.
  void Line(int x1, int y1, int x2, int y2, int colour, LineKind kind = LineKind::kLine,
            uint16_t style = 0xFFFF);

  // CIRCLE (x, y), radius, colour with the screen's default aspect: the
  // vertical radius is 0.7291667 (35/48) times the horizontal one on
  // 640x350. Radius 0 is one pixel; a negative radius or one above 32767
  // draws nothing.
  void Circle(int x, int y, int radius, int colour);
  static int CircleYRadius(int radius) { return (radius * 35 + 24) / 48; }

  // PAINT (x, y), fill, border: flood (4-connected) from the point, bounded
  // by pixels of the border colour and by the clip rectangle. A start point
  // outside the clip or on the border colour paints nothing.
  void Paint(int x, int y, int fill, int border);

  // GET (x1, y1)-(x2, y2): word width in pixels, word height in rows, then
  // per row the bytes of plane 0, 1, 2, 3 (bit 7 leftmost, rows padded to
  // whole bytes with 0). Reads the active page; pixels off the screen read
  // as 0 (the clip does not apply). PUT draws such a block with its top left
  // at (x, y), clipped to the screen and the clip rectangle; pad bits are
  // never drawn, and a block shorter than its header says draws only the
  // rows it holds.
  std::vector<uint8_t> Get(int x1, int y1, int x2, int y2);
  // Size of the block, or 0 for a refused rectangle.
  static size_t GetSize(int x1, int y1, int x2, int y2);
  // GET into a caller's array (bytes, or 16-bit words low byte first, as the
  // programs keep their integer arrays). Returns the bytes written, or 0 (and
  // writes nothing) when the array is too small or the rectangle refused.
  size_t GetInto(int x1, int y1, int x2, int y2, std::span<uint8_t> out);
  size_t GetInto(int x1, int y1, int x2, int y2, std::span<int16_t> out);
  void Put(int x, int y, std::span<const uint8_t> block, PutAction action = PutAction::kXor);
  void Put(int x, int y, std::span<const int16_t> block, PutAction action = PutAction::kXor);

  // PCOPY source, destination: the whole 32 KiB page (graphics mode only).
  void Pcopy(int source_page, int destination_page);

  // Text: LOCATE row, column (1-based) and PRINT. In graphics mode the text
  // is drawn on the active page with the 8x14 glyphs in the current COLOR
  // foreground over colour 0, 25 rows of 14 pixels; in text mode it goes to
  // the text buffer with the COLOR attribute. Text wraps at column 80; a
  // '\n' (or '\r', or "\r\n") moves to the next line, scrolling the screen
  // up at the bottom, as PRINT does.
  // COLOR: in text mode foreground 0-31 (16 and up blink) and background
  // 0-7; in graphics mode foreground 0-15 (above 15 as 15) and the
  // background is the colour value (0-63) of palette register 0, as SCREEN 9
  // has it. A negative value keeps the old one.
  void Color(int foreground, int background = -1);
  void Locate(int row, int col);
  int CursorRow() const { return text_row_; }                       // CSRLIN
  int CursorCol() const { return text_col_ > kTextCols ? kTextCols : text_col_; }  // POS(0)
  void Print(std::string_view text, bool newline = true);
  // Text printed in text mode is also handed here (the host's console copy).
  void SetTextSink(std::function<void(std::string_view)> sink) { text_sink_ = std::move(sink); }

 private:
  bool Graphics() const;
  uint16_t PageBase() const { return uint16_t(active_page_ * 0x8000); }
  bool InClip(int x, int y) const {
    return x >= clip_.x1 && x <= clip_.x2 && y >= clip_.y1 && y <= clip_.y2;
  }
  static int ClampColour(int colour) { return colour < 0 ? 0 : colour > 15 ? 15 : colour; }

  // Registers (gfx.cpp).
  void SetGc(uint8_t index, uint8_t value);
  void SetMapMask(uint8_t mask);
  void SetBitMask(uint8_t mask);
  void RestoreDefaults();
  // Set/reset colour on all planes, function replace: a write under the bit
  // mask after a latch load sets those pixels to the colour.
  void BeginSolid(int colour);
  void PlotSolid(int x, int y);              // one pixel, clip already checked
  void SpanSolid(int y, int xa, int xb);     // xa <= xb, already clipped
  void FillSolid(int x1, int y1, int x2, int y2);  // already clipped

  // Lines (line.cpp).
  void Segment(int x1, int y1, int x2, int y2, uint16_t style, int& phase);

  // Get/put (get_put.cpp).
  void PutBlock(int x, int y, std::span<const uint8_t> block, PutAction action);

  // Text (text.cpp).
  uint8_t TextAttribute() const;
  void PutChar(uint8_t ch);
  void DrawGlyph(int row, int col, uint8_t ch);
  void NewLine();
  void ScrollUp();

  Video& video_;
  int active_page_ = 0;
  ClipRect clip_{};
  uint8_t bit_mask_ = 0xFF;  // what this layer last wrote to GC 8
  int text_row_ = 1, text_col_ = 1;  // text_col_ 81: the line is full, the next character wraps
  int fg_ = 7, bg_ = 0;
  std::function<void(std::string_view)> text_sink_{};
};

}  // namespace qvx
