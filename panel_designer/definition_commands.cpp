// The Interaction menu's definition commands and the placement steps their
// requesters call through the dialog runner.
#include "panel_designer/commands.h"
#include "panel_runtime/dialog.h"
#include "panel_runtime/requester.h"
#include "toolbox/pointer.h"

namespace qvx {

void FIELDDEF(Designer& d) {
  Toolbox& t = d.tb;
  t.field.current_panel_name = "fielddef";
  LOADREQ(d.rt);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  int16_t result = 0;
  DOPANEL(d.rt, result);
  t.m.gfx.Pcopy(1, 0);
  EmptyRequester(d.rt, 14, 14, 8);
  MOUSEPTR(t, 0);
}

// The placement steps arrive with the definition commands; until then a
// placement button changes nothing.
void DBUTPLAC(Designer&) {}
void DFLDPLAC(Designer&) {}
void DSWCPLAC(Designer&) {}

void InstallPlacementSteps(Designer& d) {
  PanelRuntime::PlacementSteps& p = d.rt.placement;
  p.DBUTPLAC = [&d](PanelRuntime&) { DBUTPLAC(d); };
  p.DFLDPLAC = [&d](PanelRuntime&) { DFLDPLAC(d); };
  p.DSWCPLAC = [&d](PanelRuntime&) { DSWCPLAC(d); };
  p.DRAGICON = [&d](PanelRuntime&) { DRAGICON(d); };
}

}  // namespace qvx
