/*
 * Validates a PCX header and expands the run-length rows that follow it. A plane line length must
 * pass ParsePcxHeader before a PcxRows is built with it, because Decode fills row_ up to that
 * length with no bounds check of its own.
 */
#include "toolbox/picture/pcx_format.h"

#include <algorithm>

namespace qvx {

const char* PcxRefusalName(PcxRefusal r) {
  switch (r) {
    case PcxRefusal::kNone: return "none";
    case PcxRefusal::kShort: return "short header";
    case PcxRefusal::kManufacturer: return "byte 0 not 0Ah";
    case PcxRefusal::kReserved: return "byte 64 not 0";
    case PcxRefusal::kPlaneLine: return "plane line does not fit the row buffer";
    case PcxRefusal::kSize: return "negative size";
  }
  return "?";
}

PcxRefusal ParsePcxHeader(std::span<const uint8_t> file, PcxHeader& header) {
  if (file.size() < kPcxDataStart) return PcxRefusal::kShort;
  if (file[0] != 0x0A) return PcxRefusal::kManufacturer;
  if (file[64] != 0) return PcxRefusal::kReserved;
  // Little-endian and signed: bytes 7Fh 02h give 639, and FFh FFh gives -1, which is refused
  // below.
  auto word = [&](size_t at) { return int16_t(file[at] | (file[at + 1] << 8)); };
  PcxHeader h;
  h.xmax = word(8);
  h.ymax = word(10);
  h.plane_line = word(66);
  // Four plane lines must fit the row buffer; the original overran it.
  if (h.plane_line <= 0 || h.plane_line > kPcxMaxPlaneLine) return PcxRefusal::kPlaneLine;
  if (h.xmax < 0 || h.ymax < 0) return PcxRefusal::kSize;
  // Written only on success, so a refused file leaves the caller's header as it was.
  header = h;
  return PcxRefusal::kNone;
}

template <bool kStore>
void PcxRows::Decode() {
  size_t filled = 0;
  while (filled < row_length_) {
    const uint8_t b = Byte();
    if (b < 0xC0) {
      if constexpr (kStore) row_[filled] = b;
      ++filled;
      continue;
    }
    // With three bytes left, C5h is cut from five to three. The value byte is still taken, even
    // for a count of 0, or the next code would be read out of step.
    const size_t count = std::min<size_t>(b & 0x3F, row_length_ - filled);
    const uint8_t value = Byte();
    if constexpr (kStore) std::fill_n(row_.begin() + ptrdiff_t(filled), count, value);
    filled += count;
  }
}

// The span points into row_, so the next call overwrites it.
std::span<const uint8_t> PcxRows::Next() {
  Decode<true>();
  return {row_.data(), row_length_};
}

void PcxRows::Skip() { Decode<false>(); }

}  // namespace qvx
