#include "toolbox/exit_screen.h"

#include <gtest/gtest.h>

#include "tests/support/rig.h"

namespace qvx {
namespace {

using test::Rig;

// What the exit screen is drawn over: the icon editor's grey panel inside
// the desktop frame, the pointer editor's blue screen, the others' screen
// as it was (only the palette is set back).
TEST(ToolboxExitScreen, EachProgramDrawsItOverItsOwnBackdrop) {
  struct Case {
    const char* label;
    Variant variant;
    uint8_t inside, outside;  // at (10, 30), in the panel, and at (2, 10), above it
  } cases[] = {
      {"panel editor", Variant::kPanelEditor, 4, 4},
      {"icon editor", Variant::kIconEditor, 8, 4},
      {"pointer editor", Variant::kPointerEditor, 1, 1},
      {"demonstration", Variant::kDemo, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(c.variant);
    test::Flood(r.m().video, 4);
    EXITSCRN(r.t());
    EXPECT_EQ(r.Px(10, 30), c.inside);
    EXPECT_EQ(r.Px(2, 10), c.outside);
  }
}

}  // namespace
}  // namespace qvx
