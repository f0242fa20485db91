/*
 * Reads a dialog's coded lines into the requester lists of PanelRuntime, runs it as a dialog and
 * cuts its definition lines into values by column. LOADREQ sorts the decoded lines by their first
 * 8 characters and keeps definitions whole; the ReadRequester functions parse such a line on its
 * own and touch no shared state. One requester after another uses the same lists, so a run through
 * RunOverCleanPage is followed by EmptyRequester, as in FILENFND.
 */
#include "panel_runtime/requester.h"

#include "panel_runtime/dialog.h"
#include "platform/dos/dos_errors.h"
#include "toolbox/pointer.h"
#include "platform/basic/val.h"
#include "platform/basic/strings.h"

namespace qvx {

namespace {

int16_t Number(std::string_view s, int column, int width) { return IntVal(MID(s, column, width)); }

// The next slot of a definition array from index 1; a line past its room is dropped.
void Store(std::vector<std::string>& array, size_t& next, const std::string& line) {
  if (next < array.size()) array[next++] = line;
}

}  // namespace

void LOADREQ(PanelRuntime& rt) {
  rt.requester_element_count = 1;
  rt.requester_lines = 0;
  // The file name and the decoding key both come from the current panel name, so it must be set
  // before the call.
  const std::string_view key = RequesterKey(rt.tb.field.current_panel_name);
  FileStatements& files = rt.tb.m.dos.files;
  const int number = files.FreeFile();
  rt.requester_error = number == 0 ? rt_error::kTooManyFiles
                                   : files.Open(number, rt.tb.field.current_panel_name + ".REQ", FileMode::kInput);
  // The definition arrays still hold the lines of an earlier requester here; only the counts were
  // reset.
  if (rt.requester_error != 0) return;
  size_t field = 1, swtch = 1, button = 1;
  std::string line;
  for (int n = 0; n < kRequesterMaxLines; ++n) {
    if (const uint16_t e = files.LineInput(number, line)) {
      // Reaching the end, as an empty file does at once, is no error; lines stored before a real
      // read error stay in the lists.
      if (e != rt_error::kInputPastEnd) rt.requester_error = e;
      break;
    }
    int16_t mode = 3;
    CODELINE(mode, line, key);
    // This is a view into the buffer of line, so it must not be read after the std::move below.
    const std::string_view head = std::string_view(line).substr(0, 8);
    const bool definition = head == "DEFFLD (" || head == "DEFBTN (" || head == "DEFSWC (";
    if (definition || line.size() > 4) ++rt.requester_lines;
    if (head == "DEFFLD (") {
      Store(rt.req_fields, field, line);
    } else if (head == "DEFBTN (") {
      Store(rt.req_buttons, button, line);
    } else if (head == "DEFSWC (") {
      Store(rt.req_switches, swtch, line);
    } else if (line.size() > 4 && size_t(rt.requester_element_count) < rt.requester_elements.size()) {
      rt.requester_elements[size_t(rt.requester_element_count)] = std::move(line);
      ++rt.requester_element_count;
    }
    bool at_end = false;
    if (files.Eof(number, at_end) != 0 || at_end) break;
  }
  files.Close(number);
}

int16_t RunOverCleanPage(PanelRuntime& rt, const char* requester) {
  Toolbox& t = rt.tb;
  t.field.current_panel_name = requester;
  LOADREQ(rt);
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(1, 0);
  rt.field_values[1].clear();
  int16_t result = 0;
  DOPANEL(rt, result);
  return result;
}

void FILENFND(PanelRuntime& rt) {
  RunOverCleanPage(rt, "FILENFND");
  EmptyRequester(rt, 12, 34, 6);
  MOUSEPTR(rt.tb, 0);
}

void EmptyRequester(PanelRuntime& rt, int fields, int switches, int buttons) {
  // The value and state arrays are as long as their definition arrays, so one bound check covers
  // both.
  for (size_t i = 1; i <= size_t(fields) && i < rt.req_fields.size(); ++i) {
    rt.req_fields[i].clear();
    rt.field_values[i].clear();
  }
  for (size_t i = 1; i <= size_t(switches) && i < rt.req_switches.size(); ++i) {
    rt.req_switches[i].clear();
    rt.switch_states[i] = 0;
  }
  for (size_t i = 1; i <= size_t(buttons) && i < rt.req_buttons.size(); ++i) rt.req_buttons[i].clear();
}

// The options are counted from the end: in a line of 100 characters they start at offset 75,
// columns 76 to 87.
RequesterField ReadRequesterField(std::string_view line) {
  RequesterField f;
  f.mode = Number(line, 39, 3);
  f.length = Number(line, 43, 3);
  f.x = Number(line, 47, 3);
  f.y = Number(line, 51, 3);
  f.colour = Number(line, 55, 3);
  // LEFT$(RIGHT$(line, 25), 12): a line shorter than 25 gives its own start.
  f.options = std::string(line.substr(line.size() > 25 ? line.size() - 25 : 0, 12));
  return f;
}

RequesterSwitch ReadRequesterSwitch(std::string_view line) {
  // Filled by position, so the order must stay that of the struct's members.
  return {Number(line, 35, 3), Number(line, 39, 3), Number(line, 43, 3)};
}

RequesterButton ReadRequesterButton(std::string_view line) {
  RequesterButton b;
  b.label = RTRIM(MID(line, 9, 25));
  b.number = Number(line, 35, 5);
  b.command = RTRIM(MID(line, 41, 25));
  b.x = Number(line, 67, 3);
  b.width = Number(line, 71, 3);
  b.y = Number(line, 75, 3);
  b.height = Number(line, 79, 3);
  b.colour = Number(line, 83, 2);
  return b;
}

}  // namespace qvx
