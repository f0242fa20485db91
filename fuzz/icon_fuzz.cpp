// The icon reader on arbitrary bytes: the block parser into a guarded
// buffer, then the whole PUTICON path (a DOS file read through the
// machine and put on the screen near a corner, where it is clipped), in
// the panel editor's form and in the icon editor's, whose Load and pick
// list preview read through the same file step; and the writer's file
// of every block the reader takes reads back as that block.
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
  Bench() : FolderRig("qvx_icon_fuzz_") {
    t = std::make_unique<qvx::Toolbox>(*machine, qvx::Variant::kPanelEditor);
    icon_editor = std::make_unique<qvx::Toolbox>(*machine, qvx::Variant::kIconEditor);
    icon_editor->trap.armed = true;
  }
  ~Bench() {
    icon_editor.reset();
    t.reset();
  }
  std::unique_ptr<qvx::Toolbox> t;
  std::unique_ptr<qvx::Toolbox> icon_editor;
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
    const std::vector<uint8_t> written = qvx::WriteIconFile(block);
    qvx::IconBlock again{};
    if (written.size() != qvx::kIconFileBytes || qvx::ReadIconFile(written, again) != qvx::IconFault::kNone ||
        again != block)
      std::abort();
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
  const int beeps = m.sound.BeepCount();
  qvx::PUTICON(*bench.icon_editor, 87, 86, "FUZZ");
  if (fault != qvx::IconFault::kNone && m.video.Generation() != before) std::abort();
  // The icon editor's trap beeps at most once for a file it cannot use.
  if (m.sound.BeepCount() - beeps > (fault == qvx::IconFault::kNone ? 0 : 1)) std::abort();
  return 0;
}
