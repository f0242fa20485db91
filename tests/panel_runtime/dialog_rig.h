#pragma once
// Runs one requester through the dialog runner, headless, from a script, in
// a scratch folder; the machine and the run-time's lists stay for the test
// to look at afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel_runtime/dialog.h"
#include "panel_runtime/line_code.h"
#include "panel_runtime/requester.h"
#include "panel_runtime/runtime.h"
#include "platform/frontend/png.h"
#include "platform/frontend/runner.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx::test {

namespace fs = std::filesystem;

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

class DialogRig : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("qvx-dialog-" + std::string(info->test_suite_name()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    rt_.reset();
    t_.reset();
    run_ = RunResult{};
    fs::remove_all(dir_);
  }

  void Write(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  // The requester as the installation has it.
  void Install(const std::string& name) {
    fs::copy_file(fs::path(QVX_SUITE_DATA_DIR) / (name + ".REQ"), dir_ / (name + ".REQ"),
                  fs::copy_options::overwrite_existing);
  }
  void WriteRequester(const std::string& name, const std::vector<std::string>& lines) {
    Write(name + ".REQ", CodedRequester(lines));
  }

  // Loads `name` and runs it with `result` in. The screen `prepare` leaves
  // on page 0 is the clean copy on page 1 too. `finished` tells whether the
  // dialog ended before the script did.
  const RunResult& Run(const std::string& name, const std::string& script,
                       const std::function<void(PanelRuntime&)>& prepare = {}, int16_t result_in = 0) {
    return RunBody(script, prepare, [&](PanelRuntime& rt) {
      rt.tb.field.current_panel_name = name;
      LOADREQ(rt);
      DOPANEL(rt, result);
    }, result_in);
  }
  // The same frame around `body` in place of the load and the dialog.
  const RunResult& RunBody(const std::string& script, const std::function<void(PanelRuntime&)>& prepare,
                           const std::function<void(PanelRuntime&)>& body, int16_t result_in = 0) {
    MachineConfig config;
    config.dos.host_directory = dir_.string();
    config.start_seconds = 36000.5;
    HeadlessOptions options;
    options.shot_directory = dir_.string();
    options.idle_polls = 600;
    rt_.reset();
    t_.reset();
    finished = false;
    result = result_in;
    run_ = RunHeadless(
        [&](Machine& m) {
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
        },
        Ended(script), config, options);
    EXPECT_TRUE(run_.error.empty()) << run_.error;
    return run_;
  }
  // A script with a tail that ends whatever is still open (a pick list, a
  // keyboard selection, a field loop, a dialog without fields), so that a
  // test that goes wrong cannot hang.
  static std::string Ended(const std::string& script) {
    return script + "\n# the safety tail\nwait 50\nkey ESC\nwait 50\nmove 320 10\nwait 50\nkey ESC\nwait 50\n";
  }

  PanelRuntime& rt() { return *rt_; }
  Toolbox& t() { return *t_; }
  Machine& m() { return *run_.machine; }
  uint8_t Px(int x, int y, int page = 0) const { return run_.machine->video.Pixel(page, x, y); }
  std::vector<uint8_t> Page(int page) const {
    std::vector<uint8_t> s;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) s.push_back(run_.machine->video.Pixel(page, x, y));
    return s;
  }
  // A screenshot the script took (a name in the scratch folder, or a path);
  // one that is missing fails the test and reads as black.
  PngImage Shot(const std::string& name) const {
    PngImage png = ReadPng(name.starts_with('/') ? name : (dir_ / name).string());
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
    return (dir_ / name).string();
  }

  bool finished = false;
  int16_t result = 0;
  fs::path dir_;
  RunResult run_;
  std::unique_ptr<Toolbox> t_;
  std::unique_ptr<PanelRuntime> rt_;
};

}  // namespace qvx::test
