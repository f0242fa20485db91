#pragma once
// Push buttons, check boxes, icons and the coding shift of look-up lists.
//
// The interactive routines are called once per mouse poll; "inside" is
// strictly between the edges. Held: 0 nothing, 1 left went down inside,
// 2 right did. Click: 1 or 2 when a left or right click has just completed
// inside; given in as 1 or 2 it means a click was already recognised.
#include <cstdint>
#include <span>
#include <string>

#include "toolbox/picture/icon_file.h"
#include "toolbox/toolbox.h"

namespace qvx {

// The button face covers (x, y)-(x + w, y + h), its frame 4 pixels more to
// either side and 3 up and down. The two spare arguments are not read.
void DRAWBTN(Toolbox& t, int16_t spare1, int16_t spare2, int16_t x, int16_t w, int16_t y, int16_t h,
             int16_t colour, const std::string& caption);
// The editors' dialog button: DRAWBTN's frame, face and inner panel with
// the caption drawn once, in white, at the same place. The pointer
// editor's form (its save dialog's buttons) hides the pointer before and
// shows the arrow after; the icon editor's dialog button is this face with
// its arguments in another order.
void BTNFACE(Toolbox& t, int16_t spare1, int16_t spare2, int16_t x, int16_t w, int16_t y, int16_t h,
             int16_t style, const std::string& caption);
// Where DRAWBTN puts its caption (the shadow goes one pixel right and down).
void ButtonCaptionAt(int16_t x, int16_t w, int16_t y, int16_t h, size_t caption_length, int16_t& cx,
                     int16_t& cy);

// One poll: the mouse into t.pointer.x/y and `buttons`; `held` and `click`
// move on; a click with colour below 17 draws the pressed look. Only a
// press that began inside counts (toolbox/press.h): one from elsewhere
// that passes over the button, or a click carried in for it, is none, and
// a held state shared with other buttons completes no click here for a
// press that began on one of them.
void BTNPRESS(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t colour,
              int16_t& held, int16_t& buttons, int16_t& click);
// The state change of one poll, without the mouse and the drawing;
// `began_inside`: the last press began inside the rectangle.
void ButtonStep(bool inside, bool began_inside, int16_t& held, int16_t& buttons, int16_t& click);

// BTNPRESS without a pressed look on the run's shared held state (the
// pointer editor's keeps none between calls); result := the click.
void BTNHIT(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t& result, int16_t click);

// The check box covers (x, y)-(x + 11, y + 8). CHECKBOX toggles `state` on
// a left click; CHECKSW polls likewise but only draws `state`.
void CHECKBOX(Toolbox& t, int16_t y, int16_t x, int16_t& state, int16_t fill, int16_t bottom_right,
              int16_t top_left, int16_t mark, int16_t click);
void CHECKSW(Toolbox& t, int16_t y, int16_t x, int16_t state, int16_t fill, int16_t bottom_right,
             int16_t top_left, int16_t mark, int16_t click);

// Draws <icon directory><name>.ICO with its top-left corner at (x, y),
// replacing the screen there. "NOOP", "" and eight blanks draw nothing. A
// missing, empty or damaged file draws nothing and is left as it is; a name
// DOS refuses goes to the program's file trap. Nothing is reported.
void PUTICON(Toolbox& t, int16_t x, int16_t y, const std::string& name);
// PUTICON's file step: the block of the icon file, or why there is none
// (kMissing: no such file). `dos_error` receives the run-time
// error of a name or open that failed, else 0.
IconFault LoadIcon(Toolbox& t, const std::string& file_name, IconBlock& block, uint16_t& dos_error);
// Writes the bytes of an icon file (WriteIconFile) as `file_name`. A file
// of that name is replaced only once the new one is whole: a name DOS
// refuses (a wildcard, not 8.3, a device), a file that cannot be made or a
// disk that takes fewer bytes leave an earlier file as it was. The new
// file is written as <name>.$$I first. 0 or DOS's error code.
uint16_t SaveIcon(Toolbox& t, const std::string& file_name, std::span<const uint8_t> file_bytes);

// Look-up list files keep their lines shifted up by this many codes.
constexpr int kCodingShift = 3;
// Every code down by the shift (codes below it are outside the contract
// and wrap). SCRAM shifts codes below 128 up and leaves the others.
void UNSCRAM(std::string& text);
void SCRAM(std::string& text);

}  // namespace qvx
