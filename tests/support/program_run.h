#pragma once
// A whole program of the suite run headless from a script, in a scratch
// folder that is its current directory, at ten in the morning. A program's
// own rig derives from this and keeps the program's state; members of the
// derived rig go before the run's machine, which they talk to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/frontend/runner.h"
#include "tests/support/scratch.h"
#include "tests/support/script.h"

namespace qvx::test {

class ProgramRun : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) { dir_.Write(name, bytes); }
  std::string Read(const std::string& name) const { return dir_.Read(name); }
  bool Exists(const std::string& name) const { return dir_.Exists(name); }

#ifdef QVX_SUITE_DATA_DIR
  // Copies files of the installation directory into the scratch folder.
  void Install(std::initializer_list<const char*> names) {
    for (const char* name : names)
      std::filesystem::copy_file(std::filesystem::path(QVX_SUITE_DATA_DIR) / name, dir_ / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
#endif

  MachineConfig RunConfig(MachineConfig config) const {
    config = dir_.Config(std::move(config));
    config.start_seconds = 36000.5;
    return config;
  }
  HeadlessOptions RunOptions() const {
    HeadlessOptions options;
    options.shot_directory = dir_.path().string();
    return options;
  }

  const RunResult& RunProgram(const std::string& script, MachineConfig config,
                              const std::function<void(Machine&)>& body) {
    run_ = RunHeadless(body, script, RunConfig(std::move(config)), RunOptions());
    return run_;
  }

  uint8_t Px(int x, int y, int page = 0) const { return run_.machine->video.Pixel(page, x, y); }
  int Beeps() const { return run_.machine->sound.BeepCount(); }

  ScratchDir dir_;
  RunResult run_;
};

}  // namespace qvx::test
