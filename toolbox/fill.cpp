/*
 * Fills rectangles in 16-colour planar screen memory and builds panels from fills and lines.
 * Panels reach FASTFILL directly or through FillCode; it clips, sets up the graphics controller,
 * has SOLIDFIL or CheckerFill write the rows, and resets the registers. Frames go on after their
 * fill. BIGPANEL keeps the title rail's scheme in t.panels, so it carries over from one panel to
 * the next.
 */
#include "toolbox/fill.h"

#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

constexpr uint16_t kGcIndex = 0x3CE;

// One word write serves two ports: the low byte picks the register, the high byte is its value.
// Register 8 with 0xF0 goes out as 0xF008.
void Gc(Toolbox& t, uint8_t index, uint8_t value) {
  t.m.OutW(kGcIndex, uint16_t(index | (value << 8)));
}

// One row segment of bytes [first, last] with the edge masks: each byte is
// read (loading the latches) and written, so unmasked pixels keep their colour.
void FillRow(Toolbox& t, uint16_t row_offset, int first_byte, int last_byte, uint8_t left_mask,
             uint8_t right_mask, uint8_t pattern) {
  Video& v = t.m.video;
  if (first_byte == last_byte) {
    // Both edges lie in one byte: pixels 10 to 13 give 0x3F & 0xFC = 0x3C.
    Gc(t, 8, uint8_t(left_mask & right_mask & pattern));
    uint16_t o = uint16_t(row_offset + first_byte);
    v.Write(o, v.Read(o));
    return;
  }
  Gc(t, 8, uint8_t(left_mask & pattern));
  uint16_t o = uint16_t(row_offset + first_byte);
  v.Write(o, v.Read(o));
  if (last_byte - first_byte > 1) {
    Gc(t, 8, pattern);
    for (int b = first_byte + 1; b < last_byte; ++b) {
      o = uint16_t(row_offset + b);
      v.Write(o, v.Read(o));
    }
  }
  Gc(t, 8, uint8_t(right_mask & pattern));
  o = uint16_t(row_offset + last_byte);
  v.Write(o, v.Read(o));
}

void SOLIDFIL(Toolbox& t, int left, int top, int right, int bottom, uint8_t colour) {
  const int first = left >> 3, last = right >> 3;
  const uint8_t lm = uint8_t(0xFF >> (left & 7));
  const uint8_t rm = uint8_t(0xFF << (7 - (right & 7)));
  Gc(t, 0, colour);
  for (int y = top; y <= bottom; ++y) FillRow(t, uint16_t(80 * y), first, last, lm, rm, 0xFF);
}

void CheckerFill(Toolbox& t, int left, int top, int right, int bottom, uint8_t a, uint8_t b) {
  const int first = left >> 3, last = right >> 3;
  const uint8_t lm = uint8_t(0xFF >> (left & 7));
  const uint8_t rm = uint8_t(0xFF << (7 - (right & 7)));
  struct Pass {
    uint8_t colour;
    int start;
    uint8_t pattern;
  } passes[] = {{a, top, 0xAA}, {a, top + 1, 0x55}, {b, top, 0x55}, {b, top + 1, 0xAA}};
  // Each pixel is written in exactly one pass. In the first row `a` takes the even columns (0xAA)
  // and `b` the odd ones, and the next row swaps them. Rows count from the clipped top, so
  // neighbouring fills match only when their tops differ by an even number.
  for (const Pass& p : passes) {
    Gc(t, 0, p.colour);
    for (int y = p.start; y <= bottom; y += 2) FillRow(t, uint16_t(80 * y), first, last, lm, rm, p.pattern);
  }
}

// The fill rule shared by FILLBOX, SMLPANEL and BEVLPANL.
void FillCode(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code) {
  // Codes 16 and 17 keep the background; a code outside 0 to 153 fills nothing either.
  if (code == 16 || code == 17) return;
  if (code >= 0 && code <= 15) {
    FASTFILL(t, left, top, right, bottom, code, 16);
    return;
  }
  int16_t i = 0, j = 0;
  if (ColourPair(code, i, j)) FASTFILL(t, left, top, right, bottom, i, j);
}

void HLine(Toolbox& t, int x1, int x2, int y, int colour) { t.m.gfx.Line(x1, y, x2, y, colour); }
void VLine(Toolbox& t, int x, int y1, int y2, int colour) { t.m.gfx.Line(x, y1, x, y2, colour); }

bool SchemeFor(const Profile& profile, int16_t style, int16_t& code) {
  const std::span<const int16_t> rails = profile.rail_schemes;
  if (style < 0 || size_t(style) >= rails.size() || rails[size_t(style)] < 0) return false;
  code = rails[size_t(style)];
  return true;
}

}  // namespace

// Numbers the pairs with i <= j row by row: 18 is (0, 0), 19 (0, 1), 33 (0, 15), 34 (1, 1) and 153
// (15, 15), which makes 16 * 17 / 2 = 136 codes.
bool ColourPair(int16_t code, int16_t& i, int16_t& j) {
  if (code < 18 || code > 153) return false;
  int n = 0;
  for (int a = 0; a <= 15; ++a)
    for (int b = a; b <= 15; ++b)
      if (++n == code - 17) {
        i = int16_t(a);
        j = int16_t(b);
        return true;
      }
  return false;
}

void ResetGraphicsController(Toolbox& t) {
  // Register 6 is left out, as it holds the graphics mode and memory map bits. The bit mask ends
  // at 0, so a later direct write has to set it first.
  for (uint8_t r : {0, 1, 2, 3, 4, 5, 7, 8}) Gc(t, r, 0);
}

void FASTFILL(Toolbox& t, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour_a,
              int16_t colour_b) {
  if (left >= 639 || right <= 0 || bottom <= 0 || top >= 350) return;
  int l = left < 0 ? 0 : left, r = right > 639 ? 639 : right;
  int tp = top < 0 ? 0 : top, b = bottom > 349 ? 349 : bottom;
  // A box one pixel wide or high after clipping is not drawn: top 349 and bottom 360 both become
  // 349. Edges given in the wrong order are not swapped.
  if (l == r || tp == b) return;
  // Enables set/reset on all four planes, then selects plain replacement without rotation; both
  // fills rely on this being done first.
  Gc(t, 1, 0x0F);
  Gc(t, 3, 0);
  if (colour_b == 16)
    SOLIDFIL(t, l, tp, r, b, uint8_t(colour_a & 15));
  else
    CheckerFill(t, l, tp, r, b, uint8_t(colour_a & 15), uint8_t(colour_b & 15));
  ResetGraphicsController(t);
}

void FILLBOX(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code, int16_t,
             int16_t) {
  FillCode(t, top, left, bottom, right, code);
}

void SMLPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code,
              int16_t bottom_right, int16_t top_left) {
  if (t.profile.panels_hide_pointer) PTRSTATE(t, 0);
  FillCode(t, top, left, bottom, right, code);
  // A colour above 15 for either edge leaves both off, so the panel is a bare fill.
  if (bottom_right > 15 || top_left > 15) return;
  HLine(t, left, right, top, top_left);
  VLine(t, left, top, bottom, top_left);
  // The bottom and right lines come last, so the corners they share with the top and left lines
  // take `bottom_right`.
  HLine(t, left, right, bottom, bottom_right);
  VLine(t, right, top, bottom, bottom_right);
}

void OUTPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code) {
  SMLPANEL(t, top, left, bottom, right, code, 1, 1);
}

void BEVLPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code) {
  FillCode(t, top, left, bottom, right, code);
  for (int k = 0; k < 4; ++k) {
    HLine(t, left + k, right - k, top + k, 7);
    HLine(t, left + k, right - k, bottom - k, 0);
  }
  // Drawn over the rows above, so the bottom-left mitre comes out in 7 and the top-right one in 0.
  for (int k = 0; k < 4; ++k) {
    VLine(t, left + k, top + k, bottom - k, 7);
    VLine(t, right - k, top + k, bottom - k, 0);
  }
}

void SHADPANL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t code) {
  // The shadow is 4 columns wide and 3 rows high. The face ends at right - 4 and bottom - 3, so
  // the two meet without overlapping and stay inside the given rectangle.
  for (int c = right - 3; c <= right; ++c) VLine(t, c, top + 3, bottom, 0);
  for (int r = bottom - 2; r <= bottom; ++r) HLine(t, left + 3, right - 1, r, 0);
  SMLPANEL(t, top, left, int16_t(bottom - 3), int16_t(right - 4), code, 0, 7);
}

void BIGPANEL(Toolbox& t, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style,
              int16_t c1, int16_t c2) {
  if (t.profile.panels_hide_pointer) PTRSTATE(t, 0);
  int16_t scheme = 0;
  // A style without a scheme keeps the last one, so the rail's look can depend on a panel drawn
  // earlier.
  if (SchemeFor(t.profile, style, scheme)) t.panels.rail_scheme = scheme;

  // Here 16 and 17 do paint, unlike in FillCode: FASTFILL keeps the low four bits, giving colours
  // 0 and 1. Higher styles are colour pairs and go through SMLPANEL to be decoded.
  if (style <= 17)
    FASTFILL(t, int16_t(left - 5), int16_t(top - 4), int16_t(right + 5),
             int16_t(bottom + t.profile.bigpanel_fill_below), style, style);
  else
    SMLPANEL(t, int16_t(top - 5), int16_t(left - 6), int16_t(bottom + 5), int16_t(right + 6), style, 0, 0);

  // Outer frame.
  HLine(t, left - 6, right + 6, bottom + 5, c1);
  VLine(t, right + 6, top - 5, bottom + 5, c1);
  VLine(t, left - 6, top - 5, bottom + 5, c2);
  HLine(t, left - 6, right + 6, top - 5, c2);

  // Groove: two frames, the inner one raised against the outer one.
  for (int d = 1; d <= 2; ++d) {
    const int tl = d == 1 ? c2 : c1, br = d == 1 ? c1 : c2;
    HLine(t, left - d, right + d, top - d, tl);
    VLine(t, left - d, top - d, bottom + d, tl);
    HLine(t, left - d, right + d, bottom + d, br);
    VLine(t, right + d, top - d, bottom + d, br);
  }

  // Side notches.
  HLine(t, left - 6, left - 3, top + 15, c1);
  HLine(t, left - 6, left - 3, top + 16, c2);
  HLine(t, right + 2, right + 5, top + 15, c1);
  HLine(t, right + 2, right + 5, top + 16, c2);
  HLine(t, left - 6, left - 3, bottom - 15, c2);
  HLine(t, left - 6, left - 3, bottom - 16, c1);
  HLine(t, right + 2, right + 5, bottom - 15, c2);
  HLine(t, right + 2, right + 5, bottom - 16, c1);

  // Top and bottom notches.
  VLine(t, left + 20, top - 5, top - 2, c1);
  // These notches carry on the joints of the title row: close box and rail meet between left + 20
  // and left + 21, rail and help box between right - 21 and right - 20.
  VLine(t, left + 21, top - 5, top - 2, c2);
  VLine(t, left + 20, bottom + 2, bottom + 5, c1);
  VLine(t, left + 21, bottom + 2, bottom + 5, c2);
  VLine(t, right - 20, top - 5, top - 2, c2);
  VLine(t, right - 21, top - 5, top - 2, c1);
  VLine(t, right - 20, bottom + 2, bottom + 5, c2);
  VLine(t, right - 21, bottom + 2, bottom + 5, c1);

  // Close box, title rail, help box: the hot spots always in 8, 0, 7.
  SMLPANEL(t, int16_t(top - 1), int16_t(left - 1), int16_t(top + 15), int16_t(left + 20), 8, 0, 7);
  SMLPANEL(t, int16_t(top + 6), int16_t(left + 2), int16_t(top + 8), int16_t(left + 17), 8, 0, 7);
  SMLPANEL(t, int16_t(top - 1), int16_t(left + 21), int16_t(top + 15), int16_t(right - 21), t.panels.rail_scheme, 0, 7);
  SMLPANEL(t, int16_t(top - 1), int16_t(right - 20), int16_t(top + 15), int16_t(right + 1), 8, 0, 7);
  // The dark copy goes first so that the light one, two pixels left and one up, lies on top.
  PUTTXT(t, "?", int16_t(right - 18), int16_t(top + 5), 0);
  PUTTXT(t, "?", int16_t(right - 20), int16_t(top + 4), 7);
}

}  // namespace qvx
