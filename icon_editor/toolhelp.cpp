// TOOLHELP: the help strip under the editor's window, one line for each
// button clicked.
#include "icon_editor/icon_editor.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"

namespace qvx {

namespace {

void DrawStrip(IconEditor& e, const std::string& text) {
  PTRSEL(e, 0);
  BIGPANEL(e.tb, 300, 85, 316, 536, 9, 0, 7);
  SHADTEXT(e.tb, text, 100, 305);
  PTRSEL(e, 2);
}

}  // namespace

std::string HelpLine(int16_t code) {
  switch (code) {
    case 1: return "Pencil Tool: Changes color of one icon pixel.";
    case 2: return "Solid Box Tool: Create a solid box.";
    case 3: return "Line Box Tool: Create a line box.";
    case 4: return "Line Tool: Draw a line from point A to point B.";
    case 5: return "Fill Tool: Fill an area.";
    case 6: return "Replace Tool: Turn all pixels to a certain color.";
    case 7: return "Vertical Button: Mirror indicated side of icon.";
    case 8: return "Horizontal Button: Mirror indicated side of icon.";
    case 9: return "Flip Button: Flip the icon on its vertical axis.";
    case 10: return "Flip Button: Flip the icon on its horizontal axis.";
    case 11: return "Scroll Button: Scroll the icon left.";
    case 12: return "Scroll Button: Scroll the icon right.";
    case 13: return "Scroll Button: Scroll the icon up.";
    case 14: return "Scroll Button: Scroll the icon down.";
    case 15: return "Circle Button: Draw a circle any size.";
    case 22: return "Palette: Select current drawing colors.";
    case 34: return "Delete: Delete a icon from the directory.";
    case 33: return "Save: Save the icon as is.";
    case 32: return "Load: Load a new icon.";
    case 31: return "New: Start a new icon.";
    case 99: return "Exit: End the program. <Does NOT! save!>";
    default: return "";
  }
}

void TOOLHELP(IconEditor& e) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(0, 1);
  PTRSEL(e, 2);
  std::string text = "HELP: Click on any Tool Button for Help";
  int16_t shown = 0;
  DrawStrip(e, text);
  // The press that opened the help closes nothing in it.
  ForgetPress(t);
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    const int x = t.pointer.x, y = t.pointer.y;
    // The help box that opened the help is no button while it runs.
    if (Rect{46, 518, 59, 534}.Contains(x, y)) buttons = 0;
    if (buttons == 1 && HeldOn(t, {300, 85, 315, 100})) break;
    if (buttons == 1) {
      const int16_t code = TOOLHIT(e);
      if (const std::string line = HelpLine(code); !line.empty()) text = line;
      if (code != shown) {
        DrawStrip(e, text);
        shown = code;
      }
    }
    if (buttons == 2 && PressFresh(t)) break;
  }
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(1, 0);
  PTRSEL(e, 2);
  // The click that closed the help is not one on the canvas, and the help
  // reads no keys: what was typed over it is not the editor's either.
  WAITUP(t);
  EmptyKeyboard(t);
}

}  // namespace qvx
