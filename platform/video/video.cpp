// Placeholder until the adapter model lands.
#include "platform/video/video.h"

namespace qvx {

const std::array<uint8_t, 16> kDefaultEgaPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
uint32_t EgaColourToRgb(uint8_t) { return 0; }
Video::Video(const Clock& clock) : clock_(clock) {}
uint8_t Video::Read(uint16_t) { return 0; }
void Video::Write(uint16_t, uint8_t) {}
uint8_t Video::In(uint16_t) { return 0; }
void Video::Out(uint16_t, uint8_t) {}
void Video::OutW(uint16_t, uint16_t) {}
void Video::SetMode(uint8_t mode) { mode_ = mode; }
void Video::SetDisplayPage(int page) { display_page_ = page; }
void Video::SetPaletteRegister(int, uint8_t) {}
void Video::RestoreDefaultPalette() {}
uint8_t Video::TextChar(int, int) const { return 0; }
uint8_t Video::TextAttr(int, int) const { return 0; }
void Video::SetTextCell(int, int, uint8_t, uint8_t) {}
void Video::SetCursor(int r, int c) { cursor_row_ = r, cursor_col_ = c; }
void Video::SetPlaneByte(int, uint16_t, uint8_t) {}
uint8_t Video::Pixel(int, int, int) const { return 0; }
void Video::SetPixel(int, int, int, uint8_t) {}
void Video::ComposeIndexes(std::span<uint8_t>) const {}
void Video::ComposeRgb(std::span<uint32_t>) const {}
std::array<uint32_t, 16> Video::PaletteRgb() const { return {}; }

}  // namespace qvx
