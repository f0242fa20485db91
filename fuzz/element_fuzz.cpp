// The element line reader on hostile lines: every line of the input is
// read, and the drawable ones are drawn in render modes 1 and 0 on a
// machine of their own (pictures and icons are left out: they read files
// and the engines have their own targets; a picture's pan mode would wait
// for a mouse button). PADFIELD gets each line too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "panel_runtime/element_lines.h"
#include "panel_runtime/render.h"
#include "panel_runtime/runtime.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/toolbox.h"

namespace {

// Virtual time and no input.
struct NullHost : qvx::HeadlessHost {
  NullHost() : qvx::HeadlessHost({}, qvx::HeadlessOptions{0, {}, 0}) {}
};

struct Rig {
  NullHost host;
  qvx::Machine m{host, qvx::MachineConfig{}};
  qvx::Toolbox t{m, qvx::Variant::kPanelEditor};
  qvx::PanelRuntime rt{t};
  Rig() { m.gfx.Screen(9, 0, 0); }
};

bool Drawable(const qvx::Element& e) {
  using K = qvx::ElementKind;
  return e.kind != K::kPcxPicture && e.kind != K::kGifPicture && e.kind != K::kIcon;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig* rig = new Rig;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  qvx::PanelRuntime& rt = rig->rt;
  int lines = 0;
  size_t start = 0;
  while (start <= input.size() && lines < 16) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    const qvx::Element e = qvx::ReadElementLine(line);
    if (e.name.size() > line.size()) std::abort();
    if (!(qvx::ReadElementLine(line) == e)) std::abort();
    ++lines;
    rt.elements[size_t(lines)] = Drawable(e) ? std::string(line) : std::string("NOOP");
    rt.requester_elements[size_t(lines)] = rt.elements[size_t(lines)];

    std::string padded(line);
    const int16_t width = int16_t(line.size() % 40);
    qvx::PADFIELD(padded, std::string(line.substr(0, 1)), int16_t(line.size() % 3), width);
    if (padded.size() > std::max<size_t>(line.size(), size_t(width))) std::abort();
    start = end + 1;
  }
  rt.element_count = int16_t(lines + 1);
  rt.requester_element_count = int16_t(lines + 1);
  rt.sparklers[2] = std::string(input.substr(0, 8));
  rt.sparkler_count = 2;
  rt.tb.field.panel_menu_bar = size > 0 && data[0] & 1 ? "\xBA" "File\xB3Quit\xB1QUIT" : "";
  qvx::SHOWPANL(rt, 1);
  qvx::SHOWPANL(rt, 0);
  for (int i = 1; i <= lines; ++i) rt.elements[size_t(i)].clear();
  return 0;
}
