// The existence test of the imports: what counts as there, and that it
// leaves no file behind that was not there before.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/rig.h"
#include "toolbox/filetrap.h"

namespace qvx {
namespace {

// A rig with its own scratch folder and no graphics, which this test has no use for. It is built
// directly in the caller's variable.
test::Rig ScratchRig() {
  test::RigSetup s = test::Rig::Setup(Variant::kPanelEditor);
  s.scratch = true;
  s.graphics = false;
  return test::Rig(s);
}

// A file without bytes counts as missing, just like one that is not there. A refused name is told
// apart by its result whether or not the trap is armed.
TEST(ExistenceTest, TellsPresentMissingAndRefused) {
  struct Case {
    const char* label;
    const char* name;
    bool armed;
    FileFound found;
    int beeps;
    int16_t flag;
  } cases[] = {
      {"a file with bytes", "PIC.PCX", true, FileFound::kPresent, 0, 0},
      {"found case-blind", "pic.pcx", true, FileFound::kPresent, 0, 0},
      {"no such file", "NONE.PCX", true, FileFound::kMissing, 0, 0},
      {"an empty file", "EMPTY.GIF", true, FileFound::kMissing, 0, 0},
      {"a name DOS refuses, trapped", "A+B.GIF", true, FileFound::kRefused, 1, 5},
      {"a path, trapped", "..\\PIC.PCX", true, FileFound::kRefused, 1, 5},
      {"a name DOS refuses, no trap", "A+B.GIF", false, FileFound::kRefused, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::Rig r = ScratchRig();
    r.Write("PIC.PCX", "x");
    r.Write("EMPTY.GIF", "");
    // The trap decides only the side effects: for A+B.GIF the armed test beeps once and sets flag
    // 5, the unarmed one does neither.
    r.t().trap.armed = c.armed;
    EXPECT_EQ(ExistenceTest(r.t(), c.name), c.found);
    EXPECT_EQ(r.m().sound.BeepCount(), c.beeps);
    EXPECT_EQ(r.t().trap.error_flag, c.flag);
    EXPECT_TRUE(r.dir().Exists("PIC.PCX"));
    EXPECT_FALSE(r.dir().Exists("NONE.PCX")) << "nothing is made for the test";
    // The file disappears only when it is itself the name tested; in the other cases it is still
    // there.
    EXPECT_EQ(r.dir().Exists("EMPTY.GIF"), std::string(c.name) != "EMPTY.GIF") << "an empty file is taken away";
    // Number 1 being free shows that the test closed what it opened.
    EXPECT_EQ(r.m().dos.files.FreeFile(), 1) << "no file left open";
  }
}

}  // namespace
}  // namespace qvx
