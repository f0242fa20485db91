// The list file reader and the help file reader on arbitrary bytes. The
// input becomes a list file that the reader opens and walks, then a pick
// list over it driven by a few keys that end with Esc (the panel editor's
// form and the later one, the background kept on page 1 or in a screen
// file or save block), then a help file that SHOWHELP turns into its list
// and shows. After every window the screen must be as it was, and no
// temporary file may stay behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_rig.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/filelist.h"
#include "toolbox/picklist.h"
#include "toolbox/toolbox.h"

namespace {

constexpr uint16_t kPageBytes = 80 * 350;

struct Bench : fuzz::FolderRig {
  Bench() : FolderRig("qvx_listfile_fuzz_") {
    machine->dos.SetMem(-200000);
    for (int plane = 0; plane < 4; ++plane)
      for (uint16_t i = 0; i < kPageBytes; ++i) machine->video.SetPlaneByte(plane, i, uint8_t(i * 7 + plane * 61));
    page0 = Page0();
  }
  std::vector<uint8_t> Page0() const {
    std::vector<uint8_t> out;
    out.reserve(4u * kPageBytes);
    for (int plane = 0; plane < 4; ++plane)
      for (uint16_t i = 0; i < kPageBytes; ++i) out.push_back(machine->video.PlaneByte(plane, i));
    return out;
  }
  // Up to 14 keys chosen by the input's last bytes, then Esc, typed while
  // the window runs.
  void Keys(const uint8_t* data, size_t size) {
    static const qvx::KeyStroke kKeys[] = {{0, 0x50}, {0, 0x50}, {0, 0x48}, {0, 0x51},
                                           {0, 0x49}, {13, 0x1C}, {'x', 0x2D}, {0, 0x50}};
    machine->keyboard.Clear();
    std::deque<qvx::KeyStroke> keys;
    const size_t n = size < 14 ? size : 14;
    for (size_t i = 0; i < n; ++i) keys.push_back(kKeys[data[size - 1 - i] % 8]);
    keys.push_back({27, 0x01});
    host.Type(std::move(keys));
  }
  size_t Files() const {
    return size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
  }

  std::vector<uint8_t> page0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Bench bench;
  qvx::Machine& m = *bench.machine;
  const uint8_t pick = size > 0 ? data[0] : 0;
  const qvx::Variant variant = (pick & 1) ? qvx::Variant::kPointerEditor : qvx::Variant::kPanelEditor;
  qvx::Toolbox t(m, variant);

  // The reader on its own: every entry has the record's width.
  bench.Put("FUZZ.IDX", data, size);
  {
    qvx::ListReader reader(t);
    if (reader.Open("FUZZ.IDX") == qvx::ListFault::kNone) {
      if (reader.Width() < 2 || reader.Width() + 10 > qvx::ListReader::kMaxRecordBytes) std::abort();
      if (reader.Count() < 0 || reader.Entries() > qvx::ListReader::kMaxLinkedEntries) std::abort();
      if (reader.Format() != 2 && reader.Entries() != (reader.Count() > 0 ? reader.Count() - 1 : 0)) std::abort();
      const int32_t n = reader.Entries() < 300 ? reader.Entries() + 2 : 300;
      for (int32_t i = -1; i < n; ++i)
        if (reader.Entry(i).size() != size_t(reader.Width() + 8)) std::abort();
    }
  }

  // The window over it.
  const size_t files = bench.Files();
  bench.Keys(data, size);
  int16_t bottom = int16_t(100 + pick % 250);
  std::string list = "FUZZ.IDX";
  std::string mode = (pick & 2) ? "PCOPY" : "";
  qvx::PICKLIST(t, 56, int16_t(6 + (pick >> 2) % 64), bottom, 9, 1, int16_t((pick & 4) ? 1 : 4), list, mode,
                "Valid Entries");
  if (list.empty()) std::abort();
  if (bench.Page0() != bench.page0) std::abort();
  if (bench.Files() != files) std::abort();

  // The same bytes as a help text.
  bench.Put("FUZZ.HLP", data, size);
  t.field.current_panel_name = "FUZZ";
  bench.Keys(data, size);
  qvx::SHOWHELP(t);
  if (bench.Page0() != bench.page0) std::abort();
  if (bench.Files() != files + 1) std::abort();  // the help file; its list is gone
  m.dos.files.CloseAll();
  m.dos.files.Kill("FUZZ.HLP");
  return 0;
}
