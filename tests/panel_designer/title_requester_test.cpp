// The title splash at start-up: without a marker "1" the editor loads the
// installed ribbon requester (and draws it: its drawing is checked against
// the same file in tests/panel_runtime/requester_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_rig.h"

namespace qvx::test {
namespace {

class TitleRun : public EditorRun {
 protected:
  // With the installed splash and the marker as given (empty: none).
  const RunResult& RunWithMarker(const std::string& marker, const std::string& script) {
    fs::copy_file(fs::path(QVX_SUITE_DATA_DIR) / "ribbon.REQ", dir_ / "ribbon.REQ", fs::copy_options::overwrite_existing);
    return Run(script, {}, marker);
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
      EXPECT_EQ(rt.tb.field.current_panel_name, "ribbon");
      EXPECT_EQ(rt.requester_elements[1].substr(0, 14), "CALL BIGPANEL(");
    } else {
      EXPECT_EQ(rt.requester_element_count, 1);
      EXPECT_EQ(rt.tb.field.current_panel_name, "");
    }
  }
}

}  // namespace
}  // namespace qvx::test
