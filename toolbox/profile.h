#pragma once
// The four programs each link their own copy of the toolbox, and the
// copies differ. The program chooses its profile once, when it makes its
// Toolbox; the routines read the flags, never the program.
//
// The icon and pointer editors share a later copy (the rows marked *):
// the write-mode switch keeps the other mode bits, SCROLLWIN takes its
// corners as given, the mouse driver is reset twice, BIGPANEL has a rail
// table of its own and a shorter fill, the mouse-missing message stays in
// graphics mode, and the pick list leaves the music playing, pages, drags
// its thumb, keeps the background in a save block and bails out of
// QVXLIBMS.
//
//   flag                           panel    icon     pointer  demo
//   rom_font                       yes      -        -        -
//   pointer_switch                 -        -        -        yes
//   panels_hide_pointer            -        -        -        yes
//   menu_bar_writes_pointer        yes      yes      yes      -
//   mouse_reset_twice *            -        yes      yes      -
//   mouse_message                  KWZ      suite    suite    application
//   mouse_message_in_text_mode *   yes      -        -        yes
//   write_mode_keeps_bits *        -        yes      yes      -
//   scrollwin_orders_corners *     yes      -        -        yes
//   rail_schemes *                 0-9      1-14     1-14     0-9, 5 is 38
//   bigpanel_fill_below *          5        4        4        5
//   trap_sets_error_flag           yes      -        yes      yes
//   icon_trap                      open     run-long none     none
//   list_masks_in_dirs             yes      -        yes      yes
//   masklist_stops_music           yes      -        yes      yes
//   pick_list_stops_music *        yes      -        -        yes
//   pick_list_pages *              -        yes      yes      -
//   pick_list_thumb_drags *        -        yes      yes      -
//   pick_list_save_block *         -        yes      yes      -
//   pick_list_bails *              -        yes      yes      -
//   pick_list_shows_icon           -        yes      -        -
//   puticon_in_icon_dir            yes      -        -        yes
//   puticon_skips_noop             yes      -        yes      yes
//   puticon_skips_blank            yes      yes      -        yes
//   puticon_traps_damaged          -        yes      -        -
//   puticon_hides_pointer          -        -        yes      -
//   btnface_hides_pointer          -        -        yes      -
//   btnhit_keeps_state             yes      yes      -        yes
//   checkbox_pauses                -        -        yes      -
//   exit_backdrop                  palette  panel    blue     palette
//   exit_screen_waits              yes      -        yes      yes
//   exit_screen_rounds_seconds     -        -        yes      -
//   field_ctrl_y_empties           yes      -        -        yes
//   field_esc_leaves               yes      -        yes      yes
//   field_pointer_exits            yes      -        -        -
//   field_list_check               yes      -        -        -
//   field_idle_sparkle             yes      -        -        -
//   field_right_button_leaves      yes      yes      -        yes
//   field_always_box               -        yes      -        -
//   field_tune_beep                -        yes      -        -
//   field_full_stays               -        yes      -        -
//   field_large_first_box          -        -        -        yes
//   field_cursor_in_text_colour    -        -        -        yes
//   field_redraw_with_blue         yes      -        yes      yes
//   field_blink_passes             50       50       100      150
#include <cstdint>
#include <span>

namespace qvx {

enum class Variant { kPanelEditor, kIconEditor, kPointerEditor, kDemo };

// The mouse-missing message's wording, by what it says needs the mouse.
enum class MouseMessage { kKwzEnvironment, kThisApplication, kQuorvexHushwire };

// What a failed icon load in PUTICON runs into: no trap, the file trap
// armed around the open alone (the mark cleared at once), or the icon
// editor's trap armed for the whole run (only a beep).
enum class IconTrap { kNone, kArmedForTheOpen, kRunLong };

// What EXITSCRN draws over first: the default palette restored, a grey
// panel over the desktop, or the whole screen blue.
enum class ExitBackdrop { kDefaultPalette, kGreyPanel, kBlueScreen };

struct Profile {
  explicit Profile(Variant variant);

  // FONTTEXT takes its glyphs from the set interrupt 43h's vector points
  // at (ROMFONT's), not from the font buffer the font loader fills.
  bool rom_font = false;

  // The pointer is shown and hidden with PTRSTATE's switch (the kept
  // record) instead of MOUSEPTR's modes.
  bool pointer_switch = false;
  // SMLPANEL and BIGPANEL switch the pointer off first.
  bool panels_hide_pointer = false;
  // MENUBAR polls into the shared pointer position, not into its own.
  bool menu_bar_writes_pointer = true;
  // The mouse set-up resets the driver twice.
  bool mouse_reset_twice = false;
  MouseMessage mouse_message = MouseMessage::kQuorvexHushwire;
  // MOUSECHK sets text mode before it prints the message; otherwise it
  // only clears the screen.
  bool mouse_message_in_text_mode = true;

  // WMODE0 and WMODE1 read the mode register and change only the write
  // mode; otherwise they write the whole register.
  bool write_mode_keeps_bits = false;
  // SCROLLWIN swaps corners given the wrong way round.
  bool scrollwin_orders_corners = true;
  // BIGPANEL's title rail colour code per style, -1 where a style sets none.
  std::span<const int16_t> rail_schemes;
  // How far below the bottom BIGPANEL's background fill reaches.
  int16_t bigpanel_fill_below = 5;

  // FILETRAP sets the error flag to 5 as well as beeping.
  bool trap_sets_error_flag = true;
  IconTrap icon_trap = IconTrap::kNone;
  // The file list's masks get the panel, media or icon directory in front.
  bool list_masks_in_dirs = true;
  bool masklist_stops_music = true;

  bool pick_list_stops_music = true;
  // Page Up and Page Down page the pick list.
  bool pick_list_pages = false;
  bool pick_list_thumb_drags = false;
  // The pick list keeps its background in a save block (in memory when no
  // block is free), not in a screen file.
  bool pick_list_save_block = false;
  // "BAIL!" when the pointer goes above row 32 over a list named QVXLIBMS.
  bool pick_list_bails = false;
  // A click on a row shows the entry's icon.
  bool pick_list_shows_icon = false;

  // PUTICON looks in the icon directory.
  bool puticon_in_icon_dir = false;
  // PUTICON draws nothing for "NOOP", or for eight blanks, without a look
  // for the file.
  bool puticon_skips_noop = true;
  bool puticon_skips_blank = true;
  // A damaged icon file fails under the run-long trap.
  bool puticon_traps_damaged = false;
  bool puticon_hides_pointer = false;
  bool btnface_hides_pointer = false;
  // BTNHIT's held state carries from one call to the next.
  bool btnhit_keeps_state = true;
  // CHECKBOX counts a pause after the click instead of waiting for the
  // release.
  bool checkbox_pauses = false;

  ExitBackdrop exit_backdrop = ExitBackdrop::kDefaultPalette;
  // The exit screen stays under the busy pointer until its time is up or
  // its close box is clicked; otherwise it returns at once.
  bool exit_screen_waits = true;
  // Its seconds are the clock's rounded to the nearest, not CLOCKSEC's.
  bool exit_screen_rounds_seconds = false;

  // The text field (TEXTEDIT).
  bool field_ctrl_y_empties = true;
  bool field_esc_leaves = true;      // otherwise Esc is refused
  bool field_pointer_exits = false;  // exit codes 7 and 8
  bool field_list_check = false;     // each key against the valid-entries list
  bool field_idle_sparkle = false;   // the sparklers play after five quiet seconds
  bool field_right_button_leaves = true;
  bool field_always_box = false;             // a box even with colour 17
  bool field_tune_beep = false;              // "L64O2CC" instead of a beep
  bool field_full_stays = false;             // a character into a full field is dropped, the field stays
  bool field_large_first_box = false;        // a larger, framed box unless colour 17
  bool field_cursor_in_text_colour = false;  // else colour 7
  bool field_redraw_with_blue = true;        // the option redraw fills colour 9 first
  int field_blink_passes = 50;               // passes between cursor blinks
};

}  // namespace qvx
