// The Import menu: a PCX or GIF picture, an icon or a background tune
// brought into the panel being designed. Each asks for its file through a
// requester until the file is found or the dialog is cancelled, shows or
// places it, and keeps it as an element line.
#include <array>
#include <functional>
#include <string>

#include "panel_designer/clean_copy.h"
#include "panel_designer/commands.h"
#include "panel_runtime/dialog.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "platform/basic/strings.h"
#include "toolbox/engine_dos.h"
#include "toolbox/filetrap.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

// What a requester's dialog left for the command.
enum class Asked { kCancelled, kFound, kGiveUp };

struct ImportRequester {
  const char* name;
  const char* extension;
  const std::string& directory;
  bool trim;                 // the icon import takes its name as it stands
  int switches_before_notice, switches_after_notice;
  bool wait_up;              // the tune's dialog does not wait for the buttons
  std::function<void()> before_dialog;  // the clean-page handling of each round
};

// Runs the requester until its file is there (kFound, `name` and `result`
// set) or the dialog is cancelled. A name DOS refuses, or one longer than
// the element's 8 columns, beeps and gives up.
Asked AskForFile(Designer& d, const ImportRequester& r, std::string& name, int16_t& result) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  for (;;) {
    t.field.current_panel_name = r.name;
    LOADREQ(rt);
    r.before_dialog();
    result = 0;
    DOPANEL(rt, result);
    if (r.wait_up) WAITUP(t);
    if (result == 2) return Asked::kCancelled;
    name = r.trim ? RTRIM(rt.field_values[1]) : rt.field_values[1];
    FileFound found = FileFound::kMissing;
    if (TRIM(name).size() > 8) {
      t.m.Beep();
      return Asked::kGiveUp;
    }
    if (!TRIM(name).empty()) {
      t.trap.armed = true;
      found = ExistenceTest(t, r.directory + name + r.extension);
      t.trap.armed = false;
    }
    if (found == FileFound::kRefused) {
      t.trap.error_flag = 0;
      return Asked::kGiveUp;
    }
    if (found == FileFound::kPresent) return Asked::kFound;
    EmptyRequester(rt, 9, r.switches_before_notice, 6);
    FILENFND(rt);
    EmptyRequester(rt, 9, r.switches_after_notice, 6);
  }
}

// The engines take the name with a zero byte after it.
std::string EngineName(const std::string& directory, const std::string& name, const char* extension) {
  std::string s = directory + name + extension;
  s += '\0';
  return s;
}

Element Picture(ElementKind kind, const std::string& name, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                int16_t xorg, int16_t yorg, int16_t mode_digit) {
  Element e;
  e.kind = kind;
  e.name = name;
  e.v = {x1, y1, x2, y2, xorg, yorg, mode_digit};
  return e;
}

// Appends the element's line; a value its columns cannot hold, or a full
// list, is refused with a beep instead.
bool Keep(Designer& d, const Element& e) {
  if (FitsElementLine(e) && AppendElement(d, WriteElementLine(e))) return true;
  d.tb.m.Beep();
  return false;
}

// The picture imports' dialog: the clean page is the screen as it stands.
// True when it was accepted with a file that is there: `name` as the
// element keeps it, `file` as the engine takes it.
bool AskForPicture(Designer& d, const char* requester, const char* extension, std::string& name, std::string& file) {
  Toolbox& t = d.tb;
  const ImportRequester r{requester, extension, t.dirs.media, true, 6, 0, true, [&] {
                            HidePointer(t);
                            KeepCleanCopy(t);
                          }};
  int16_t result = 0;
  if (AskForFile(d, r, name, result) != Asked::kFound || result != 0) return false;
  file = EngineName(t.dirs.media, name, extension);
  return true;
}

bool On(const PanelRuntime& rt, int n) { return rt.switch_states[size_t(n)] == 1; }

// The 16 palette registers, read back and set through the video BIOS.
using Palette = std::array<uint8_t, 16>;
Palette ReadPalette(Toolbox& t) {
  Palette p{};
  for (int i = 0; i < 16; ++i) {
    Regs r;
    r.ax = 0x1007;
    r.bx = uint16_t(i);
    t.m.Int10(r);
    p[size_t(i)] = r.bh();
  }
  return p;
}
void SetPalette(Toolbox& t, const Palette& p) {
  for (int i = 0; i < 16; ++i) {
    Regs r;
    r.ax = 0x1000;
    r.bx = uint16_t(i | (p[size_t(i)] << 8));
    t.m.Int10(r);
  }
}

}  // namespace

void INPCX(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  Gfx& g = t.m.gfx;
  std::string name, file;
  if (AskForPicture(d, "pcxovlay", ".PCX", name, file)) {
    ClipToWorkArea(t);
    // An image the engine refused (mode -1 back) is not kept, and the
    // command ends there.
    bool refused = false;
    if (On(rt, 1)) {
      HidePointer(t);
      int16_t x1 = kWorkArea.left, y1 = kWorkArea.top, x2 = kWorkArea.right, y2 = kWorkArea.bottom, xorg = 0,
              yorg = kWorkArea.top, mode = 0;
      PCXVIEW(t, file, x1, y1, x2, y2, xorg, yorg, mode);
      refused = mode == -1;
      if (refused) t.m.Beep();
      if (!refused && Keep(d, Picture(ElementKind::kPcxPicture, name, x1, y1, x2, y2, xorg, yorg, 3))) {
        HidePointer(t);
        KeepCleanCopy(t);
      }
    }
    if (!refused && On(rt, 2)) {
      int16_t y1 = 0, x1 = 0, cancel = 0;
      RUBRBOX(d, y1, x1, cancel);
      if (cancel == 0) {
        int16_t x2 = t.pointer.x, y2 = t.pointer.y, xorg = 0, yorg = 0, mode = 2;
        PCXVIEW(t, file, x1, y1, x2, y2, xorg, yorg, mode);
        if (mode == -1) t.m.Beep();
        else if (Keep(d, Picture(ElementKind::kPcxPicture, name, x1, y1, x2, y2, xorg, yorg, 0))) {
          HidePointer(t);
          KeepCleanCopy(t);
        }
      }
    }
  }
  EmptyRequester(rt, 14, 14, 8);
  HidePointer(t);
  RestoreCleanCopy(t);
  g.ViewOff();
}

void INGIF(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  Gfx& g = t.m.gfx;
  std::string name, file;
  if (AskForPicture(d, "gifovlay", ".GIF", name, file)) {
    // The decoder loads the file's colours before it can meet a fault in
    // the image: a picture that is not kept leaves the screen's own.
    const Palette screen_palette = ReadPalette(t);
    bool kept = false;
    auto decode = [&](int16_t xorg, int16_t yorg, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
      int16_t e = 0;
      {
        // The decoder takes its work memory from DOS: lend it far heap meanwhile.
        engine_dos::FarHeapLoan loan(t.m, 70000);
        e = GIFVIEW(t, file, xorg, yorg, x1, y1, x2, y2, 0);
      }
      if (e != 0) t.m.Beep();
      return e == 0;
    };
    bool go_on = true;
    if (On(rt, 1)) {
      HidePointer(t);
      const Rect& a = kWorkArea;
      go_on = decode(0, a.top, a.left, a.top, a.right, a.bottom);
      if (go_on && Keep(d, Picture(ElementKind::kGifPicture, name, a.left, a.top, a.right, a.bottom, 0, a.top, 0))) {
        kept = true;
        KeepCleanCopy(t);
      }
    }
    if (go_on && On(rt, 2)) {
      int16_t y1 = 0, x1 = 0, cancel = 0;
      RUBRBOX(d, y1, x1, cancel);
      // The image follows the pointer from where the rubber band left it,
      // the box's bottom-right corner.
      const int16_t x2 = t.pointer.x, y2 = t.pointer.y;
      int16_t xorg = x1, yorg = y1;
      while (cancel == 0) {
        HidePointer(t);
        g.Line(x1, y1, x2, y2, 8, LineKind::kFilledBox);
        g.Line(x1, y1, x2, y2, 0, LineKind::kFilledBox);
        if (!decode(xorg, yorg, x1, y1, x2, y2)) break;
        bool moved = false;
        while (!moved) {
          int16_t buttons = 0;
          MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
          const int16_t nx = int16_t(x1 + t.pointer.x - x2), ny = int16_t(y1 + t.pointer.y - y2);
          if (nx != xorg || ny != yorg) {
            xorg = nx;
            yorg = ny;
            moved = true;
          } else if (buttons == 1) {
            // The press that ends the pan is its own, wherever the pan
            // took the pointer (the editor's close box too).
            WAITUP(t);
            if (Keep(d, Picture(ElementKind::kGifPicture, name, x1, y1, x2, y2, xorg, yorg, 0))) {
              kept = true;
              HidePointer(t);
              KeepCleanCopy(t);
              cancel = 1;
              break;
            }
            // An origin too far out: drag it back and click again.
          }
        }
      }
    }
    if (!kept) SetPalette(t, screen_palette);
  }
  EmptyRequester(rt, 14, 14, 8);
  t.m.dos.files.CloseAll();
  HidePointer(t);
  RestoreCleanCopy(t);
}

void INICO(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  bool first = true;
  const ImportRequester r{"iconpanl", ".ICO", t.dirs.icon, false, 34, 34, true, [&] {
                            // Every round starts with an empty name.
                            rt.field_values[1].clear();
                            HidePointer(t);
                            if (first) KeepCleanCopy(t);
                            first = false;
                            RestoreCleanCopy(t);
                          }};
  std::string name;
  int16_t result = 0;
  if (AskForFile(d, r, name, result) == Asked::kFound) {
    DRAGICON(d);
    Element e;
    e.kind = ElementKind::kIcon;
    e.name = name;
    e.v = {t.pointer.x, t.pointer.y};
    Keep(d, e);
    KeepCleanCopy(t);
  }
  EmptyRequester(rt, 7, 34, 3);
  t.m.dos.files.CloseAll();
}

void INMOD(Designer& d) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  const ImportRequester r{"audiodef", ".MOD", t.dirs.media, true, 6, 34, false, [&] {
                            HidePointer(t);
                            RestoreCleanCopy(t);
                          }};
  std::string name;
  int16_t result = 0;
  if (AskForFile(d, r, name, result) == Asked::kFound && result == 0) {
    // A panel has one tune: the first music element is replaced in place.
    int16_t at = rt.element_count;
    for (int16_t i = 1; i < rt.element_count; ++i)
      if (rt.elements[size_t(i)].substr(0, 2) == "11") {
        at = i;
        break;
      }
    if (On(rt, 1) || On(rt, 2)) {
      Element e;
      e.kind = ElementKind::kMusic;
      e.name = name;
      e.v = {rt.switch_states[1], rt.switch_states[2], rt.switch_states[3]};
      if (!FitsElementLine(e) || at >= int16_t(rt.elements.size())) {
        t.m.Beep();
      } else {
        rt.elements[size_t(at)] = WriteElementLine(e);
        if (at == rt.element_count) ++rt.element_count;
        rt.music_name = rt.field_values[1];
        rt.music_flags = {rt.switch_states[1], rt.switch_states[2], rt.switch_states[3]};
      }
    }
    HidePointer(t);
  }
  EmptyRequester(rt, 14, 14, 8);
}

}  // namespace qvx
