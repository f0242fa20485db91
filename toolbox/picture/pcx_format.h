#pragma once
// The PCX container and its run-length rows, apart from the screen engine.
//
//   offset  width  use
//   0       1      manufacturer, must be 0Ah
//   8       16     Xmax: last column (width - 1)
//   10      16     Ymax: last row (height - 1)
//   64      1      reserved, must be 0
//   66      16     bytes per plane line
//   128     ...    run-length rows, top first; a row is the four plane lines
//
// Nothing else in the header is read: four planes of one bit a pixel, the
// top-left pixel at (0, 0), the screen's palette.
#include <array>
#include <cstdint>
#include <span>

namespace qvx {

inline constexpr size_t kPcxFileBuffer = 63000;  // the engine reads this much of a file
inline constexpr size_t kPcxRowBuffer = 1000;    // one row: four plane lines
inline constexpr size_t kPcxDataStart = 128;
inline constexpr int kPcxMaxPlaneLine = int(kPcxRowBuffer / 4);

enum class PcxRefusal {
  kNone,
  kShort,         // fewer than 128 bytes: no whole header
  kManufacturer,  // byte 0 is not 0Ah
  kReserved,      // byte 64 is not 0
  kPlaneLine,     // bytes per plane line 0, or four lines overflow the row buffer
  kSize,          // Xmax or Ymax negative as a 16-bit integer
};
const char* PcxRefusalName(PcxRefusal r);

struct PcxHeader {
  int16_t xmax = 0;
  int16_t ymax = 0;
  int16_t plane_line = 0;  // bytes per plane line
};

// Checks the header of `file` (the bytes read, at most 63,000).
PcxRefusal ParsePcxHeader(std::span<const uint8_t> file, PcxHeader& header);

// Decodes rows one at a time from offset 128. A run that would pass the
// row's end is cut there and the rest of its count is dropped; a run of
// count 0 gives nothing. Data past the bytes read counts as zero bytes,
// which keeps every row's decode bounded by the row's length.
class PcxRows {
 public:
  PcxRows(std::span<const uint8_t> file, int plane_line)
      : file_(file), row_length_(size_t(plane_line) * 4) {}

  // Fills row[0 .. 4 * plane_line) and returns it (plane 0's line first).
  std::span<const uint8_t> Next();
  // Decodes one row without storing it.
  void Skip();
  size_t Position() const { return pos_; }

 private:
  uint8_t Byte() { return pos_ < file_.size() ? file_[pos_++] : (++pos_, uint8_t(0)); }
  template <bool kStore>
  void Decode();

  std::span<const uint8_t> file_;
  size_t row_length_ = 0;
  size_t pos_ = kPcxDataStart;
  std::array<uint8_t, kPcxRowBuffer> row_{};
};

}  // namespace qvx
