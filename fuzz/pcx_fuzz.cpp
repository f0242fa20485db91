// The PCX engine on hostile bytes: the header check, the run-length rows,
// and the window and full-screen writes with a window and origin taken from
// the input's first 12 bytes (the file follows them).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_rig.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/toolbox.h"

using fuzz::Rig;
using fuzz::Word;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* rig = new Rig;
  if (size < 12) return 0;
  qvx::PcxState s;
  s.x1 = Word(data), s.y1 = Word(data + 2), s.x2 = Word(data + 4), s.y2 = Word(data + 6);
  s.xorg = Word(data + 8), s.yorg = Word(data + 10);
  // As the engine reads a file: its first 63,000 bytes.
  s.file = {data + 12, std::min<size_t>(size - 12, qvx::kPcxFileBuffer)};
  if (qvx::ParsePcxHeader(s.file, s.header) != qvx::PcxRefusal::kNone) return 0;
  qvx::PcxFit(s, true);
  // Finite either way; this keeps one run short.
  if (s.y1 - s.yorg > 4096) return 0;
  qvx::PcxDrawWindow(rig->t, s);
  qvx::PCXFULL(rig->t, s);
  qvx::XORFRAME(rig->t, s.x1, s.y1, s.x2, s.y2);
  return 0;
}
