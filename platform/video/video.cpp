// CPU access to the planes, the register ports, mode set and page select.
#include "platform/video/video.h"

#include <bit>

#include "platform/clock/clock.h"
#include "platform/video/data_path.h"

namespace qvx {

Video::Video(const Clock& clock) : clock_(clock) { SetMode(0x03); }

// --- A000h window ---------------------------------------------------------

void Video::Store(uint16_t offset, uint32_t value, uint32_t plane_mask) {
  uint32_t& word = vram_[offset];
  const uint32_t next = (word & ~plane_mask) | (value & plane_mask);
  if (next == word) return;
  word = next;
  if (Shown(offset)) ++generation_;
}

uint8_t Video::Read(uint16_t offset) {
  latches_ = vram_[offset];
  return ReadPath(gc_, latches_);
}

void Video::Write(uint16_t offset, uint8_t value) {
  Store(offset, WritePath(plan_, latches_, value), map_mask_planes_);
}

uint16_t Video::Read16(uint16_t offset) {
  const uint8_t lo = Read(offset);
  return uint16_t(lo | (Read(uint16_t(offset + 1)) << 8));
}

void Video::Write16(uint16_t offset, uint16_t value) {
  Write(offset, uint8_t(value));
  Write(uint16_t(offset + 1), uint8_t(value >> 8));
}

void Video::WriteBytes(uint16_t offset, std::span<const uint8_t> bytes) {
  // No read in between: the plan, the latches and the map mask hold for
  // the whole string, and the changes are counted once (as Store() would).
  const WritePlan plan = plan_;
  const uint32_t latches = latches_, planes = map_mask_planes_;
  uint64_t changes = 0;
  auto store = [&](uint32_t value) {
    uint32_t& word = vram_[offset];
    const uint32_t next = (word & ~planes) | (value & planes);
    if (next != word) {
      word = next;
      changes += Shown(offset);
    }
    ++offset;
  };
  if (plan.write_mode == 0 && plan.rotate_count == 0 && plan.function == GraphicsRegs::Function::kReplace &&
      plan.data_planes == 0xFFFFFFFF) {
    // What the drawing engines leave: the data itself under the bit mask,
    // and their rows go to one plane at a time with the whole mask: then
    // each byte is that plane's byte of its word.
    const int plane = std::countr_zero(planes) / 8;
    if (std::endian::native == std::endian::little && plan.bit_mask == 0xFFFFFFFF &&
        planes == 0xFFu << (8 * plane)) {
      uint8_t* const lane = reinterpret_cast<uint8_t*>(vram_.data()) + plane;
      for (const uint8_t b : bytes) {
        uint8_t& at = lane[size_t(offset) * 4];
        if (at != b) {
          at = b;
          changes += Shown(offset);
        }
        ++offset;
      }
    } else {
      const uint32_t kept = latches & ~plan.bit_mask;
      for (const uint8_t b : bytes) store((AllPlanes(b) & plan.bit_mask) | kept);
    }
  } else {
    for (const uint8_t b : bytes) store(WritePath(plan, latches, b));
  }
  generation_ += changes;
}

void Video::SetPlaneByte(int plane, uint16_t offset, uint8_t v) {
  const int shift = 8 * (plane & 3);
  Store(offset, uint32_t(v) << shift, 0xFFu << shift);
}

uint8_t Video::Pixel(int page, int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  const uint16_t offset = uint16_t(page * kPageSize + y * kBytesPerRow + x / 8);
  const uint32_t word = (vram_[offset] >> (7 - x % 8)) & 0x01010101u;
  return uint8_t((word | word >> 7 | word >> 14 | word >> 21) & 0x0F);
}

void Video::SetPixel(int page, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  const uint16_t offset = uint16_t(page * kPageSize + y * kBytesPerRow + x / 8);
  const uint32_t bit = AllPlanes(uint8_t(0x80 >> (x % 8)));
  Store(offset, PlanesOf(colour), bit);
}

// --- ports ----------------------------------------------------------------

uint8_t Video::In(uint16_t port) {
  switch (port) {
    case 0x3C0:
      return attr_index_;
    case 0x3C1:
      return ReadAttribute();
    case 0x3C4:
      return seq_index_;
    case 0x3C5: {
      const uint8_t* r = seq_.Reg(seq_index_);
      return r ? *r : 0xFF;
    }
    case 0x3CC:
      return misc_output_;
    case 0x3CE:
      return gc_index_;
    case 0x3CF: {
      const uint8_t* r = gc_.Reg(gc_index_);
      return r ? *r : 0xFF;
    }
    case 0x3DA:
      attr_flip_ = false;
      // Display-off (bit 0) is set throughout vertical retrace as well.
      return clock_.InRetrace() ? 0x09 : 0x00;
    default:
      return 0xFF;  // nothing decodes it
  }
}

void Video::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C0:
      WriteAttribute(value);
      break;
    case 0x3C2:
      misc_output_ = value;
      break;
    case 0x3C4:
      seq_index_ = value & 0x07;
      break;
    case 0x3C5:
      if (uint8_t* r = seq_.Reg(seq_index_)) *r = value;
      map_mask_planes_ = PlanesOf(seq_.planes());
      break;
    case 0x3CE:
      gc_index_ = value & 0x0F;
      break;
    case 0x3CF:
      if (uint8_t* r = gc_.Reg(gc_index_)) *r = value;
      plan_ = MakeWritePlan(gc_);
      break;
    default:
      break;
  }
}

void Video::OutW(uint16_t port, uint16_t value) {
  Out(port, uint8_t(value));
  Out(uint16_t(port + 1), uint8_t(value >> 8));
}

// --- BIOS services --------------------------------------------------------

void Video::ResetRegisters() {
  seq_ = SequencerRegs{};
  gc_ = GraphicsRegs{};
  attr_ = AttributeRegs{};
  if (IsText()) {
    // Text: planes 0 and 1 (characters, attributes), odd/even, B800h map.
    seq_.map_mask = 0x03;
    seq_.memory_mode = 0x02;
    gc_.mode = 0x10;
    gc_.misc = 0x0E;
    gc_.colour_dont_care = 0x00;
    attr_.mode_control = 0x08;  // blink on: attribute bit 7 blinks
  }
  seq_index_ = gc_index_ = 0;
  attr_index_ = 0x20;
  attr_flip_ = false;
  latches_ = 0;
  misc_output_ = 0xA7;
  plan_ = MakeWritePlan(gc_);
  map_mask_planes_ = PlanesOf(seq_.planes());
}

void Video::UpdateShown() {
  shown_start_ = DisplayStart();
  shown_bytes_ = IsText() ? 0 : kBytesPerRow * kHeight;
}

void Video::SetMode(uint8_t mode) {
  mode_ = mode;
  vram_.fill(0);
  for (size_t i = 0; i < text_.size(); i += 2) text_[i] = ' ', text_[i + 1] = 0x07;
  ResetRegisters();
  RestoreDefaultPalette();
  display_page_ = 0;
  cursor_row_ = cursor_col_ = 0;
  cursor_visible_ = true;
  UpdateShown();
  ++generation_;
}

void Video::SetDisplayPage(int page) {
  // Two pages in mode 10h; the text buffer models one. Others are refused
  // as the BIOS refuses them.
  const int pages = IsText() ? 1 : 2;
  if (page < 0 || page >= pages || page == display_page_) return;
  display_page_ = page;
  UpdateShown();
  ++generation_;
}

}  // namespace qvx
