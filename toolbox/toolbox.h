#pragma once
// The screen toolbox's shared state, one per program run. Routines whose
// form differs between the programs read the profile chosen at start-up.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "toolbox/profile.h"

namespace qvx {

struct ModPlayer;

// A sparkle image (toolbox/sparkle.h): 16 x 21 integers holding a GET block.
using SparkleImage = std::array<int16_t, 16 * 21>;

struct Toolbox {
  Toolbox(Machine& machine, Variant program) : m(machine), profile(program) {}
  Toolbox(const Toolbox&) = delete;
  Toolbox& operator=(const Toolbox&) = delete;

  Machine& m;
  const Profile profile;

  // BIGPANEL: the title rail colour code of the last style that chose one.
  struct Panels {
    int16_t rail_scheme = 0;
  } panels;

  // The font loader fills it; the text engine of the programs that do not
  // use the BIOS set draws from it.
  struct Text {
    std::array<uint8_t, 2048> font_buffer{};
  } text;

  // MOUSEPOS writes the last polled position (the screen routines share
  // it); the pointer routines write the rest.
  struct Pointer {
    int16_t x = 0;
    int16_t y = 0;
    // Shape table (slot 1 arrow, slot 2 busy) and the current mode (MOUSEPTR).
    std::array<std::string, 3> shapes{};
    int16_t mode = 0;
    // The demonstration's pointer switch (PTRSTATE): the kept pointer
    // record (a block of 66 bytes, empty until the pointer loader fills it)
    // and its state.
    std::string kept_record;
    int16_t switch_state = 0;
  } pointer;

  // The last press as MOUSEPOS saw it (toolbox/press.h): presses begun
  // this run, where the last one began, whether it still counts, and the
  // last poll (buttons -1 before the first).
  struct Press {
    uint32_t serial = 0;
    int16_t x = 0, y = 0;
    bool known = false;
    int16_t last_buttons = -1;
    int16_t last_x = 0, last_y = 0;
  } press;

  // The screen engine's settings (row length, video segment) and the save
  // blocks SAVERECT handed out that RESTRECT has not taken back yet.
  struct Screen {
    uint16_t bytes_per_row = 80;
    uint16_t segment = 0xA000;
    std::vector<uint16_t> live_blocks;
  } screen;

  // The GIF decoder's last error code (GIFERROR).
  struct Picture {
    int16_t gif_error = 0;
  } picture;

  // FILETRAP: armed around single file operations; a failure beeps once
  // and sets the error flag to 5 (callers reset it).
  struct FileTrap {
    bool armed = false;
    int16_t error_flag = 0;
  } trap;

  // LOADSPRK: image 1 (twincap2.req) and image 2 (twincap4.req), read once at start-up.
  struct Sparkles {
    std::array<SparkleImage, 2> images{};
  } sparkles;

  // BTNHIT, CHECKBOX and CHECKSW: one held state and button word each for
  // the whole run, shared by all their calls.
  struct Buttons {
    int16_t btnhit_held = 0, btnhit_buttons = 0;
    int16_t checkbox_held = 0, checkbox_buttons = 0;
    int16_t checksw_held = 0, checksw_buttons = 0;
  } buttons;

  // The directories put in front of icon names, the file list's masks and
  // the help file's name; the programs leave them empty (the current directory).
  struct Directories {
    std::string icon;
    std::string panel;
    std::string media;
  } dirs;

  // What the text entry field reads besides its arguments; the panel
  // run-time writes it: the requester or test-run panel being shown, the
  // designed panel's menu bar and frame boxes, the sparkle flag (a
  // test-run panel with sparklers) and the flag of the running menu bar
  // definition editor. The sparkler list the field's idle timer plays is
  // the run-time's own (PanelRuntime::sparklers points here).
  struct FieldContext {
    std::string current_panel_name;
    std::string panel_menu_bar;
    int16_t close_box_x = 0, close_box_y = 0, help_box_x = 0, help_box_y = 0;
    int16_t sparkle_flag = 0;
    int16_t menu_editor_active = 0;
    std::vector<std::string> sparklers = std::vector<std::string>(21);
    int16_t sparkler_count = 1;
  } field;

  // TEXTEDIT's idle timer, which carries over from one field to the next.
  struct FieldIdle {
    int16_t armed = 0;
    int32_t armed_seconds = 0;
  } field_idle;

  // The MOD player (toolbox/mod/player_state.h), made at its first call.
  std::shared_ptr<ModPlayer> mod_player;
};

}  // namespace qvx
