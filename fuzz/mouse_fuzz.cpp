// Interrupt 33h calls, host reports and pointer composing driven by arbitrary
// bytes: register values, the segment a shape record is read from, hot
// spots and ranges that put the pointer anywhere. Nothing may read or write
// outside the segment or the picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/mouse/mouse.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t n;
  uint16_t Word() {
    uint16_t v = 0;
    for (int i = 0; i < 2 && n; ++i, ++p, --n) v = uint16_t(v | (*p << (8 * i)));
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Byte 0 gives the length of the data segment that follows; the rest are calls.
  size_t segment_size = data[0] < size - 1 ? data[0] : size - 1;
  std::vector<uint8_t> segment(data + 1, data + 1 + segment_size);
  Reader in{data + 1 + segment_size, size - 1 - segment_size};

  qvx::MouseDriver mouse;
  std::vector<uint8_t> picture(64 * 48, 7);
  while (in.n) {
    uint16_t kind = in.Word();
    switch (kind % 5) {
      case 0: {
        qvx::Regs r;
        r.ax = uint16_t(in.Word() % 0x20);
        r.bx = in.Word(), r.cx = in.Word(), r.dx = in.Word();
        mouse.Int33(r, segment);
        break;
      }
      case 1:
        mouse.HostMove(int16_t(in.Word()), int16_t(in.Word()));
        break;
      case 2:
        mouse.HostMotion(int16_t(in.Word()), int16_t(in.Word()));
        break;
      case 3:
        mouse.HostButtons(in.Word());
        break;
      default:
        mouse.ComposeOver(picture, 64, 48);
        break;
    }
  }
  // A script's key names come from a file too.
  (void)qvx::KeyForName(std::string_view(reinterpret_cast<const char*>(segment.data()), segment.size()));
  return 0;
}
