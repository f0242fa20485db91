// EDITPTR: the pointer editor's window, its paint modes, the hot spot,
// Test, Default, New, Load and the save dialog.
#include <array>

#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/buttons.h"
#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/picklist.h"
#include "toolbox/pointer.h"
#include "toolbox/pointer_file.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"

namespace qvx {

namespace {

// The four mask modes: their box, its colour code, and the bits a cell takes.
struct MaskMode {
  int16_t mode;
  Rect box;
  int16_t code;
  char and_bit, xor_bit;
};
constexpr std::array<MaskMode, 4> kMaskModes = {{
    {paint_mode::kWhite, {89, 300, 108, 340}, 7, '0', '1'},
    {paint_mode::kBlack, {89, 344, 108, 384}, 0, '0', '0'},
    {paint_mode::kInverted, {110, 300, 128, 340}, 12, '1', '1'},
    {paint_mode::kTransparent, {110, 344, 128, 384}, 16, '1', '0'},
}};
constexpr Rect kHotSpotBox = {89, 245, 128, 295};
constexpr int16_t kHotSpotCode = 21;

// The saved screen under the window and under the save dialog.
constexpr Rect kWindowArea = {55, 97, 206, 405};
constexpr Rect kDialogArea = {150, 95, 275, 375};

// The six buttons: left column 225..304, right column 307..385.
enum class Button { kNone, kSave, kTest, kDefault, kNew, kLoad, kExit };
constexpr int16_t kButtonRows[3] = {139, 156, 173};
constexpr int16_t kLeftColumn[2] = {225, 304}, kRightColumn[2] = {307, 385};

struct Caption {
  const char* text;
  int16_t x, y;
};
constexpr Caption kCaptions[] = {{"Save", 241, 144}, {"Test", 241, 161}, {"Default", 231, 178},
                                 {"New", 325, 144},  {"Load", 322, 161}, {"Exit", 322, 178}};

// The save dialog's name field and buttons as definition records.
const std::string kNameField = "FILENAME       1  010008285218  00000000001000";
const std::string kCancelButton = "Cancel              00104120024109239CANCEL00000000000000000000000000000000";
const std::string kAcceptButton = "Accept              00204120024240239ACCEPT00000000000000000000000000000000";

int16_t CellX(int c) { return int16_t(120 + 6 * c); }
int16_t CellY(int r) { return int16_t(90 + 6 * r); }
size_t CellIndex(int c, int r) { return size_t(16 * r + c); }

// A marked hot spot lies on a cell of the grid; 0 (none marked) or a value
// from a damaged file does not.
bool OnGrid(int16_t hx, int16_t hy) { return hx >= 1 && hx <= 16 && hy >= 1 && hy <= 16; }

void Panel(Toolbox& t, const Rect& b, int16_t code, int16_t bottom_right, int16_t top_left) {
  SMLPANEL(t, b.top, b.left, b.bottom, b.right, code, bottom_right, top_left);
}

void Shadowed(Toolbox& t, const std::string& text, int16_t x, int16_t y) {
  PUTTXT(t, text, x, y, 0);
  PUTTXT(t, text, int16_t(x - 2), int16_t(y - 2), 15);
}

void FilledBox(Toolbox& t, int x1, int y1, int x2, int y2, int colour) {
  t.m.gfx.Line(x1, y1, x2, y2, colour, LineKind::kFilledBox);
}

void DrawWindow(PointerEditor& e) {
  Toolbox& t = e.tb;
  e.image = NewPointerImage();
  SMLPANEL(t, 61, 107, 205, 405, 0, 0, 0);
  BIGPANEL(t, 62, 107, 196, 395, 9, 0, 7);
  Shadowed(t, "Mouse Pointer Editor", 170, 68);
  SMLPANEL(t, 89, 119, 187, 217, 7, 15, 0);
  SMLPANEL(t, 89, 220, 107, 238, 7, 15, 0);
  Panel(t, kHotSpotBox, kHotSpotCode, 0, 15);
  t.m.gfx.Line(285, 90, 285, 127, 12);
  t.m.gfx.Line(246, 120, 294, 120, 12);
  PUTTXT(t, "Hot-", 242, 100, 15);
  PUTTXT(t, "Spot", 242, 109, 15);
  for (const MaskMode& m : kMaskModes) Panel(t, m.box, m.code, 0, 15);
  PUTTXT(t, "AND   OR", 300, 117, 15);
  for (int16_t y : kButtonRows)
    for (const int16_t* column : {kLeftColumn, kRightColumn}) {
      SMLPANEL(t, y, column[0], int16_t(y + 15), column[1], 8, 0, 15);
      SMLPANEL(t, y, int16_t(column[0] + 1), int16_t(y + 14), int16_t(column[1] - 1), 8, 0, 15);
    }
  for (const Caption& c : kCaptions) {
    PUTTXT(t, c.text, c.x, c.y, 0);
    PUTTXT(t, c.text, int16_t(c.x - 1), int16_t(c.y - 1), 15);
  }
  for (int y = 90; y <= 180; y += 6) t.m.gfx.Line(120, y, 215, y, 8);
  for (int x = 120; x <= 210; x += 6) t.m.gfx.Line(x, 90, x, 185, 8);
  MOUSEPTR(t, 2);
}

// The paint-mode boxes and the hot-spot box, the chosen one sunken; the
// boxes without a fill of their own get only their frames again.
void ShowMode(PointerEditor& e) {
  Toolbox& t = e.tb;
  auto edges = [&](int16_t mode, int16_t& br, int16_t& tl) {
    br = e.mode == mode ? 15 : 0;
    tl = e.mode == mode ? 0 : 15;
  };
  int16_t br = 0, tl = 0;
  for (const MaskMode& m : kMaskModes) {
    edges(m.mode, br, tl);
    Panel(t, m.box, m.code == 7 || m.code == 0 ? m.code : 16, br, tl);
  }
  edges(paint_mode::kHotSpot, br, tl);
  Panel(t, kHotSpotBox, 16, br, tl);
}

void HotSpotOutline(Toolbox& t, int16_t hx, int16_t hy) {
  if (!OnGrid(hx, hy)) return;
  t.m.gfx.Line(6 * hx + 115, 6 * hy + 85, 6 * hx + 119, 6 * hy + 89, 3, LineKind::kBox);
}

// Draws cell (c, r) as paint mode m, with the pointer hidden; the caller
// shows the arrow again. Mode 20 moves the hot-spot mark to the cell.
void DrawCell(PointerEditor& e, int c, int r, int16_t m) {
  Toolbox& t = e.tb;
  MOUSEPTR(t, 0);
  const int x0 = CellX(c), y0 = CellY(r);
  switch (m) {
    case paint_mode::kWhite:
    case paint_mode::kBlack:
    case paint_mode::kInverted:
      FilledBox(t, x0, y0, x0 + 5, y0 + 5, m);
      t.m.gfx.Pset(221 + c, 91 + r, m);
      break;
    case paint_mode::kTransparent:
      FilledBox(t, x0, y0, x0 + 5, y0 + 5, 7);
      t.m.gfx.Line(x0, y0, x0 + 5, y0, 8);
      t.m.gfx.Line(x0, y0, x0, y0 + 5, 8);
      t.m.gfx.Pset(221 + c, 91 + r, 7);
      break;
    case paint_mode::kHotSpot:
      // The old mark is wiped in the colour of the inside of its cell.
      if (OnGrid(e.hot_x, e.hot_y)) {
        const int hx = e.hot_x, hy = e.hot_y;
        FilledBox(t, 6 * hx + 115, 6 * hy + 85, 6 * hx + 119, 6 * hy + 89, t.m.gfx.Point(6 * hx + 116, 6 * hy + 86));
      }
      t.m.gfx.Line(x0 + 1, y0 + 1, x0 + 5, y0 + 5, 3, LineKind::kBox);
      e.hot_x = int16_t(c + 1);
      e.hot_y = int16_t(r + 1);
      break;
  }
}

// The look of a cell from its two mask bits.
int16_t CellMode(char and_bit, char xor_bit) {
  if (and_bit == '0') return xor_bit == '0' ? paint_mode::kBlack : paint_mode::kWhite;
  return xor_bit == '0' ? paint_mode::kTransparent : paint_mode::kInverted;
}

// Every cell from the edit image, then the hot-spot mark. The chosen paint
// mode stays what the mode boxes show.
void RedrawCells(PointerEditor& e) {
  for (int c = 0; c < 16; ++c)
    for (int r = 0; r < 16; ++r) {
      const size_t i = CellIndex(c, r);
      DrawCell(e, c, r, CellMode(e.image[i], e.image[256 + i]));
    }
  HotSpotOutline(e.tb, e.hot_x, e.hot_y);
  MOUSEPTR(e.tb, 2);
}

// Installs the edit image as the live pointer; it stays until the next
// hide and arrow.
void TryPointer(PointerEditor& e) {
  std::string block;
  SETPTR(e.image, e.hot_x, e.hot_y, block);
  int16_t ax = 9, bx = e.hot_x, cx = e.hot_y, dx = 2;
  MOUSCALL(e.tb, ax, bx, cx, dx, {reinterpret_cast<const uint8_t*>(block.data()), block.size()});
  ax = 1, bx = 0, cx = 0, dx = 0;
  MOUSCALL(e.tb, ax, bx, cx, dx);
}

void Default(PointerEditor& e) {
  PTRARROW(e.image, e.hot_x, e.hot_y);
  TryPointer(e);
  MOUSEPTR(e.tb, 0);
  RedrawCells(e);
}

// A short notice over the window, until a click, a key or three seconds.
void Notice(Toolbox& t, const std::string& text) {
  t.m.Beep();
  MOUSEPTR(t, 0);
  const int16_t width = int16_t(8 * text.size() + 24);
  const int16_t left = int16_t(251 - width / 2), top = 126;
  std::vector<uint8_t> under = t.m.gfx.Get(left - 1, top - 1, left + width + 1, top + 25);
  SMLPANEL(t, top, left, int16_t(top + 24), int16_t(left + width), 4, 0, 15);
  PUTTXT(t, text, int16_t(left + 3), int16_t(top + 9), 15);
  MOUSEPTR(t, 2);
  EmptyKeyboard(t);
  const double start = t.m.clock.SecondsSinceMidnight();
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (buttons != 0 || !t.m.Inkey().empty()) break;
    if (ClockElapsed(start, t.m.clock.SecondsSinceMidnight(), double(kSecondsPerDay)) >= 3.0) break;
  }
  WAITUP(t);
  MOUSEPTR(t, 0);
  t.m.gfx.Put(left - 1, top - 1, under, PutAction::kPset);
  MOUSEPTR(t, 2);
}

void Load(PointerEditor& e) {
  Toolbox& t = e.tb;
  const std::string file = DIRLIST(t, "*.PTR");
  // The click on Load must not reach the list that opens under the pointer.
  WAITUP(t);
  MOUSEPTR(t, 0);
  if (file.empty()) {  // no list could be written: DIRLIST beeped
    MOUSEPTR(t, 2);
    return;
  }
  int16_t bottom = 234;
  std::string list = file, mode = "PCOPY";
  PICKLIST(t, 56, 196, bottom, 9, 1, 4, list, mode, "Available Icons");
  t.m.dos.files.Kill(file);
  if (list == "ABORT" || list == "HELP" || list == "BAIL!") return;
  LoadChosen(e, list);
}

struct ButtonRecord {
  std::string label;
  int16_t colour, width, height, x, y;
};

ButtonRecord ReadButtonRecord(const std::string& record) {
  std::string label;
  for (char c : LEFT(record, 20))
    if (c != ' ') label += c;
  return {label,         IntVal(MID(record, 24, 2)), IntVal(MID(record, 26, 3)), IntVal(MID(record, 29, 3)),
          IntVal(MID(record, 32, 3)), IntVal(MID(record, 35, 3))};
}

// Writes the pointer file of the edit image; false when the name is
// empty or DOS refuses it or the file.
bool WritePointer(PointerEditor& e) {
  const std::string name = RTRIM(e.last_name);
  if (name.empty()) return false;
  const std::string file = name + ".PTR";
  if (e.tb.m.dos.CheckName(file, false) != NameFault::kNone) return false;
  std::string block;
  SETPTR(e.image, e.hot_x, e.hot_y, block);
  return WritePointerFile(e.tb, file, block) == 0;
}

void SaveDialog(PointerEditor& e) {
  Toolbox& t = e.tb;
  Gfx& g = t.m.gfx;
  e.dialog_background = g.Get(kDialogArea.left, kDialogArea.top, kDialogArea.right, kDialogArea.bottom);
  BIGPANEL(t, 160, 102, 268, 368, 5, 0, 7);
  Shadowed(t, "Pointer Save Facility", 148, 166);
  PUTTXT(t, "Provide the name under which", 118, 180, 15);
  PUTTXT(t, "you wish to save this pointer", 114, 191, 15);
  PUTTXT(t, "in the space below.", 150, 202, 15);
  PUTTXT(t, "Pointer Name        :", 109, 220, 15);
  const int16_t colour = IntVal(MID(kNameField, 19, 2)), width = IntVal(MID(kNameField, 23, 2));
  const int16_t fx = IntVal(MID(kNameField, 25, 3)), fy = IntVal(MID(kNameField, 28, 3));
  SMLPANEL(t, fy, fx, int16_t(fy + 11), int16_t(fx + 8 * width + 4), colour, 7, 0);
  for (const std::string* record : {&kCancelButton, &kAcceptButton}) {
    const ButtonRecord b = ReadButtonRecord(*record);
    BTNFACE(t, 0, 0, b.x, b.width, b.y, b.height, b.colour, b.label);
  }
  // The press on Save is none on the dialog's buttons.
  ForgetPress(t);

  EmptyKeyboard(t);
  for (;;) {
    int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
    TEXTEDIT(t, 218, 288, 8, 0, "", 1, error, esc, exit_code, function_key, e.last_name);
    if (exit_code != field_exit::kMouse) continue;
    // A button answers only to a press that began on it.
    const bool cancel = HeldOn(t, {236, 103, 266, 232}) || HeldOn(t, {159, 100, 175, 121});
    const bool accept = HeldOn(t, {236, 235, 266, 363});
    if (cancel) break;
    if (accept) {
      if (WritePointer(e)) break;
      // No name, or one DOS will not take: the dialog stays for another.
      t.m.Beep();
      WAITUP(t);
    }
  }
  MOUSEPTR(t, 0);
  g.Put(kDialogArea.left, kDialogArea.top, e.dialog_background, PutAction::kPset);
  e.dialog_background.clear();
  // The press that closed it reaches nothing of the window under it.
  ForgetPress(t);
}

Button ButtonAt(int x, int y) {
  int row = -1;
  for (int i = 0; i < 3; ++i)
    if (kButtonRows[i] < y && y < kButtonRows[i] + 15) row = i;
  if (row < 0) return Button::kNone;
  if (kLeftColumn[0] < x && x < kLeftColumn[1]) return row == 0 ? Button::kSave : row == 1 ? Button::kTest : Button::kDefault;
  if (kRightColumn[0] < x && x < kRightColumn[1]) return row == 0 ? Button::kNew : row == 1 ? Button::kLoad : Button::kExit;
  return Button::kNone;
}

}  // namespace

void LoadChosen(PointerEditor& e, const std::string& entry) {
  Toolbox& t = e.tb;
  e.last_name = LEFT(entry, 8);
  std::string block;
  uint16_t error = 0;
  switch (ReadPointerFile(t, RTRIM(e.last_name) + ".PTR", block, error)) {
    case PointerFileFault::kNone:
      break;
    case PointerFileFault::kMissing:
      Notice(t, "Pointer file not found");
      return;
    case PointerFileFault::kShort:
      Notice(t, "Not a pointer file");
      return;
    case PointerFileFault::kRefused:
      Notice(t, "Pointer file unreadable");
      return;
  }
  e.hot_x = int16_t(uint8_t(block[0]));
  e.hot_y = int16_t(uint8_t(block[1]));
  e.image = PointerImageOfBlock(block);
  MOUSEPTR(t, 0);
  RedrawCells(e);
}

std::string NewPointerImage() { return std::string(256, '1') + std::string(256, '0'); }

void EDITPTR(PointerEditor& e) {
  Toolbox& t = e.tb;
  Gfx& g = t.m.gfx;
  MOUSEPTR(t, 0);
  e.window_background = g.Get(kWindowArea.left, kWindowArea.top, kWindowArea.right, kWindowArea.bottom);
  DrawWindow(e);
  ForgetPress(t);

  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (buttons != 1) continue;
    const int16_t x = t.pointer.x, y = t.pointer.y;
    // Each part answers only to a press that began on it: a stroke that
    // runs off the grid reaches no button, and a drag from a button paints
    // nothing.
    int16_t from_x = 0, from_y = 0;
    if (!PressOrigin(t, from_x, from_y)) continue;

    if (HeldOn(t, {60, 104, 77, 126})) break;

    bool mode_box = false;
    for (const MaskMode& m : kMaskModes)
      if (HeldOn(t, m.box)) {
        e.mode = m.mode;
        mode_box = true;
      }
    if (mode_box) {
      MOUSEPTR(t, 0);
      ShowMode(e);
      MOUSEPTR(t, 2);
      continue;
    }

    if (HeldOn(t, {90, 120, 186, 216})) {
      const int c = (x - 120) / 6, r = (y - 90) / 6;
      if (e.mode != paint_mode::kHotSpot) {
        for (const MaskMode& m : kMaskModes)
          if (m.mode == e.mode) {
            e.image[CellIndex(c, r)] = m.and_bit;
            e.image[256 + CellIndex(c, r)] = m.xor_bit;
          }
      }
      DrawCell(e, c, r, e.mode);
      MOUSEPTR(t, 2);
      continue;
    }

    switch (ButtonAt(from_x, from_y) == ButtonAt(x, y) ? ButtonAt(x, y) : Button::kNone) {
      case Button::kSave:
        MOUSEPTR(t, 0);
        SaveDialog(e);
        MOUSEPTR(t, 2);
        continue;
      case Button::kTest:
        TryPointer(e);
        continue;
      case Button::kDefault:
        Default(e);
        continue;
      case Button::kNew:
        MOUSEPTR(t, 0);
        DrawWindow(e);
        continue;
      case Button::kLoad:
        Load(e);
        continue;
      case Button::kExit:
        break;
      case Button::kNone:
        if (HeldOn(t, kHotSpotBox)) {
          MOUSEPTR(t, 0);
          Panel(t, kHotSpotBox, 16, 15, 0);
          MOUSEPTR(t, 2);
          e.mode = paint_mode::kHotSpot;
        }
        continue;
    }
    break;  // Exit
  }

  MOUSEPTR(t, 0);
  g.Put(kWindowArea.left, kWindowArea.top, e.window_background, PutAction::kPset);
  e.window_background.clear();
  MOUSEPTR(t, 2);
}

}  // namespace qvx
