// PTRMAIN: the pointer editor's start-up, desktop and exit.
#include "pointer_editor/pointer_editor.h"
#include "toolbox/exit_screen.h"
#include "toolbox/fill.h"
#include "toolbox/font_file.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// NOTITLES.TMP holding "1" is consumed; any other byte is left alone. The
// one-byte random-access open creates a missing marker, as the original's
// did; a directory that takes no new file just has none.
void ConsumeMarker(Toolbox& t) {
  FileStatements& f = t.m.dos.files;
  constexpr int kMarker = 1;
  if (f.Open(kMarker, "NOTITLES.TMP", FileMode::kRandom, 1) != 0) return;
  uint8_t byte = 0;
  f.Get(kMarker, 1, {&byte, 1});
  f.Close(kMarker);
  if (byte == '1') f.Kill("NOTITLES.TMP");
}

void DrawDesktop(Toolbox& t) {
  BIGPANEL(t, 1, 1, 348, 638, 9, 7, 0);
  SMLPANEL(t, 16, 0, 349, 639, 8, 7, 0);
  PUTTXT(t, "Quorvex Mouse Editor - V1.00A", 189, 7, 0);
  PUTTXT(t, "Quorvex Mouse Editor - V1.00A", 187, 5, 15);
  SMLPANEL(t, 19, 5, 342, 635, 8, 7, 0);
}

}  // namespace

void PTRMAIN(Machine& m) {
  Arrowkit a(m);
  RunPointerEditor(a);
}

void RunPointerEditor(Arrowkit& a) {
  Toolbox& t = a.t;
  Machine& m = t.m;
  m.gfx.Screen(9, 0, 0);
  MOUSECHK(t);
  ConsumeMarker(t);
  LOADFONT(t);
  MouseSetUp(t);
  FillPointerShapes(t);
  MOUSEPTR(t, 0);
  DrawDesktop(t);
  EDITPTR(a.e);
  MOUSEPTR(t, 0);
  EXITSCRN(t);
  if (m.StartProgram("TARSTOUR.EXE") != 0) {
    // The demonstration is not installed: say so on the text screen.
    m.gfx.Screen(0);
    m.gfx.Print("File not found");
    m.Exit(1);
  }
}

}  // namespace qvx
