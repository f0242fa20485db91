#include <array>
#include <cstring>
#include <string>

#include "panel_designer/clean_copy.h"
#include "panel_designer/commands.h"
#include "panel_designer/designer.h"
#include "panel_runtime/kit_start.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "panel_runtime/test_run.h"
#include "platform/basic/strings.h"
#include "toolbox/fill.h"
#include "toolbox/keyboard.h"
#include "toolbox/marker_file.h"
#include "toolbox/menubar.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

struct MenuItem {
  const char* menu;
  const char* caption;
  const char* keyword;
};

constexpr MenuItem kCommandTable[] = {
    {"File", "New", "NEW"},
    {"File", "ClearCode", "CLEAR"},
    {"File", "Open", "OPEN"},
    {"File", "Save", "SAVE"},
    {"File", "Execute", "RUN"},
    {"File", "---", ""},
    {"File", "About...", "ABOUT"},
    {"File", "---", ""},
    {"File", "Shell", "SHELL"},
    {"File", "Quit", "QUIT"},
    {"Edit", "Undo", "UNDO"},
    {"Edit", "---", ""},
    {"Edit", "Stretch/Move", "MOVE"},
    {"Edit", "---", ""},
    {"Edit", "Refresh Screen", "REFRESH"},
    {"Import", "Import .PCX Image File", "INPCX"},
    {"Import", "Import .GIF Image File", "INGIF"},
    {"Import", "Import .ICO Image File", "INICO"},
    {"Import", "---", ""},
    {"Import", "Import .MOD Audio File", "INMOD"},
    {"Graphics", "Colour Palette", "PALETTE"},
    {"Graphics", "---", ""},
    {"Graphics", "Line", "LINE"},
    {"Graphics", "Circle", "CIRCLE"},
    {"Graphics", "Text", "TEXT"},
    {"Graphics", "Paint", "PAINT"},
    {"Graphics", "---", ""},
    {"Graphics", "Zone Box", "ZONEBOX"},
    {"Graphics", "Outline Box", "OUTLBOX"},
    {"Graphics", "Shadow Box", "SHADBOX"},
    {"Graphics", "Inset Box", "INSTBOX"},
    {"Graphics", "Relief Box", "RELFBOX"},
    {"Graphics", "Bevel Box", "BEVLBOX"},
    {"Graphics", "Tech Box", "TECHBOX"},
    {"Interaction", "Field Definitions", "FIELDDEF"},
    {"Interaction", "Switch Definitions", "SWCHDEF"},
    {"Interaction", "Button Definitions", "BUTNDEF"},
    {"Interaction", "IconButton Definitions", "ICBDEFS"},
    {"Interaction", "MenuBar Definition", "MBARDEFS"},
    {"Interaction", "HelpText Definition", ""},
    {"Interaction", "---", ""},
    {"Interaction", "Function Definitions", "FUNCDEFS"},
};

void Print(Toolbox& t, const std::string& text) {
  t.m.gfx.Locate(1, 1);
  t.m.gfx.Print(text);
}

// The marker file holds "1" when another program started the editor; it
// is opened as a one-byte random-access file (which creates a missing one)
// and deleted through the command interpreter whatever it held.
bool ReadMarkerFile(Toolbox& t) {
  bool one = false;
  ReadMarker(t, "RUVEVOZI.TMP", one);
  t.m.dos.Shell("DEL RUVEVOZI.TMP >nul");
  return one;
}

}  // namespace

void DrawDesktop(Toolbox& t) {
  BIGPANEL(t, 1, 1, 348, 638, 9, 7, 0);
  SMLPANEL(t, 16, 0, 349, 639, 8, 7, 0);
  PUTTXT(t, "Quorvex Panel Editor - V1.01B", 189, 7, 0);
  PUTTXT(t, "Quorvex Panel Editor - V1.01B", 187, 5, 15);
  WorkAreaBox(t, 8);
}

std::string CommandKeywordTable() {
  std::vector<MenuBarMenu> menus;
  for (const MenuItem& item : kCommandTable) {
    if (menus.empty() || menus.back().title != item.menu) menus.push_back({item.menu, {}});
    menus.back().items.push_back({item.caption, item.keyword});
  }
  return WriteMenuBar(menus);
}

void CLEAR(Designer& d) { CLEAR(d.rt); }

// The test run is the run-time's; the editor's RUN command hands it the panel.
void RUNPANEL(Designer& d) { RUNPANEL(d.rt); }

bool DispatchCommand(Designer& d, const std::string& k) {
  Toolbox& t = d.tb;
  PanelRuntime& rt = d.rt;
  if (k == "NEW") {
    CLEAR(d);
    WorkAreaBox(t, 8);
    t.m.video.RestoreDefaultPalette();
    KeepCleanCopy(t);
  } else if (k == "CLEAR") {
    CLEAR(d);
  } else if (k == "OPEN") {
    OPEN(d);
  } else if (k == "SAVE") {
    SAVE(d);
  } else if (k == "RUN") {
    SHOWPANL(rt, 2);
    KeepCleanCopy(t);
    RUNPANEL(d);
    // A chain leaves another panel in the lists than the one on page 1.
    SHOWPANL(rt, 0);
    KeepCleanCopy(t);
    // What the run typed and ticked ends with it, as a dialog's caller
    // empties its requester's values: no later dialog acts on a state it
    // does not show.
    for (int i = 1; i <= 100; ++i) rt.field_values[size_t(i)].clear();
    for (int16_t& state : rt.switch_states) state = 0;
  } else if (k == "ABOUT") {
    ABOUT(d);
  } else if (k == "SHELL") {
    SHELL(d);
  } else if (k == "QUIT") {
    return false;
  } else if (k == "UNDO") {
    if (rt.element_count > 1) {
      rt.elements[size_t(rt.element_count - 1)].clear();
      --rt.element_count;
      SHOWPANL(rt, 0);
      KeepCleanCopy(t);
    }
  } else if (k == "MOVE") {
    MOVE(d);
  } else if (k == "REFRESH") {
    SHOWPANL(rt, 0);
    KeepCleanCopy(t);
  } else if (k == "INPCX") {
    INPCX(d);
  } else if (k == "INGIF") {
    INGIF(d);
  } else if (k == "INICO") {
    INICO(d);
  } else if (k == "INMOD") {
    INMOD(d);
  } else if (k == "LINE") {
    LINE(d);
  } else if (k == "CIRCLE") {
    CIRCLE(d);
  } else if (k == "PAINT") {
    PAINT(d);
  } else if (k == "PALETTE") {
    MOUSEPTR(t, 0);
    KeepCleanCopy(t);
    PALETTE(d, 110, 75, 0);
    MOUSEPTR(t, 0);
    RestoreCleanCopy(t);
  } else if (k == "RELFBOX") {
    DRAWBOX(d, 1);
  } else if (k == "INSTBOX") {
    DRAWBOX(d, 2);
  } else if (k == "OUTLBOX") {
    DRAWBOX(d, 3);
  } else if (k == "ZONEBOX") {
    DRAWBOX(d, 4);
  } else if (k == "SHADBOX") {
    DRAWBOX(d, 5);
  } else if (k == "BEVLBOX") {
    DRAWBOX(d, 6);
  } else if (k == "TECHBOX") {
    TECHBOX(d);
  } else if (k == "TEXT") {
    TEXT(d);
  } else if (k == "SIZZLE") {
    MOUSEPTR(t, 0);
    KeepCleanCopy(t);
    SIZZLE(d);
    SHOWPANL(rt, 0);
    KeepCleanCopy(t);
  } else if (k == "FIELDDEF") {
    FIELDDEF(d);
  } else if (k == "SWCHDEF") {
    SWCHDEF(d);
  } else if (k == "BUTNDEF") {
    BUTNDEF(d);
  } else if (k == "ICBDEFS") {
    ICBDEFS(d);
  } else if (k == "FUNCDEFS") {
    FUNCDEFS(d);
  } else if (k == "MBARDEFS") {
    MBARDEFS(d, rt.tb.field.panel_menu_bar);
    SHOWPANL(rt, 0);
    KeepCleanCopy(t);  // the clean copy with the new bar, for the next command to restore from
  }
  return true;
}

void EDITLOOP(Designer& d) {
  Toolbox& t = d.tb;
  d.command_table = CommandKeywordTable();
  std::string keyword;
  MOUSEPTR(t, 0);
  WorkAreaBox(t, 8);
  MENUBAR(t, d.command_table, 1, 1, 349, 638, 1, keyword);
  KeepCleanCopy(t);
  MOUSEPTR(t, 2);
  for (;;) {
    int16_t buttons = 0;
    MOUSEPOS(t, t.pointer.x, t.pointer.y, buttons);
    MOUSEPTR(t, 2);
    // Only a press that began in the close box: one from the work area
    // that passes over it leaves nothing.
    if (buttons == 1 && t.pointer.y < 16 && t.pointer.x < 20 && PressBeganIn(t, {-1, -1, 16, 20})) break;
    if (t.pointer.x >= 1 && t.pointer.x <= 638 && t.pointer.y >= 17 && t.pointer.y <= 30) {
      MENUBAR(t, d.command_table, 1, 1, 349, 638, 0, keyword);
      if (keyword == "BAIL!") {
        // The pull-down was left on the screen for its caller: the clean
        // copy takes it off.
        MOUSEPTR(t, 0);
        RestoreCleanCopy(t);
      }
      WAITUP(t);
      // The visit ends the music; a tune the command starts plays on while
      // the user works in the work area, until the next visit.
      STOPMOD(t);
      // Nothing here reads keys: what was typed over the work area or the
      // menus is not the command's.
      EmptyKeyboard(t);
      if (!keyword.empty() && !DispatchCommand(d, keyword)) break;
    }
  }
  MOUSEPTR(t, 0);
}

void EDITMAIN(Machine& m) {
  Glyforge e(m);
  RunEditor(e);
}

void RunEditor(Glyforge& e, const std::function<void(Glyforge&)>& before_loop) {
  Toolbox& t = e.t;
  PanelRuntime& rt = e.rt;
  Designer& d = e.d;
  Machine& m = t.m;
  m.gfx.Screen(9, 0, 0);
  ROMFONT(t);
  m.dos.SetMem(-16000);
  rt.element_count = 1;
  rt.sparkler_count = 1;

  CheckKitMemory(m, 31000, 32000);
  StartKit(m);

  STOPMOD(t);
  d.marker_flag = ReadMarkerFile(t) ? 1 : 0;
  if (d.marker_flag != 1) {
    m.gfx.Cls();
    rt.tb.field.current_panel_name = "ribbon";
    LOADREQ(rt);
    SHOWPANL(rt, 1);
  }
  CLEAR(d);

  MOUSECHK(t);
  MouseSetUp(t);
  FillPointerShapes(t);
  LOADSPRK(t);
  MOUSEPTR(t, 0);

  m.gfx.Cls();
  DrawDesktop(t);
  if (before_loop) before_loop(e);
  EDITLOOP(d);
  EXITSCRN(t);
  if (m.StartProgram("TARSTOUR.EXE") != 0) {
    Print(t, "File not found");
    m.Exit(1);
  }
}

}  // namespace qvx
