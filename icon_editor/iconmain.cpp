// ICONMAIN: the icon editor's start-up, title screen and exit.
#include "icon_editor/icon_editor.h"
#include "panel_runtime/kit_start.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "toolbox/clock_time.h"
#include "toolbox/desktop.h"
#include "toolbox/exit_screen.h"
#include "toolbox/filetrap.h"
#include "toolbox/fill.h"
#include "toolbox/font_file.h"
#include "toolbox/marker_file.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// The timer (seconds since midnight) to the nearest whole second.
int32_t WholeSeconds(Machine& m) { return CLNG(m.clock.SecondsSinceMidnight()); }

// Waits under the busy pointer until the timer, in whole seconds, has
// moved on by `seconds`; a click does not cut it short.
void BusyWait(IconEditor& e, int32_t seconds) {
  Machine& m = e.tb.m;
  PTRSEL(e, 3);
  const int32_t start = WholeSeconds(m);
  while (ClockElapsed(start, WholeSeconds(m), kSecondsPerDay) < seconds) {
    int16_t buttons = 0;
    MOUSEPOS(e.tb, e.tb.pointer.x, e.tb.pointer.y, buttons);
  }
}

}  // namespace

bool ICONTRAP(Toolbox& t, int error) { return FILETRAP(t, error); }

std::string NUMTRIM(int16_t n) { return TRIM(STR(int32_t(n))); }

void ICONTITL(Toolbox& t) {
  Gfx& g = t.m.gfx;
  g.Paint(1, 1, 8, 8);
  SMLPANEL(t, 45, 169, 299, 484, 0, 0, 0);
  SMLPANEL(t, 43, 167, 298, 483, 7, 0, 7);
  g.Line(166, 42, 482, 42, 15);
  g.Line(166, 42, 166, 297, 15);
  SMLPANEL(t, 51, 178, 289, 469, 17, 7, 0);
  g.Line(469, 51, 469, 287, 15);
  g.Line(178, 288, 469, 288, 15);
  SMLPANEL(t, 55, 184, 107, 463, 17, 0, 7);
  g.Line(462, 55, 183, 55, 15);
  g.Line(183, 55, 183, 105, 15);
  SMLPANEL(t, 112, 184, 284, 463, 17, 0, 7);
  g.Line(462, 111, 184, 111, 15);
  g.Line(183, 111, 183, 283, 15);
  PUTTXT(t, "Quorvex Icon Editor V1.00A", 211, 64, 0);
  PUTTXT(t, "Quorvex Icon Editor V1.00A", 210, 63, 15);
}

void ICONMAIN(Machine& m) {
  Pixsmith p(m);
  RunIconEditor(p);
}

void RunIconEditor(Pixsmith& p) {
  Toolbox& t = p.t;
  Machine& m = t.m;
  IconEditor& e = p.e;

  m.dos.SetMem(999999);
  CheckKitMemory(m, 32000, 35000);
  m.dos.SetMem(-16000);
  StartKit(m);
  t.trap.armed = true;

  m.gfx.Screen(9, 0, 0);
  if (!LOADFONT(t)) ICONTRAP(t, rt_error::kFileNotFound);
  MOUSECHK(t);

  bool one = false;
  ICONTRAP(t, ReadMarker(t, "RUVEVOZI.TMP", one));
  p.marker_flag = one ? 1 : 0;
  if (p.marker_flag == 0) ICONTITL(t);
  ReadProfile(p);

  MouseSetUp(t);
  FillPointerShapes(t);
  if (p.marker_flag == 0) {
    BusyWait(e, 2);
    PTRSEL(e, 0);
  }
  DrawEditorDesktop(t, "Quorvex Icon Editor - V1.00A");
  ICONEDIT(e);

  // Started from the configuration program: back to it at once.
  if (p.marker_flag == 1) ICONTRAP(t, m.StartProgram("QVCONFIG.EXE"));
  EXITSCRN(t);
  BusyWait(e, 5);
  ICONTRAP(t, m.StartProgram("TARSTOUR.EXE"));
  m.Exit(0);
}

}  // namespace qvx
