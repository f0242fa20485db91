#pragma once
// Element lines: one text line per drawn thing of a panel. A line is either
// a coded line (a two-digit element code and fixed columns), a source form
// (a statement-like line whose values are found by its commas and
// parentheses), "NOOP", a "SET SPARKLER(" line, or anything else; only the
// coded lines and the source forms draw.
//
//   code  element        columns (1-based, counting the code)
//   01    paint fill     x 3-5  y 6-8  colour 9-10
//   02    small panel    y1 3-5  x1 6-8  y2 9-11  x2 12-14  code 15-17  bottom/right 18-19  top/left 20-21
//   03    framed panel   as 02 with style, c1, c2
//   04    shadow panel   y1 x1 y2 x2 as 02, colour code 15-17
//   05    bevel panel    as 04
//   08    icon           name 3-10  y 11-13  x 14-16
//   09    PCX picture    name 3-10  x1 11-13 y1 14-16 x2 17-19 y2 20-22  origin x 23-26 y 27-30  mode 31
//   10    GIF picture    as 09
//   11    music          name 3-10  play once 11  loop 12  stop 13
//   12    text           text from 3 to the first CHR$(186), then x (3) y (3) colour (2)
//   13    line           x1 3-5  y1 6-8  x2 9-11  y2 12-14  colour 15-16
//   14    circle         x 3-5  y 6-8  radius 9-11  colour 12-13
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

enum class ElementKind {
  kNothing,       // no entry matches: draws nothing
  kNoop,          // deleted in place
  kSparkler,      // drawn from the sparkler list, not from its line
  kPaint,         // x, y, colour
  kSmallPanel,    // SMLPANEL: y1, x1, y2, x2, colour code, bottom/right, top/left
  kFramedPanel,   // BIGPANEL: y1, x1, y2, x2, style, c1, c2; sets the frame boxes
  kShadowPanel,   // SHADPANL: y1, x1, y2, x2, colour code
  kBevelPanel,    // BEVLPANL: y1, x1, y2, x2, colour code
  kIcon,          // PUTICON: x, y; name
  kPcxPicture,    // x1, y1, x2, y2, origin x, origin y, mode digit; name
  kGifPicture,    // as kPcxPicture
  kMusic,         // play once, loop, stop; name
  kText,          // PUTTXT: x, y, colour; text
  kLine,          // x1, y1, x2, y2, colour
  kCircle,        // x, y, radius, colour
};

// What a line says, with its values in the order of the call that draws it.
// CALL OUTPANEL and CALL ZONEPANL read as the small panels they draw.
struct Element {
  ElementKind kind = ElementKind::kNothing;
  bool source_form = false;
  std::array<int16_t, 7> v{};
  std::string name;  // icon, picture or tune name without trailing blanks; the text of a text

  bool operator==(const Element&) const = default;
};

// Reads one line by the first matching entry of the renderer's order.
// Any input is safe: missing fields count as 0, nothing is read outside it.
Element ReadElementLine(std::string_view line);

// The coded line of an element (never a source form): the code, numbers
// zero-padded to their columns, names blank-padded to 8, origins as a sign
// and 3 digits (held within -999..999, which is all 4 columns can say).
// A number too wide for its columns keeps its digits, as PADFIELD never
// cuts; a negative one where the columns have no sign is written as 0.
// Nothing is written for kNothing, kNoop and kSparkler (see SparklerLine).
std::string WriteElementLine(const Element& e);

// Whether WriteElementLine would write every value of `e` in its own
// columns: names of at most 8 characters, numbers that have room in their
// digits and no sign, origins within -999..999, a text without CHR$(186).
// A writer that must not shift or clamp a value checks this first.
bool FitsElementLine(const Element& e);

// The fields of coded lines and definition records.
std::string NumberField(int value, int width);
std::string NameField(std::string_view name, int width = 8);

// "SET SPARKLER(" x "," y ")", each number as STR$ writes it.
std::string SparklerLine(int16_t x, int16_t y);

// PADFIELD: trims blanks off both ends, then pads with the first character
// of `fill` up to `width`, on the right for side 1, on the left for side 0
// (other sides and an empty fill: trimming only). Longer texts are not cut.
void PADFIELD(std::string& text, const std::string& fill, int16_t side, int16_t width);

}  // namespace qvx
