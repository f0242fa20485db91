#pragma once
// The panel run-time's shared lists and counters, alive for a whole run of
// the panel editor. Counts hold the next free index: element lines occupy
// 1..count-1, definition records 2..count-1 and sparkler entries 2..count.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

struct PanelRuntime {
  explicit PanelRuntime(Toolbox& toolbox) : tb(toolbox) {}

  Toolbox& tb;

  std::vector<std::string> elements = std::vector<std::string>(201);
  int16_t element_count = 1;
  std::vector<std::string> requester_elements = std::vector<std::string>(121);
  int16_t requester_element_count = 1;

  std::vector<std::string> field_values = std::vector<std::string>(101);
  std::vector<int16_t> switch_states = std::vector<int16_t>(41);

  // Requester definition arrays.
  std::vector<std::string> req_fields = std::vector<std::string>(101);
  std::vector<std::string> req_switches = std::vector<std::string>(41);
  std::vector<std::string> req_buttons = std::vector<std::string>(21);
  // The run-time error of the last LOADREQ's open or read (0: the file was
  // read; 53: no such requester file), and how many of its lines it kept:
  // none, and the file gives no dialog.
  uint16_t requester_error = 0;
  int16_t requester_lines = 0;

  // The designed panel's definition record lists.
  std::vector<std::string> fields = std::vector<std::string>(101);
  std::vector<std::string> switches = std::vector<std::string>(41);
  std::vector<std::string> buttons = std::vector<std::string>(21);
  std::vector<std::string> icon_buttons = std::vector<std::string>(16);
  std::vector<std::string> functions = std::vector<std::string>(31);
  int16_t field_count = 1, switch_count = 1, button_count = 1, icon_button_count = 1, function_count = 1;
  // The record the dialog runner stored last (or would have) in the list of
  // the definition requester it runs; the placement steps write into it.
  int16_t record_edited = 0;

  // The placement steps of the definition requesters, which the panel
  // editor supplies (its palette and drag loops): DBUTPLAC, DFLDPLAC and
  // DSWCPLAC write colour and position into the record being edited;
  // DRAGICON drags the icon named by field value 1 and leaves its top-left
  // corner in the mouse position. Unset, a step does nothing.
  struct PlacementSteps {
    std::function<void(PanelRuntime&)> DBUTPLAC, DFLDPLAC, DSWCPLAC, DRAGICON;
  } placement;

  // The sparkler list lives in the text field's context, which plays it.
  std::vector<std::string>& sparklers = tb.field.sparklers;
  int16_t& sparkler_count = tb.field.sparkler_count;

  // The panel menu bar, the frame boxes and the current panel name are the
  // toolbox's (the text entry field reads them): tb.field.panel_menu_bar, ...

  // The panel music: the tune's name and its play-once, loop and stop
  // flags; a music element the renderer plays stores its flags here.
  std::string music_name;
  std::array<int16_t, 3> music_flags{};
  // Picture and tune names take the toolbox's media directory (tb.dirs.media).
  int16_t record_length = 0;

  // DBACCESS between calls: the handles of the open data and index files,
  // the at-end flag, the record number of the last find and whether the
  // current drive is a network drive.
  struct Database {
    uint16_t data_handle = 0;
    uint16_t index_handle = 0;
    int16_t at_end = 0;
    int32_t found_record = 0;
    int16_t remote = 0;
  } db;

  // The second current colour: the field-box colour handed to the text
  // entry field (17 = no box); the dialogs, the test run and Graphics >
  // Text set it.
  int16_t second_colour = 17;

  // What the panel file keeps besides the lists: the save dialog's field
  // values remembered for the next Save (1 panel name, 2 next-panel name),
  // the next-panel name and the two link options (1 = pop back).
  std::vector<std::string> panel_header = std::vector<std::string>(23);
  // The panel being designed, as Open named it (at most 8 characters).
  std::string panel_name;
  std::string next_panel_name;
  std::array<int16_t, 2> link_options{};

  // What the test run (RUNPANEL) keeps from one run to the next.
  struct TestRunKeep {
    // The pop-over, pop-back, reset and clear flags of the last chain.
    int16_t pop_over = 0, pop_back = 0, reset = 0, clear = 0;
    // The idle loop's sparkle timer.
    int16_t idle_armed = 0;
    int32_t idle_seconds = 0;
    // The built-in commands' record image and SRCHKEY's in/out value.
    std::string record_buffer;
    std::string search_value;
    // What a pop-over took off the panel below it, level n at index n - 1:
    // its counts, the values and states it had (by record index) and its
    // frame boxes (close x, close y, help x, help y).
    struct Level {
      int16_t field_count = 0, switch_count = 0;
      std::vector<std::string> values;
      std::vector<int16_t> states;
      std::array<int16_t, 4> frame{};
    };
    std::vector<Level> levels;
  } test_run;
};

}  // namespace qvx
