/*
 * Runs a one-line entry field as a modal loop, then reworks the entered text. The TEXTEDIT forms
 * build a Field on the caller's string; Run polls keyboard and mouse, and ActOnKey, PointerExit, a
 * side arrow or a mouse button ends the loop. A processed exit sends the text through
 * ApplyFieldOptions, which draws nothing itself and reports beeps and redraws back; Esc and
 * pointer exits skip it. The pointer position and idle timer live in the Toolbox and outlast a
 * field, while the cursor state belongs to one Field.
 */
#include "toolbox/textedit.h"

#include <vector>

#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"
#include "platform/basic/val.h"
#include "platform/basic/strings.h"
#include "platform/basic/inkey.h"

namespace qvx {

namespace {

// ---------------------------------------------------------------- text helpers

void PadFront(std::string& s, int16_t width, char with) {
  // The width test comes first because a negative width cast to size_t would be huge. Text already
  // at or over the width is left uncut.
  if (width > 0 && s.size() < size_t(width)) s.insert(0, size_t(width) - s.size(), with);
}

// Digits, point, blank and comma; blanks and commas stay in the text.
bool NumbersOnly(const std::string& s) {
  // Empty text passes, so a blank field is no numeric error.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == ' ' || c == ',')) return false;
  return true;
}

// ---------------------------------------------------------------- sound

// PLAY "L64O2CC": two sixty-fourth notes of C in octave 2 at tempo 120,
// each sounding seven eighths of its length, on timer channel 2. The music
// interrupt drives the same channel and speaker port, so each group of
// writes has interrupts off; the waits run with them on.
void PlayTune(Toolbox& t) {
  // The timer counts at 1193182 Hz, so 130.81 Hz gives 9121 (0x23A1), sent low byte first as the
  // 0xB6 command demands. A whole note at tempo 120 lasts 2 s; a sixty-fourth of it is 31250 us.
  constexpr uint16_t kDivisor = uint16_t(1193182 / 130.81);
  constexpr uint32_t kNoteUs = 31250;
  for (int note = 0; note < 2; ++note) {
    {
      auto cli = t.m.sound.InterruptsOff();
      t.m.Out(0x43, 0xB6);
      t.m.Out(0x42, uint8_t(kDivisor & 0xFF));
      t.m.Out(0x42, uint8_t(kDivisor >> 8));
      // Only the two speaker bits change; the port's other bits are read back and kept.
      t.m.Out(0x61, uint8_t(t.m.In(0x61) | 0x03));
    }
    t.m.Spin(kNoteUs * 7 / 8);
    {
      auto cli = t.m.sound.InterruptsOff();
      t.m.Out(0x61, uint8_t(t.m.In(0x61) & ~0x03));
    }
    t.m.Spin(kNoteUs / 8);
  }
}

// ---------------------------------------------------------------- one field

constexpr uint8_t kScanF1 = 59, kScanF10 = 68, kScanF11 = 133, kScanF12 = 134;

// One editing session on a string it does not own: text_ refers to the caller's variable, which
// changes with each keystroke, so an exit by Esc does not bring the old text back.
class Field {
 public:
  Field(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t field_colour, int16_t text_colour, std::string& text)
      : t_(t), y_(y), x_(x), w_(w), colour_(field_colour), text_colour_(text_colour), text_(text) {}

  void Run(const std::string& options, const std::string& valid, int16_t& error, int16_t& esc, int16_t& exit_code,
           int16_t& function_key);

 private:
  // kStay keeps the loop going, kProcessed leaves and applies the options, kPlain leaves the text
  // as typed.
  enum class Leave { kStay, kProcessed, kPlain };

  void ShowPointer() {
    if (t_.profile.pointer_switch) PTRSTATE(t_, 1);
    else MOUSEPTR(t_, 2);
  }
  void HidePointer() {
    if (t_.profile.pointer_switch) PTRSTATE(t_, 0);
    else MOUSEPTR(t_, 0);
  }
  void Beep(int times = 1) {
    for (int i = 0; i < times; ++i) {
      if (t_.profile.field_tune_beep) PlayTune(t_);
      else t_.m.Beep();
    }
  }

  int16_t Right() const { return int16_t(x_ + 8 * w_ - 2); }
  // FONTTEXT starts its first glyph at its x + 9, so taking 9 off puts the first cell exactly at
  // column x_.
  void DrawText() { PUTTXT(t_, text_, int16_t(x_ - 9), int16_t(y_ + 1), text_colour_); }
  void SetUp() {
    // Field colour 17 means no box of its own: the text goes straight onto the panel unless
    // field_always_box asks for one.
    if (t_.profile.field_large_first_box && colour_ != 17) {
      SMLPANEL(t_, int16_t(y_ - 1), int16_t(x_ - 1), int16_t(y_ + 10), int16_t(x_ + 8 * w_ + 3), colour_, 7, 0);
    } else if (colour_ != 17 || t_.profile.field_always_box) {
      SMLPANEL(t_, int16_t(y_ + 1), int16_t(x_ - 1), int16_t(y_ + 8), Right(), colour_, colour_, colour_);
    }
    DrawText();
  }
  void RedrawAfterOptions() {
    if (t_.profile.field_redraw_with_blue) FILLBOX(t_, int16_t(y_ + 1), int16_t(x_ - 1), int16_t(y_ + 8), Right(), 9);
    if (colour_ != 17) FILLBOX(t_, int16_t(y_ + 1), int16_t(x_ - 1), int16_t(y_ + 8), Right(), colour_);
    DrawText();
  }

  // The cursor: 3 x 7 pixels in the cell after the text; what it covers is
  // kept with a GET and put back to erase it.
  int CursorLeft() const { return x_ + 8 * int(text_.size()) + 1; }
  // A second call while the cursor shows must do nothing, or the GET would save the cursor itself
  // as background. The column is kept because the text length may change before the erase.
  void DrawCursor() {
    if (cursor_shown_) return;
    cursor_x_ = CursorLeft();
    under_cursor_ = t_.m.gfx.Get(cursor_x_, y_ + 1, cursor_x_ + 2, y_ + 7);
    t_.m.gfx.Line(cursor_x_, y_ + 1, cursor_x_ + 2, y_ + 7, t_.profile.field_cursor_in_text_colour ? text_colour_ : 7,
                  LineKind::kFilledBox);
    cursor_shown_ = true;
  }
  void EraseCursor() {
    if (!cursor_shown_) return;
    t_.m.gfx.Put(cursor_x_, y_ + 1, under_cursor_, PutAction::kPset);
    cursor_shown_ = false;
  }
  // The pointer is hidden around the change so that its image is not saved with the cell under the
  // cursor, nor overwritten by it.
  void Blink() {
    HidePointer();
    if (cursor_shown_) EraseCursor();
    else DrawCursor();
    ShowPointer();
  }

  void IdleTimer(bool active, std::string& key);
  Leave PointerExit(int16_t& exit_code) const;
  Leave ActOnKey(const std::string& key, int16_t& esc, int16_t& exit_code, int16_t& function_key);
  void Backspace();

  Toolbox& t_;
  int16_t y_, x_, w_, colour_, text_colour_;
  std::string& text_;
  bool cursor_shown_ = false;
  int cursor_x_ = 0;
  int blink_ = 0;  // passes since the cursor last changed
  std::vector<uint8_t> under_cursor_;
};

// Both modes share the test for rows 0 to 33, but with the menu bar editor running the two exit
// codes trade places: the top band gives kPanelBar and the sample bar kMenuBand. Otherwise the
// panel's bar counts only if it has text and both boxes have a positive x. With close_box_y = 100
// it spans rows 117 to 130.
Field::Leave Field::PointerExit(int16_t& exit_code) const {
  const int16_t px = t_.pointer.x, py = t_.pointer.y;
  if (py < 34) {
    exit_code = t_.field.menu_editor_active ? field_exit::kPanelBar : field_exit::kMenuBand;
    return Leave::kPlain;
  }
  if (t_.field.menu_editor_active) {
    if (76 < px && px < 550 && 84 < py && py < 99) {
      exit_code = field_exit::kMenuBand;
      return Leave::kPlain;
    }
    return Leave::kStay;
  }
  if (!t_.field.panel_menu_bar.empty() && t_.field.close_box_x > 0 && t_.field.help_box_x > 0 && t_.field.close_box_x < px &&
      px < t_.field.help_box_x + 20 && t_.field.close_box_y + 16 < py && py < t_.field.close_box_y + 31) {
    exit_code = field_exit::kPanelBar;
    return Leave::kPlain;
  }
  return Leave::kStay;
}

// Arms after a quiet pass, disarms on any input, and after the idle delay
// plays one sparkle pass; the timer carries over between fields.
void Field::IdleTimer(bool active, std::string& key) {
  // The delay is in seconds. With 0 the pass may play in the same call that arms the timer.
  const int32_t delay = t_.field.current_panel_name == "ssa" ? 0 : 5;
  if (active) t_.field_idle.armed = 0;
  else if (t_.field.sparkle_flag && !t_.field_idle.armed) CLOCKARM(t_, t_.field_idle.armed, t_.field_idle.armed_seconds);
  int32_t now = 0;
  CLOCKSEC(t_, now);
  if (t_.field.sparkle_flag && t_.field_idle.armed &&
      ClockElapsed(t_.field_idle.armed_seconds, now, kSecondsPerDay) >= delay) {
    // SPARKLE returns with the pointer hidden; Run shows it again at its next pass or on leaving.
    // Disarming afterwards makes the next sparkle pass wait a full delay again.
    SPARKLE(t_, t_.field.sparklers, t_.field.sparkler_count, t_.field_idle.armed, key);
    t_.field_idle.armed = 0;
  }
}

// Needs text that is not empty. The last character goes first, so left is the cell it stood in:
// with x_ = 100, "ABC" becomes "AB" and columns 116 to 123 are cleared. Each row takes the colour
// of the pixel just right of the cell, so the erased part matches its surroundings row by row.
void Field::Backspace() {
  text_.pop_back();
  const int left = x_ + 8 * int(text_.size());
  for (int row = y_ + 1; row <= y_ + 10; ++row) {
    const int beside = t_.m.gfx.Point(left + 8, row);
    t_.m.gfx.Line(left, row, left + 7, row, beside);
  }
  DrawText();
}

// Needs a key that is not empty. Enter, Backspace, the function keys and the vertical and tab
// moves are tested before the full-field check, so they still work when no cell is free.
Field::Leave Field::ActOnKey(const std::string& key, int16_t& esc, int16_t& exit_code, int16_t& function_key) {
  const uint8_t c = uint8_t(key[0]);
  if (key == inkey::kEnter) return Leave::kProcessed;
  if (key == inkey::kBackspace) {
    if (text_.empty()) Beep();
    else Backspace();
    return Leave::kStay;
  }
  if (key == inkey::kEsc && t_.profile.field_esc_leaves) {
    esc = 1;
    return Leave::kPlain;
  }
  if (key.size() == 2 && c == 0) {
    const uint8_t scan = uint8_t(key[1]);
    if (scan >= kScanF1 && scan <= kScanF10) {
      // Two scan ranges map to one numbering: 59 to 68 give 1 to 10, and 133 and 134 give 11 and
      // 12.
      function_key = int16_t(scan - kScanF1 + 1);
      return Leave::kProcessed;
    }
    if (scan == kScanF11 || scan == kScanF12) {
      function_key = int16_t(scan - kScanF11 + 11);
      return Leave::kProcessed;
    }
  }
  if (key == inkey::kUp || key == inkey::kDown) {
    exit_code = key == inkey::kUp ? field_exit::kUp : field_exit::kDown;
    return Leave::kProcessed;
  }
  if (key == inkey::kTab || key == inkey::kShiftTab) {
    exit_code = key == inkey::kTab ? field_exit::kTab : field_exit::kShiftTab;
    return Leave::kProcessed;
  }
  // Blank to "z"; codes from 123 up are not accepted.
  const bool typable = key.size() == 1 && c >= 32 && c <= 122;
  // A width of 0 or less counts as full. The key that finds the field full is not added to the
  // text.
  if (w_ <= 0 || text_.size() >= size_t(w_)) {
    if (!t_.profile.field_full_stays) {
      exit_code = field_exit::kEnter;
      return Leave::kProcessed;
    }
    if (!typable) Beep();
    return Leave::kStay;
  }
  if (typable) {
    text_ += key;
    DrawText();
    // The cursor appears at once after the new character, and clearing the count gives it a whole
    // blink period before it goes out.
    HidePointer();
    DrawCursor();
    ShowPointer();
    blink_ = 0;
    return Leave::kStay;
  }
  Beep();
  return Leave::kStay;
}

void Field::Run(const std::string& options, const std::string& valid, int16_t& error, int16_t& esc,
                int16_t& exit_code, int16_t& function_key) {
  error = esc = exit_code = function_key = 0;
  // Trailing blanks would take up cells and push the cursor away from the last visible character.
  text_ = RTRIM(text_);
  SetUp();
  Leave leave = Leave::kStay;
  while (leave == Leave::kStay) {
    ShowPointer();
    std::string key = t_.m.Inkey();
    if (t_.profile.field_ctrl_y_empties && key == inkey::kCtrlY) {
      EraseCursor();
      text_.clear();
      SetUp();
      continue;
    }
    // Taken before MOUSEPOS overwrites the shared position; the idle timer needs both to notice
    // movement.
    const int16_t was_x = t_.pointer.x, was_y = t_.pointer.y;
    int16_t buttons = 0;
    MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons);
    if (t_.profile.field_pointer_exits) {
      // Tested ahead of the key, so a key read in the same pass is dropped when the pointer leaves
      // the field.
      leave = PointerExit(exit_code);
      if (leave != Leave::kStay) break;
    }
    if (t_.profile.field_idle_sparkle) {
      const bool moved = t_.pointer.x != was_x || t_.pointer.y != was_y;
      IdleTimer(moved || !key.empty() || buttons != 0, key);
    }
    if (key == inkey::kRight || key == inkey::kLeft) {
      exit_code = field_exit::kSideArrow;
      leave = Leave::kProcessed;
      break;
    }
    if (buttons == 1 || (buttons == 2 && t_.profile.field_right_button_leaves)) {
      exit_code = field_exit::kMouse;
      leave = Leave::kProcessed;
      break;
    }
    // The blink rate counts loop passes, not time.
    if (++blink_ >= t_.profile.field_blink_passes) {
      blink_ = 0;
      Blink();
    }
    if (key.empty()) continue;
    if (t_.profile.field_list_check) {
      int16_t ok = 0;
      CHKVALID(valid, key, ok);
      // Control keys, the blank and two-byte keys (first byte 0) go through whatever the list
      // holds; otherwise Enter or F1 could not leave a field with a list.
      if (!ok && uint8_t(key[0]) > 32) {
        Beep(2);
        continue;
      }
    }
    // Must come before the key acts: put back later, the saved pixels would wipe out part of a
    // newly typed glyph.
    EraseCursor();
    leave = ActOnKey(key, esc, exit_code, function_key);
  }
  // Every way out takes the cursor along, a pointer exit too: left on the
  // screen it would pass into the clean copy of the next page copy.
  EraseCursor();
  if (leave == Leave::kProcessed) {
    const FieldOptionsResult r = ApplyFieldOptions(options, w_, text_);
    error = r.error;
    Beep(r.beeps);
    if (r.redraw) RedrawAfterOptions();
  }
  ShowPointer();
}

}  // namespace

// Compares case as written: "A-F" allows "C" but not "c". If one end of a range is a capital or
// has no case, the other is raised too, so "A-f" works as "A-F". A comma anywhere turns on a plain
// search of the whole list, which is how "Y,N" allows "Y".
void CHKVALID(const std::string& list, const std::string& entry, int16_t& ok) {
  if (RTRIM(list).empty() || entry == " ") {
    ok = 1;
    return;
  }
  std::string l;
  for (char c : list)
    if (c != ' ') l.push_back(c);
  int ranges = 0;
  for (size_t i = 0; i < l.size() && ranges < 20; ++i) {
    if (l[i] != '-') continue;
    ++ranges;
    std::string low = i > 0 ? l.substr(i - 1, 1) : std::string();
    std::string high = i + 1 < l.size() ? l.substr(i + 1, 1) : std::string();
    if (low == UCASE(low)) high = UCASE(high);
    if (high == UCASE(high)) low = UCASE(low);
    if (low <= entry && entry <= high) {
      ok = 1;
      return;
    }
  }
  if (l.find(',') != std::string::npos && !entry.empty() && l.find(entry) != std::string::npos) ok = 1;
}

// Options run in ascending number, each on the text the previous one left, so a later one can undo
// an earlier layout. An error is never cleared again and does not stop the processing.
FieldOptionsResult ApplyFieldOptions(std::string_view options, int16_t width, std::string& text) {
  FieldOptionsResult r;
  auto check = [&] {
    if (!NumbersOnly(text)) {
      ++r.beeps;
      r.error = 1;
    }
  };
  auto zero_fill = [&] {
    text = TRIM(text);
    PadFront(text, width, '0');
  };
  // Checks the value before padding and raises the error without a beep when it is out of range.
  // Empty text has the value 0: as an hour of width 2 it becomes "00" without error, as a month it
  // becomes "00" with the error set.
  auto in_range = [&](double low, double high) {
    check();
    const double v = VAL(text);
    if (v < low || v > high) r.error = 1;
    zero_fill();
  };
  for (int n = 1; n <= 12; ++n) {
    if (!OptionOn(options, n)) continue;
    switch (n) {
      case 1:
      case 12:  // the year: only the numeric check is kept
        check();
        break;
      case 2:
        text = TRIM(text);
        PadFront(text, width, ' ');
        break;
      case 3: {
        text = TRIM(text);
        // Blanks go on alternately, the end first, so an odd one lands on the right: "AB" in width
        // 5 becomes " AB  ".
        bool at_end = true;
        while (width > 0 && text.size() < size_t(width)) {
          if (at_end) text.push_back(' ');
          else text.insert(0, 1, ' ');
          at_end = !at_end;
        }
        break;
      }
      case 4:
        text = RTRIM(text);
        break;
      case 5: {
        check();
        text = TRIM(text);
        // Brings the text to two decimals: "12" becomes "12.00" and "12.5" becomes "12.50".
        if (text.find('.') == std::string::npos) text += ".00";
        if (text.size() - text.find('.') - 1 == 1) text += "0";
        PadFront(text, width, ' ');
        // Extra decimals are cut, not rounded, and a blank in front replaces each one, so the
        // length holds: in width 8, "   1.239" becomes "    1.23".
        while (text.size() - text.find('.') - 1 > 2) {
          text.pop_back();
          text.insert(0, 1, ' ');
        }
        if (text.size() > size_t(width < 0 ? 0 : width)) text.resize(size_t(width < 0 ? 0 : width));
        break;
      }
      case 6:
        zero_fill();
        break;
      case 7:
        in_range(0, 23);
        break;
      case 8:
        in_range(0, 59);
        break;
      case 9:
        // Works on byte values: 97 ("a") becomes 65 ("A").
        for (char& c : text)
          if (uint8_t(c) > 96) c = char(uint8_t(c) - 32);
        break;
      case 10:
        in_range(1, 12);
        break;
      case 11:
        in_range(1, 31);
        break;
    }
    // Options 1 and 12 do not alter the text and 4 only drops trailing blanks, which show no
    // pixels, so these need no redraw.
    if (n == 2 || n == 3 || (n >= 5 && n <= 11)) r.redraw = true;
  }
  return r;
}

// Draws the text in colour 15. The Field lives for this one call, so cursor and blink count start
// afresh each time.
void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t, const std::string& options, int16_t field_colour,
              int16_t& error, int16_t& esc, int16_t& exit_code, int16_t& function_key, std::string& text,
              const std::string& valid) {
  Field(t, y, x, w, field_colour, 15, text).Run(options, valid, error, esc, exit_code, function_key);
}

void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t, const std::string& options, int16_t field_colour,
              int16_t text_colour, int16_t& error, int16_t& esc, int16_t& exit_code, int16_t& function_key,
              std::string& text, const std::string& valid) {
  Field(t, y, x, w, field_colour, text_colour, text).Run(options, valid, error, esc, exit_code, function_key);
}

// Passes an empty list, which CHKVALID takes as allowing every key.
void TEXTEDIT(Toolbox& t, int16_t y, int16_t x, int16_t w, int16_t, const std::string& options, int16_t field_colour,
              int16_t& error, int16_t& esc, int16_t& exit_code, int16_t& function_key, std::string& text) {
  Field(t, y, x, w, field_colour, 15, text).Run(options, {}, error, esc, exit_code, function_key);
}

}  // namespace qvx
