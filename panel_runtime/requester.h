#pragma once
// Requester files: the panel editor's own dialogs as coded text lines.
//
// <current panel name>.REQ, CR LF lines, at most the first 200 read. Each
// line is decoded by CODELINE (line_code.h) and then is
//   "DEFFLD (" ...   a field definition    -> req_fields 1..100
//   "DEFSWC (" ...   a switch definition   -> req_switches 1..40
//   "DEFBTN (" ...   a button definition   -> req_buttons 1..20
//   longer than 4    an element line       -> requester_elements 1..120
//   4 or fewer       ignored
// Lines beyond an array's room are dropped. The definition lines stay
// whole; their columns (1-based from the "D"):
//
//   DEFFLD (  mode 39-41  length 43-45  x 47-49  y 51-53  colour 55-57
//             options: 12 characters from the 25th from the end
//   DEFSWC (  x 35-37  y 39-41  colour 43-45
//   DEFBTN (  label 9-33  number 35-39  command 41-65  x 67-69
//             width 71-73  y 75-77  height 79-81  colour 83-84
#include <cstdint>
#include <string>
#include <string_view>

#include "panel_runtime/line_code.h"
#include "panel_runtime/runtime.h"

namespace qvx {

inline constexpr int kRequesterMaxLines = 200;

// Reads <current panel name>.REQ into the requester lists: the element
// count starts again at 1, the definition arrays are overwritten from
// index 1 and keep whatever lies beyond the file's own lines. A file that
// cannot be opened loads nothing and leaves its error in requester_error;
// requester_lines counts the lines it kept.
void LOADREQ(PanelRuntime& rt);

// The file-not-found notice: loads "FILENFND", puts the clean page back
// and runs it as a dialog (DOPANEL), then empties what the notice used:
// field lines and values 1-12, switch lines and states 1-34, button lines
// 1-6. LOADREQ empties nothing, so every caller of the dialog runner
// empties the entries its requester used in the same way.
void FILENFND(PanelRuntime& rt);

// How FILENFND and Open's name dialog run their requester: the name, LOADREQ,
// the pointer hidden, the clean page 1 back on page 0, field value 1
// emptied, DOPANEL from result 0. Returns the result.
int16_t RunOverCleanPage(PanelRuntime& rt, const char* requester);

// Empties the requester entries a dialog used, from 1 up to each bound,
// whatever the requester file held: field lines and values, switch lines
// and states, button lines.
void EmptyRequester(PanelRuntime& rt, int fields, int switches, int buttons);

// The values of the definition lines, read by column; a column past the
// end of the line or without a number counts as 0.
struct RequesterField {
  int16_t mode = 0;    // handed to the text entry, which does not use it
  int16_t length = 0;  // in characters
  int16_t x = 0, y = 0;
  int16_t colour = 0;  // of the field box, also the text entry's box colour
  std::string options;  // the text entry's option string
};
struct RequesterSwitch {
  int16_t x = 0, y = 0, colour = 0;
};
struct RequesterButton {
  std::string label;    // trailing blanks removed
  int16_t number = 0;
  std::string command;  // trailing blanks removed
  int16_t x = 0, width = 0, y = 0, height = 0;
  int16_t colour = 0;
};

RequesterField ReadRequesterField(std::string_view line);
RequesterSwitch ReadRequesterSwitch(std::string_view line);
RequesterButton ReadRequesterButton(std::string_view line);

}  // namespace qvx
