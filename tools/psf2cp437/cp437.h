#pragma once
// Rearranges an 8-pixel-wide PSF font into code page 437 order: for each of
// the 256 codes, the glyph whose unicode entry names that code's character.
// What the font lacks comes from our own drawings (a few symbols) or from the
// box composer (the double and mixed line-drawing set).
#include <array>
#include <cstdint>
#include <vector>

#include "tools/psf2cp437/psf.h"

namespace qvx {

// The character each code of code page 437 shows; 00h is the blank glyph.
extern const std::array<char32_t, 256> kCp437CodePoints;

enum class GlyphSource : uint8_t {
  kBlank,     // 00h, 20h and FFh: always empty
  kFont,      // the font's own glyph
  kDrawn,     // one of our hand-drawn bitmaps, for a glyph the font lacks
  kRedrawn,   // our drawing in place of a font glyph known to be wrong
  kComposed,  // built by the box composer
  kMissing,   // nothing available: left empty
};

struct Cp437Font {
  uint32_t height = 0;
  std::vector<uint8_t> bitmaps;  // 256 * height bytes, bit 7 leftmost
  std::array<GlyphSource, 256> source{};
};

enum class Cp437Error {
  kNone,
  kNotEightWide,    // only 8-pixel cells fit the adapter's character generator
  kNoUnicodeTable,  // nothing to map by
  kTooFewRows,      // the box composer needs room for a double line
};

const char* Cp437ErrorName(Cp437Error error);

// A glyph the font has counts only if it is not empty and no other code of
// code page 437 takes that same glyph with a code point listed earlier in its
// entry: fonts give the double lines the single-line glyphs and the triangles
// the arrows as stand-ins, and those we draw ourselves. For 8-row fonts the
// Greek letters are always our own: the VGA console fonts' cells are wrong.
Cp437Error MapToCp437(const PsfFont& font, Cp437Font& out);

// The box-drawing glyph for a code B3h..DAh, composed for a cell of `height`
// rows with the single horizontal line on row `middle_row`; `out` gets
// `height` bytes. Returns false for other codes or too small a cell.
bool ComposeBoxGlyph(uint8_t code, uint32_t height, uint32_t middle_row, uint8_t* out);

// Our hand-drawn bitmap of `code_point` for a cell of `height` rows (8 or
// 14), or false if we have none.
bool DrawnGlyph(char32_t code_point, uint32_t height, uint8_t* out);

}  // namespace qvx
