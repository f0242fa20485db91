#pragma once
// The PCX engine: a 16-colour PCX image straight from the file into the four
// planes, in a window the user may drag out and pan, or full screen.
//
//   mode 0  draw in the window at the origin
//   mode 1  drag the window out with the mouse, then pan until a button
//   mode 2  draw in the window, then pan until a button
//   mode 3  full screen from the top-left corner (window and origin unused)
//   other   nothing drawn
//
// On return the graphics controller's registers 0-5, 7 and 8 are 0 and the
// pointer is shown exactly when the program's pointer switch or pointer
// mode says so (RestorePointerState, toolbox/pointer.h).
#include <cstdint>
#include <span>
#include <string>

#include "toolbox/picture/pcx_format.h"
#include "toolbox/toolbox.h"

namespace qvx {

// What PCXVIEW hands its internal routines.
struct PcxState {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // window, inclusive
  int16_t xorg = 0, yorg = 0;              // screen place of image pixel (0, 0)
  int16_t mode = 0;
  PcxHeader header{};
  std::span<const uint8_t> file;  // the bytes read (header included)
  int16_t sens_x = 0, sens_y = 0, sens_threshold = 0;  // the user's, kept while panning
};

// `name` is the file name followed by a zero byte. The seven values are read
// and written back: the window and origin as used (after fitting and the
// user's dragging and panning); mode -1 when the file cannot be opened or
// its header is refused (the other six then come back unchanged).
void PCXVIEW(Toolbox& t, const std::string& name, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2,
             int16_t& xorg, int16_t& yorg, int16_t& mode);

void PCXWINDOW(Toolbox& t, PcxState& s);
void PCXFULL(Toolbox& t, PcxState& s);

// XORs the outline of the rectangle with corners (x1, y1) and (x2, y2), in
// either order, in colour 12: twice leaves the screen as it was.
void XORFRAME(Toolbox& t, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Fits the window and origin to an image of xmax x ymax (last column, last
// row). `shrink` applies the first two steps (a window larger than the image
// shrinks to it at its top-left corner); panning applies only the rest,
// which move the origin so that the image covers the window.
void PcxFit(PcxState& s, bool shrink);

// Draws the image into the window: image pixel (c, r) at (xorg + c, yorg + r);
// only the window's pixels change (and only those on the screen).
void PcxDrawWindow(Toolbox& t, const PcxState& s);

}  // namespace qvx
