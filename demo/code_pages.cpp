// The pages drawn in code, each showing one toolbox routine at work: the
// colour palette, a sample menu bar, screen captures and smooth scrolling.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "demo/tarstour.h"
#include "platform/basic/val.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/savearea.h"
#include "toolbox/text.h"

namespace qvx {

// A day has at most 8,640,000 hundredths of a second, below 2^24, so the mask drops nothing from a
// time of day. Two seeds within the same hundredth give the same sequence.
void Random::Seed(double seconds) { state = uint32_t(std::llround(seconds * 100)) & 0xFFFFFF; }

// The 32-bit product may wrap, which does no harm because only the low 24 bits are kept. Dividing
// them by 2^24 keeps the result below 1.
double Random::Next() {
  // The 24-bit generator of the run-time's RND.
  state = (state * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFF;
  return double(state) / double(1 << 24);
}

// Rounding makes n itself a possible result: with n = 20, a value of 0.98 gives 19.6 and so 20.
int16_t Random::Of(int16_t n) { return CINT(Next() * n); }

namespace {

void Box(Gfx& g, int x1, int y1, int x2, int y2, int colour) { g.Line(x1, y1, x2, y2, colour, LineKind::kBox); }
void Filled(Gfx& g, int x1, int y1, int x2, int y2, int colour) {
  g.Line(x1, y1, x2, y2, colour, LineKind::kFilledBox);
}

// ---------------------------------------------------------------- colour page

struct Cell {
  int x1, y1, x2, y2;
};
// Cells are 22 by 12 pixels at a pitch of 25 by 15; column 2, row 1 gives 232, 102 to 253, 113.
// ColourCellAt repeats this pitch, so the two must change together.
Cell GridCell(int c, int r) { return {182 + 25 * c, 87 + 15 * r, 203 + 25 * c, 98 + 15 * r}; }

// Raised: top and left in white; inverted: the other way round.
void Outline(Gfx& g, const Cell& k, bool inverted) {
  const int light = inverted ? 0 : 15, dark = inverted ? 15 : 0;
  g.Line(k.x1, k.y1, k.x2, k.y1, light);
  g.Line(k.x1, k.y1, k.x1, k.y2, light);
  // These two edges come last and so own the top right and bottom left corners, which they share
  // with the first two. The fill is not touched, so a cell can be switched between the two looks
  // by its edges alone.
  g.Line(k.x2, k.y1, k.x2, k.y2, dark);
  g.Line(k.x2, k.y2, k.x1, k.y2, dark);
}

void OutlineShown(Toolbox& t, const Cell& k, bool inverted) {
  PTRSTATE(t, 0);
  Outline(t.m.gfx, k, inverted);
  PTRSTATE(t, 1);
}

}  // namespace

// The outer limits count as inside. The gap right of and below a cell belongs to that cell: 230,
// 102 falls in 206 to 230 and 102 to 116, so column 1, row 1. Off the grid c and r are left as
// they were.
bool ColourCellAt(int x, int y, int& c, int& r) {
  if (x < 180 || x > 578 || y < 85 || y > 323) return false;
  c = 0;
  for (int k = 0; k < 16; ++k)
    if (181 + 25 * k <= x && x <= 205 + 25 * k) {
      c = k;
      break;
    }
  r = 0;
  for (int k = 0; k < 16; ++k)
    if (87 + 15 * k <= y && y <= 101 + 15 * k) {
      r = k;
      break;
    }
  return true;
}

namespace {

// ---------------------------------------------------------------- texts of the capture and scroll pages

void Lines(Toolbox& t, int16_t y, int16_t step, std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    PUTTXT(t, line, 80, y, 15);
    y = int16_t(y + step);
  }
}

constexpr const char* kPressAnyKey = " Press any key to terminate this segment of the Demo.";

// A rectangle of random corners, ordered.
void RandomRectangle(Random& rnd, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  x1 = rnd.Of(639);
  y1 = rnd.Of(349);
  x2 = rnd.Of(639);
  y2 = rnd.Of(349);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
}

}  // namespace

void COLRPAGE(Tarstour& d) {
  Toolbox& t = d.t;
  Gfx& g = t.m.gfx;
  BIGPANEL(t, 47, 145, 327, 585, 9, 0, 7);
  for (int c = 0; c < 16; ++c) {
    const Cell k{182 + 25 * c, 69, 203 + 25 * c, 80};
    FASTFILL(t, int16_t(k.x1), int16_t(k.y1), int16_t(k.x2), int16_t(k.y2), int16_t(c), int16_t(c));
    Outline(g, k, false);
  }
  for (int r = 0; r < 16; ++r) {
    const Cell k{152, 87 + 15 * r, 173, 98 + 15 * r};
    FASTFILL(t, int16_t(k.x1), int16_t(k.y1), int16_t(k.x2), int16_t(k.y2), int16_t(r), int16_t(r));
    Outline(g, k, false);
  }
  // The corner: sunk in, hatched.
  g.Line(151, 69, 172, 69, 7);
  g.Line(151, 69, 151, 80, 7);
  g.Line(172, 69, 172, 80, 0);
  g.Line(151, 80, 172, 80, 0);
  for (int h = 151; h <= 160; h += 3) g.Line(h, 79, h + 10, 69, 15);
  PUTTXT(t, "The KWZ Colour Palette", 259, 54, 0);
  PUTTXT(t, "The KWZ Colour Palette", 257, 52, 15);
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) {
      const Cell k = GridCell(c, r);
      FASTFILL(t, int16_t(k.x1), int16_t(k.y1), int16_t(k.x2), int16_t(k.y2), int16_t(c), int16_t(r));
      Outline(g, k, false);
    }
  PTRSTATE(t, 1);
  // Keys typed before the page was up are thrown away, or an old Esc would close it at once.
  EmptyKeyboard(t);

  bool lit = false;
  int lit_c = 0, lit_r = 0;
  for (;;) {
    if (t.m.Inkey() == "\x1B") return;
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    if (buttons == 1) return;
    int c = 0, r = 0;
    if (ColourCellAt(x, y, c, r)) {
      if (lit && c == lit_c && r == lit_r) continue;
      if (lit) OutlineShown(t, GridCell(lit_c, lit_r), false);
      OutlineShown(t, GridCell(c, r), true);
      lit = true, lit_c = c, lit_r = r;
    } else if (lit) {
      OutlineShown(t, GridCell(lit_c, lit_r), false);
      lit = false;
    }
  }
}

// Every keyword is empty but the one of the first menu's last item.
std::string SampleMenuBar() {
  auto menu = [](const char* title, std::initializer_list<const char*> captions) {
    MenuBarMenu m{title, {}};
    for (const char* caption : captions) m.items.push_back({caption, ""});
    return m;
  };
  std::vector<MenuBarMenu> bar = {
      menu("MenuBar", {"Only Quorvex allows", "the SysOp  to define", "graphic MenuBars for", "user interaction on",
                       "his BBS!", "---", "Exit to Demo Menu"}),
      menu("Test1", {"Quorvex MenuBars", "support up to  14", "options per Menu-", "Bar element!", "---",
                     "Seperator lines like", "the one above are an", "item also supported!"}),
      menu("Test2", {"Only Quorvex brings", "the SysOp this level", "of flexibility!", "---", "MenuBars provide the",
                     "same control that an", "IconButton or Hyper-", "Button could provide", "in a user interface."}),
      menu("Test3", {"When it comes to", "flexibility, one", "BBS provides the", "features  you've", "always wanted in",
                     "a system...", "---", "   Quorvex!"}),
  };
  // MBARPAGE leaves on this keyword, so the exit item must stay last in the first menu.
  bar[0].items.back().keyword = "EXIT";
  return WriteMenuBar(bar);
}

void MBARPAGE(Tarstour& d) {
  Toolbox& t = d.t;
  const std::string bar = SampleMenuBar();
  std::string result;
  MENUBAR(t, bar, 130, 50, 300, 550, 1, result);
  // The screen with the sample bar is the clean copy while the page runs.
  PTRSTATE(t, 0);
  // Taken with the pointer hidden, so that no pointer image comes back when TakeOffBailedPullDown
  // copies page 1 to the screen.
  t.m.gfx.Pcopy(0, 1);
  for (;;) {
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    PTRSTATE(t, 1);
    // Rows 147 to 158 start the bar at whatever column; elsewhere result is not looked at, so an
    // old one cannot act again.
    if (y > 146 && y < 159) {
      MENUBAR(t, bar, 130, 50, 300, 550, 0, result);
      if (result == "EXIT") return;
      if (result == "BAIL!") TakeOffBailedPullDown(d);
    }
  }
}

void CAPRPAGE(Tarstour& d) {
  Toolbox& t = d.t;
  Gfx& g = t.m.gfx;
  d.random.Seed(t.m.clock.SecondsSinceMidnight());
  // Hidden for the whole page: a pointer on the screen would be captured and put back with the
  // areas.
  PTRSTATE(t, 0);
  Lines(t, 165, 10,
        {"The Tarsine ZT Toolkit provides an ultra-fast facility", "for copying an area of screen to RAM and restoring it.",
         "These routines utilize FAR storage,  and do NOT reduce",
         "the string or variable space available to your program",
         "in any way.  These routines are especially useful when",
         "working with pop-up and peel-off windows.  In fact, we",
         "used these routines ourselves  in the MenuBar facility", "provided in the library."});
  Lines(t, 250, 10,
        {"The flickering boxes you see are screen area captures,",
         "overlaid in white, and immediately replaced. You can't", "help but take note of the performance. Grin."});
  PUTTXT(t, kPressAnyKey, 80, 285, 15);
  EmptyKeyboard(t);
  while (t.m.Inkey().empty()) {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, handle = 0;
    RandomRectangle(d.random, x1, y1, x2, y2);
    if (SAVERECT(t, x1, y1, x2, y2, handle) != 0) continue;  // no DOS memory: skip this one
    Filled(g, x1, y1, x2, y2, 7);
    t.m.Frame();  // the flicker: each box on the screen for a frame
    RESTRECT(t, handle);
  }
  // Wipes the texts, from the first line at 165 to the prompt at 285, because the caller does not
  // restore the screen after this page.
  Filled(g, 80, 165, 530, 295, 9);
  PTRSTATE(t, 1);
}

void SCRLPAGE(Tarstour& d) {
  Toolbox& t = d.t;
  Gfx& g = t.m.gfx;
  d.random.Seed(t.m.clock.SecondsSinceMidnight());
  Lines(t, 165, 10,
        {"The Tarsine ZT Toolkit provides a vertical scroll tool",
         "which allows smoothscroll of any window in FAR RAM. It",
         "doesn't affect string or variable storage,  and proves",
         "itself quite useful for applications  like scrollbars,",
         "editors, etc. The scroll increment is adjustable,  and", "screen modes 9 and 12 are supported."});
  PUTTXT(t, kPressAnyKey, 80, 240, 15);
  EmptyKeyboard(t);
  bool key = false;
  while (!key) {
    // In the first round the texts are on the screen but not yet on page 1, and this copy is what
    // the scrolled window is restored from.
    g.Pcopy(0, 1);
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    do RandomRectangle(d.random, x1, y1, x2, y2);
    while (y2 - y1 <= 20);
    const int h = y2 - y1;
    // Of(20) - 10 runs from -10 to 10; setting the low bit makes it odd, from -9 to 11, and never
    // 0, which would divide by zero below.
    const int16_t step = int16_t((d.random.Of(20) - 10) | 1);
    Box(g, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 14);
    Box(g, x1 - 2, y1 - 2, x2 + 2, y2 + 2, 0);
    const int size = std::abs(step);
    // Enough passes to empty the window: h = 45 and a step of 7 give 6 + 1 passes, 49 pixels for
    // 46 rows.
    for (int n = h / size + 1; n > 0; --n) {
      SCROLLWIN(t, x1, x2, y1, y2, step);
      // A negative step bares rows at the top, a positive one at the bottom. The strip blanked is
      // as high as the step: y2 = 200 and step 7 clear 194 to 200.
      if (step < 0)
        Filled(g, x1, y1, x2, y1 + size - 1, 0);
      else
        Filled(g, x1, y2, x2, y2 - step + 1, 0);
      t.m.Frame();
      // The break leaves only this window; the copy back from page 1 still runs before the outer
      // loop ends.
      if (!t.m.Inkey().empty()) {
        key = true;
        break;
      }
    }
    g.Pcopy(1, 0);
  }
  Filled(g, 80, 165, 530, 295, 9);
}

}  // namespace qvx
