// The About screen, the Shell command and the screen plane files.
#include <array>
#include <string>
#include <vector>

#include "panel_designer/commands.h"
#include "panel_runtime/render.h"
#include "platform/dos/memimage.h"
#include "toolbox/fill.h"
#include "toolbox/filelist.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// Dark first, then light one pixel up and to the left: the etched look.
void Etched(Toolbox& t, const std::string& text, int16_t x, int16_t y) {
  PUTTXT(t, text, x, y, 0);
  PUTTXT(t, text, int16_t(x - 1), int16_t(y - 1), 15);
}

constexpr uint16_t kPlaneBytes = 28000;  // 640 x 350 at one bit a pixel

std::string PlaneFile(int plane) { return "KWZSAVE.BP" + std::to_string(plane + 1); }

}  // namespace

void ABOUT(Designer& d) {
  Toolbox& t = d.tb;
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  SMLPANEL(t, 74, 88, 292, 559, 0, 0, 0);
  SMLPANEL(t, 71, 83, 289, 555, 7, 0, 15);
  t.m.gfx.Line(85, 89, 552, 89, 15);
  t.m.gfx.Line(85, 88, 552, 88, 0);
  PUTTXT(t, "KWZ - Quorvex Release - V1.01B", 192, 77, 0);
  PUTTXT(t, "KWZ - Quorvex Release - V1.01B", 190, 76, 15);
  Etched(t, "The Tarsine Development Environment is a full-featured", 93, 96);
  static constexpr const char* kMore[] = {
      "designer of graphic panels for the Quorvex board:",
      "boxes, lines, text, pictures, icons and music,",
      "with fields, switches, buttons and menu bars",
      "that can be tried out as a live screen.",
  };
  int16_t y = 112;
  for (const char* line : kMore) {
    Etched(t, line, 93, y);
    y = int16_t(y + 14);
  }
  SMLPANEL(t, 180, 94, 210, 543, 17, 0, 15);
  Etched(t, "Panels are kept in .PAN files in this directory.", 127, 192);
  Etched(t, "Press a key or click to go on.", 197, 238);
  Etched(t, "(c) Quorvex board system", 225, 262);
  MOUSEPTR(t, 2);
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    if (!t.m.Inkey().empty() || buttons != 0) break;
  }
  // The press that closed it is its own, also in the editor's close box.
  WAITUP(t);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(1, 0);
}

void SHELL(Designer& d) {
  Toolbox& t = d.tb;
  MOUSEPTR(t, 0);
  std::string directory;
  CURDIR(t, directory);
  t.m.gfx.Screen(0);
  t.m.gfx.Cls();
  // The stand-in runs no interactive interpreter: only the way back.
  t.m.dos.Shell("CD " + directory + " >nul");
  t.m.gfx.Screen(9);
  MOUSEPTR(t, 0);
  ROMFONT(t);
  DrawDesktop(t);
  std::string keyword;
  MENUBAR(t, d.command_table, 1, 1, 349, 638, 1, keyword);
  SHOWPANL(d.rt, 0);
  // Text mode cleared page 1 too: the rebuilt screen is the clean copy.
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  MOUSEPTR(t, 2);
}

void SCRNSAVE(Designer& d) {
  Machine& m = d.tb.m;
  std::vector<uint8_t> plane(kPlaneBytes);
  for (int p = 3; p >= 0; --p) {
    m.Out(0x3CE, 4);  // Read Map Select
    m.Out(0x3CF, uint8_t(p));
    for (uint16_t i = 0; i < kPlaneBytes; ++i) plane[i] = m.video.Read(i);
    m.dos.files.Bsave(PlaneFile(p), 0xA000, 0, plane);
  }
  m.Out(0x3CE, 4);
  m.Out(0x3CF, 0);
}

void SCRNLOAD(Designer& d) {
  Machine& m = d.tb.m;
  // The engines leave the bit mask at 0, which would drop every write:
  // write mode 0, replace, no set/reset, all bits.
  m.Out(0x3CE, 1);
  m.Out(0x3CF, 0);
  m.Out(0x3CE, 3);
  m.Out(0x3CF, 0);
  m.Out(0x3CE, 5);
  m.Out(0x3CF, 0);
  m.Out(0x3CE, 8);
  m.Out(0x3CF, 0xFF);
  std::vector<uint8_t> plane(kPlaneBytes);
  for (int p = 3; p >= 0; --p) {
    m.Out(0x3C4, 2);  // Map Mask
    m.Out(0x3C5, uint8_t(1 << p));
    MemoryImageHeader header;
    // A missing, damaged or short file leaves its plane as it was.
    if (m.dos.files.Bload(PlaneFile(p), plane, &header) == 0 && header.length == kPlaneBytes &&
        header.segment == 0xA000 && header.offset == 0) {
      for (uint16_t i = 0; i < kPlaneBytes; ++i) m.video.Write(i, plane[i]);
    }
    m.dos.files.Kill(PlaneFile(p));
  }
  m.Out(0x3C4, 2);
  m.Out(0x3C5, 0x0F);
}

}  // namespace qvx
