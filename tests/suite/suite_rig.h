#pragma once
// The four programs run headless side by side, each row of a table in a
// scratch folder of its own that holds the whole installation, started at
// a time of day the row chooses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/tarstour.h"
#include "icon_editor/icon_editor.h"
#include "panel_designer/designer.h"
#include "platform/frontend/runner.h"
#include "pointer_editor/pointer_editor.h"
#include "tests/support/scratch.h"
#include "tests/support/script.h"

namespace qvx::test {

constexpr double kOneSecondToMidnight = 86399.0;  // 23:59:59

// One run of one program, with its folder and what it left.
class SuiteRun {
 public:
  SuiteRun() {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(QVX_SUITE_DATA_DIR))
      if (e.is_regular_file() && e.path().has_extension())
        fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
  }

  // Runs `State`'s program on `script` from `start_seconds`; a run left
  // waiting ends `after_script_ms` after the script, or once it has drawn
  // nothing for ten seconds (longer than the pauses that draw nothing).
  template <typename State>
  const RunResult& Run(const std::string& script, double start_seconds, std::unique_ptr<State>& state,
                       const std::function<void(State&)>& body, uint32_t after_script_ms = 30000) {
    MachineConfig config = dir.Config();
    config.start_seconds = start_seconds;
    HeadlessOptions options;
    options.shot_directory = dir.path().string();
    options.after_script_ms = after_script_ms;
    options.idle_polls = 10000;
    state.reset();
    result = RunHeadless(
        [&](Machine& m) {
          state = std::make_unique<State>(m);
          body(*state);
        },
        script, config, options);
    EXPECT_TRUE(result.error.empty()) << result.error;
    return result;
  }

  const RunResult& Glyforge(const std::string& script, double start, uint32_t after_script_ms = 30000) {
    return Run<qvx::Glyforge>(script, start, editor, [](qvx::Glyforge& e) { RunEditor(e); }, after_script_ms);
  }
  const RunResult& Pixsmith(const std::string& script, double start, uint32_t after_script_ms = 30000) {
    return Run<qvx::Pixsmith>(script, start, icons, [](qvx::Pixsmith& p) { RunIconEditor(p); }, after_script_ms);
  }
  const RunResult& Arrowkit(const std::string& script, double start, uint32_t after_script_ms = 30000) {
    return Run<qvx::Arrowkit>(script, start, pointers, [](qvx::Arrowkit& a) { RunPointerEditor(a); }, after_script_ms);
  }
  const RunResult& Tarstour(const std::string& script, double start, uint32_t after_script_ms = 30000) {
    return Run<qvx::Tarstour>(script, start, tour, [](qvx::Tarstour& d) { RunDemo(d); }, after_script_ms);
  }

  uint8_t Px(int x, int y, int page = 0) const { return result.machine->video.Pixel(page, x, y); }
  // Machine time the run took.
  double Seconds() const { return double(result.host->NowUs()) / 1e6; }
  std::string Started() const { return result.exit.start; }

  test::ScratchDir dir;
  RunResult result;
  std::unique_ptr<qvx::Glyforge> editor;
  std::unique_ptr<qvx::Pixsmith> icons;
  std::unique_ptr<qvx::Arrowkit> pointers;
  std::unique_ptr<qvx::Tarstour> tour;
};

// A row of a table: a run, and what went wrong in it ("" when nothing).
struct Row {
  const char* label;
  std::function<std::string(SuiteRun&)> run;
};
// Each row in a folder of its own.
inline void RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    SuiteRun r;
    EXPECT_EQ(row.run(r), "");
  }
}

// The pointer editor's Load list holds this one file only, not the
// installed pointers as well.
inline void OnlyPointerFile(SuiteRun& r, const std::string& name, const std::string& bytes) {
  std::filesystem::remove(r.dir / "arrow001.ptr");
  std::filesystem::remove(r.dir / "finger01.ptr");
  r.dir.Write(name, bytes);
}
// A pointer file whose hot spot is (4, 3), every mask bit 0.
inline std::string GoodPointerFile() {
  std::string file(68, '\0');
  file[0] = 4, file[1] = 3, file[66] = '\r', file[67] = '\n';
  return file;
}

// Script pieces: a press held as long as a hand holds it.

}  // namespace qvx::test
