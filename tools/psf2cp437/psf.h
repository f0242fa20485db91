#pragma once
// Reader for the Linux console font formats PSF1 and PSF2, from a byte
// buffer. Every header field is checked against the buffer before anything
// is allocated, so a hostile file costs at most its own size in memory.
//
//   PSF1  offset size
//         0      2     magic 36h 04h
//         2      1     mode: 01h 512 glyphs, 02h unicode table, 04h sequences
//         3      1     bytes per glyph (= height; width is always 8)
//         4      n     glyphs, then the table: per glyph little-endian
//                      16-bit code points, FFFEh starts a sequence, FFFFh ends
//   PSF2  0      4     magic 72h B5h 4Ah 86h
//         4      4     version (0)
//         8      4     header size (offset of the glyphs)
//         12     4     flags: 1 = unicode table
//         16     4     glyph count
//         20     4     bytes per glyph (= height * ((width + 7) / 8))
//         24     4     height
//         28     4     width
//         hdr    n     glyphs, then the table: per glyph UTF-8 code points,
//                      FEh starts a sequence, FFh ends
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvx {

enum class PsfError {
  kNone,
  kTooShort,           // shorter than its header
  kBadMagic,           // neither PSF1 nor PSF2
  kBadMode,            // PSF1 mode byte with unknown bits
  kBadVersion,         // PSF2 version other than 0
  kBadHeaderSize,      // PSF2 header size below 32 or past the end
  kBadFlags,           // PSF2 flags with unknown bits
  kBadGlyphCount,      // zero or more than kPsfMaxGlyphs
  kBadGlyphSize,       // zero size, or size that disagrees with width x height
  kTruncatedGlyphs,    // the bitmaps run past the end of the buffer
  kTruncatedTable,     // the unicode table ends before every glyph has its entry
  kBadUtf8,            // malformed, overlong or out-of-range UTF-8 (PSF2)
  kBadCodePoint,       // a surrogate or a value above 10FFFFh
};

// Limits that no console font comes near; they bound allocations and loops.
inline constexpr uint32_t kPsfMaxGlyphs = 65536;
inline constexpr uint32_t kPsfMaxDimension = 256;

const char* PsfErrorName(PsfError error);

struct PsfFont {
  int version = 0;                 // 1 or 2
  uint32_t width = 0;              // pixels
  uint32_t height = 0;             // pixels (rows)
  uint32_t glyph_count = 0;
  uint32_t bytes_per_row = 0;      // (width + 7) / 8
  uint32_t bytes_per_glyph = 0;    // height * bytes_per_row
  bool has_unicode_table = false;
  std::vector<uint8_t> bitmaps;    // glyph_count * bytes_per_glyph, rows top first, bit 7 leftmost
  // Per glyph: the single code points it shows, and the sequences
  // (a base character plus combining marks) that also map to it.
  std::vector<std::vector<char32_t>> code_points;
  std::vector<std::vector<std::u32string>> sequences;

  std::span<const uint8_t> Glyph(uint32_t index) const {
    return std::span<const uint8_t>(bitmaps).subspan(size_t{index} * bytes_per_glyph, bytes_per_glyph);
  }
};

// Parses a whole PSF1 or PSF2 file. On error `font` is left empty.
PsfError ReadPsf(std::span<const uint8_t> bytes, PsfFont& font);

}  // namespace qvx
