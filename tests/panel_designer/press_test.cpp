// Presses as a hand makes them (about 100 ms): the editor's close box
// answers only to a press that began in it.
#include <gtest/gtest.h>

#include <string>

#include "editor_rig.h"

namespace qvx {
namespace {

class EditorPress : public editor_rig::EditorRun {};

TEST_F(EditorPress, TheCloseBoxAnswersOnlyToAPressThatBeganInIt) {
  struct Case {
    const char* label;
    std::string press;
    const char* last_line;
  } cases[] = {
      {"pressed in it", "move 10 8\nwait 2\ndown L\nsleep 100\nup L\n", "start TARSTOUR.EXE"},
      {"pressed in the work area, dragged onto it",
       "move 300 200\nwait 2\ndown L\nsleep 50\nmove 10 8\nsleep 100\nup L\nwait 5\nmove 300 200\n", "exit script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult& r = Run("move 300 200\nwait 5\n" + c.press + "sleep 6000\n");
    EXPECT_EQ(LastLine(r.exit), c.last_line);
  }
}

}  // namespace
}  // namespace qvx
