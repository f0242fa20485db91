#pragma once
// The icon editor: its state, the canvas and its tools, the window, the
// icon file commands and the start-up.
//
// The icon lives only on the screen, in two forms that every tool writes
// together (SETCELL):
//
//   real-size image   x 87..136, y 86..125: icon pixel (i, j) is (87 + i, 86 + j)
//   magnified canvas  x 140..439, y 85..284: cell (i, j) is the 6 x 5 box
//                     (140 + 6i, 85 + 5j)-(145 + 6i, 89 + 5j), its top row
//                     and left column in colour 8 (the grid)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "panel_runtime/runtime.h"
#include "toolbox/toolbox.h"

namespace qvx {

namespace icon_area {
constexpr int16_t kWidth = 50, kHeight = 40;
constexpr int16_t kImageLeft = 87, kImageTop = 86;
constexpr int16_t kImageRight = kImageLeft + kWidth - 1, kImageBottom = kImageTop + kHeight - 1;
constexpr int16_t kCanvasLeft = 140, kCanvasTop = 85;
constexpr int16_t kCellWidth = 6, kCellHeight = 5;
}  // namespace icon_area

// What TOOLHIT answers: 1..15 the tool buttons, and these.
namespace tool_code {
constexpr int16_t kNothing = 0, kPencil = 1, kSolidBox = 2, kLineBox = 3, kLine = 4, kFill = 5, kReplace = 6,
                  kVerticalMirror = 7, kHorizontalMirror = 8, kFlipUpsideDown = 9, kFlipLeftRight = 10,
                  kScrollLeft = 11, kScrollRight = 12, kScrollUp = 13, kScrollDown = 14, kCircle = 15,
                  kPalette = 22, kCanvas = 50, kNew = 31, kLoad = 32, kSave = 33, kDelete = 34, kExit = 99;
}  // namespace tool_code

// What ICONEDIT keeps for its run, and the icon name of the file commands.
struct IconEditor {
  explicit IconEditor(Toolbox& toolbox) : tb(toolbox) {}

  Toolbox& tb;

  // The drawing colour list: 1 the left-button colour, 2 the right-button
  // one (0 unused).
  std::array<int16_t, 3> colours{};
  int16_t tool = tool_code::kPencil;
  // The palette swatch drawn sunken (17: none) and whether the pointer is
  // over the palette.
  int16_t hover_swatch = 0;
  int16_t palette_hover = 0;
  // Alt-C's raw position read-out, and the read-out boxes once blanked.
  int16_t readout = 0;
  int16_t blank_readout = 0;
  // What TOOLHIT sets for a click on a swatch.
  int16_t picked_colour = 0;
  // The colour the last box, line or circle drag drew with, kept for a
  // drag whose button is gone before its first poll.
  int16_t drag_colour = 0;
  // The GET block of the icon the file commands load into and save from
  // (integers 0..1131) while the editor runs.
  std::vector<int16_t> icon_buffer;
  // PTRSEL's slot 1: the mirror tools' pointer block.
  std::string mirror_block;
  // The name last loaded or saved, with its extension; empty at start.
  std::string icon_name;
  // COLRPICK's held state and button word for each of its cells.
  std::array<int16_t, 17> colrpick_held{};
  int16_t colrpick_buttons = 0;
};

// Everything a run of the icon editor keeps.
struct Pixsmith {
  explicit Pixsmith(Machine& m) : t(m, Variant::kIconEditor), rt(t), e(t) {}
  Toolbox t;
  // The profile read's description lines (rt.fields) and record length.
  PanelRuntime rt;
  IconEditor e;
  // RUVEVOZI.TMP held "1" at start-up.
  int16_t marker_flag = 0;
  // The profile database's first record; nothing uses it.
  std::string profile_record;
};

// ---------------------------------------------------------------- start-up (iconmain.cpp)

// Program entry of the icon editor: never returns.
void ICONMAIN(Machine& m);
// Its body, on state the caller owns (tests look at it afterwards).
void RunIconEditor(Pixsmith& p);
// The program's error trap, armed for the whole run: a failed statement
// beeps once and the program goes on. Returns whether it failed.
bool ICONTRAP(Toolbox& t, int error);
// The title screen; returns at once.
void ICONTITL(Toolbox& t);
// The decimal text of n without blanks; nothing calls it.
std::string NUMTRIM(int16_t n);
// The profile database step: QVXPROFI.DBF read through the database access
// when it holds anything, else the empty file made by looking and any
// "qvxprofi.db?" beside it deleted.
void ReadProfile(Pixsmith& p);

// ---------------------------------------------------------------- the canvas (canvas.cpp)

// The icon pixel under a pointer position, halves to the even neighbour;
// outside the canvas it may lie outside the icon.
void PixelUnderPointer(int16_t mx, int16_t my, int16_t& i, int16_t& j);
// Icon pixel (i, j) in both forms; a pixel outside the icon is not drawn.
void SETCELL(Toolbox& t, int16_t i, int16_t j, int16_t colour);
// The canvas cell of pixel (i, j) alone (CELLBOX).
void DrawCanvasCell(Toolbox& t, int16_t i, int16_t j, int16_t colour);
void CELLBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour);
void FIELDBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour, int16_t c1,
              int16_t c2);
// The 4-connected area of one colour around screen pixel (x, y) of the
// real-size image, filled with `colour`; x and y end as the last pixel
// taken from the stack. False when the area already had the colour.
bool FLOODICO(Toolbox& t, int16_t& x, int16_t& y, int16_t colour);
// Every cell again from the real-size image, the pointer left hidden.
void RedrawCanvas(IconEditor& e);
// The real-size image filled with colour 7, then RedrawCanvas.
void ClearIcon(IconEditor& e);
// The icon's colours, column by column (index 40i + j), from the
// real-size image or from the cells' sample points (143 + 6i, 88 + 5j).
std::vector<int16_t> IconFromImage(Toolbox& t);
std::vector<int16_t> IconFromCanvas(Toolbox& t);

// ---------------------------------------------------------------- the editor (iconedit.cpp, tools.cpp)

// The editor: returns when the user chooses Exit. The icon is not kept.
void ICONEDIT(IconEditor& e);
// The code of what lies under the last polled position (tool_code); a
// swatch also sets the picked colour, the window's help box runs TOOLHELP.
int16_t TOOLHIT(IconEditor& e);
// Makes `tool` the current tool and draws the tool frames, the current
// one sunken; leaves 15 in its argument and the pointer hidden.
void SELTOOL(IconEditor& e, int16_t& tool);
// 0 hides the pointer; 1 the mirror pointer, 2 the arrow, 3 the busy
// pointer, each installed and shown unless it is showing already.
void PTRSEL(IconEditor& e, int16_t mode);
// The current tool after a press on the canvas with button b (1 left,
// 2 right).
void RunTool(IconEditor& e, int16_t b);
// The three pointer images (512 characters, toolbox/pointer.h), hot spot (7, 7).
void VMIRRPTR(std::string& image, int16_t& hot_x, int16_t& hot_y);
void HMIRRPTR(std::string& image, int16_t& hot_x, int16_t& hot_y);
void HELPPTR(std::string& image, int16_t& hot_x, int16_t& hot_y);

// ---------------------------------------------------------------- the window (iconscrn.cpp, toolhelp.cpp)

// The whole window; the drawing colours become 12 and 7. Leaves the
// pointer hidden.
void ICONSCRN(IconEditor& e);
// The palette title and the sixteen swatches raised, then the arrow.
void DRAWPAL(IconEditor& e);
// Where swatch k (0..15) is drawn.
void SwatchFrame(int16_t k, int16_t& top, int16_t& left, int16_t& bottom, int16_t& right);
// Text in white over its black shadow two pixels right and down.
void SHADTEXT(Toolbox& t, const std::string& text, int16_t x, int16_t y);
// The help strip under the window: one line for each button clicked,
// until a right click or its close box. The screen is as before after it.
void TOOLHELP(IconEditor& e);
// The help line of a tool code, or "" for a code without one.
std::string HelpLine(int16_t code);
// The older colour picker, called by nothing: one pass over its cells,
// a left click setting the left-button colour, a right click the right one.
void COLRPICK(IconEditor& e);

// ---------------------------------------------------------------- icon files (iconfile.cpp)

// The LOAD button and F9, the SAVE button and F8, the DEL button.
void LOADICON(IconEditor& e);
void SAVEICON(IconEditor& e);
void DELICON(IconEditor& e);
// One push button of the file dialogs.
void DLGBUTTN(Toolbox& t, int16_t top, int16_t left, int16_t height, int16_t width, int16_t style, int16_t c1,
              int16_t c2, const std::string& caption);
// The name as the dialogs hand it to DOS: ICONNAME for an empty one, the
// first 8 characters and ".ico" for one that ends neither in ".ico" nor
// in ".ICO".
std::string IconFileName(const std::string& name);

}  // namespace qvx
