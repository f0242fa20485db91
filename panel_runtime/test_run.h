#pragma once
// The test run: the designed panel as a live screen. Its fields take input
// in turn through the text entry field, with automatic time and date
// filling, look-up lists and computed values; its switches flip; its
// buttons, icon buttons and menu bar raise events, which fire the panel's
// function records (built-in commands, chains to other panel files,
// pop-overs); the frame's close box leads to the next panel and its help
// box shows the panel's help file.
//
// It works on the designer's own lists: a chain replaces the element list,
// the records, the menu bar, the sparklers and the header values with the
// chained panel's, so that the editor shows the last panel reached.
//
// The run ends on Esc, when the pointer goes into the top band (rows 0 to
// 28) while no field is active, when a panel named "GOODBYE1" that has
// fields has been shown, or when a chain names a panel file that is missing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel_runtime/runtime.h"

namespace qvx {

// The caller draws the panel (SHOWPANL mode 2) and copies page 0 to page 1
// first; afterwards it redraws the panel and empties the field values.
void RUNPANEL(PanelRuntime& rt);

// The field that follows `current` (a record index in `fields`, the panel's
// fields in order) when it was left with `exit_code`: the previous one for
// Up and Shift+Tab, the same for a mouse button and the side arrows, the
// next for the others, each wrapping round; 0 when the pointer exit (7)
// left the last field, which goes to the idle loop.
int NextField(int16_t exit_code, const std::vector<int>& fields, int current);

// What an empty field is filled with before its entry: the hour (option
// 7), the minutes (8), the month (10), the day (11) or the year's last two
// digits (12), the first of them that is on; "" when none is.
std::string AutoFill(std::string_view options, std::string_view time, std::string_view date);

// Whether entering `entered` into field `field` (a record index) changes
// the record: the first two fields are never counted.
bool ChangesRecord(int field, std::string_view value, std::string_view entered);

}  // namespace qvx
