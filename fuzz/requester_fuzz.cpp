// The requester loader and the line coder on hostile bytes: the input is
// decoded in every mode as one line, encoded again when it decodes, and
// loaded whole as a requester file on a machine of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_rig.h"
#include "panel_runtime/requester.h"
#include "panel_runtime/runtime.h"

namespace {

struct Rig {
  fuzz::ScratchFolder folder{"qvx_reqfuzz_"};
  fuzz::Rig base{folder.config};
  qvx::Machine& m = base.m;
  qvx::PanelRuntime rt{base.t};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;  // its folder goes when the target ends
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const int16_t mode_in : {1, 2, 3, 4, 99}) {
    int16_t mode = mode_in;
    std::string line = input;
    qvx::CODELINE(mode, line, qvx::kNormalRequesterKey, uint32_t(size));
    if (mode != 0 && mode != 99) std::abort();
    if (line.size() > qvx::kCodedLineMax || (mode == 99 && !line.empty())) std::abort();
    if (mode_in == 4 && mode == 0 && !line.empty() && line[0] != 26) {  // a leading CHR$(26) codes as empty
      // What decodes encodes again to the same line.
      std::string plain = line, coded = line;
      int16_t enc = 2;
      qvx::CODELINE(enc, coded, qvx::kNormalRequesterKey, 5);
      if (enc == 0) {
        int16_t dec = 4;
        qvx::CODELINE(dec, coded, qvx::kNormalRequesterKey);
        if (coded != plain.substr(0, coded.size()) || (plain.size() * 2 - 1 <= qvx::kCodedLineMax && coded != plain))
          std::abort();
      }
    }
  }

  qvx::FileStatements& files = rig.m.dos.files;
  if (files.Open(1, "FUZZ.REQ", qvx::FileMode::kOutput) != 0) std::abort();
  files.Close(1);
  if (size > 0 && (files.Open(1, "FUZZ.REQ", qvx::FileMode::kBinary) != 0 ||
                   files.Put(1, 1, {data, size}) != 0 || files.Close(1) != 0))
    std::abort();
  qvx::PanelRuntime& rt = rig.rt;
  rt.tb.field.current_panel_name = size > 0 && data[0] & 1 ? "GOODBYE" : "fuzz";
  if (rt.tb.field.current_panel_name == "GOODBYE") files.Name("FUZZ.REQ", "GOODBYE.REQ");
  qvx::LOADREQ(rt);
  if (rt.requester_error != 0 || rt.requester_element_count < 1 || rt.requester_element_count > 121) std::abort();
  if (rt.tb.field.current_panel_name == "GOODBYE") files.Kill("GOODBYE.REQ");
  for (auto& s : rt.req_fields) s.clear();
  for (auto& s : rt.req_switches) s.clear();
  for (auto& s : rt.req_buttons) s.clear();
  return 0;
}
