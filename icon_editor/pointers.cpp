// The icon editor's pointer images and its pointer switch.
#include <array>

#include "icon_editor/icon_editor.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

// Screen mask rows 0-15, then cursor mask rows 0-15; bit 15 the leftmost pixel.
constexpr std::array<uint16_t, 32> kUpDown = {
    0xFFFF, 0xFFFF, 0xFEFF, 0xFC7F, 0xF83F, 0xF01F, 0xF01F, 0xFEFF, 0xFEFF, 0xF01F, 0xF01F,
    0xF83F, 0xFC7F, 0xFEFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0100, 0x0380, 0x07C0, 0x0FE0,
    0x0FE0, 0x0100, 0x0100, 0x0FE0, 0x0FE0, 0x07C0, 0x0380, 0x0100, 0x0000, 0x0000};
constexpr std::array<uint16_t, 32> kLeftRight = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xE7E7, 0xC7E3, 0x87E1, 0x0000, 0x87E1, 0xC7E3, 0xE7E7,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x1818, 0x381C,
    0x781E, 0xFFFF, 0x781E, 0x381C, 0x1818, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000};
constexpr std::array<uint16_t, 32> kQuestion = {
    0xE01F, 0x800F, 0x1FE3, 0x1FF1, 0xFFE3, 0xFFC7, 0xFF0F, 0xF83F, 0xF8FF, 0xF8FF, 0xF8FF,
    0xF8FF, 0xFFFF, 0xF8FF, 0xF07F, 0xF8FF, 0x3FF0, 0x7FF8, 0xE01E, 0xE00E, 0x000E, 0x001C,
    0x0078, 0x03C0, 0x0700, 0x0700, 0x0700, 0x0000, 0x0000, 0x0700, 0x0F80, 0x0700};

void ImageOf(const std::array<uint16_t, 32>& rows, std::string& image, int16_t& hot_x, int16_t& hot_y) {
  image = PointerImageOfRows(rows);
  hot_x = 7;
  hot_y = 7;
}

}  // namespace

void VMIRRPTR(std::string& image, int16_t& hot_x, int16_t& hot_y) { ImageOf(kUpDown, image, hot_x, hot_y); }
void HMIRRPTR(std::string& image, int16_t& hot_x, int16_t& hot_y) { ImageOf(kLeftRight, image, hot_x, hot_y); }
void HELPPTR(std::string& image, int16_t& hot_x, int16_t& hot_y) { ImageOf(kQuestion, image, hot_x, hot_y); }

void PTRSEL(IconEditor& e, int16_t mode) {
  Toolbox& t = e.tb;
  // Slots 2 and 3 are the toolbox's arrow and busy pointer, so the routines
  // of the toolbox that switch the pointer keep the same mode.
  if (mode != 1) {
    MOUSEPTR(t, mode);
    return;
  }
  if (t.pointer.mode != 1) ShowPointerBlock(t, e.mirror_block);
  t.pointer.mode = 1;
}

}  // namespace qvx
