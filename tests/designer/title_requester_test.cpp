// The title splash at start-up: without a marker "1" the editor loads the
// installed ribbon requester (and draws it: its drawing is checked against
// the same file in tests/runtime/requester_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_rig.h"

namespace qvx::editor_rig {
namespace {

class TitleRun : public EditorRun {
 protected:
  // As EditorRun::Run, with the installed splash and the marker as given
  // (empty: no marker file).
  const RunResult& RunWithMarker(const std::string& marker, const std::string& script) {
    fs::copy_file(fs::path(QVX_SUITE_DATA_DIR) / "ribbon.REQ", dir_ / "ribbon.REQ", fs::copy_options::overwrite_existing);
    if (!marker.empty()) Write("RUVEVOZI.TMP", marker);
    MachineConfig config;
    config.dos.host_directory = dir_.string();
    config.start_seconds = 36000.5;
    HeadlessOptions options;
    options.shot_directory = dir_.string();
    editor_.reset();
    run_ = RunHeadless(
        [this](Machine& m) {
          editor_ = std::make_unique<Editor>(m);
          RunEditor(*editor_);
        },
        script, config, options);
    return run_;
  }
};

TEST_F(TitleRun, TheSplashIsLoadedUnlessTheMarkerSaysOne) {
  struct Case {
    const char* label;
    std::string marker;
    bool splash;
  } cases[] = {{"no marker", "", true}, {"marker 0", "0", true}, {"marker 1", "1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RunWithMarker(c.marker, "wait 5\nclick 10 8\nwait 5\n");
    ASSERT_TRUE(run_.error.empty()) << run_.error;
    EXPECT_FALSE(fs::exists(dir_ / "RUVEVOZI.TMP")) << "deleted in every case";
    const PanelRuntime& rt = editor().rt;
    if (c.splash) {
      ASSERT_GT(rt.requester_element_count, 10);
      EXPECT_EQ(rt.tb.current_panel_name, "ribbon");
      EXPECT_EQ(rt.requester_elements[1].substr(0, 14), "CALL BIGPANEL(");
    } else {
      EXPECT_EQ(rt.requester_element_count, 1);
      EXPECT_EQ(rt.tb.current_panel_name, "");
    }
  }
}

}  // namespace
}  // namespace qvx::editor_rig
