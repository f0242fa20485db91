#pragma once
// The pointer editor: its state, the editor window and its start-up.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

// The paint modes: the first four set a cell's two mask bits, the last
// marks the hot spot. The numbers are the colours the cells are drawn in.
namespace paint_mode {
constexpr int16_t kWhite = 15, kBlack = 0, kInverted = 12, kTransparent = 9, kHotSpot = 20;
}  // namespace paint_mode

// What the editor window keeps while it is open.
struct PointerEditor {
  explicit PointerEditor(Toolbox& toolbox) : tb(toolbox) {}

  Toolbox& tb;

  // 512 characters "1"/"0": the screen (AND) mask, then the cursor (XOR)
  // mask; cell (c, r) is character 16r + c of each (from 0).
  std::string image;
  // The marked cell's column + 1 and row + 1, what the driver gets as the
  // hot spot; 0 and 0 until a cell is marked.
  int16_t hot_x = 0, hot_y = 0;
  int16_t mode = paint_mode::kBlack;
  // The name last loaded or typed in the save dialog.
  std::string last_name;
  // The screen under the window, and under the save dialog while it is open.
  std::vector<uint8_t> window_background;
  std::vector<uint8_t> dialog_background;
};

// What the spare routines keep: the drawing colours PALHIT sets and the
// table LOADARRW fills; no path of the program reads them.
struct SpareState {
  int16_t first_colour = 0, second_colour = 17;
  std::array<std::array<int16_t, 9>, 9> arrow_table{};
};

// Everything a run of the pointer editor keeps.
struct Arrowkit {
  explicit Arrowkit(Machine& m) : t(m, Variant::kPointerEditor), e(t) {}
  Toolbox t;
  PointerEditor e;
  SpareState spare;
};

// Program entry of the pointer editor: never returns.
void PTRMAIN(Machine& m);
// Its body, on state the caller owns (tests look at it afterwards).
void RunPointerEditor(Arrowkit& a);

// The editor window: returns when the user leaves it.
void EDITPTR(PointerEditor& e);

// Load after the pick list: reads the pointer file named by the first 8
// characters of the chosen entry into the edit image and the hot spot and
// redraws the cells. A file that is gone, is too short or cannot be
// read gets a notice and leaves the pointer as it was.
void LoadChosen(PointerEditor& e, const std::string& entry);

// A new edit image: every cell transparent.
std::string NewPointerImage();

// Writes the list file kFileListName of the files in the current
// directory that match the mask, from the command interpreter's listing,
// made under kSpareListName and deleted again. Leaves the busy pointer
// showing. When the listing cannot be made afresh it beeps and the list is
// empty, written where kFileListName cannot be replaced as kSpareListName.
// Returns the list file's name for the pick list and its caller to delete,
// or "" when no list could be written.
std::string DIRLIST(Toolbox& t, const std::string& mask);
// One list line (39 characters) of a listing line, or "" when the line is
// no entry (empty, a heading or total beginning with a blank, or a
// directory). A file's line shows its name, extension, size and date in
// the columns of the toolbox's file list; a line of another shape what
// fits of it in whole words.
std::string DirListEntry(const std::string& listing_line);

// The routines the program carries but that no path of it calls.
// MARKTMP: "1" as record 1 of RUVEVOZI.TMP and of NOTITLES.TMP.
void MARKTMP(Toolbox& t);
// Mouse driver function 1Bh: the sensitivities and the double-speed threshold.
void MOUSESENS(Toolbox& t, int16_t& horizontal, int16_t& vertical, int16_t& threshold);
// arrow.req, 81 lines of one number, row by row into the 9 x 9 table; a
// missing file leaves the table as it was, a short one the rest of it.
void LOADARRW(Toolbox& t, SpareState& s);
// A colour box over the screen (kept on page 1) until a key or a pick:
// 16 colours in rows of 6, 6 and 4 and a no-fill cell (colour code 17).
void PALPICK(Toolbox& t, SpareState& s);
// One poll over the colour cells: a left press sets the first colour, a
// right press the second; true on a pick.
bool PALHIT(Toolbox& t, SpareState& s);
// Where PALPICK draws colour cell k (0-15; 16 the no-fill cell).
void PaletteCell(int k, int16_t& top, int16_t& left, int16_t& bottom, int16_t& right);

}  // namespace qvx
