#pragma once
// Runs one requester through the dialog runner, headless, from a script, in
// a scratch folder; the machine and the run-time's lists stay for the test
// to look at afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel_runtime/dialog.h"
#include "panel_runtime/line_code.h"
#include "panel_runtime/requester.h"
#include "panel_runtime/runtime.h"
#include "platform/frontend/png.h"
#include "tests/support/program_run.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx::test {

// A requester file from decoded lines, as tools/reqcode codes it.
inline std::string CodedRequester(const std::vector<std::string>& lines, std::string_view key = kNormalRequesterKey) {
  std::string file;
  uint32_t seed = 1;
  for (std::string line : lines) {
    int16_t mode = 1;
    CODELINE(mode, line, key, seed++);
    file += line + "\r\n";
  }
  return file;
}

// Definition lines with their values in the runner's columns.
inline std::string FieldDef(int length, int x, int y, int colour = 1, const std::string& options = "000100000000") {
  char s[100];
  std::snprintf(s, sizeof s, "DEFFLD (%-29s,000,%03d,%03d,%03d,%03d, \"%s\", \"       \")", "f", length, x, y, colour,
                options.c_str());
  return s;
}
inline std::string SwitchDef(int x, int y, int colour = 15) {
  char s[60];
  std::snprintf(s, sizeof s, "DEFSWC (%-25s,%03d,%03d,%03d)", "s", x, y, colour);
  return s;
}
inline std::string ButtonDef(const std::string& label, const std::string& command, int x, int w, int y, int h,
                             int colour = 1) {
  char s[120];
  std::snprintf(s, sizeof s, "DEFBTN (%-25s,00001,%-25s,%03d,%03d,%03d,%03d,%02d)", label.c_str(), command.c_str(), x,
                w, y, h, colour);
  return s;
}

// The middle of button `i` (from 1) of a row of buttons 80 by 16 at y 200,
// from x 100 on, 90 apart.
inline std::string RowButton(int i) { return At(140 + 90 * (i - 1), 208); }

class DialogRig : public ProgramRun {
 protected:
  void TearDown() override {
    rt_.reset();
    t_.reset();
  }

  void Install(const std::string& name) { ProgramRun::Install({(name + ".REQ").c_str()}); }
  void WriteRequester(const std::string& name, const std::vector<std::string>& lines) {
    Write(name + ".REQ", CodedRequester(lines));
  }

  // Loads `name` and runs it with `result` in. The screen `prepare` leaves
  // on page 0 is the clean copy on page 1 too. `finished` tells whether the
  // dialog ended before the script did (a dialog left open ends the run a
  // bounded machine time after the script).
  const RunResult& Run(const std::string& name, const std::string& script,
                       const std::function<void(PanelRuntime&)>& prepare = {}, int16_t result_in = 0) {
    return RunBody(
        script, prepare,
        [&](PanelRuntime& rt) {
          rt.tb.field.current_panel_name = name;
          LOADREQ(rt);
          DOPANEL(rt, result);
        },
        result_in);
  }
  // The same frame around `body` in place of the load and the dialog.
  const RunResult& RunBody(const std::string& script, const std::function<void(PanelRuntime&)>& prepare,
                           const std::function<void(PanelRuntime&)>& body, int16_t result_in = 0) {
    rt_.reset();
    t_.reset();
    finished = false;
    result = result_in;
    RunProgram(script, {}, [&](Machine& m) {
      t_ = std::make_unique<Toolbox>(m, Variant::kPanelEditor);
      rt_ = std::make_unique<PanelRuntime>(*t_);
      m.gfx.Screen(9, 0, 0);
      ROMFONT(*t_);
      m.dos.SetMem(-200000);
      int16_t ax = 7, bx = 0, cx = 0, dx = 639;
      MOUSCALL(*t_, ax, bx, cx, dx);
      ax = 8, cx = 0, dx = 349;
      MOUSCALL(*t_, ax, bx, cx, dx);
      std::string image;
      int16_t hx = 0, hy = 0;
      PTRARROW(image, hx, hy);
      SETPTR(image, hx, hy, t_->pointer.shapes[1]);
      PTRBUSY(image, hx, hy);
      SETPTR(image, hx, hy, t_->pointer.shapes[2]);
      if (prepare) prepare(*rt_);
      m.gfx.Pcopy(0, 1);
      body(*rt_);
      finished = true;
    });
    EXPECT_TRUE(run_.error.empty()) << run_.error;
    return run_;
  }

  PanelRuntime& rt() { return *rt_; }
  Toolbox& t() { return *t_; }
  Machine& m() { return *run_.machine; }

  // A screenshot the script took (a name in the scratch folder, or a path);
  // one that is missing fails the test and reads as black.
  PngImage Shot(const std::string& name) const {
    PngImage png = ReadPng(name.starts_with('/') ? name : dir_.Path(name));
    if (!png.error.empty() || png.width < 640 || png.height < 350) {
      ADD_FAILURE() << name << ": " << png.error;
      png.width = 640;
      png.height = 350;
      png.rgb.assign(640 * 350, 0);
    }
    return png;
  }
  // Where a screenshot goes: the scratch folder, or QVX_KEEP_SHOTS to keep it.
  std::string ShotPath(const std::string& name) const {
    if (const char* keep = std::getenv("QVX_KEEP_SHOTS")) return std::string(keep) + "/" + name;
    return dir_.Path(name);
  }

  bool finished = false;
  int16_t result = 0;
  // The run's state, gone before the run's machine.
  std::unique_ptr<Toolbox> t_;
  std::unique_ptr<PanelRuntime> rt_;
};

}  // namespace qvx::test
