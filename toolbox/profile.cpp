/*
 * Fills the flag record for one program in three layers: the member defaults, then the settings
 * the icon and pointer editors share, then the program's own case. A later layer overwrites an
 * earlier one, so the order matters.
 */
#include "toolbox/profile.h"

namespace qvx {

namespace {

// BIGPANEL's title rail colour codes: styles 0-9, and 1-14 in the later copy.
constexpr int16_t kRails[10] = {8, 41, 55, 50, 22, 23, 101, 8, 9, 42};
constexpr int16_t kDemoRails[10] = {8, 41, 55, 50, 22, 38, 101, 8, 9, 42};
// The style is the index itself, so entry 0 only fills the place before style 1.
constexpr int16_t kLaterRails[15] = {-1, 19, 25, 31, 37, 43, 49, 8, -1, 42, 25, 31, 27, 43, 49};

}  // namespace

// rail_schemes is a span and owns nothing. It points at the constant tables above, which last for
// the whole run, so a copied Profile stays valid. The table lengths differ, 10 against 15, and
// indexing a span checks no bounds, so a style must fit the table chosen.
Profile::Profile(Variant variant) : rail_schemes(kRails) {
  const bool later_copy = variant == Variant::kIconEditor || variant == Variant::kPointerEditor;
  if (later_copy) {
    mouse_reset_twice = true;
    mouse_message_in_text_mode = false;
    write_mode_keeps_bits = true;
    scrollwin_orders_corners = false;
    rail_schemes = kLaterRails;
    bigpanel_fill_below = 4;
    pick_list_stops_music = false;
    pick_list_pages = pick_list_thumb_drags = pick_list_save_block = pick_list_bails = true;
  }
  // Each case names only what departs from the layers before it. There is no default case: a new
  // Variant without one would keep the member defaults.
  switch (variant) {
    case Variant::kPanelEditor:
      rom_font = true;
      mouse_message = MouseMessage::kKwzEnvironment;
      icon_trap = IconTrap::kArmedForTheOpen;
      puticon_in_icon_dir = true;
      field_pointer_exits = field_list_check = field_idle_sparkle = true;
      break;
    case Variant::kIconEditor:
      trap_sets_error_flag = false;
      icon_trap = IconTrap::kRunLong;
      list_masks_in_dirs = masklist_stops_music = false;
      pick_list_shows_icon = true;
      puticon_skips_noop = false;
      puticon_traps_damaged = true;
      exit_backdrop = ExitBackdrop::kGreyPanel;
      exit_screen_waits = false;
      field_ctrl_y_empties = field_esc_leaves = false;
      field_tune_beep = field_full_stays = field_always_box = true;
      field_redraw_with_blue = false;
      break;
    case Variant::kPointerEditor:
      puticon_skips_blank = false;
      puticon_hides_pointer = btnface_hides_pointer = true;
      btnhit_keeps_state = false;
      checkbox_pauses = true;
      exit_backdrop = ExitBackdrop::kBlueScreen;
      exit_screen_rounds_seconds = true;
      field_ctrl_y_empties = false;
      field_right_button_leaves = false;
      field_blink_passes = 100;
      break;
    case Variant::kDemo:
      pointer_switch = panels_hide_pointer = true;
      menu_bar_writes_pointer = false;
      mouse_message = MouseMessage::kThisApplication;
      rail_schemes = kDemoRails;
      puticon_in_icon_dir = true;
      field_large_first_box = field_cursor_in_text_colour = true;
      field_blink_passes = 150;
      break;
  }
}

}  // namespace qvx
