#pragma once
// Runs the icon editor headless in a scratch folder that holds the
// installed font file and icons, and keeps its state for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "icon_editor/icon_editor.h"
#include "tests/support/program_run.h"

namespace qvx::test {

namespace fs = std::filesystem;

// Where the window's parts answer to the pointer: Cell is the middle of
// canvas cell (i, j).
inline std::string Cell(int i, int j) { return At(143 + 6 * i, 88 + 5 * j); }
inline std::string ToolButton(int k) { return At(100 + 30 * (k - 1), 72); }
inline std::string Swatch(int k) { return k == 15 ? At(488, 268) : At(458 + 30 * (k % 3), 113 + 31 * (k / 3)); }
inline const std::string kNewButton = "110 175", kDelButton = "110 199", kLoadButton = "110 224",
                         kSaveButton = "110 249", kExitButton = "110 274",
                         kHelpBox = "526 52";

// A right click where the pointer lands, as the canvas and the swatches take it.
inline constexpr test::PressPace kRightClick{.settle = 0, .hold = 2, .after = 2, .button = 'R'};
// The canvas tools' drags, a few polls each way.
inline constexpr test::DragPace kToolDrag{.settle = 0, .hold = 2, .travel = 3, .after = 3};
inline constexpr test::DragPace kRightToolDrag{.settle = 0, .hold = 2, .travel = 3, .after = 3, .button = 'R'};

// A dialog button held as long as a hand does: the press ends the text
// field and is still down when the dialog looks at it.
inline constexpr test::PressPace kDialogPress{.settle = 0, .hold = 8};
// The file dialogs' buttons and the Load and Delete list's rows.
inline const std::string kDialogCancel = "230 244", kDialogAction = "340 244", kDialogClose = "184 197",
                         kDialogRail = "320 197";
inline std::string ListRow(int k) { return At(200, 120 + 11 * k + 14); }
// A click on a list row, and the second the list waits for a double click.
inline std::string PickRow(int k) { return Click(ListRow(k)) + "sleep 1100\n"; }
// The name field emptied, then `text` typed into it.
inline std::string Retype(const std::string& text) {
  std::string s = "wait 5\n";
  for (int i = 0; i < 12; ++i) s += test::Key("BKSP", 0);
  return s + "wait 30\n" + test::Type(text, 10);
}
// Save under `name` through the Save dialog.
inline std::string SaveAs(const std::string& name) {
  return Click(kSaveButton) + Retype(name) + Press(kDialogAction, kDialogPress) + "wait 5\n";
}

// The icon's colours, index 40i + j, as a test works them out.
using Icon = std::vector<int16_t>;
inline Icon Blank(int16_t colour = 7) { return Icon(50 * 40, colour); }
inline int16_t& Pix(Icon& icon, int i, int j) { return icon[size_t(40 * i + j)]; }

// The first pixel where two icons differ, "" when none.
inline std::string IconDifference(const Icon& got, const Icon& want) {
  for (int i = 0; i < 50; ++i)
    for (int j = 0; j < 40; ++j)
      if (got[size_t(40 * i + j)] != want[size_t(40 * i + j)])
        return "(" + std::to_string(i) + ", " + std::to_string(j) + "): got " + std::to_string(got[size_t(40 * i + j)]) +
               ", want " + std::to_string(want[size_t(40 * i + j)]);
  return "";
}

class PixsmithRun : public test::ProgramRun {
 protected:
  void SetUp() override { Install({"stdfont.req", "KWZICON1.ICO", "KWZICON2.ICO", "KWZICON3.ICO"}); }

  // Started from the configuration program (no title, no pause) unless
  // the test writes its own marker first.
  const RunResult& Run(const std::string& script, MachineConfig config = {}, bool marker = true) {
    if (marker) Write("RUVEVOZI.TMP", "1");
    pix_.reset();
    return RunProgram(script, std::move(config), [this](Machine& m) {
      pix_ = std::make_unique<Pixsmith>(m);
      RunIconEditor(*pix_);
    });
  }

  // The icon as the real-size image and as the canvas show it.
  Icon Image() { return IconFromImage(pix_->t); }
  Icon Canvas() { return IconFromCanvas(pix_->t); }
  IconEditor& editor() { return pix_->e; }

  // Both forms equal `want`.
  void ExpectIcon(const Icon& want) {
    EXPECT_EQ(IconDifference(Image(), want), "") << "real-size image";
    EXPECT_EQ(IconDifference(Canvas(), want), "") << "canvas";
  }

  // Runs `script` after the start-up; the editor must still run at its end
  // and show the blank icon as `expect` changes it.
  void ExpectDrawn(const std::string& script, const std::function<void(Icon&)>& expect) {
    Run("wait 3\n" + script);
    ASSERT_TRUE(run_.exit.script_ended) << LastLine(run_.exit);
    Icon want = Blank();
    expect(want);
    ExpectIcon(want);
  }

  std::unique_ptr<Pixsmith> pix_;
};

}  // namespace qvx::test
