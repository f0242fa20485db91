#pragma once
// The graphics statements a DOS compiler of the day supplied, drawn through
// the adapter model: line, box, circle, paint, pset/point, get/put, page
// copy, clear screen, a clip rectangle and printed text.
//
// Coordinates are absolute screen pixels. Anything off the screen or outside
// the clip rectangle is dropped; nothing is ever written outside the planes.
// Colours above 15 are drawn as 15 by the line and circle statements.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qvx {

class Video;

enum class LineKind { kLine, kBox, kFilledBox };
enum class PutAction { kPset, kOr, kXor, kAnd, kPreset };

class Gfx {
 public:
  explicit Gfx(Video& video);

  // SCREEN: 9 = 640x350x16 (video mode 10h), 0 = 80x25 text. Pages 0 or 1.
  void Screen(int mode, int active_page = 0, int visual_page = 0);
  void SetActivePage(int page);
  int ActivePage() const { return active_page_; }

  // VIEW SCREEN (x1, y1)-(x2, y2): clip to that rectangle, absolute
  // coordinates; ViewOff() clips to the whole screen again.
  void View(int x1, int y1, int x2, int y2);
  void ViewOff();

  void Cls();  // clears the active page (graphics) or the text screen

  void Pset(int x, int y, int colour);
  int Point(int x, int y);  // colour index, or -1 off the screen

  // LINE (x1, y1)-(x2, y2), colour[, B|BF][, style]. The style is a 16-bit
  // pattern, bit 15 first, rotating along the line (AAAAh: dotted).
  void Line(int x1, int y1, int x2, int y2, int colour, LineKind kind = LineKind::kLine,
            uint16_t style = 0xFFFF);

  // CIRCLE (x, y), radius, colour with the screen's default aspect: the
  // vertical radius is 0.7291667 times the horizontal one on 640x350.
  void Circle(int x, int y, int radius, int colour);

  // PAINT (x, y), fill, border: flood from the point, bounded by pixels of
  // the border colour and by the clip rectangle.
  void Paint(int x, int y, int fill, int border);

  // GET (x1, y1)-(x2, y2): word width in pixels, word height in rows, then
  // per row the bytes of plane 0, 1, 2, 3 (bit 7 leftmost, rows padded to
  // whole bytes). PUT draws such a block with its top left at (x, y).
  std::vector<uint8_t> Get(int x1, int y1, int x2, int y2);
  static size_t GetSize(int x1, int y1, int x2, int y2);
  void Put(int x, int y, std::span<const uint8_t> block, PutAction action = PutAction::kXor);

  // PCOPY source, destination.
  void Pcopy(int source_page, int destination_page);

  // Text: LOCATE row, column (1-based) and PRINT. In graphics mode the text
  // is drawn with the 8x14 glyphs in the current COLOR; in text mode it goes
  // to the text buffer. A '\n' moves to the next line (scrolling at the
  // bottom, as PRINT does).
  void Color(int foreground, int background = -1);
  void Locate(int row, int col);
  void Print(std::string_view text, bool newline = true);

 private:
  Video& video_;
  int active_page_ = 0;
  int clip_x1_ = 0, clip_y1_ = 0, clip_x2_ = 639, clip_y2_ = 349;
  int text_row_ = 1, text_col_ = 1;
  int fg_ = 15, bg_ = 0;
};

}  // namespace qvx
