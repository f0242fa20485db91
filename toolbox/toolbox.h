#pragma once
// The screen toolbox's shared state, one per program run. Routines whose
// form differs between the programs read the variant chosen at start-up.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace qvx {

struct ModPlayer;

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

  // The MOD player (toolbox/mod_player.h), made at its first call.
  std::shared_ptr<ModPlayer> mod_player;
};

}  // namespace qvx
