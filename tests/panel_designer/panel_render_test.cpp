// The editor's main loop over a panel put straight into its lists: Refresh
// Screen draws it with its sparkler and its own menu bar, Undo takes the
// last element off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor_rig.h"
#include "panel_designer/designer.h"
#include "platform/frontend/png.h"
#include "platform/frontend/runner.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/sparkle.h"
#include "toolbox/text.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

const std::string kFramed = "03" "060" "040" "300" "600" "009" "07" "00";  // close box (39, 59), help box (580, 59)
const std::string kRedBox = "02" "220" "420" "260" "560" "004" "15" "00";

// The panel loaded into the editor's lists once its desktop is drawn.
void LoadPanel(Glyforge& e) {
  PanelRuntime& rt = e.rt;
  rt.elements[1] = kFramed;
  rt.elements[2] = "12" "A panel that sparkles" "\xBA" "200" "150" "15";
  rt.elements[3] = "SET SPARKLER( 320, 200)";
  rt.elements[4] = kRedBox;
  rt.element_count = 5;
  rt.sparklers[2] = "320, 200";
  rt.sparkler_count = 2;
  rt.tb.field.panel_menu_bar = "\xBA" "Panel\xB3Open\xB1OPEN\xBA" "Help\xB3" "About\xB1" "ABOUT";
}

class PanelRender : public test::EditorRun {};

TEST_F(PanelRender, RefreshDrawsThePanelAndUndoTakesTheLastElement) {
  for (const char* name : {"twincap2.req", "twincap4.req"})
    Write(name, test::ReadFile((fs::path(QVX_SUITE_DATA_DIR) / name).string()));
  // "Edit" lies right of "File" in the bar; Refresh Screen is its item 5
  // (rows 76..85), Undo its item 1 (rows 36..45).
  const std::string script =
      "move 300 200\nwait 3\n"
      "move 76 23\nwait 3\ndown L\nwait 300\nmove 76 80\nwait 3\nup L\nwait 5\nmove 320 330\nwait 5\nshot refresh.png\n"
      "move 76 23\nwait 3\ndown L\nwait 300\nmove 76 40\nwait 3\nup L\nwait 5\nmove 320 330\nwait 5\nshot undo.png\n"
      "click 10 8\nwait 5\n";
  const RunResult& r = Run(script, {}, "1", {}, LoadPanel);
  ASSERT_EQ(editor().rt.element_count, 4);
  EXPECT_TRUE(editor().rt.elements[4].empty());
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.host->Errors().empty());

  PngImage refresh = ReadPng((dir_ / "refresh.png").string());
  PngImage undo = ReadPng((dir_ / "undo.png").string());
  ASSERT_TRUE(refresh.error.empty()) << refresh.error;
  ASSERT_TRUE(undo.error.empty()) << undo.error;
  constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xAA0000, kBlue = 0x5555FF, kGrey = 0x555555, kCyan = 0x55FFFF;
  struct Sample {
    const char* what;
    int x, y;
    uint32_t after_refresh, after_undo;
  } samples[] = {
      {"framed panel fill", 100, 250, kBlue, kBlue},
      {"work area outside the panel", 20, 320, kGrey, kGrey},
      {"red box", 490, 240, kRed, kBlue},
      {"sparkle core at the sparkler", 320, 200, kWhite, kWhite},
      {"sparkle ray above it, cyan OR blue", 320, 185, kCyan, kCyan},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(refresh.At(s.x, s.y), s.after_refresh);
    EXPECT_EQ(undo.At(s.x, s.y), s.after_undo);
  }
  // The panel's own bar runs along the framed panel's top: its text lies
  // in the rows just below the frame's top edge, and nowhere in the rows
  // of a panel without a bar.
  int bar_text = 0;
  for (int y = 62; y < 80; ++y)
    for (int x = 45; x < 300; ++x) bar_text += refresh.At(x, y) == kWhite || refresh.At(x, y) == 0xAAAAAA;
  EXPECT_GT(bar_text, 20);
  test::KeepShot(dir_ / "refresh.png", "glyforge-panel-refresh.png");
  test::KeepShot(dir_ / "undo.png", "glyforge-panel-undo.png");
}

}  // namespace
}  // namespace qvx
