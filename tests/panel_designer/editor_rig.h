#pragma once
// Runs the panel editor headless in a scratch folder and keeps its lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "panel_designer/designer.h"
#include "tests/support/program_run.h"

namespace qvx::editor_rig {

namespace fs = std::filesystem;

// The script that picks item `item` (1-based) of the menu whose title lies
// around column `title_x` on the editor's bar, holding the button past the
// menu's settle time and releasing over the item.
inline std::string Pick(int title_x, int item) {
  return "move " + std::to_string(title_x) + " 23\nwait 3\ndown L\nwait 300\nmove " + std::to_string(title_x) + " " +
         std::to_string(10 * item + 30) + "\nwait 3\nup L\nwait 3\n";
}
// A press without movement does not anchor: press one pixel off, move onto
// the first corner, drag to the second, release.
inline std::string Drag(int x1, int y1, int x2, int y2) {
  return "move " + std::to_string(x1 - 1) + " " + std::to_string(y1 - 1) + "\nwait 2\ndown L\nwait 2\nmove " +
         std::to_string(x1) + " " + std::to_string(y1) + "\nwait 2\nmove " + std::to_string(x2) + " " +
         std::to_string(y2) + "\nwait 2\nup L\nwait 5\nmove 300 300\nwait 5\n";
}

constexpr int kFile = 20, kEdit = 70, kImport = 130, kGraphics = 200, kInteraction = 290;

// Typed text with the polls the field takes to read it all.
inline std::string Type(const std::string& text) {
  return "type " + text + "\nwait " + std::to_string(2 * text.size() + 6) + "\n";
}
// Accepts a dialog from its field: Right leaves the field, Enter accepts.
inline const std::string kAccept = "key RIGHT\nwait 4\nkey ENTER\nwait 10\n";
// A press of the left button at (x, y) as long as a hand holds it.
inline std::string Press(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\ndown L\nsleep 100\nup L\nwait 10\n";
}

class EditorRun : public test::ProgramRun {
 protected:
  // Runs the editor to the end of the script. The marker file holds
  // `marker` ("1": no title requester; empty: no marker file); `prepare`
  // sees the editor's state before it starts, `before_loop` once its
  // desktop is drawn.
  const RunResult& Run(const std::string& script, MachineConfig config = {}, const std::string& marker = "1",
                       const std::function<void(Editor&)>& prepare = {},
                       const std::function<void(Editor&)>& before_loop = {}) {
    if (!marker.empty()) Write("RUVEVOZI.TMP", marker);
    editor_.reset();
    return RunProgram(script, std::move(config), [&](Machine& m) {
      editor_ = std::make_unique<Editor>(m);
      if (prepare) prepare(*editor_);
      RunEditor(*editor_, before_loop);
    });
  }

  Editor& editor() { return *editor_; }
  std::string Line(int i) const { return editor_->rt.elements[size_t(i)]; }
  int Count() const { return editor_->rt.element_count; }

  std::unique_ptr<Editor> editor_;
};

}  // namespace qvx::editor_rig
