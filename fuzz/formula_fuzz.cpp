// The formula evaluator on hostile formulas and field values. The input's
// first line is the formula; each further line is one field, its name
// before the first "=" and its value after it. An odd-sized input asks for
// negative style 1. The evaluation must end and give a result of its cut
// width without blanks at either end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_rig.h"
#include "panel_runtime/formula.h"
#include "panel_runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Rig* rig = new fuzz::Rig;
  static qvx::PanelRuntime* rt = new qvx::PanelRuntime(rig->t);

  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto next_line = [&input] {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
  };
  std::string formula(next_line());
  int16_t count = 2;
  for (; !input.empty() && count < int16_t(rt->fields.size()); ++count) {
    const std::string_view line = next_line();
    const size_t equals = line.find('=');
    std::string record(line.substr(0, equals));
    record.resize(260, ' ');
    rt->fields[size_t(count)] = record;
    rt->field_values[size_t(count)] = equals == std::string_view::npos ? "" : std::string(line.substr(equals + 1));
  }
  rt->field_count = count;

  const float style = size % 2 ? 1.0f : 0.0f;
  qvx::CALCFUNC(*rt, formula, style);
  if (formula.size() > (style == 1 ? 9u : 8u)) std::abort();
  if (!formula.empty() && (formula.front() == ' ' || formula.back() == ' ')) std::abort();
  return 0;
}
