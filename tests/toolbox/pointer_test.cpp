/*
 * Checks how pointer shapes are built, shown and hidden, how WAITUP waits for a button's release,
 * and what a program does when it finds no mouse driver. PTRARROW or PTRBUSY gives an image and
 * its hot spot, SETPTR packs them into a 66-byte block, and MOUSEPTR or PTRSTATE hands a stored
 * block to the driver. Results are judged by the driver's call counts and state, and for a held
 * button also by a screen shot. Those tests need an order: the blocks, then the pointer's mode,
 * then Press, and WAITUP last.
 */
#include "toolbox/pointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/frontend/png.h"
#include "platform/program_exit.h"
#include "tests/support/rig.h"
#include "tests/support/scratch.h"
#include "tests/support/screen.h"

namespace qvx {
namespace {

using test::Rig;

// The last character is bit 0, and anything but a "1" counts as a clear bit, so "1x1" is 5. Of 17
// characters the first drops out at the top: 1FFFEh is cut to FFFEh.
TEST(ToolboxPointer, BitrowCases) {
  struct Case {
    std::string row;
    uint16_t word;
  } cases[] = {
      {"1", 0x0001},
      {"1" + std::string(15, '0'), 0x8000},
      {std::string(16, '1') + "0", 0xFFFE},
      {"", 0},
      {"1x1", 0x0005},
      {"0000000000000001", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(BITROW(c.row), c.word);
  }
}

TEST(ToolboxPointer, ArrowAndBusyBlocks) {
  std::string image, block;
  int16_t hx = 0, hy = 0;
  PTRARROW(image, hx, hy);
  ASSERT_EQ(image.size(), 512u);
  SETPTR(image, hx, hy, block);
  // The image is two masks of 16 by 16 characters, 512 in all. Packed, the screen mask starts at
  // byte 2 and the cursor mask at 2 + 32 = 34, so the high byte of its row 1 is byte 37.
  ASSERT_EQ(block.size(), 66u);
  EXPECT_EQ(block.substr(0, 4), std::string("\x03\x02\xFF\x9F", 4));
  EXPECT_EQ(uint8_t(block[34]), 0x00);  // cursor mask row 0
  EXPECT_EQ(uint8_t(block[37]), 0x20);  // cursor mask row 1, high byte
  PTRBUSY(image, hx, hy);
  EXPECT_EQ(hx, 7);
  EXPECT_EQ(hy, 7);
  SETPTR(image, hx, hy, block);
  EXPECT_EQ(uint8_t(block[2]), 0xF1);
  EXPECT_EQ(uint8_t(block[3]), 0x8F);
}

TEST(ToolboxPointer, WrongImageLengthGivesZeroMasks) {
  std::string block;
  SETPTR(std::string(511, '1'), 1, 2, block);
  EXPECT_EQ(block, std::string("\x01\x02", 2) + std::string(64, '\0'));
}

TEST(ToolboxPointer, ModeSwitchKeepsDriverCallsBalanced) {
  Rig r;
  std::string image;
  int16_t hx = 0, hy = 0;
  PTRBUSY(image, hx, hy);
  SETPTR(image, hx, hy, r.t().pointer.shapes[2]);
  PTRARROW(image, hx, hy);
  SETPTR(image, hx, hy, r.t().pointer.shapes[1]);
  const MouseDriver& d = r.m().mouse;

  MOUSEPTR(r.t(), 0);  // already hidden: nothing
  EXPECT_EQ(d.Calls(2), 0u);
  // Mode n takes shapes[n - 1]: 2 is the arrow with its hot spot at x 3, and 3 the busy pointer at
  // x 7. Asking again for the current mode makes no driver call.
  MOUSEPTR(r.t(), 2);
  MOUSEPTR(r.t(), 2);
  EXPECT_EQ(d.Calls(9), 1u);
  EXPECT_EQ(d.Calls(1), 1u);
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.HotX(), 3);
  MOUSEPTR(r.t(), 3);  // shape switch without a hide
  EXPECT_EQ(d.Calls(2), 0u);
  EXPECT_EQ(d.Calls(9), 2u);
  EXPECT_EQ(d.HotX(), 7);
  EXPECT_TRUE(d.Visible());
  MOUSEPTR(r.t(), 0);
  MOUSEPTR(r.t(), 0);
  EXPECT_EQ(d.Calls(2), 1u);
  EXPECT_FALSE(d.Visible());
  MOUSEPTR(r.t(), 5);  // only recorded
  EXPECT_EQ(r.t().pointer.mode, 5);
  EXPECT_EQ(d.Calls(1), 2u);
}

TEST(ToolboxPointer, WaitupWithNoButtonPollsOnce) {
  Rig r;
  r.m().mouse.HostMove(100, 60);
  const uint32_t before = r.m().mouse.Calls(3);
  WAITUP(r.t());
  EXPECT_EQ(r.m().mouse.Calls(3), before + 1);
  EXPECT_EQ(r.t().pointer.x, 100);
  EXPECT_EQ(r.t().pointer.y, 60);
}

// A pointer at (100, 60) on the black screen, the button held from the
// first poll: the shot taken while WAITUP waits, and the rig.
struct HeldPointer {
  // Declared before the rig, so the directory is there when the script's path is made and outlives
  // the rig that writes the shot into it.
  test::ScratchDir dir;
  std::unique_ptr<Rig> rig;

  explicit HeldPointer(Variant variant) {
    rig = std::make_unique<Rig>(variant, "move 100 60\ndown L\nwait 5\nshot " + dir.Path("held.png") +
                                             "\nwait 5\nup L\nwait 3\n");
    Toolbox& t = rig->t();
    std::string image;
    int16_t hx = 0, hy = 0;
    PTRARROW(image, hx, hy);
    SETPTR(image, hx, hy, t.pointer.shapes[1]);
    // The demonstration's PTRSTATE shows the kept record and MOUSEPTR the shapes, so the arrow
    // goes into both and either kind of program can use this struct.
    t.pointer.kept_record = t.pointer.shapes[1];
    PTRBUSY(image, hx, hy);
    SETPTR(image, hx, hy, t.pointer.shapes[2]);
  }
  // Polls until the button is down.
  void Press() {
    // WAITUP returns after one poll when no button is down, so it may only be called once the
    // script's press has been seen.
    int16_t x = 0, y = 0, buttons = 0;
    do MOUSEPOS(rig->t(), x, y, buttons);
    while (buttons == 0);
  }
  // The shot's colour where the pointer's white stroke lies: the arrow's
  // at (99, 59), the busy pointer's at (95, 54).
  uint32_t Shot(int x, int y) const {
    // The arrow's hot spot (3, 2) at (100, 60) puts its corner at (97, 58), so (99, 59) is column
    // 2 of row 1, bit 13 of the cursor mask. A shot that cannot be read gives a value that is no
    // colour index, and the comparison with 15 fails.
    const PngImage png = ReadPng(dir.Path("held.png"));
    return png.error.empty() ? test::ShotIndexes(png, rig->m().video)(x, y) : 0xFFFFFFFF;
  }
};

TEST(ToolboxPointer, WaitupKeepsThePointerInSightWhileAButtonIsHeld) {
  struct Case {
    const char* label;
    Variant variant;
    int16_t state;  // the pointer mode (the demonstration: its switch) before
    int stroke_x, stroke_y;
    bool shown;  // before, and so again after
  } cases[] = {
      {"hidden: the arrow shows", Variant::kPanelEditor, 0, 99, 59, false},
      {"the busy pointer stays", Variant::kPanelEditor, 3, 95, 54, true},
      {"the demonstration's hidden pointer shows", Variant::kDemo, 0, 99, 59, false},
      {"hidden by the clock, which records 9", Variant::kDemo, 9, 99, 59, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HeldPointer h(c.variant);
    Toolbox& t = h.rig->t();
    // State 9 is only recorded and moves nothing in the driver, so the pointer is first shown and
    // hidden by the switch.
    if (c.variant == Variant::kDemo) {
      PTRSTATE(t, 1);
      PTRSTATE(t, 0);
      PTRSTATE(t, c.state);
    } else {
      MOUSEPTR(t, c.state);
    }
    h.Press();
    WAITUP(t);
    EXPECT_EQ(h.Shot(c.stroke_x, c.stroke_y), 15u) << "no pointer while the button was held";
    EXPECT_EQ(c.variant == Variant::kDemo ? t.pointer.switch_state : t.pointer.mode, c.state);
    EXPECT_EQ(h.rig->m().mouse.Visible(), c.shown);
  }
}

TEST(ToolboxPointer, WaitupRunsTheCallersWorkEachPollAndShowsThePointerAfterIt) {
  // The demonstration's clock hides the pointer each time it draws.
  HeldPointer h(Variant::kDemo);
  Toolbox& t = h.rig->t();
  PTRSTATE(t, 1);
  h.Press();
  int polls = 0;
  // The callback leaves the pointer hidden and the state at 9 on each poll. WAITUP has to show it
  // again afterwards, and at the end put back the 1 from before the wait, not the 9.
  WAITUP(t, [&] {
    ++polls;
    PTRSTATE(t, 0);
    PTRSTATE(t, 9);
  });
  EXPECT_GT(polls, 5);
  EXPECT_EQ(h.Shot(99, 59), 15u);
  EXPECT_EQ(t.pointer.switch_state, 1);
  EXPECT_TRUE(h.rig->m().mouse.Visible());
}

TEST(ToolboxPointer, MessageLinesAreFramedAndExact) {
  // In the wording each program's profile chooses.
  const auto line_of = [](Variant v, int line) { return MouseMissingLine(Profile(v).mouse_message, line); };
  for (Variant v : {Variant::kPanelEditor, Variant::kDemo, Variant::kIconEditor}) {
    for (int line = 1; line <= 23; ++line) {
      const std::string s = line_of(v, line);
      ASSERT_EQ(s.size(), 77u) << line;
      const char first = line == 1 ? '\xC9' : line == 4 ? '\xC7' : line == 23 ? '\xC8' : '\xBA';
      EXPECT_EQ(s.front(), first) << line;
    }
  }
  EXPECT_EQ(line_of(Variant::kPanelEditor, 3),
            "\xBA      You must have a Mouse or TouchScreen to use the KWZ Environment      \xBA");
  EXPECT_EQ(line_of(Variant::kDemo, 19).substr(0, 36), "\xBA                      3E8, or 2E8.\x20");
  EXPECT_EQ(line_of(Variant::kPointerEditor, 15).substr(23, 27), "attempt to invoke Hushwire.");
}

TEST(ToolboxPointer, PresenceTestCases) {
  struct Case {
    const char* label;
    MachineConfig::MouseVector vector;
    Variant variant;
    bool ends;
    bool text_mode;
    bool started_in_text = false;  // with a line left on the bottom row
  } cases[] = {
      {"driver", MachineConfig::MouseVector::kDriver, Variant::kPanelEditor, false, false},
      {"empty vector, panel editor", MachineConfig::MouseVector::kEmpty, Variant::kPanelEditor, true, true},
      {"iret, demonstration", MachineConfig::MouseVector::kIret, Variant::kDemo, true, true},
      {"iret, demonstration still in text mode", MachineConfig::MouseVector::kIret, Variant::kDemo, true, true,
       true},
      {"empty vector, icon editor", MachineConfig::MouseVector::kEmpty, Variant::kIconEditor, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MachineConfig config;
    config.mouse = c.vector;
    Rig r(c.variant, {}, config);
    if (c.started_in_text) {
      r.m().gfx.Screen(0);
      // Row 25 here is row 24 for TextChar, which counts from 0. The message fills only rows 0 to
      // 22, so without a clear this line would stay below it.
      r.m().gfx.Locate(25, 1);
      r.m().gfx.Print("C:\\>", false);
    }
    bool ended = false;
    try {
      MOUSECHK(r.t());
    } catch (const ProgramExit& e) {
      ended = true;
      EXPECT_EQ(e.code, 0);
      EXPECT_TRUE(e.start.empty());
    }
    EXPECT_EQ(ended, c.ends);
    if (!c.ends) continue;
    EXPECT_EQ(r.m().video.IsText(), c.text_mode);
    if (c.text_mode) {
      EXPECT_EQ(r.m().video.TextChar(0, 0), 0xC9);
      EXPECT_EQ(r.m().video.TextChar(22, 76), 0xBC);
      EXPECT_EQ(r.m().video.TextChar(1, 19), 'M');
      EXPECT_EQ(r.m().video.TextChar(24, 0), ' ');  // the screen was cleared first
    }
  }
}

}  // namespace
}  // namespace qvx
