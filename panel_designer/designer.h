#pragma once
// The panel editor's own state and its start-up, main loop and exit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panel_runtime/runtime.h"
#include "toolbox/exit_screen.h"
#include "toolbox/mod/background_music.h"

namespace qvx {

struct Designer {
  Designer(Toolbox& toolbox, PanelRuntime& runtime) : tb(toolbox), rt(runtime) {}

  Toolbox& tb;
  PanelRuntime& rt;

  std::string command_table;  // the editor's own menu bar description
  int16_t current_colour = 0;
  int16_t marker_flag = 0;
  // The colour palette's choice (row 16: a plain strip, whose column is the
  // colour; column 16 there: no fill), the cell it framed last and whether
  // the pointer was outside the grid, kept from one opening to the next.
  struct Palette {
    int16_t column = 0, row = 0;
    int16_t framed_column = 0, framed_row = 0;
    int16_t outside = 0;
  } palette;
};

// Hands the dialog runner the editor's placement steps (DBUTPLAC, DFLDPLAC,
// DSWCPLAC, DRAGICON).
void InstallPlacementSteps(Designer& d);

// Everything a run of the panel editor keeps, in one place.
struct Glyforge {
  explicit Glyforge(Machine& m) : t(m, Variant::kPanelEditor), rt(t), d(t, rt) { InstallPlacementSteps(d); }
  Toolbox t;
  PanelRuntime rt;
  Designer d;
};

// Program entry of the panel editor: never returns.
void EDITMAIN(Machine& m);
// Its body, on state the caller owns (tests look at the lists afterwards);
// `before_loop` runs once the desktop is drawn (tests load a panel there).
void RunEditor(Glyforge& e, const std::function<void(Glyforge&)>& before_loop = {});

void EDITLOOP(Designer& d);
// The desktop frame, lower desktop, editor title and work area box.
void DrawDesktop(Toolbox& t);
void CLEAR(Designer& d);

// The editor's menu bar description: File, Edit, Import, Graphics, Interaction.
std::string CommandKeywordTable();
// Runs the command of a keyword; false when the keyword leaves the main loop.
bool DispatchCommand(Designer& d, const std::string& keyword);

}  // namespace qvx
