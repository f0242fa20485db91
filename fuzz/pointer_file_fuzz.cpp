// The pointer file and font file readers on arbitrary bytes: the demo's
// loader, the pointer editor's Load (hostile hot spots included, drawn on
// its grid), the font loader, and the directory listing's line reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_rig.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/font_file.h"
#include "toolbox/pointer_file.h"

namespace {

struct Bench : fuzz::FolderRig {
  Bench() : FolderRig("qvx_pointer_fuzz_") {
    demo = std::make_unique<qvx::Toolbox>(*machine, qvx::Variant::kDemo);
    kit = std::make_unique<qvx::Arrowkit>(*machine);
  }
  ~Bench() {
    kit.reset();
    demo.reset();
  }
  std::unique_ptr<qvx::Toolbox> demo;
  std::unique_ptr<qvx::Arrowkit> kit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Bench bench;
  bench.Put("FUZZ.PTR", data, size);
  std::string block = "kept";
  const bool loaded = qvx::LOADPTR(*bench.demo, "FUZZ.PTR", block);
  if (loaded != (size >= qvx::kPointerFileBytes)) std::abort();
  if (loaded && block != std::string(reinterpret_cast<const char*>(data), qvx::kPointerBlockBytes)) std::abort();
  if (!loaded && block != "kept") std::abort();

  // The editor's Load on the bytes made up to one record at least.
  std::vector<uint8_t> record(std::max<size_t>(size, qvx::kPointerFileBytes), 0);
  std::copy(data, data + size, record.begin());
  bench.Put("FUZZ68.PTR", record.data(), record.size());
  qvx::PointerEditor& e = bench.kit->e;
  e.image = qvx::NewPointerImage();
  qvx::LoadChosen(e, "FUZZ68");
  if (e.image.size() != 512 || e.hot_x != record[0] || e.hot_y != record[1]) std::abort();

  bench.Put("stdfont.req", data, size);
  bench.demo->text.font_buffer.fill(0x5A);
  const bool font = qvx::LOADFONT(*bench.demo);
  if (font != (size >= qvx::kFontFileBytes)) std::abort();
  if (!font && bench.demo->text.font_buffer[0] != 0x5A) std::abort();

  // Listing lines, as the command interpreter's file would hold them.
  std::string text(reinterpret_cast<const char*>(data), size), line;
  for (char c : text) {
    if (c != '\n') {
      line += c;
      continue;
    }
    const std::string entry = qvx::DirListEntry(line);
    if (!entry.empty() && entry.size() != 39) std::abort();
    line.clear();
  }
  return 0;
}
