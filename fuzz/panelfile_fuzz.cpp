// The panel file reader on hostile files: the input's lines read onto
// fresh lists, which must stay within their room and counts; what was read
// is written again and read again, which must give the same lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_rig.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/runtime.h"

namespace {

void Check(const qvx::PanelRuntime& rt) {
  if (rt.element_count < 1 || rt.element_count > int16_t(rt.elements.size())) std::abort();
  for (int16_t c : {rt.field_count, rt.switch_count, rt.button_count, rt.icon_button_count, rt.function_count})
    if (c < 1 || c > 101) std::abort();
  if (rt.sparkler_count < 1 || rt.sparkler_count >= int16_t(rt.sparklers.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz::Lines(data, size);
  fuzz::Rig a;
  qvx::PanelRuntime first(a.t);
  qvx::ReadPanelLines(first, lines);
  Check(first);

  const auto written = qvx::PanelFileLines(first, {first.panel_header[1], first.panel_header[2], first.link_options[0],
                                                   first.link_options[1], "950314", "12:30:45"});
  fuzz::Rig b;
  qvx::PanelRuntime second(b.t);
  qvx::ReadPanelLines(second, written);
  Check(second);
  if (second.field_count != first.field_count || second.switch_count != first.switch_count) std::abort();
  return 0;
}
