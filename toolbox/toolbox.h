#pragma once
// The screen toolbox's shared state, one per program run. Routines whose
// form differs between the programs read the variant chosen at start-up.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace qvx {

struct ModPlayer;

// A sparkle image (toolbox/sparkle.h): 16 x 21 integers holding a GET block.
using SparkleImage = std::array<int16_t, 16 * 21>;

enum class Variant { kPanelEditor, kIconEditor, kPointerEditor, kDemo };

struct Toolbox {
  Toolbox(Machine& machine, Variant program) : m(machine), variant(program) {}

  Machine& m;
  Variant variant;

  // Title rail colour code of the last BIGPANEL whose style chose one.
  int16_t rail_scheme = 0;

  // Glyphs of the programs that do not use the BIOS set; the font loader fills it.
  std::array<uint8_t, 2048> font_buffer{};

  // Last polled mouse position (shared by the screen routines).
  int16_t mouse_x = 0;
  int16_t mouse_y = 0;

  // Pointer shape table (slot 1 arrow, slot 2 busy) and the current mode.
  std::array<std::string, 3> pointer_table{};
  int16_t pointer_mode = 0;

  // The demonstration program's pointer switch: the kept pointer record (a
  // pointer block of 66 bytes, empty until one is loaded) and its state.
  std::string kept_pointer;
  int16_t pointer_switch = 0;

  // Screen engine settings (row length, video segment) and the save blocks
  // still waiting for their restore.
  uint16_t screen_bytes_per_row = 80;
  uint16_t screen_segment = 0xA000;
  std::vector<uint16_t> live_save_blocks;

  // The GIF decoder's last error code (GIFERROR).
  int16_t gif_error = 0;

  // The panel editor's file trap: armed around single file operations; a
  // failure beeps once and sets the error flag to 5 (callers reset it).
  bool file_trap_armed = false;
  int16_t error_flag = 0;

  // Sparkle image 1 (twincap2.req) and image 2 (twincap4.req), read once at start-up.
  std::array<SparkleImage, 2> sparkle_images{};

  // Held state and button word of BTNHIT, CHECKBOX and CHECKSW, one pair
  // each for the whole run, shared by all their calls.
  int16_t btnhit_held = 0, btnhit_buttons = 0;
  int16_t checkbox_held = 0, checkbox_buttons = 0;
  int16_t checksw_held = 0, checksw_buttons = 0;

  // Directory put in front of icon names (empty: the current directory).
  std::string icon_directory;
  // The panel and media directories in front of the file list's masks and
  // the help file's name (the programs leave them empty too).
  std::string panel_directory;
  std::string media_directory;

  // What the text entry field reads besides its arguments. The panel
  // run-time sets them: the requester or test-run panel being shown, the
  // designed panel's menu bar and frame boxes, the field colour of the
  // dialog's field, the sparkle flag (a test-run panel with sparklers), and
  // the flag of the running menu bar definition editor.
  std::string current_panel_name;
  std::string panel_menu_bar;
  int16_t close_box_x = 0, close_box_y = 0, help_box_x = 0, help_box_y = 0;
  int16_t second_colour = 0;
  int16_t sparkle_flag = 0;
  int16_t menu_editor_active = 0;
  // The sparkler list the field's idle timer plays (the run-time's own list
  // and count; nothing plays while they are unset).
  std::span<const std::string> idle_sparklers{};
  const int16_t* idle_sparkler_count = nullptr;
  // The field's idle timer, which carries over from one field to the next.
  int16_t idle_armed = 0;
  int32_t idle_armed_seconds = 0;

  // The MOD player (toolbox/mod_player.h), made at its first call.
  std::shared_ptr<ModPlayer> mod_player;
};

}  // namespace qvx
