// The GIF decoder on hostile bytes: into memory, and onto the screen through
// a window and offsets taken from the input's first 12 bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_rig.h"
#include "toolbox/picture/gif.h"
#include "toolbox/toolbox.h"

using fuzz::Rig;
using fuzz::Word;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* rig = new Rig;
  if (size < 12) return 0;
  qvx::DecodeGif({data + 12, size - 12});
  qvx::GifWindow w;
  if (!qvx::GIFCLIP(Word(data), Word(data + 2), Word(data + 4), Word(data + 6), Word(data + 8), Word(data + 10), w))
    return 0;
  qvx::GifMemoryInput in({data + 12, size - 12});
  if (in.Fill()) qvx::GifShow(rig->t, in, w, 0);
  return 0;
}
