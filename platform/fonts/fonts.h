#pragma once
// Glyph tables in code page 437 order, generated at build time from the VGA
// console fonts (see tools/psf2cp437). Bit 7 of each byte is the leftmost pixel.
#include <cstdint>

namespace qvx {

extern const uint8_t kBiosFont8x8[256 * 8];     // the video BIOS 8x8 set
extern const uint8_t kTextFont8x14[256 * 14];   // the EGA text-mode set

}  // namespace qvx
