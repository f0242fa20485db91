// DEMOMAIN: the demonstration's title, main window, menu bar, clock and
// music, the pages its menu items open and the editors its pages start.
#include "demo/tarstour.h"
#include "platform/basic/strings.h"
#include "toolbox/font_file.h"
#include "toolbox/keyboard.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/pointer_file.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

constexpr int16_t kTop = 130, kLeft = 50, kBottom = 300, kRight = 550;
// The main window's close box, which answers on its edges too.
constexpr Rect kCloseBox{129, 50, 148, 68};
// A zone that matches nothing.
constexpr Rect kNone{};

void LoadPointer(Tarstour& d, const char* name) { LOADPTR(d.t, name, d.pointer_block); }

// Page 1 keeps the main screen as it stands (the clock's last second aside,
// which the loop draws again at once).
void KeepMainScreen(Tarstour& d) {
  PTRSTATE(d.t, 0);
  d.t.m.gfx.Pcopy(0, 1);
}

// The clock on the main screen, drawn when the time text has changed.
void TickClock(Tarstour& d) {
  if (const std::string now = d.t.m.clock.TimeText(); now != d.last_clock) {
    LEDTEXT(d.t, now, 445, 148, 0, 8);
    d.last_clock = now;
  }
}

// Waits until no button is down, so that one click does not act twice;
// over the main screen its clock goes on meanwhile.
void WaitRelease(Tarstour& d, bool main_screen) {
  if (main_screen)
    WAITUP(d.t, [&d] { TickClock(d); });
  else
    WAITUP(d.t);
}

// ---------------------------------------------------------------- the field page

struct FieldSpec {
  int16_t row, column, width, mode;
  const char* options;
};
constexpr FieldSpec kFields[5] = {
    {129, 330, 30, 0, "000000000000"}, {142, 330, 30, 0, "000000000000"}, {155, 330, 30, 0, "000000000000"},
    {168, 330, 2, 2, "000000001000"},  // upper case
    {168, 530, 5, 5, "100000000000"},  // numbers only
};

// One pass over the fields from field 1: true to go on to the close zones,
// false to begin a new pass.
bool FieldPass(Tarstour& d, int16_t buttons) {
  Toolbox& t = d.t;
  int f = 0;
  for (;;) {
    const FieldSpec& s = kFields[f];
    int16_t error = 0, esc = 0, e = 0, key = 0;
    std::string text = d.field_texts[size_t(f)];
    TEXTEDIT(t, s.row, s.column, s.width, s.mode, s.options, 1, 15, error, esc, e, key, text, "        ");
    if (f < 4) {
      d.field_texts[size_t(f)] = text;
      if (e == field_exit::kUp || e == field_exit::kShiftTab)
        f = f == 0 ? 4 : f - 1;
      else if (e == field_exit::kMouse)
        return true;
      else
        ++f;
      continue;
    }
    if (error != 0) {  // refused by numbers only: edited again from its old text
      t.m.Beep();
      continue;
    }
    d.field_texts[4] = text;
    if (e == field_exit::kUp || e == field_exit::kShiftTab) {
      t.m.Beep();
      f = 3;
    } else if (e == field_exit::kEnter || e == field_exit::kDown || e == field_exit::kTab) {
      f = 0;
    } else if (e == field_exit::kMouse) {
      return true;
    } else {
      return buttons == 1;
    }
  }
}

// ---------------------------------------------------------------- start zones

struct StartZone {
  const char* page;
  Rect zone;
  bool stops_music;
  const char* program;
};
constexpr StartZone kStartZones[] = {
    {"mptrlib1", {287, 50, 316, 316}, true, "ARROWKIT.EXE"},
    {"icedmlib", {243, 213, 271, 387}, false, "PIXSMITH.EXE"},  // the dispatch stopped the music
    {"CASETOOL", {277, 93, 311, 345}, true, "GLYFORGE.EXE"},
};

void StartEditor(Tarstour& d, const StartZone& s) {
  if (s.stops_music) StopMusic(d);
  d.t.m.StartProgram(s.program);
  // Not installed: say so with a beep and stay on the page.
  d.t.m.Beep();
  if (s.stops_music) StartMusic(d);
  WaitRelease(d, false);
}

}  // namespace

std::string MainMenuBar() {
  return WriteMenuBar({
      {"About", {{"Tarsine Labs...", "tars"}}},
      {"MultiMedia", {{"PCX Images", "pcxs"}, {"GIF Images", "gifs"}, {"MOD Background Audio", "mods"}}},
      {"Graphics",
       {{"Colours", "colours"},
        {"Smooth Scrolling", "smoothscrl"},
        {"Screen capture/restore", "capres"},
        {"Box types galore!", "boxes"},
        {"Pull-Down MenuBars", "menu"},
        {"---", ""},
        {"4GL CASE Design Tool!", "CASE"},
        {"Custom Icon Editor", "icos"},
        {"Custom Mouse Pointers", "mptrs"}}},
      {"Input", {{"Keyboard input routines", "keybd"}, {"Mouse sensing", "mousense"}}},
  });
}

void TakeOffBailedPullDown(Tarstour& d) {
  PTRSTATE(d.t, 0);
  d.t.m.gfx.Pcopy(1, 0);
}

void StartMusic(Tarstour& d) {
  std::string name = "Quorzone.MOD";
  MODAUDIO(d.t, name, 11000, 0, 1, 0, 0);
}

void StopMusic(Tarstour& d) {
  std::string name;
  MODAUDIO(d.t, name, 11000, 0, 0, 1, 0);
}

void SHOWPAGE(Tarstour& d, const std::string& name, Rect zone1, Rect zone2, int16_t save_mode) {
  Toolbox& t = d.t;
  Gfx& g = t.m.gfx;
  const bool field_page = name == "fieldlib";
  if (field_page) d.field_texts = {};
  PTRSTATE(t, 0);
  if (save_mode == 1 || save_mode == 2) g.Pcopy(0, 1);
  // A page that is not installed is not shown.
  const bool shown = READPANL(d, name + ".pan");
  if (!shown) t.m.Beep();
  EmptyKeyboard(t);
  while (shown) {
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    PTRSTATE(t, 1);
    if (field_page ? !FieldPass(d, buttons) : buttons != 1) continue;
    // A zone answers only to a press that began in it.
    if (PressedIn(t, zone1, x, y) || PressedIn(t, zone2, x, y)) break;
    for (const StartZone& s : kStartZones)
      if (name == s.page && PressedIn(t, s.zone, x, y)) StartEditor(d, s);
  }
  PTRSTATE(t, 0);
  const bool restored = save_mode > 0 && save_mode != 2;
  if (restored) {
    t.m.video.RestoreDefaultPalette();
    g.Pcopy(1, 0);
  }
  // The click that left the page is not one on what comes next.
  WaitRelease(d, restored);
}

void DispatchKeyword(Tarstour& d, const std::string& k) {
  Toolbox& t = d.t;
  if (k == "tars") {
    SHOWPAGE(d, "tarslabs", {52, 141, 68, 162}, {306, 149, 326, 588}, 1);
  } else if (k == "pcxs") {
    PTRSTATE(t, 0);
    LoadPointer(d, "arrow001.ptr");
    PTRSTATE(t, 1);
    // One save for the three: the second is drawn over the first, the third restores.
    SHOWPAGE(d, "pcxslib1", kNone, {316, 357, 336, 626}, 2);
    SHOWPAGE(d, "pcxslib2", {55, 48, 70, 69}, {299, 54, 320, 408}, 0);
    StopMusic(d);
    SHOWPAGE(d, "pcxslib3", {47, 172, 63, 194}, {267, 179, 295, 506}, 3);
    StartMusic(d);
    LoadPointer(d, "finger01.ptr");
  } else if (k == "gifs") {
    PTRSTATE(t, 0);
    LoadPointer(d, "arrow001.ptr");
    PTRSTATE(t, 1);
    SHOWPAGE(d, "gifslib1", kNone, {228, 358, 312, 604}, 1);
    LoadPointer(d, "finger01.ptr");
  } else if (k == "mods") {
    PTRSTATE(t, 0);
    LoadPointer(d, "arrow001.ptr");
    PTRSTATE(t, 1);
    SHOWPAGE(d, "modslib1", {68, 261, 84, 282}, {286, 269, 313, 589}, 1);
    LoadPointer(d, "finger01.ptr");
  } else if (k == "colours") {
    LoadPointer(d, "arrow001.ptr");
    PTRSTATE(t, 1);
    PTRSTATE(t, 0);
    t.m.gfx.Pcopy(0, 1);
    COLRPAGE(d);
    PTRSTATE(t, 0);
    t.m.gfx.Pcopy(1, 0);
    LoadPointer(d, "finger01.ptr");
  } else if (k == "smoothscrl") {
    SCRLPAGE(d);
  } else if (k == "capres") {
    CAPRPAGE(d);
  } else if (k == "boxes") {
    SHOWPAGE(d, "boxeslib", kNone, {288, 382, 315, 587}, 1);
  } else if (k == "menu") {
    MBARPAGE(d);
    std::string keyword;
    MENUBAR(t, d.main_bar, kTop, kLeft, kBottom, kRight, 1, keyword);
  } else if (k == "CASE") {
    SHOWPAGE(d, "CASETOOL", {48, 88, 64, 109}, {277, 351, 311, 602}, 1);
  } else if (k == "icos") {
    StopMusic(d);
    SHOWPAGE(d, "icedmlib", {43, 194, 59, 216}, {243, 395, 271, 569}, 1);
    StartMusic(d);
  } else if (k == "mptrs") {
    PTRSTATE(t, 0);
    SHOWPAGE(d, "mptrlib1", {63, 43, 79, 65}, {286, 322, 315, 573}, 1);
    LoadPointer(d, "finger01.ptr");
  } else if (k == "keybd") {
    SHOWPAGE(d, "fieldlib", {103, 127, 119, 148}, {244, 133, 281, 584}, 1);
  } else if (k == "mousense") {
    SHOWPAGE(d, "mouselib", {123, 42, 139, 64}, {270, 53, 301, 588}, 1);
  }
}

void DEMOMAIN(Machine& m) {
  Tarstour d(m);
  RunDemo(d);
}

void RunDemo(Tarstour& d) {
  Toolbox& t = d.t;
  Machine& m = t.m;
  // The music player takes its memory from DOS.
  m.dos.SetMem(999999);
  m.dos.SetMem(-120000);
  m.gfx.Screen(9, 0, 0);
  LOADFONT(t);
  MOUSECHK(t);
  LoadPointer(d, "finger01.ptr");
  int16_t x1 = 50, y1 = 76, x2 = 500, y2 = 300, xorg = -50, yorg = 76, mode = 1;
  EDITPCX(t, "vexhoriz.pcx", x1, y1, x2, y2, xorg, yorg, mode);
  ZOOMPANL(t, kTop, kLeft, kBottom, kRight, 9, 0, 7);
  PUTTXT(t, "The Tarsine ZT Toolkit Demonstration", 167, 136, 0);
  PUTTXT(t, "The Tarsine ZT Toolkit Demonstration", 165, 134, 15);
  d.main_bar = MainMenuBar();
  std::string keyword;
  MENUBAR(t, d.main_bar, kTop, kLeft, kBottom, kRight, 0, keyword);
  KeepMainScreen(d);
  StartMusic(d);

  for (;;) {
    PTRSTATE(t, 1);
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    if (y > 146 && y < 159) {
      MENUBAR(t, d.main_bar, kTop, kLeft, kBottom, kRight, 0, keyword);
      // The bar was drawn again over the clock.
      d.last_clock.clear();
      if (keyword == "BAIL!") TakeOffBailedPullDown(d);
      if (!keyword.empty()) {
        // The press that chose the item does not act on the page.
        WaitRelease(d, true);
        DispatchKeyword(d, keyword);
        WaitRelease(d, true);
        KeepMainScreen(d);
        continue;
      }
    }
    TickClock(d);
    if (buttons == 1 && PressedIn(t, kCloseBox.Grown(1), x, y)) {
      StopMusic(d);
      m.Exit(0);
    }
  }
}

}  // namespace qvx
