// Differences between the four programs' toolboxes that no routine's own
// tests show, one row a program.
#include "toolbox/profile.h"

#include <gtest/gtest.h>

#include "tests/support/rig.h"
#include "toolbox/exit_screen.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/savearea.h"

namespace qvx {
namespace {

using test::Rig;

// Driver resets in the mouse set-up.
uint32_t MouseResets(Variant variant) {
  Rig r(variant);
  const uint32_t before = r.m().mouse.Calls(0);
  MouseSetUp(r.t());
  return r.m().mouse.Calls(0) - before;
}

// Whether a panel drawn over the shown pointer (the switch in the
// demonstration, the arrow elsewhere) leaves it shown.
bool PointerStaysShown(Variant variant, bool big) {
  Rig r(variant);
  Toolbox& t = r.t();
  if (variant == Variant::kDemo) PTRSTATE(t, 1);
  else MOUSEPTR(t, 2);
  if (big) BIGPANEL(t, 50, 50, 200, 300, 2, 0, 7);
  else SMLPANEL(t, 50, 50, 200, 300, 4, 0, 7);
  const bool recorded = variant == Variant::kDemo ? t.pointer.switch_state == 1 : t.pointer.mode == 2;
  EXPECT_EQ(recorded, r.m().mouse.Visible());
  return r.m().mouse.Visible();
}

// The graphics mode register after a scroll wide enough for the middle
// bytes' write mode 1, begun with the shift register bit set (which the
// copy does not read).
uint8_t ModeAfterScroll(Variant variant) {
  Rig r(variant);
  r.m().Out(0x3CE, 5);
  r.m().Out(0x3CF, 0x20);
  SCROLLWIN(r.t(), 83, 236, 40, 121, 5);
  return r.m().video.Graphics().mode;
}

// The exit screen over a screen of colour 4: a pixel inside the icon
// editor's desktop frame and one above it.
struct Backdrop {
  uint8_t inside, outside;
};
Backdrop ExitBackdropOf(Variant variant) {
  Rig r(variant);
  test::Flood(r.m().video, 4);
  EXITSCRN(r.t());
  return {r.Px(10, 30), r.Px(2, 10)};
}

TEST(ToolboxProfile, EachProgramsDifferences) {
  struct Case {
    const char* label;
    Variant variant;
    uint32_t mouse_resets;
    bool pointer_stays;  // under SMLPANEL and BIGPANEL
    uint8_t mode_after_scroll;
    Backdrop exit;
  } cases[] = {
      {"panel editor", Variant::kPanelEditor, 1, true, 0x00, {4, 4}},
      {"icon editor", Variant::kIconEditor, 2, true, 0x20, {8, 4}},        // a grey panel
      {"pointer editor", Variant::kPointerEditor, 2, true, 0x20, {1, 1}},  // all blue
      {"demonstration", Variant::kDemo, 1, false, 0x00, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(MouseResets(c.variant), c.mouse_resets);
    EXPECT_EQ(PointerStaysShown(c.variant, false), c.pointer_stays);
    EXPECT_EQ(PointerStaysShown(c.variant, true), c.pointer_stays);
    EXPECT_EQ(ModeAfterScroll(c.variant), c.mode_after_scroll);
    const Backdrop exit = ExitBackdropOf(c.variant);
    EXPECT_EQ(exit.inside, c.exit.inside);
    EXPECT_EQ(exit.outside, c.exit.outside);
  }
}

}  // namespace
}  // namespace qvx
