// The definition record readers on hostile records: each line of the input
// is read as every record kind and written again (a written record reads
// back to itself), then stored in all five lists, drawn by SHOWDEFS and
// shown on a requester form by the record editor, on a machine of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/show_definitions.h"
#include "panel_runtime/record_editor.h"
#include "panel_runtime/runtime.h"

namespace {

struct Rig {
  fuzz::ScratchFolder folder{"qvx_deffuzz_"};
  fuzz::Rig base{folder.config};
  qvx::PanelRuntime rt{base.t};
};

template <typename Record>
void RoundTrip(std::string_view line) {
  const std::string once = Record::Parse(line).Format();
  if (Record::Parse(once).Format() != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;  // its folder goes when the target ends
  qvx::PanelRuntime& rt = rig.rt;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  int16_t n = 2;
  for (size_t start = 0; start <= input.size() && n < 10;) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    RoundTrip<qvx::FieldRecord>(line);
    RoundTrip<qvx::SwitchRecord>(line);
    RoundTrip<qvx::ButtonRecord>(line);
    RoundTrip<qvx::IconButtonRecord>(line);
    RoundTrip<qvx::FunctionRecord>(line);
    for (auto* list : {&rt.fields, &rt.switches, &rt.buttons, &rt.icon_buttons, &rt.functions})
      (*list)[size_t(n)] = std::string(line);
    ++n;
  }
  rt.field_count = rt.switch_count = rt.button_count = rt.icon_button_count = rt.function_count = n;
  qvx::SHOWDEFS(rt);

  // Each record on a form of three fields and two switches.
  const qvx::RequesterForm form{{{0, 5, 10, 10, 1, ""}, {0, 0, 10, 30, 1, ""}, {0, 40, 10, 50, 1, ""}},
                                {{300, 10, 15}, {300, 30, 15}}};
  qvx::RecordEditor editor(rt, "fielddef", form);
  editor.SetUp();
  while (editor.Previous()) {
  }
  do {
    for (int i = 1; i <= 3; ++i)
      if (rt.field_values[size_t(i)].size() > 40) std::abort();
  } while (editor.Next());
  return 0;
}
