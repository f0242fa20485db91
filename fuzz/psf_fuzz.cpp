// Arbitrary bytes into the PSF reader, and whatever it accepts into the
// code page 437 mapping and the box composer.
#include <cstddef>
#include <cstdint>

#include "tools/psf2cp437/cp437.h"
#include "tools/psf2cp437/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvx::PsfFont font;
  if (qvx::ReadPsf({data, size}, font) != qvx::PsfError::kNone) return 0;
  // What the reader promises about an accepted font.
  if (font.bitmaps.size() != size_t{font.glyph_count} * font.bytes_per_glyph) __builtin_trap();
  if (font.has_unicode_table && font.code_points.size() != font.glyph_count) __builtin_trap();
  qvx::Cp437Font table;
  if (qvx::MapToCp437(font, table) == qvx::Cp437Error::kNone && table.bitmaps.size() != 256 * table.height)
    __builtin_trap();
  return 0;
}
