// PTRMAIN: the pointer editor's start-up, desktop and exit.
#include "pointer_editor/pointer_editor.h"
#include "toolbox/desktop.h"
#include "toolbox/exit_screen.h"
#include "toolbox/fill.h"
#include "toolbox/font_file.h"
#include "toolbox/marker_file.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

// NOTITLES.TMP holding "1" is consumed; any other byte is left alone. The
// one-byte random-access open creates a missing marker, as the original's
// did; a directory that takes no new file just has none.
void ConsumeMarker(Toolbox& t) {
  bool one = false;
  if (ReadMarker(t, "NOTITLES.TMP", one) == 0 && one) t.m.dos.files.Kill("NOTITLES.TMP");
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
  DrawEditorDesktop(t, "Quorvex Mouse Editor - V1.00A");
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
