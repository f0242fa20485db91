#pragma once
// The panel file <name>.PAN: a designed panel as plain text lines, CR LF
// after each, in the order Save writes them:
//
//   "*"  name (blank-filled to 8 at least), yymmdd, hh:mm:ss
//   "&"  next-panel name (the same), option 1, option 2 (a digit each)
//   element lines as held, without empty and "NOOP" ones (7 characters or fewer)
//   "50" field record columns 1-15, 19-20, 23-30, 61-80, its last 14        (61 characters)
//   "51" switch record columns 1-23                                          (25)
//   "52" button record columns 1-20, 24-57, its last 37                      (93)
//   "53" icon button record columns 1-8, 12-32, its last 37                  (68)
//   "90" function record columns 1-48, its last 8                            (58)
//   "54" the panel menu bar, when there is one
//
// Record columns a line does not carry come back as blanks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel_runtime/runtime.h"

namespace qvx {

// The most lines a reader takes. The original stopped at 300, which cuts
// a full panel (up to 200 element lines and 200 definition lines); no file
// the editor writes reaches this bound.
constexpr int kPanelFileMaxLines = 1000;

struct PanelFileHead {
  std::string name;       // blank-filled to 8 at least when written
  std::string next_name;  // the same
  int16_t option1 = 0, option2 = 0;
  std::string date;  // yymmdd
  std::string time;  // hh:mm:ss
};

// What a line of a panel file is, by the reading rules' order of tests.
enum class PanelLineKind {
  kHeader,      // "*" name
  kLink,        // "&" next-panel name and options
  kField,       // "50"
  kSwitch,      // "51"
  kButton,      // "52"
  kIconButton,  // "53"
  kMenuBar,     // "54" and the description
  kFunction,    // "90"
  kSparkler,    // "SET SPARKL..."
  kElement,     // any other line longer than 4 characters
  kDropped,     // shorter lines
};
PanelLineKind ClassifyPanelLine(std::string_view line);

// The definition record a "50".."53" or "90" line stands for, with blanks
// where the line carries no columns.
std::string FieldRecordOfLine(std::string_view line);
std::string SwitchRecordOfLine(std::string_view line);
std::string ButtonRecordOfLine(std::string_view line);
std::string IconButtonRecordOfLine(std::string_view line);
std::string FunctionRecordOfLine(std::string_view line);

// The line Save writes for a definition record.
std::string FieldLineOfRecord(std::string_view record);
std::string SwitchLineOfRecord(std::string_view record);
std::string ButtonLineOfRecord(std::string_view record);
std::string IconButtonLineOfRecord(std::string_view record);
std::string FunctionLineOfRecord(std::string_view record);

// The lines Save writes for the designed panel.
std::vector<std::string> PanelFileLines(const PanelRuntime& rt, const PanelFileHead& head);

// Empties the panel being designed: the element list, the five record lists
// (with the field values of the field records), the sparkler list, the
// panel menu bar and the frame boxes; every count back to 1 and the default
// palette. Nothing is redrawn and the switch states stay.
void CLEAR(PanelRuntime& rt);

// The reading rules, onto lists the caller has emptied (CLEAR): header
// values 1 and 2, the next-panel name and link options, the element list,
// the five record lists, the sparkler list and the panel menu bar; every
// count raised once more at the end. Lines beyond a list's room are dropped.
void ReadPanelLines(PanelRuntime& rt, const std::vector<std::string>& lines);

// The lines of a panel file through DOS (at most kPanelFileMaxLines); 0 or
// the run-time error of the open (53 when there is no such file).
uint16_t LoadPanelFile(Toolbox& t, std::string_view file_name, std::vector<std::string>& lines);

// Writes `lines` to `file_name` so that an earlier file of that name stays
// whole unless the new one was written completely: a temporary file in the
// same directory, then renamed over the old. 0 or the run-time error.
uint16_t SavePanelFile(Toolbox& t, std::string_view file_name, const std::vector<std::string>& lines);

}  // namespace qvx
