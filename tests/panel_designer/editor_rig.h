#pragma once
// Runs the panel editor headless in a scratch folder and keeps its lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "panel_designer/designer.h"
#include "tests/support/program_run.h"

namespace qvx::test {

namespace fs = std::filesystem;

// The script that picks item `item` (1-based) of the menu whose title lies
// around column `title_x` on the editor's bar, holding the button past the
// menu's settle time and releasing over the item.
inline std::string Pick(int title_x, int item) {
  return test::Drag(At(title_x, 23), At(title_x, 10 * item + 30), {.settle = 3, .hold = 300, .travel = 3, .after = 3});
}
// A rubber band from (x1, y1) to (x2, y2). A press without movement does
// not anchor: press one pixel off, move onto the first corner, drag to the
// second, release.
inline std::string Band(int x1, int y1, int x2, int y2) {
  return Move(At(x1 - 1, y1 - 1), 2) + test::Down(2) + Move(At(x1, y1), 2) + Move(At(x2, y2), 2) + test::Up(5);
}
// A shape drawn with the band, the pointer then left in the work area.
inline std::string Draw(int x1, int y1, int x2, int y2) { return Band(x1, y1, x2, y2) + Move(At(300, 300), 5); }

constexpr int kFile = 20, kEdit = 70, kImport = 130, kGraphics = 200, kInteraction = 290;

// The fields read a key a pass of two polls: typed text waits for that and
// this many polls more.
constexpr int kTypeAfter = 6;
// Accepts a dialog from its field: Right leaves the field, Enter accepts.
inline const std::string kAccept = Key("RIGHT", 4) + Key("ENTER", 10);
// A press of the left button as long as a hand holds it.
inline constexpr test::PressPace kHandPress{.settle = 3, .after = 10};

class EditorRun : public test::ProgramRun {
 protected:
  // Runs the editor to the end of the script. The marker file holds
  // `marker` ("1": no title requester; empty: no marker file); `prepare`
  // sees the editor's state before it starts, `before_loop` once its
  // desktop is drawn.
  const RunResult& Run(const std::string& script, MachineConfig config = {}, const std::string& marker = "1",
                       const std::function<void(Glyforge&)>& prepare = {},
                       const std::function<void(Glyforge&)>& before_loop = {}) {
    if (!marker.empty()) Write("RUVEVOZI.TMP", marker);
    editor_.reset();
    return RunProgram(script, std::move(config), [&](Machine& m) {
      editor_ = std::make_unique<Glyforge>(m);
      if (prepare) prepare(*editor_);
      RunEditor(*editor_, before_loop);
    });
  }

  Glyforge& editor() { return *editor_; }
  std::string Line(int i) const { return editor_->rt.elements[size_t(i)]; }
  int Count() const { return editor_->rt.element_count; }

  std::unique_ptr<Glyforge> editor_;
};

}  // namespace qvx::test
