#pragma once
// The demonstration program: its launcher, its page reader and the pages
// drawn in code, with what a run of it keeps.
#include <array>
#include <cstdint>
#include <string>

#include "toolbox/rect.h"
#include "toolbox/toolbox.h"

namespace qvx {

// What the page reader keeps while it draws one page: the lines handed to
// DRAWSTMT so far and the close box and help box of the last framed panel.
struct PageReader {
  int16_t statements = 0;
  int16_t close_x = 0, close_y = 0, help_x = 0, help_y = 0;
};

// The pages' pseudo-random numbers: values from 0 up to 1, seeded from
// the time of day.
struct Random {
  uint32_t state = 0x50000;
  void Seed(double seconds);
  double Next();
  // The value times n, to the nearest integer, halves to even.
  int16_t Of(int16_t n);
};

// Everything a run of the demonstration keeps.
struct Tarstour {
  explicit Tarstour(Machine& m) : t(m, Variant::kDemo) {}
  Toolbox t;

  std::string main_bar;    // the main menu bar description
  std::string last_clock;  // the time text the clock shows; empty at start
  std::string pointer_block;
  PageReader reader;
  // The field page's five texts, empty each time the page is shown.
  std::array<std::string, 5> field_texts;
  Random random;
};

// Program entry: never returns (the program ends, or an editor starts).
void DEMOMAIN(Machine& m);
// Its body on state the caller owns.
void RunDemo(Tarstour& d);

// The main menu bar: four menus, one item a page.
std::string MainMenuBar();
// One keyword of the main menu bar; any other does nothing.
void DispatchKeyword(Tarstour& d, const std::string& keyword);
// Shows a page until a left click in one of its close zones (a click on a
// start zone starts that editor in place of the program). A zone answers
// strictly inside, to a press that began there.
void SHOWPAGE(Tarstour& d, const std::string& name, Rect zone1, Rect zone2, int16_t save_mode);

// A pull-down that MENUBAR left on the screen with "BAIL!" goes with the
// clean copy on page 1.
void TakeOffBailedPullDown(Tarstour& d);

// The music: Quorzone.MOD repeating at 11,000 samples a second, and its stop.
void StartMusic(Tarstour& d);
void StopMusic(Tarstour& d);

// ---- the page reader (page files are panel files)

// Reads and draws one page file; false when it could not be opened.
bool READPANL(Tarstour& d, const std::string& file_name);
// Draws one element line (the reader's statement count in d.reader).
void DRAWSTMT(Tarstour& d, const std::string& line, int16_t statement);
void EDITPCX(Toolbox& t, const std::string& file, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
             int16_t& xorg, int16_t& yorg, int16_t& mode);
void LOADGIF(Toolbox& t, const std::string& file, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t xorg,
             int16_t yorg, int16_t mode);
// Stops the music (stop 1) or starts a tune at `rate` on either device;
// `flag` is not read.
void MODAUDIO(Toolbox& t, std::string& name, int16_t rate, int16_t once, int16_t loop, int16_t stop, int16_t flag);
// The button face of the panel files' buttons; a and b are not read.
void DEMOBTN(Toolbox& t, int16_t a, int16_t b, int16_t x, int16_t w, int16_t y, int16_t h, int16_t colour,
             const std::string& caption);

// ---- effects and the pages drawn in code

// A panel that grows from its centre in eight frames, then BIGPANEL.
// Frame k (1-8) of it.
void ZoomFrame(int k, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t& frame_top,
               int16_t& frame_left, int16_t& frame_bottom, int16_t& frame_right);
void ZOOMPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style, int16_t c1,
              int16_t c2);
// Digits, ":", "-" and blanks in seven-segment strokes over a box of the
// background colour, 11 pixels a character wide and 10 high.
void LEDTEXT(Toolbox& t, const std::string& text, int16_t x, int16_t y, int16_t colour, int16_t background);
// The segments (bit k-1 for segment k) of a character; 0 for one that has none.
uint8_t LedSegments(char c);

void COLRPAGE(Tarstour& d);
// The colour page's cell (column, row) under the pointer; false off the grid.
bool ColourCellAt(int x, int y, int& column, int& row);
void MBARPAGE(Tarstour& d);
void CAPRPAGE(Tarstour& d);
void SCRLPAGE(Tarstour& d);
// The sample bar of the menu bar page.
std::string SampleMenuBar();

}  // namespace qvx
