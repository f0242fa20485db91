#pragma once
// Designed panels built in code for the test-run scenarios: element lines
// and definition records through the run-time's own writers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "panel_runtime/panel_file.h"
#include "panel_runtime/runtime.h"

namespace qvx::test {

// BIGPANEL over the inner area; its close box lies at (left - 1, top - 1),
// 21 by 16, its help box at (right - 20, top - 1).
inline std::string PanelFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t style) {
  Element e;
  e.kind = ElementKind::kFramedPanel;
  e.v = {top, left, bottom, right, style, 0, 7};
  return WriteElementLine(e);
}

inline FieldRecord PanelField(const std::string& name, int16_t x, int16_t y, int16_t width) {
  FieldRecord f;
  f.name = name;
  f.colour = 1;
  f.width = width;
  f.x = x;
  f.y = y;
  return f;
}

inline std::string PanelSwitch(int16_t x, int16_t y) {
  SwitchRecord s;
  s.name = "SWITCH";
  s.colour = 7;
  s.x = x;
  s.y = y;
  return s.Format();
}

// 80 by 15, red.
inline std::string PanelButton(const std::string& label, int16_t x, int16_t y, const std::string& command) {
  ButtonRecord b;
  b.label = label;
  b.colour = 4;
  b.width = 80;
  b.height = 15;
  b.x = x;
  b.y = y;
  b.command = command;
  return b.Format();
}

// Flags: chain, follow-up, pop over, pop back, reset, clear.
inline std::string PanelFunction(const std::string& event, const std::string& panel, const std::string& command,
                                 std::array<int16_t, 6> flags = {}, const std::string& formula = "") {
  FunctionRecord f;
  f.event = event;
  f.panel = panel;
  f.command = command;
  f.formula = formula;
  f.flags = flags;
  return f.Format();
}

// Records 2.. of a definition list and its count.
inline void SetRecords(std::vector<std::string>& list, int16_t& count, const std::vector<std::string>& records) {
  for (size_t i = 0; i < records.size() && i + 2 < list.size(); ++i) list[i + 2] = records[i];
  count = int16_t(records.size() + 2);
}

// A panel as its file keeps it.
struct TestPanel {
  std::string name, next;
  int16_t pop_back = 0;  // link option 1
  std::vector<std::string> elements, fields, switches, buttons, functions;
  std::string bar;
};

// The panel onto the emptied lists, as Open leaves it.
inline void PutPanel(PanelRuntime& rt, const TestPanel& p) {
  CLEAR(rt);
  for (const std::string& line : p.elements) rt.elements[size_t(rt.element_count++)] = line;
  SetRecords(rt.fields, rt.field_count, p.fields);
  SetRecords(rt.switches, rt.switch_count, p.switches);
  SetRecords(rt.buttons, rt.button_count, p.buttons);
  SetRecords(rt.functions, rt.function_count, p.functions);
  rt.tb.field.panel_menu_bar = p.bar;
  rt.panel_header[1] = rt.panel_name = p.name;
  rt.panel_header[2] = rt.next_panel_name = p.next;
  rt.link_options = {p.pop_back, 0};
}

// <name>.PAN written with the run-time's own writer; the lists are emptied
// again. False when DOS could not write it.
inline bool SavePanel(PanelRuntime& rt, const TestPanel& p) {
  PutPanel(rt, p);
  PanelFileHead head;
  head.name = p.name;
  head.next_name = p.next;
  head.option1 = p.pop_back;
  head.date = "940615";
  head.time = "10:00:00";
  const bool saved = SavePanelFile(rt.tb, p.name + ".PAN", PanelFileLines(rt, head)) == 0;
  CLEAR(rt);
  return saved;
}

}  // namespace qvx::test
