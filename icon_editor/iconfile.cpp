// The file commands: Load, Save and Delete of icon files, their pick step
// and name dialog, and the dialogs' push button.
#include <span>
#include <vector>

#include "icon_editor/icon_editor.h"
#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/filelist.h"
#include "toolbox/fill.h"
#include "toolbox/picklist.h"
#include "toolbox/picture/icon_file.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "toolbox/textedit.h"

namespace qvx {

using namespace icon_area;

namespace {

enum class Command { kLoad, kSave, kDelete };

bool EndsIco(const std::string& name) { return RIGHT(name, 4) == ".ico" || RIGHT(name, 4) == ".ICO"; }

// Page 1 back: the screen as the command found it, without the dialog,
// the list or the preview the list drew over the icon.
void Leave(IconEditor& e) {
  WAITUP(e.tb);
  PTRSEL(e, 0);
  e.tb.m.gfx.Pcopy(1, 0);
  PTRSEL(e, 2);
}

// Reads the icon file into the icon buffer and puts it on both forms; a
// file that cannot be read, is damaged or is not 50 by 40 beeps and
// leaves the icon as it was.
bool LoadAction(IconEditor& e) {
  Toolbox& t = e.tb;
  IconBlock block{};
  uint16_t error = 0;
  const IconFault fault = LoadIcon(t, e.icon_name, block, error);
  if (fault != IconFault::kNone) {
    ICONTRAP(t, error != 0 ? error : rt_error::kBadFileMode);
    return false;
  }
  // The image at the start of the buffer, two bytes to an integer.
  for (size_t k = 0; k < block.size() / 2 && k < e.icon_buffer.size(); ++k)
    e.icon_buffer[k] = int16_t(block[2 * k] | block[2 * k + 1] << 8);
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(1, 0);
  t.m.gfx.Put(kImageLeft, kImageTop, block, PutAction::kPset);
  for (int16_t x = kImageLeft; x <= kImageRight; ++x)
    for (int16_t y = kImageTop; y <= kImageBottom; ++y)
      DrawCanvasCell(t, int16_t(x - kImageLeft), int16_t(y - kImageTop), int16_t(t.m.gfx.Point(x, y)));
  t.m.gfx.Pcopy(0, 1);
  return true;
}

void SaveAction(IconEditor& e) {
  Toolbox& t = e.tb;
  t.m.gfx.GetInto(kImageLeft, kImageTop, kImageRight, kImageBottom, std::span<int16_t>(e.icon_buffer));
  std::vector<uint8_t> bytes;
  for (int16_t w : e.icon_buffer) {
    bytes.push_back(uint8_t(w));
    bytes.push_back(uint8_t(uint16_t(w) >> 8));
  }
  // Where the buffer lies is what the header records; no reader looks.
  ICONTRAP(t, SaveIcon(t, e.icon_name, WriteIconFile(bytes, Dos::kArenaSegment, 0)));
}

void DeleteAction(IconEditor& e) {
  Toolbox& t = e.tb;
  // One name: a wildcard would take every icon with it.
  if (const NameFault fault = t.m.dos.CheckName(e.icon_name, false); fault != NameFault::kNone) {
    ICONTRAP(t, Dos::NameFaultError(fault));
  } else {
    ICONTRAP(t, t.m.dos.files.Kill(e.icon_name));
  }
  e.icon_name.clear();
}

void DrawDialog(IconEditor& e, Command command) {
  Toolbox& t = e.tb;
  static constexpr const char* kTitles[] = {"Load Icon", "Save Icon", "Delete Icon"};
  static constexpr const char* kActions[] = {"Load", "Save", "Delete"};
  const int c = int(command);
  SMLPANEL(t, 190, 175, 275, 408, 0, 0, 7);
  BIGPANEL(t, 190, 175, 268, 400, 9, 0, 7);
  SHADTEXT(t, kTitles[c], 230, 194);
  DLGBUTTN(t, 230, 187, 28, 90, 55, 0, 0, "Cancel");
  DLGBUTTN(t, 230, 297, 28, 90, 4, 0, 0, kActions[c]);
  SMLPANEL(t, 210, 288, 220, 391, 1, 7, 0);
  PUTTXT(t, "FileName ", 175, 212, 15);
  PUTTXT(t, e.icon_name, command == Command::kSave ? 280 : 290, 212, 15);
  PTRSEL(e, 2);
}

// True when the dialog acted, false when it was called off.
bool NameDialog(IconEditor& e, Command command) {
  Toolbox& t = e.tb;
  if (command == Command::kSave) {
    PTRSEL(e, 0);
    t.m.gfx.Pcopy(0, 1);
  }
  bool acted = false;
  DrawDialog(e, command);
  // The press that opened the dialog is none on its buttons.
  ForgetPress(t);
  for (bool draw = false;;) {
    if (draw) DrawDialog(e, command);
    draw = false;
    e.icon_name = IconFileName(e.icon_name);
    int16_t error = 0, esc = 0, exit_code = 0, function_key = 0;
    TEXTEDIT(t, 210, 290, 12, 0, "000000000000", 1, error, esc, exit_code, function_key, e.icon_name, "");
    e.icon_name = RTRIM(e.icon_name);
    if (!EndsIco(e.icon_name)) {
      draw = true;
      continue;
    }
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (buttons != 1) continue;
    // A button answers only to a press that began on it.
    if (HeldOn(t, 191, 175, 203, 193) || HeldOn(t, 191, 300, 203, 398) || HeldOn(t, 233, 188, 255, 273)) break;
    if (HeldOn(t, 233, 299, 255, 383)) {
      if (command == Command::kLoad) LoadAction(e);
      else if (command == Command::kSave) SaveAction(e);
      else DeleteAction(e);
      acted = true;
      break;
    }
  }
  Leave(e);
  return acted;
}

// The list of the icon files here; the chosen entry's name (first 8
// characters) becomes the icon name. Returns the list's answer.
std::string PickStep(IconEditor& e) {
  Toolbox& t = e.tb;
  PTRSEL(e, 0);
  t.m.gfx.Pcopy(0, 1);
  PTRSEL(e, 3);
  // No list at all (MASKLIST beeped) is as one closed at once.
  const std::string file = MASKLIST(t, "*.ico");
  std::string list = "ABORT";
  if (!file.empty()) {
    list = file;
    std::string mode;
    int16_t bottom = 267;
    PICKLIST(t, 120, 150, bottom, 9, 1, 4, list, mode, "Available Icons");
    ICONTRAP(t, t.m.dos.files.Kill(file));
  }
  PTRSEL(e, 0);
  e.icon_name = RTRIM(LEFT(list, 8));
  return list;
}

}  // namespace

std::string IconFileName(const std::string& name) {
  if (name.empty()) return "ICONNAME.ico";
  if (EndsIco(name)) return name;
  return RTRIM(LEFT(name, 8)) + ".ico";
}

void DLGBUTTN(Toolbox& t, int16_t top, int16_t left, int16_t height, int16_t width, int16_t style, int16_t c1,
              int16_t c2, const std::string& caption) {
  BTNFACE(t, c1, c2, left, width, top, height, style, caption);
}

void LOADICON(IconEditor& e) {
  const std::string answer = PickStep(e);
  if (answer == "HELP") {
    e.icon_name.clear();
    NameDialog(e, Command::kLoad);
    return;
  }
  if (answer == "ABORT") {
    e.icon_name.clear();
  } else {
    e.icon_name += ".ico";
    LoadAction(e);
  }
  Leave(e);
}

void SAVEICON(IconEditor& e) { NameDialog(e, Command::kSave); }

void DELICON(IconEditor& e) {
  // A Delete called off leaves the name of the icon being edited: the
  // next Save must not offer the file that was picked for deleting.
  const std::string before = e.icon_name;
  const std::string answer = PickStep(e);
  if (answer == "ABORT") {
    e.icon_name = before;
    Leave(e);
    return;
  }
  if (answer == "HELP") e.icon_name.clear();
  if (!NameDialog(e, Command::kDelete)) e.icon_name = before;
}

}  // namespace qvx
