#pragma once
// The one-line text entry field: a row of 8-pixel cells with a blinking
// block cursor after the text, run modally until the user leaves it.
//
// Field exit codes (how the field was left):
//   0 Enter, F1..F12 (function key 1..12), Esc (Esc flag 1), any other key
//     while the field is full        1 Up        2 Down
//   3 Shift+Tab                      4 Tab       5 a mouse button
//   6 Right or Left arrow
//   7 the pointer into the menu bar band (row below 34), or into the sample
//     bar while the menu bar definition editor runs
//   8 the pointer over the designed panel's menu bar row, or into the band
//     while the menu bar definition editor runs
// F1 only comes back as function key 1: the help facility is the caller's
// to start, as is a pick list of the field's valid entries.
//
// Option string: position n (from 1) holding "1" switches option n on;
// they run in order when the field is left with processing (not by Esc or
// a pointer exit):
//   1 numbers only  2 right-justify  3 centre  4 trim  5 money  6 zero fill
//   7 hour  8 minute  9 upper case  10 month  11 day  12 year
//
// Valid-entries list: e.g. "A-F,0-9" or "Y,N"; blanks do not count, each
// "-" makes a range of the characters either side (up to 20 ranges), and
// with a "," every character of the list is valid too. Empty: anything.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

namespace field_exit {
constexpr int16_t kEnter = 0, kUp = 1, kDown = 2, kShiftTab = 3, kTab = 4, kMouse = 5, kSideArrow = 6,
                  kMenuBand = 7, kPanelBar = 8;
}  // namespace field_exit

// Option n (from 1) of an option string is on.
inline bool OptionOn(std::string_view options, int n) {
  return options.size() >= size_t(n) && options[size_t(n - 1)] == '1';
}

// The text occupies rows y+1..y+8 from column x, w cells. `mode` is the
// callers' field mode and is not read. Outputs (error flag, Esc flag, exit
// code, function key) are set to 0 on entry. The form of the field follows
// the profile's field_ flags.
void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t mode, const std::string& options,
              int16_t field_colour, int16_t& error, int16_t& esc, int16_t& exit_code, int16_t& function_key,
              std::string& text, const std::string& valid);
// The demonstration program's form, with the text colour after the field
// colour; the list is not used there.
void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t mode, const std::string& options,
              int16_t field_colour, int16_t text_colour, int16_t& error, int16_t& esc, int16_t& exit_code,
              int16_t& function_key, std::string& text, const std::string& valid);
// The pointer editor's form, without a list.
void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t mode, const std::string& options,
              int16_t field_colour, int16_t& error, int16_t& esc, int16_t& exit_code, int16_t& function_key,
              std::string& text);

// ok := 1 when the list allows `entry`; never sets it to 0.
void CHKVALID(const std::string& list, const std::string& entry, int16_t& ok);

// The option processing on its own: the text as processed, the error flag,
// how many beeps it asks for, and whether the field is to be drawn again.
struct FieldOptionsResult {
  int16_t error = 0;
  int beeps = 0;
  bool redraw = false;
};
FieldOptionsResult ApplyFieldOptions(std::string_view options, int16_t width, std::string& text);

}  // namespace qvx
