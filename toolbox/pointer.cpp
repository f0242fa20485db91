/*
 * Drives the mouse through interrupt 33h, keeps track of whether the pointer is shown, and builds
 * its shapes. Driver calls here go through MOUSCALL. A program uses either the pointer switch
 * (PTRSTATE) or the pointer mode (MOUSEPTR), as its profile says, and both compare with the stored
 * state so that the driver is called only on a change. Shapes travel as 512-character images of 0s
 * and 1s, which SETPTR packs into the 66-byte blocks that ShowPointerBlock loads.
 */
#include "toolbox/pointer.h"

#include <algorithm>
#include <array>

#include "platform/basic/strings.h"
#include "toolbox/fill.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// What the program's switch or its pointer mode says; mode 1 is the icon
// editor's own pointer.
bool PointerShown(const Toolbox& t) {
  if (t.profile.pointer_switch) return t.pointer.switch_state == 1;
  return t.pointer.mode >= 1 && t.pointer.mode <= 3;
}

// The driver counts hides, and each needs its own show to undo it. Callers therefore check the
// stored state first, or the pointer would stay hidden after the next show.
void Hide(Toolbox& t) {
  int16_t ax = 2, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
}

// Screen mask rows 0-15, then cursor mask rows 0-15.
constexpr std::array<uint16_t, 32> kArrow = {
    0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F, 0x801F, 0x800F, 0x8007,
    0x807F, 0x987F, 0xFC3F, 0xFC3F, 0xFE3F, 0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00,
    0x3F00, 0x3F80, 0x3FC0, 0x3FE0, 0x3E00, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000};
// Laid out as kArrow. The driver ANDs the screen with the first mask and XORs the second: 1 then 0
// keeps the screen's pixel, 0 then 0 gives black, 0 then 1 white.
constexpr std::array<uint16_t, 32> kBusy = {
    0x8FF1, 0x8001, 0x8001, 0x87E1, 0x87E1, 0x8001, 0x8811, 0x8C31, 0x8C31, 0x8991, 0x83C1,
    0x8561, 0x8AB1, 0x8001, 0x8001, 0x8FF1, 0x0000, 0x2004, 0x2FF4, 0x2814, 0x2814, 0x2564,
    0x22C4, 0x2184, 0x2184, 0x22C4, 0x2564, 0x2EB4, 0x2FF4, 0x2FF4, 0x2004, 0x0000};

// Gives 77 characters: two BAh bars around 75 cells, padded with blanks or cut to fit, so the
// right edge of the box stays straight.
std::string Framed(const std::string& text, int blanks) {
  std::string inner(size_t(blanks), ' ');
  inner += text;
  inner.resize(75, ' ');
  return "\xBA" + inner + "\xBA";
}

}  // namespace

// Bit 15 is the leftmost pixel and comes first, the order BITROW reads back; 8000h becomes a 1 and
// fifteen 0s.
std::string PointerImageOfRows(const std::array<uint16_t, 32>& rows) {
  std::string image;
  for (uint16_t w : rows)
    for (int bit = 15; bit >= 0; --bit) image.push_back((w >> bit) & 1 ? '1' : '0');
  return image;
}

// Bytes 0 and 1 are the hot spot and the masks follow, hence the offset 2 in dx. Padding to 66
// bytes lets a short or empty block be read in full. The shape is loaded before the show, so the
// old one does not appear first.
void ShowPointerBlock(Toolbox& t, const std::string& block) {
  std::string b = block;
  b.resize(66, '\0');
  int16_t ax = 9, bx = int16_t(uint8_t(b[0])), cx = int16_t(uint8_t(b[1])), dx = 2;
  MOUSCALL(t, ax, bx, cx, dx, {reinterpret_cast<const uint8_t*>(b.data()), b.size()});
  int16_t a1 = 1, b1 = 0, c1 = 0, d1 = 0;
  MOUSCALL(t, a1, b1, c1, d1);
}

// All four registers are copied back, so arguments must be variables, and a caller making a second
// call has to set them again. The casts keep the bits: -1 travels as FFFFh.
void MOUSCALL(Toolbox& t, int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, std::span<const uint8_t> data) {
  Regs r;
  r.ax = uint16_t(ax);
  r.bx = uint16_t(bx);
  r.cx = uint16_t(cx);
  r.dx = uint16_t(dx);
  t.m.Int33(r, data);
  ax = int16_t(r.ax);
  bx = int16_t(r.bx);
  cx = int16_t(r.cx);
  dx = int16_t(r.dx);
}

// Function 3 returns the buttons as bits, 1 for the left and 2 for the right, so 3 means both.
// NotePoll is told of every reading.
void MOUSEPOS(Toolbox& t, int16_t& x, int16_t& y, int16_t& buttons) {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
  x = cx;
  y = dx;
  buttons = bx;
  NotePoll(t, cx, dx, bx);
}

// Returns at once when no button is down. Otherwise it polls until all are up, keeping the pointer
// visible, and puts back the state found on entry if the pointer was hidden then.
void WAITUP(Toolbox& t, const std::function<void()>& while_held) {
  int16_t buttons = 0;
  MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  if (buttons == 0) return;
  // A hand still on the button is still at work: the pointer it moves
  // must not vanish meanwhile, also when `while_held` draws and hides it.
  const bool switched = t.profile.pointer_switch;
  const int16_t was = switched ? t.pointer.switch_state : t.pointer.mode;
  const bool hidden = !PointerShown(t);
  do {
    if (while_held) while_held();
    // Checked on each pass, after the callback, which may have hidden the pointer again.
    if (!PointerShown(t)) switched ? PTRSTATE(t, 1) : MOUSEPTR(t, 2);
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  } while (buttons != 0);
  // Going through 0 does the hiding. Setting `was` alone would only store it if it were a value
  // other than 0 that also means hidden.
  if (!hidden) return;
  if (switched) {
    PTRSTATE(t, 0);
    PTRSTATE(t, was);
  } else {
    MOUSEPTR(t, 0);
    MOUSEPTR(t, was);
  }
}

// Modes 2 and 3 use shapes[1] and shapes[2], which must be filled first. Going from 2 to 3 just
// loads the other shape, with no hide between. Mode 1 is recorded without a driver call.
void MOUSEPTR(Toolbox& t, int16_t mode) {
  const int16_t c = t.pointer.mode;
  if (mode == 0 && c != 0) Hide(t);
  if (mode == 2 && c != 2) ShowPointerBlock(t, t.pointer.shapes[1]);
  if (mode == 3 && c != 3) ShowPointerBlock(t, t.pointer.shapes[2]);
  t.pointer.mode = mode;
}

// Works as MOUSEPTR does, with kept_record as the only shape. Repeating a state makes no call, so
// the driver's hide count stays in step.
void PTRSTATE(Toolbox& t, int16_t n) {
  const int16_t s = t.pointer.switch_state;
  if (n == 0 && s != 0) Hide(t);
  if (n == 1 && s != 1) ShowPointerBlock(t, t.pointer.kept_record);
  t.pointer.switch_state = n;
}

// For use after a routine has hidden the pointer itself: it shows it again but never hides it, and
// leaves the stored state alone. Mode 1 does not count as shown here, unlike in PointerShown.
void RestorePointerState(Toolbox& t) {
  const bool shown =
      t.profile.pointer_switch ? t.pointer.switch_state == 1 : t.pointer.mode == 2 || t.pointer.mode == 3;
  if (!shown) return;
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  MOUSCALL(t, ax, bx, cx, dx);
}

void PTRWATCH(Toolbox& t) {
  std::string shown;
  for (;;) {
    int16_t x = 0, y = 0, buttons = 0;
    MOUSEPOS(t, x, y, buttons);
    // Only the left button by itself ends the loop; both together read as 3 and are displayed.
    if (buttons == 1) return;
    const std::string text = STR(int32_t(x)) + STR(int32_t(y)) + STR(int32_t(buttons));
    if (text == shown) continue;
    // Wipe the longer of the two texts' cells (columns from x + 9).
    const size_t cells = std::max(text.size(), shown.size());
    // Eight pixels a character: six characters wipe columns 19 to 66. Using the longer text
    // removes the tail of an old reading when the new one is shorter.
    FILLBOX(t, 10, 19, 17, int16_t(18 + 8 * cells), 0);
    PUTTXT(t, text, 10, 10, 15);
    shown = text;
  }
}

// The row is padded on the left with zeros and its last 16 characters are used, so "101" gives 5.
// Any character but '1' counts as 0.
uint16_t BITROW(const std::string& row) {
  std::string r = std::string(16, '0') + row;
  r = r.substr(r.size() - 16);
  uint16_t v = r[0] == '1' ? 0x8000 : 0;
  for (int i = 1; i < 16; ++i)
    if (r[size_t(i)] == '1') v = uint16_t(v + (1 << (15 - i)));
  return v;
}

void SETPTR(const std::string& image, int16_t hot_x, int16_t hot_y, std::string& block) {
  block.assign(1, char(hot_x & 0xFF));
  block.push_back(char(hot_y & 0xFF));
  block.append(64, '\0');
  // An image of the wrong length leaves a block of full size with its hot spot set and both masks
  // zero.
  if (image.size() != 512) return;
  for (int r = 1; r <= 32; ++r) {
    const uint16_t w = BITROW(image.substr(size_t(16 * r - 16), 16));
    // Low byte first, as the driver reads words: 9FFFh in row 1 puts FFh at byte 2 and 9Fh at byte
    // 3. Row 32 ends at byte 65.
    block[size_t(2 * r)] = char(w & 0xFF);
    block[size_t(2 * r + 1)] = char(w >> 8);
  }
}

void PTRARROW(std::string& image, int16_t& hot_x, int16_t& hot_y) {
  image = PointerImageOfRows(kArrow);
  hot_x = 3;
  hot_y = 2;
}

void PTRBUSY(std::string& image, int16_t& hot_x, int16_t& hot_y) {
  image = PointerImageOfRows(kBusy);
  hot_x = 7;
  hot_y = 7;
}

// The reset comes first because it puts the driver's own ranges back. The limits are inclusive, so
// x can reach 640 and y 350, one past the last pixel of a 640 x 350 screen; code that draws at the
// pointer must clip.
void MouseSetUp(Toolbox& t) {
  for (int i = t.profile.mouse_reset_twice ? 2 : 1; i > 0; --i) {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
    MOUSCALL(t, ax, bx, cx, dx);
  }
  int16_t ax = 7, bx = 0, cx = 0, dx = 640;
  MOUSCALL(t, ax, bx, cx, dx);
  ax = 8, bx = 0, cx = 0, dx = 350;
  MOUSCALL(t, ax, bx, cx, dx);
}

// The busy shape has to be stored before mode 3 loads it. The arrow is then built while the busy
// pointer is up, ready for a later change to mode 2.
void FillPointerShapes(Toolbox& t) {
  std::string image;
  int16_t hot_x = 0, hot_y = 0;
  PTRBUSY(image, hot_x, hot_y);
  SETPTR(image, hot_x, hot_y, t.pointer.shapes[2]);
  MOUSEPTR(t, 3);
  PTRARROW(image, hot_x, hot_y);
  SETPTR(image, hot_x, hot_y, t.pointer.shapes[1]);
}

// A zero vector means no handler, and CFh is IRET, a handler that returns at once without doing
// anything.
bool MouseDriverPresent(const Machine& m) {
  const uint16_t seg = m.memory.VectorSegment(0x33), off = m.memory.VectorOffset(0x33);
  if (seg == 0 && off == 0) return false;
  return m.memory.Read8(Linear(seg, off)) != 0xCF;
}

std::string MouseMissingLine(MouseMessage message, int line) {
  struct Texts {
    const char* line3;
    const char* line15;
    const char* line19;
  };
  static constexpr Texts kKwz = {"You must have a Mouse or TouchScreen to use the KWZ Environment",
                                 "attempt to invoke KWZ.", "3E8, or 2E8. (Buss mouse users disregard this)"};
  static constexpr Texts kApplication = {"You must have a Mouse or TouchScreen to use this Application!!",
                                         "attempt to invoke Hushwire.", "3E8, or 2E8."};
  static constexpr Texts kHushwire = {"You must have a Mouse or TouchScreen to use Quorvex Hushwire.",
                                      "attempt to invoke Hushwire.", "3E8, or 2E8."};
  const Texts& v = message == MouseMessage::kKwzEnvironment    ? kKwz
                   : message == MouseMessage::kThisApplication ? kApplication
                                                               : kHushwire;
  switch (line) {
    case 1: return "\xC9" + std::string(75, '\xCD') + "\xBB";
    case 4: return "\xC7" + std::string(75, '\xC4') + "\xB6";
    case 23: return "\xC8" + std::string(75, '\xCD') + "\xBC";
    case 2: return Framed("Mouse or TouchScreen driver not detected.", 18);
    case 3: return Framed(v.line3, 6);
    case 5: return Framed("If you do, in fact, have a MicroSoft Mouse-compatible pointing device or", 2);
    case 6: return Framed("IBM 8516-compatible Touchscreen attached to the system,  please check to", 2);
    case 7: return Framed("ensure that :", 2);
    case 8: return Framed("A) The Mouse or mouse-compatible pointing device is", 19);
    case 9: return Framed("cabled properly to an ACTIVE communications port", 22);
    case 10: return Framed("on your system unit;", 22);
    case 11: return Framed("B) MOUSE.SYS (or the mouse driver supplied with the", 19);
    case 12: return Framed("pointing device)  is  properly installed in your", 22);
    case 13: return Framed("CONFIG.SYS file, OR MOUSE.COM has been  properly", 22);
    case 14: return Framed("executed to bring your mouse active prior to any", 22);
    case 15: return Framed(v.line15, 22);
    case 16: return Framed("C) The Serial Port to which  your Mouse is attached", 19);
    case 17: return Framed("is properly configured as COM1:, COM2:, COM3: or", 22);
    case 18: return Framed("COM4:, and operating through addresses 3F8, 2F8,", 22);
    case 19: return Framed(v.line19, 22);
    case 20: return Framed("", 75);
    case 21: return Framed("If these suggestions do not resolve your problem, consult your dealer or", 2);
    case 22: return Framed("Mouse manufacturer.", 2);
    default: return {};
  }
}

// Returns only when a driver is found; otherwise it prints the box and ends the program with exit
// code 0.
void MOUSECHK(Toolbox& t) {
  if (MouseDriverPresent(t.m)) return;
  if (t.profile.mouse_message_in_text_mode) {
    t.m.gfx.Screen(0);
    t.m.gfx.Cls();  // SCREEN 0 clears only on a change of mode
  } else {
    t.m.gfx.Cls();
  }
  t.m.gfx.Locate(1, 1);
  for (int line = 1; line <= 23; ++line) t.m.gfx.Print(MouseMissingLine(t.profile.mouse_message, line));
  t.m.Exit(0);
}

}  // namespace qvx
