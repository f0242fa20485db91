#pragma once
// A machine in 640x350 graphics over a scratch directory, with a toolbox
// and the panel run-time's lists on top. A rig given a script ends the run
// when the script is used up and the routine keeps waiting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/rig.h"

namespace qvx::test {

class RuntimeRig : public Rig {
 public:
  explicit RuntimeRig(std::string_view script = {}) : Rig(RuntimeSetup(script)) {}

  // The element list (from index 1) and its count (the next free index).
  void Elements(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) rt().elements[i + 1] = lines[i];
    rt().element_count = int16_t(lines.size() + 1);
  }
  void RequesterElements(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) rt().requester_elements[i + 1] = lines[i];
    rt().requester_element_count = int16_t(lines.size() + 1);
  }

  // Both pages, every pixel.
  std::vector<uint8_t> Screen() const { return CaptureBoth(m().video); }

 private:
  static RigSetup RuntimeSetup(std::string_view script) {
    RigSetup s;
    s.script = std::string(script);
    s.scratch = true;
    if (script.empty()) s.idle_polls = s.after_script_ms = 0;
    s.runtime = true;
    return s;
  }
};

}  // namespace qvx::test
