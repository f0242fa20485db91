#include "toolbox/buttons.h"

#include <cstdlib>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "toolbox/filetrap.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// floor(a / 2) for any sign.
int HalfDown(int a) { return a >= 0 ? a / 2 : -((-a + 1) / 2); }

// a / 2 to the nearest integer, halves to the even neighbour.
int HalfToEven(int a) {
  const int down = HalfDown(a);
  if (a % 2 == 0) return down;
  return down % 2 == 0 ? down : down + 1;
}

void ShowArrow(Toolbox& t) { MOUSEPTR(t, 2); }

// The four strokes of the check mark; the long ones reach above the box
// and past its right edge.
struct Stroke {
  int x1, y1, x2, y2;
};
constexpr Stroke kMark[] = {{1, 4, 4, 7}, {2, 4, 5, 7}, {4, 7, 12, -1}, {5, 7, 13, -1}};

void DrawMark(Toolbox& t, int16_t y, int16_t x, int16_t colour) {
  for (const Stroke& s : kMark) t.m.gfx.Line(x + s.x1, y + s.y1, x + s.x2, y + s.y2, colour);
}

// Wipes the mark in the colour found just right of the box, then draws
// the box again.
void ClearMark(Toolbox& t, int16_t y, int16_t x, int16_t fill, int16_t bottom_right, int16_t top_left) {
  for (const Stroke& s : kMark) {
    const int background = t.m.gfx.Point(x + 13, y);
    t.m.gfx.Line(x + s.x1, y + s.y1, x + s.x2, y + s.y2, background);
  }
  SMLPANEL(t, y, x, int16_t(y + 8), int16_t(x + 11), 8, bottom_right, top_left);
  SMLPANEL(t, y, x, int16_t(y + 8), int16_t(x + 11), fill, bottom_right, top_left);
}

void WaitForRelease(Toolbox& t) {
  if (t.profile.checkbox_pauses) {
    t.m.Spin(100000);
  } else {
    WAITUP(t);
  }
}

bool IsBlankName(const std::string& name) { return name == std::string(8, ' '); }

// A failed name or open under the trap the program has.
void Trapped(Toolbox& t, uint16_t error) {
  switch (t.profile.icon_trap) {
    case IconTrap::kArmedForTheOpen: {
      const bool was_armed = t.trap.armed;
      t.trap.armed = true;
      FILETRAP(t, error);
      t.trap.armed = was_armed;
      t.trap.error_flag = 0;
      break;
    }
    case IconTrap::kRunLong:
      FILETRAP(t, error);
      break;
    case IconTrap::kNone:
      break;
  }
}

}  // namespace

void ButtonCaptionAt(int16_t x, int16_t w, int16_t y, int16_t h, size_t caption_length, int16_t& cx,
                     int16_t& cy) {
  cx = int16_t(x + HalfDown(w - 8 * int(caption_length)) - 5);
  cy = int16_t(y + HalfToEven(h - 6));
}

namespace {

// The outer frame, the face framed pressed in, the inner panel raised.
void ButtonPanels(Toolbox& t, int16_t x, int16_t w, int16_t y, int16_t h, int16_t colour) {
  SMLPANEL(t, int16_t(y - 3), int16_t(x - 4), int16_t(y + h + 3), int16_t(x + w + 4), 8, 0, 7);
  SMLPANEL(t, y, x, int16_t(y + h), int16_t(x + w), colour, 7, 0);
  SMLPANEL(t, int16_t(y + 1), int16_t(x + 1), int16_t(y + h - 1), int16_t(x + w - 1), colour, 0, 7);
}

}  // namespace

void DRAWBTN(Toolbox& t, int16_t, int16_t, int16_t x, int16_t w, int16_t y, int16_t h, int16_t colour,
             const std::string& caption) {
  ButtonPanels(t, x, w, y, h, colour);
  int16_t cx = 0, cy = 0;
  ButtonCaptionAt(x, w, y, h, caption.size(), cx, cy);
  PUTTXT(t, caption, int16_t(cx + 1), int16_t(cy + 1), 0);
  PUTTXT(t, caption, cx, cy, 15);
}

void BTNFACE(Toolbox& t, int16_t, int16_t, int16_t x, int16_t w, int16_t y, int16_t h, int16_t style,
             const std::string& caption) {
  const bool hides = t.profile.btnface_hides_pointer;
  if (hides) MOUSEPTR(t, 0);
  ButtonPanels(t, x, w, y, h, style);
  int16_t cx = 0, cy = 0;
  ButtonCaptionAt(x, w, y, h, caption.size(), cx, cy);
  PUTTXT(t, caption, cx, cy, 15);
  if (hides) MOUSEPTR(t, 2);
}

void ButtonStep(bool inside, bool began_inside, int16_t& held, int16_t& buttons, int16_t& click) {
  if (click == 1 || click == 2) {
    held = began_inside ? click : 0;
    click = 0;
    buttons = 0;
  }
  if (inside && buttons != 0 && !began_inside) {
    // A press from elsewhere passing over: it holds nothing here.
    held = 0;
    return;
  }
  if (inside && buttons == 1) {
    held = 1;
    click = 0;
    return;
  }
  // A held state shared by several rectangles may be another's: only the
  // rectangle the press began in completes its click.
  if (inside && buttons == 0 && held == 1 && began_inside) {
    click = 1;
    held = 0;
  }
  if (inside && buttons == 2) {
    held = 2;
    click = 0;
  } else if (inside && buttons == 0 && held == 2 && began_inside) {
    click = 2;
    held = 0;
  }
}

void BTNPRESS(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour,
              int16_t& held, int16_t& buttons, int16_t& click) {
  MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
  ShowArrow(t);
  const Rect box{top, left, bottom, right};
  ButtonStep(box.Contains(t.pointer.x, t.pointer.y), PressBeganIn(t, box), held, buttons, click);
  if ((click == 1 || click == 2) && colour < 17) {
    MOUSEPTR(t, 0);
    SMLPANEL(t, top, left, bottom, right, colour, 7, 0);
  }
  ShowArrow(t);
}

void BTNHIT(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t& result, int16_t click) {
  int16_t c = click;
  if (!t.profile.btnhit_keeps_state) {
    int16_t held = 0, buttons = 0;
    BTNPRESS(t, top, left, bottom, right, 17, held, buttons, c);
  } else {
    BTNPRESS(t, top, left, bottom, right, 17, t.buttons.btnhit_held, t.buttons.btnhit_buttons, c);
  }
  result = c;
}

void CHECKBOX(Toolbox& t, int16_t y, int16_t x, int16_t& state, int16_t fill, int16_t bottom_right,
              int16_t top_left, int16_t mark, int16_t click) {
  int16_t c = click;
  BTNPRESS(t, y, x, int16_t(y + 8), int16_t(x + 11), 17, t.buttons.checkbox_held, t.buttons.checkbox_buttons, c);
  if (c != 1) return;  // a right click does not toggle
  if (state == 0) {
    state = 1;
    WaitForRelease(t);
    MOUSEPTR(t, 0);
    DrawMark(t, y, x, mark);
  } else if (state == 1) {
    state = 0;
    WaitForRelease(t);
    MOUSEPTR(t, 0);
    ClearMark(t, y, x, fill, bottom_right, top_left);
  } else {
    return;
  }
  ShowArrow(t);
}

void CHECKSW(Toolbox& t, int16_t y, int16_t x, int16_t state, int16_t fill, int16_t bottom_right,
             int16_t top_left, int16_t mark, int16_t click) {
  int16_t c = click;
  BTNPRESS(t, y, x, int16_t(y + 8), int16_t(x + 11), 17, t.buttons.checksw_held, t.buttons.checksw_buttons, c);
  MOUSEPTR(t, 0);
  if (state == 1) {
    DrawMark(t, y, x, mark);
  } else if (state == 0) {
    ClearMark(t, y, x, fill, bottom_right, top_left);
  }
  ShowArrow(t);
}

IconFault LoadIcon(Toolbox& t, const std::string& file_name, IconBlock& block, uint16_t& dos_error) {
  dos_error = 0;
  Dos& dos = t.m.dos;
  if (dos.CheckName(file_name, false) != NameFault::kNone) {
    dos_error = rt_error::kBadFileName;
    return IconFault::kMissing;
  }
  // Only looked at, never created: an open that made the file would have
  // to delete it again, and could not tell it from an empty file the user
  // already had.
  uint16_t handle = 0;
  if (uint16_t e = dos.Open(file_name, dos_access::kRead, handle)) {
    if (e != dos_error::kFileNotFound) dos_error = FileStatements::FromDosError(e);
    return IconFault::kMissing;
  }
  std::vector<uint8_t> bytes(kIconFileBytes);
  uint32_t total = 0;
  while (total < bytes.size()) {
    uint32_t got = 0;
    const uint16_t e = dos.Read(handle, std::span<uint8_t>(bytes).subspan(total), got);
    if (e) {
      dos.Close(handle);
      dos_error = FileStatements::FromDosError(e);
      return IconFault::kMissing;
    }
    if (got == 0) break;
    total += got;
  }
  dos.Close(handle);
  bytes.resize(total);
  return ReadIconFile(bytes, block);
}

uint16_t SaveIcon(Toolbox& t, const std::string& file_name, std::span<const uint8_t> file_bytes) {
  Dos& dos = t.m.dos;
  if (const NameFault fault = dos.CheckName(file_name, false); fault != NameFault::kNone)
    return Dos::NameFaultError(fault);
  // Written aside first, so that a failed write cannot cost the old icon;
  // the side file is named after the icon, so it is no one else's file.
  const std::string aside = file_name.substr(0, file_name.find('.')) + ".$$I";
  uint16_t handle = 0;
  if (const uint16_t e = dos.Create(aside, 0, handle)) return e;
  uint32_t put = 0;
  uint16_t e = dos.Write(handle, file_bytes, put);
  const uint16_t closed = dos.Close(handle);
  if (e == 0) e = closed;
  if (e == 0 && put != file_bytes.size()) e = dos_error::kAccessDenied;  // the disk is full
  if (e == 0) {
    e = dos.Delete(file_name);
    if (e == dos_error::kFileNotFound) e = 0;
  }
  if (e == 0) e = dos.Rename(aside, file_name);
  if (e != 0) dos.Delete(aside);
  return e;
}

void PUTICON(Toolbox& t, int16_t x, int16_t y, const std::string& name) {
  if (name.empty()) return;
  if (name == "NOOP" && t.profile.puticon_skips_noop) return;
  if (IsBlankName(name) && t.profile.puticon_skips_blank) return;
  const std::string file_name = (t.profile.puticon_in_icon_dir ? t.dirs.icon : std::string()) + name + ".ICO";
  IconBlock block{};
  uint16_t error = 0;
  const IconFault fault = LoadIcon(t, file_name, block, error);
  if (error != 0) {
    Trapped(t, error);
    return;
  }
  if (fault != IconFault::kNone) {
    const bool damaged = fault != IconFault::kMissing && fault != IconFault::kEmpty;
    if (damaged && t.profile.puticon_traps_damaged) Trapped(t, rt_error::kBadFileMode);
    return;
  }
  if (t.profile.puticon_hides_pointer) MOUSEPTR(t, 0);
  t.m.gfx.Put(x, y, block, PutAction::kPset);
}

void UNSCRAM(std::string& text) {
  for (char& c : text) c = char(uint8_t(uint8_t(c) - kCodingShift));
}

void SCRAM(std::string& text) {
  for (char& c : text)
    if (uint8_t(c) < 128) c = char(uint8_t(uint8_t(c) + kCodingShift));
}

}  // namespace qvx
