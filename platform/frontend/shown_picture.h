#pragma once
// What the monitor shows: the displayed page (or the text screen) through
// the palette, with the mouse pointer over it as the driver would draw it.
// Both front ends and the screenshots use it.
#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class MouseDriver;
class Video;

class ShownPicture {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;

  ShownPicture();

  // Recomposes from the adapter and the driver. The graphics pointer is
  // drawn in graphics mode only; text mode has no graphics pointer.
  void Compose(const Video& video, const MouseDriver& mouse);

  const std::vector<uint8_t>& Indexes() const { return indexes_; }  // 640x350 colour indexes
  const std::vector<uint32_t>& Rgb() const { return rgb_; }         // 640x350 0x00RRGGBB

 private:
  std::vector<uint8_t> indexes_;
  std::vector<uint32_t> rgb_;
};

// The text screen as UTF-8 lines: trailing blanks cut, rows after the last
// non-blank one left out, each line ended by '\n'. Empty when nothing shows.
std::string ScreenText(const Video& video);

// One code page 437 character as UTF-8 (NUL as a blank).
std::string Cp437ToUtf8(uint8_t c);

}  // namespace qvx
