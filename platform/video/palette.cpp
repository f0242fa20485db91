// The attribute controller: palette registers, their port and the colours
// they stand for.
#include "platform/video/video.h"

namespace qvx {

const std::array<uint8_t, 16> kDefaultEgaPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// rgbRGB: the upper-case bits give two thirds of a channel, the lower-case
// ones the other third.
//
//   bit  5 4 3 2 1 0
//        r g b R G B
uint32_t EgaColourToRgb(uint8_t value) {
  auto channel = [value](int primary, int secondary) {
    return uint32_t(((value >> primary) & 1) * 0xAA + ((value >> secondary) & 1) * 0x55);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

void Video::SetPaletteRegister(int index, uint8_t value) {
  // The BIOS call leaves the palette with the display (address source on).
  attr_.palette[index & 15] = value & 0x3F;
  attr_index_ |= 0x20;
  ++generation_;
}

void Video::RestoreDefaultPalette() {
  attr_.palette = kDefaultEgaPalette;
  attr_.overscan = 0;
  attr_.colour_plane_enable = 0x0F;
  attr_index_ |= 0x20;
  ++generation_;
}

void Video::WriteAttribute(uint8_t value) {
  attr_flip_ = !attr_flip_;
  if (attr_flip_) {
    const bool was_shown = PaletteAddressSource();
    attr_index_ = value & 0x3F;
    if (was_shown != PaletteAddressSource()) ++generation_;
    return;
  }
  if (uint8_t* r = attr_.Reg(attr_index_ & 0x1F)) {
    *r = (attr_index_ & 0x1F) < 16 ? value & 0x3F : value;
    ++generation_;
  }
}

uint8_t Video::ReadAttribute() const {
  const uint8_t* r = attr_.Reg(attr_index_ & 0x1F);
  return r ? *r : 0xFF;
}

std::array<uint8_t, 16> Video::ShownColours() const {
  std::array<uint8_t, 16> shown{};
  for (int i = 0; i < 16; ++i)
    shown[i] = PaletteAddressSource() ? attr_.palette[i & attr_.colour_plane_enable & 0x0F] : attr_.overscan;
  return shown;
}

std::array<uint32_t, 16> Video::PaletteRgb() const {
  const std::array<uint8_t, 16> shown = ShownColours();
  std::array<uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = EgaColourToRgb(shown[i]);
  return rgb;
}

}  // namespace qvx
