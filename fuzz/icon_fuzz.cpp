// The icon reader on arbitrary bytes: the block parser into a guarded
// buffer, then the whole PUTICON path (a DOS file read through the
// machine and put on the screen near a corner, where it is clipped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_rig.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/buttons.h"
#include "toolbox/picture/icon_file.h"
#include "toolbox/toolbox.h"

namespace {

struct Bench : fuzz::FolderRig {
  Bench() : FolderRig("icon") { t = std::make_unique<qvx::Toolbox>(*machine, qvx::Variant::kPanelEditor); }
  ~Bench() { t.reset(); }
  std::unique_ptr<qvx::Toolbox> t;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint8_t kFill = 0xA5;
  std::vector<uint8_t> guarded(qvx::kIconBlockBytes + 64, kFill);
  qvx::IconBlock& block = *reinterpret_cast<qvx::IconBlock*>(guarded.data() + 32);
  const qvx::IconFault fault = qvx::ReadIconFile({data, size}, block);
  for (size_t i = 0; i < 32; ++i)
    if (guarded[i] != kFill || guarded[guarded.size() - 1 - i] != kFill) std::abort();
  if (fault == qvx::IconFault::kNone) {
    if (size < qvx::kIconHeaderBytes + qvx::kIconBlockBytes || data[0] != 0xFD) std::abort();
    for (size_t i = 0; i < qvx::kIconBlockBytes; ++i)
      if (block[i] != data[qvx::kIconHeaderBytes + i]) std::abort();
  } else {
    for (uint8_t b : block)
      if (b != kFill) std::abort();
  }

  static Bench bench;
  qvx::Machine& m = *bench.machine;
  bench.Put("FUZZ.ICO", data, size);
  const uint64_t before = m.video.Generation();
  const int16_t x = size > 0 ? int16_t(600 + data[size - 1] % 40) : 600;
  qvx::PUTICON(*bench.t, x, 330, "FUZZ");
  // Only a sound icon reaches the screen.
  if (fault != qvx::IconFault::kNone && m.video.Generation() != before) std::abort();
  return 0;
}
