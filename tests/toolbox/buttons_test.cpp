/*
 * Tests buttons, check boxes, icons and the coding shift by running the toolbox routines on a
 * scripted machine and reading back pixels, pointer state, beeps and files. Presses come from
 * script lines that the routines consume as they poll, so the click tests loop with a limit.
 * Drawing is checked against a second rig painted by hand or against a capture taken before. Icon
 * tests paint a picture on one rig, turn it into file bytes and load them on another through a
 * scratch folder.
 */
#include "toolbox/buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/memimage.h"
#include "platform/fonts/fonts.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"
#include "tests/support/rig.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;
using test::Rig;

// ---------------------------------------------------------------- BTNPRESS state machine

TEST(ToolboxButtons, PressStateMachine) {
  // One call of ButtonStep: where the pointer is and which buttons are down, 1 for left, 2 for
  // right and 3 for both.
  struct Poll {
    bool inside;
    int16_t buttons;
    int16_t click_after;  // what the poll reports
  };
  // The polls of a case run in order on one held and one click value, so each poll starts from
  // what the one before it left.
  struct Case {
    const char* label;
    int16_t click_in;  // the caller's click before the first poll
    std::vector<Poll> polls;
    int16_t held_after;
  } cases[] = {
      {"left down and up inside", 0, {{true, 1, 0}, {true, 0, 1}}, 0},
      {"right down and up inside", 0, {{true, 2, 0}, {true, 0, 2}}, 0},
      {"down inside, released outside, back with no button", 0,
       {{true, 1, 0}, {false, 1, 0}, {false, 0, 0}, {true, 0, 1}}, 0},
      {"down outside, up inside", 0, {{false, 1, 0}, {true, 0, 0}}, 0},
      {"a click is reported again while the pointer stays inside", 0,
       {{true, 1, 0}, {true, 0, 1}, {true, 0, 1}, {true, 0, 1}}, 0},
      {"leaving after a click keeps it held", 0, {{true, 1, 0}, {true, 0, 1}, {false, 0, 0}}, 1},
      {"both buttons hold nothing", 0, {{true, 3, 0}, {true, 0, 0}}, 0},
      {"a recognised click ignores the buttons of the poll", 1, {{true, 1, 1}}, 0},
      {"a recognised click outside is kept as held", 2, {{false, 0, 0}, {true, 0, 2}}, 0},
      // The carried click wins over this poll's buttons until the caller clears it.
      {"pressing again while the click is carried in", 0, {{true, 1, 0}, {true, 0, 1}, {true, 1, 1}}, 0},
      // A press acts only on what it began on.
      {"down outside, dragged in and released inside", 0, {{false, 1, 0}, {true, 1, 0}, {true, 0, 0}}, 0},
      {"a press from elsewhere passing over ends what was held", 0,
       {{true, 1, 0}, {false, 1, 0}, {false, 0, 0}, {false, 1, 0}, {true, 1, 0}, {true, 0, 0}}, 0},
      {"a recognised click of a press that began outside", 1, {{false, 1, 0}, {true, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    int16_t held = 0, click = c.click_in;
    // A carried click's press began inside unless a poll says otherwise;
    // a press begins where a poll first finds a button down.
    bool began_inside = true;
    int16_t before = 0;
    for (size_t i = 0; i < c.polls.size(); ++i) {
      SCOPED_TRACE("poll " + std::to_string(i));
      int16_t buttons = c.polls[i].buttons;
      // Only the change from no button to some button sets this. In "down outside, dragged in and
      // released inside" poll 0 sets it false; poll 1 has a button down already and leaves it, so
      // the release at poll 2 gives no click.
      if (buttons != 0 && before == 0) began_inside = c.polls[i].inside;
      before = buttons;
      ButtonStep(c.polls[i].inside, began_inside, held, buttons, click);
      EXPECT_EQ(click, c.polls[i].click_after);
    }
    // A click that has been reported must leave nothing held, unless the pointer has moved off and
    // the click is kept for its return.
    EXPECT_EQ(held, c.held_after);
  }
}

// Polls BTNPRESS over (100, 50)-(130, 150) until the script has run out.
int16_t PollUntilClick(Rig& r, int16_t colour, int polls) {
  // The held state has to live outside the loop, because the press and the release reach BTNPRESS
  // in different calls. The result is 0 when the polls run out without a click.
  int16_t held = 0, buttons = 0, click = 0;
  for (int i = 0; i < polls && click == 0; ++i) BTNPRESS(r.t(), 100, 50, 130, 150, colour, held, buttons, click);
  return click;
}

// The rectangle is given row first, so it spans rows 100 to 130 and columns 50 to 150, while the
// script and Px take x first. Colours 16 and 17 stand on either side of the limit.
TEST(ToolboxButtons, PressedLookOnlyBelowColour17) {
  for (int16_t colour : {4, 16, 17, 40}) {
    SCOPED_TRACE(colour);
    Rig r(Variant::kPanelEditor, "move 100 115\ndown L\nwait 2\nup L\n");
    // Colour 9 differs from the edge colours 0 and 7 and from face colour 4, so an untouched pixel
    // can be told from a drawn one.
    test::Flood(r.m().video, 9);
    EXPECT_EQ(PollUntilClick(r, colour, 50), 1);
    EXPECT_EQ(r.t().pointer.x, 100);
    const bool pressed = colour < 17;
    EXPECT_EQ(r.Px(50, 100), pressed ? 0 : 9);   // top-left edge
    EXPECT_EQ(r.Px(150, 130), pressed ? 7 : 9);  // bottom-right edge
    // Colour 16 gets the pressed edges but leaves the face as it was; of the four colours only 4
    // fills it.
    EXPECT_EQ(r.Px(100, 115), colour == 4 ? 4 : 9);
  }
}

TEST(ToolboxButtons, BtnHitSharesItsHeldState) {
  // The press is seen by one rectangle, the release by the same rectangle
  // in a later call: the shared state carries it.
  Rig r(Variant::kPanelEditor, "move 60 60\ndown L\nwait 2\nup L\nwait 2\n");
  int16_t result = 0;
  // The limit of 20 calls turns a click that does not come into a failed check below instead of an
  // endless loop.
  for (int i = 0; i < 20 && result == 0; ++i) BTNHIT(r.t(), 50, 50, 70, 70, result, 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(r.Px(50, 50), 0);  // no pressed look
}

// BTNHIT over two buttons side by side, A (50, 50)-(70, 70) and B
// (50, 80)-(70, 100), as a dialog polls them: only a press that began on a
// button clicks it.
TEST(ToolboxButtons, OnlyAPressThatBeganOnAButtonClicksIt) {
  // The rectangles are row first and the moves x first: "move 90 60" lands on B, and "move 60 120"
  // lies below both buttons, since they end at row 70.
  struct Case {
    const char* label;
    std::string script;
    bool forget_first;  // the window opened over a press already held
    int16_t a, b;       // the clicks reported
  } cases[] = {
      {"pressed and let go on A", "move 60 60\ndown L\nwait 2\nup L\nwait 2\n", false, 1, 0},
      {"pressed beside them, dragged onto A", "move 60 120\ndown L\nwait 2\nmove 60 60\nwait 2\nup L\nwait 2\n",
       false, 0, 0},
      {"pressed on A, dragged onto B", "move 60 60\ndown L\nwait 2\nmove 90 60\nwait 2\nup L\nwait 2\n", false, 0,
       0},
      // The held state they share is A's.
      {"pressed on A, let go beside them, then onto B",
       "move 60 60\ndown L\nwait 2\nmove 60 120\nwait 2\nup L\nwait 2\nmove 90 60\nwait 2\n", false, 0, 0},
      {"pressed on A, let go beside it, back onto A",
       "move 60 60\ndown L\nwait 2\nmove 60 120\nwait 2\nup L\nwait 2\nmove 60 60\nwait 2\n", false, 1, 0},
      {"held from before the window", "move 60 60\ndown L\nwait 2\nup L\nwait 2\n", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, c.script);
    // The script is that of the first case, which does click A; only these calls make the
    // difference. The press has to be seen before ForgetPress, or it would count as one that began
    // on A in the loop.
    if (c.forget_first) {
      int16_t x = 0, y = 0, buttons = 0;
      MOUSEPOS(r.t(), x, y, buttons);
      MOUSEPOS(r.t(), x, y, buttons);  // the press, seen before the window
      ForgetPress(r.t());
    }
    int16_t a = 0, b = 0;
    // Both buttons are polled in each pass, A first, as they share one held state. The loop stops
    // at the first click of either, so a wrong click on B cannot be hidden by a later one on A.
    for (int i = 0; i < 20 && a == 0 && b == 0; ++i) {
      BTNHIT(r.t(), 50, 50, 70, 70, a, 0);
      BTNHIT(r.t(), 50, 80, 70, 100, b, 0);
    }
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

// The script and the rectangle are those of BtnHitSharesItsHeldState and only the variant differs.
// The press and the release fall in separate calls, and with nothing carried between them no call
// reports a click.
TEST(ToolboxButtons, PointerEditorBtnHitForgetsBetweenCalls) {
  Rig r(Variant::kPointerEditor, "move 60 60\ndown L\nwait 2\nup L\nwait 2\n");
  int16_t result = 0;
  for (int i = 0; i < 20 && result == 0; ++i) BTNHIT(r.t(), 50, 50, 70, 70, result, 0);
  EXPECT_EQ(result, 0);
}

// ---------------------------------------------------------------- DRAWBTN

TEST(ToolboxButtons, CaptionPlacement) {
  // The expected offsets follow floor(w / 2 - 4 * n) - 5 across and h / 2 - 3 down, with halves
  // going to the even number. Width 80 with 2 letters gives 40 - 8 - 5 = 27; height 13 gives 3.5
  // and so 4, while height 11 gives 2.5 and so 2.
  struct Case {
    int16_t w, h;
    size_t n;
    int16_t dx, dy;
  } cases[] = {
      {80, 15, 2, 27, 4},   // 4.5 goes to 4
      {80, 13, 2, 27, 4},   // 3.5 goes to 4
      {80, 17, 2, 27, 6},   // 5.5 goes to 6
      {80, 11, 2, 27, 2},   // 2.5 goes to 2
      {81, 16, 0, 35, 5},   // floor(40.5) - 5
      {41, 5, 6, -9, 0},    // floor(-3.5) = -4; -0.5 goes to 0
      {40, 3, 6, -9, -2},   // -1.5 goes to -2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " n=" + std::to_string(c.n));
    int16_t cx = 0, cy = 0;
    // Different origins for x and y make a mix-up of the two show; they are taken off again below
    // to leave the bare offsets.
    ButtonCaptionAt(100, c.w, 200, c.h, c.n, cx, cy);
    EXPECT_EQ(cx - 100, c.dx);
    EXPECT_EQ(cy - 200, c.dy);
  }
}

TEST(ToolboxButtons, DrawbtnPanelsAndShadowedCaption) {
  Rig a, b;
  DRAWBTN(a.t(), 3, 99, 100, 80, 200, 15, 4, "Ok");
  // The same by hand: outer frame, sunken face, raised inner panel, the
  // caption in black one pixel right and down, then in white.
  SMLPANEL(b.t(), 197, 96, 218, 184, 8, 0, 7);
  SMLPANEL(b.t(), 200, 100, 215, 180, 4, 7, 0);
  SMLPANEL(b.t(), 201, 101, 214, 179, 4, 0, 7);
  // The black copy goes first, so that the white one covers it where they overlap. Its place is
  // the caption's (127, 204) moved by one: 100 + 27 and 200 + 4, as in the first row of
  // CaptionPlacement.
  PUTTXT(b.t(), "Ok", 128, 205, 0);
  PUTTXT(b.t(), "Ok", 127, 204, 15);
  // The compared area is wider than the outer frame, columns 96 to 184 and rows 197 to 218, so
  // that drawing outside the frame is noticed too.
  EXPECT_EQ(test::FirstDifference(test::Page(a.m().video), test::Page(b.m().video), {90, 190, 189, 224}), "");
  // White caption pixels lie in the cells from cx + 9 (x 136..151, rows 204..211).
  int white = 0;
  for (int y = 204; y <= 211; ++y)
    for (int x = 136; x <= 151; ++x) white += a.Px(x, y) == 15;
  // The comparison alone would also pass if neither rig had drawn any letters; this makes sure
  // that a caption is there.
  EXPECT_GT(white, 10);
}

TEST(ToolboxButtons, BtnfaceDrawsTheCaptionOnceAroundAHiddenPointer) {
  // The save dialog's Cancel: x 109, y 239, 120 by 24, style 4; the caption at (140, 248).
  Rig a(Variant::kPointerEditor), b(Variant::kPointerEditor);
  for (Rig* r : {&a, &b}) {
    // Both rigs get the same 8 by 8 font, 256 characters of 8 bytes, so that the letters can be
    // compared pixel by pixel.
    std::copy(kBiosFont8x8, kBiosFont8x8 + 2048, r->t().text.font_buffer.begin());
    r->t().pointer.mode = 2;  // the arrow shows
  }
  BTNFACE(a.t(), 0, 0, 109, 120, 239, 24, 4, "Cancel");
  // The frame stands 3 rows and 4 columns outside the button, as with DRAWBTN: 239 - 3 = 236 and
  // 109 - 4 = 105 at the top left, 239 + 24 + 3 = 266 and 109 + 120 + 4 = 233 at the bottom right.
  SMLPANEL(b.t(), 236, 105, 266, 233, 8, 0, 7);
  SMLPANEL(b.t(), 239, 109, 263, 229, 4, 7, 0);
  SMLPANEL(b.t(), 240, 110, 262, 228, 4, 0, 7);
  // No black copy here, unlike DRAWBTN. The place follows the same rule: 109 + 60 - 24 - 5 = 140
  // across and 239 + 12 - 3 = 248 down.
  PUTTXT(b.t(), "Cancel", 140, 248, 15);
  EXPECT_EQ(test::FirstDifference(test::Page(a.m().video), test::Page(b.m().video), {100, 230, 239, 269}), "");
  EXPECT_EQ(a.m().mouse.Calls(2), 1u);  // hidden for the drawing
  EXPECT_EQ(a.t().pointer.mode, 2);       // and the arrow shown again
}

// ---------------------------------------------------------------- check boxes

constexpr int16_t kBoxX = 300, kBoxY = 100;

// The empty box on a ground of colour 9. Its colours 1, 7 and 0 are the ones the check box tests
// pass on to the routines, so a box drawn again by them can match this one exactly.
void DrawBox(Rig& r) {
  test::Flood(r.m().video, 9);
  SMLPANEL(r.t(), kBoxY, kBoxX, kBoxY + 8, kBoxX + 11, 1, 7, 0);
}

// The box with a margin, 23 by 17 pixels. It reaches further to the right because the mark's long
// stroke leaves the box there, up to column kBoxX + 13.
std::vector<uint8_t> Area(Rig& r) {
  std::vector<uint8_t> px;
  for (int y = kBoxY - 4; y <= kBoxY + 12; ++y)
    for (int x = kBoxX - 4; x <= kBoxX + 18; ++x) px.push_back(r.Px(x, y));
  return px;
}

TEST(ToolboxButtons, CheckboxTogglesOnAClickInside) {
  // The press the caller recognised began on the box.
  Rig r(Variant::kPanelEditor, "move 305 104\ndown L\nwait 2\nup L\n");
  DrawBox(r);
  MOUSEPOS(r.t(), r.t().pointer.x, r.t().pointer.y, r.t().buttons.checkbox_buttons);  // the script's move
  // Taken with the box drawn but not yet marked, so the second click can be held to restoring
  // these very pixels.
  const std::vector<uint8_t> clean = Area(r);
  int16_t state = 0;
  CHECKBOX(r.t(), kBoxY, kBoxX, state, 1, 7, 0, 12, 1);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(r.Px(kBoxX + 1, kBoxY + 4), 12);   // short stroke
  EXPECT_EQ(r.Px(kBoxX + 13, kBoxY - 1), 12);  // the long stroke's tip, outside the box
  // The same click once more: state goes from 1 back to 0, which takes the other branch and
  // removes the mark.
  CHECKBOX(r.t(), kBoxY, kBoxX, state, 1, 7, 0, 12, 1);
  EXPECT_EQ(state, 0);
  EXPECT_EQ(Area(r), clean);  // wiped in the background colour and the box drawn again
  EXPECT_EQ(r.t().pointer.mode, 2);
}

// State starts at 1 although no mark is drawn. A click taken by mistake would turn it to 0, and a
// mark drawn by mistake would show in the pixels. The third case puts the pointer on column 300,
// the box's own left edge, which does not count as inside.
TEST(ToolboxButtons, CheckboxIgnoresOutsideAndRightClicks) {
  struct Case {
    const char* label;
    const char* script;
    int16_t click;
  } cases[] = {
      {"pointer outside, click 1", "move 400 200\n", 1},
      {"pointer inside, right click", "move 305 104\n", 2},
      {"pointer on the edge", "move 300 104\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(Variant::kPanelEditor, c.script);
    DrawBox(r);
    MOUSEPOS(r.t(), r.t().pointer.x, r.t().pointer.y, r.t().buttons.checkbox_buttons);
    const std::vector<uint8_t> before = Area(r);
    int16_t state = 1;
    CHECKBOX(r.t(), kBoxY, kBoxX, state, 1, 7, 0, 12, c.click);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(Area(r), before);
  }
}

TEST(ToolboxButtons, ChecksMarkOnEmptyScreenIsFourStrokes) {
  Rig a, b;
  CHECKSW(a.t(), kBoxY, kBoxX, 1, 1, 7, 0, 12, 0);
  // Two pairs of lines, each pair one pixel apart, give strokes two pixels wide: a short one down
  // to row kBoxY + 7 and a long one up to row kBoxY - 1. No box is drawn on either rig, so
  // anything beyond the mark would be a difference.
  b.m().gfx.Line(kBoxX + 1, kBoxY + 4, kBoxX + 4, kBoxY + 7, 12);
  b.m().gfx.Line(kBoxX + 2, kBoxY + 4, kBoxX + 5, kBoxY + 7, 12);
  b.m().gfx.Line(kBoxX + 4, kBoxY + 7, kBoxX + 12, kBoxY - 1, 12);
  b.m().gfx.Line(kBoxX + 5, kBoxY + 7, kBoxX + 13, kBoxY - 1, 12);
  EXPECT_EQ(Area(a), Area(b));
  int16_t kept = 1;
  CHECKSW(a.t(), kBoxY, kBoxX, kept, 1, 7, 0, 12, 1);  // state is only read
  EXPECT_EQ(kept, 1);
}

TEST(ToolboxButtons, ChecksStateZeroWipesTheMark) {
  Rig r(Variant::kPanelEditor, "move 400 200\n");
  DrawBox(r);
  const std::vector<uint8_t> clean = Area(r);
  CHECKSW(r.t(), kBoxY, kBoxX, 1, 1, 7, 0, 12, 0);
  // Without this check the last one would pass even if the first call had drawn nothing.
  EXPECT_NE(Area(r), clean);
  CHECKSW(r.t(), kBoxY, kBoxX, 0, 1, 7, 0, 12, 0);
  EXPECT_EQ(Area(r), clean);
}

// ---------------------------------------------------------------- icons

// An icon as the icon editor saves it: a picture at (87, 86), its GET
// block and 7 bytes after it in the buffer, as a memory image.
std::vector<uint8_t> IconFile(Rig& painter) {
  // The picture is 50 by 40: columns 87 to 136 and rows 86 to 125. Outline, diagonal and two odd
  // corner points make it uneven, so a shifted, mirrored or shortened copy does not match.
  Gfx& g = painter.m().gfx;
  g.Line(87, 86, 136, 125, 3, LineKind::kFilledBox);
  g.Line(87, 86, 136, 125, 14);
  g.Line(88, 120, 130, 90, 12);
  g.Pset(136, 125, 15);
  g.Pset(87, 125, 9);
  std::vector<uint8_t> block = g.Get(87, 86, 136, 125);
  EXPECT_EQ(block.size(), kIconBlockBytes);
  // Filler other than zero stands behind the block, so the tail that goes into the file can be
  // told from zero bytes; the part past kIconImageLength is cut off again in the next step.
  block.resize(kIconImageLength + 7, 0x55);
  std::vector<uint8_t> file = WriteMemoryImage(0x2000, 0, std::span<const uint8_t>(block).first(kIconImageLength));
  EXPECT_EQ(file.size(), kIconFileBytes);
  return file;
}

// Looks at page 0 only, where a fresh rig holds colour 0 throughout.
bool ScreenBlank(Rig& r) { return test::FirstDifference(test::Page(r.m().video), test::Colour(0)).empty(); }

TEST(ToolboxButtons, PuticonDrawsAValidIcon) {
  test::ScratchDir dir;
  Rig painter;
  dir.Write("KWZICON1.ICO", IconFile(painter));
  Rig r(Variant::kPanelEditor, {}, dir.Config());
  test::Flood(r.m().video, 5);
  // The name has no extension and is in lower case, yet has to find KWZICON1.ICO.
  PUTICON(r.t(), 480, 183, "kwzicon1");
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x)
      ASSERT_EQ(r.Px(480 + x, 183 + y), painter.Px(87 + x, 86 + y)) << x << "," << y;
  // The icon covers columns 480 to 529 and rows 183 to 222; these three pixels lie just left,
  // right and below.
  EXPECT_EQ(r.Px(479, 183), 5);  // nothing beside it
  EXPECT_EQ(r.Px(530, 183), 5);
  EXPECT_EQ(r.Px(480, 223), 5);
  EXPECT_EQ(r.m().sound.BeepCount(), 0);
}

TEST(ToolboxButtons, PuticonSkipsMissingAndEmptyFilesAndLeavesThem) {
  test::ScratchDir dir;
  dir.Write("EMPTY.ICO", "");
  for (Variant v : {Variant::kPanelEditor, Variant::kIconEditor, Variant::kPointerEditor, Variant::kDemo}) {
    SCOPED_TRACE(int(v));
    Rig r(v, {}, dir.Config());
    // With the trap armed an error raised on the way could beep or set the flag. Neither file may
    // cause one, in any of the four variants.
    r.t().trap.armed = true;
    PUTICON(r.t(), 10, 10, "MISSING");
    PUTICON(r.t(), 10, 10, "EMPTY");
    EXPECT_TRUE(ScreenBlank(r));
    EXPECT_FALSE(dir.Exists("MISSING.ICO"));  // never created
    ASSERT_TRUE(dir.Exists("EMPTY.ICO"));     // the user's file stays
    EXPECT_EQ(fs::file_size(dir / "EMPTY.ICO"), 0u);
    EXPECT_EQ(dir.Names().size(), 1u);
    EXPECT_EQ(r.m().sound.BeepCount(), 0);
    EXPECT_EQ(r.t().trap.error_flag, 0);
  }
}

TEST(ToolboxButtons, PuticonSkipsDamagedIcons) {
  Rig painter;
  const std::vector<uint8_t> good = IconFile(painter);
  // Changes one byte in a copy of the good file. The mark is byte 0, the length word bytes 5 and
  // 6, the width 7 and 8, the height 9 and 10, low byte first. Setting byte 8 to 1 thus makes the
  // width 50 + 256 = 306, and clearing byte 6 leaves a length of 0x6B = 107.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> f = good;
    f[at] = value;
    return f;
  };
  auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + long(size)); };
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    IconFault fault;
  } cases[] = {
      {"not a memory image", with(0, 0xFE), IconFault::kBadMark},
      {"width 51", with(7, 51), IconFault::kBadSize},
      {"height 41", with(9, 41), IconFault::kBadSize},
      {"width in the high byte", with(8, 1), IconFault::kBadSize},
      {"length word too small", with(6, 0), IconFault::kBadLength},
      {"header only", cut(7), IconFault::kShort},
      {"cut in the last row", cut(7 + kIconBlockBytes - 1), IconFault::kShort},
      {"one byte", cut(1), IconFault::kShort},
  };
  test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dir.Write("BAD.ICO", c.file);
    IconBlock block{};
    // The reader is asked directly first, because PUTICON shows only that nothing was drawn and
    // not which fault was found.
    EXPECT_EQ(ReadIconFile(c.file, block), c.fault) << IconFaultName(ReadIconFile(c.file, block));
    Rig r(Variant::kPanelEditor, {}, dir.Config());
    PUTICON(r.t(), 10, 10, "BAD");
    EXPECT_TRUE(ScreenBlank(r));
    // The damaged file has to stay on the disk at its full size, as the empty one does above.
    EXPECT_EQ(fs::file_size(dir / "BAD.ICO"), c.file.size());
    // The icon editor's run-long trap beeps at a file it cannot load.
    Rig icon(Variant::kIconEditor, {}, dir.Config());
    icon.t().trap.armed = true;
    PUTICON(icon.t(), 10, 10, "BAD");
    EXPECT_TRUE(ScreenBlank(icon));
    EXPECT_EQ(icon.m().sound.BeepCount(), 1);
  }
}

TEST(ToolboxButtons, PuticonAcceptsCutTailAndLongerImage) {
  // The 7 bytes after the image are not needed, nor is the exact length.
  Rig painter;
  std::vector<uint8_t> file = IconFile(painter);
  // The file now ends with the block, so it holds less than its length word says, and is still
  // accepted.
  file.resize(kIconHeaderBytes + kIconBlockBytes);
  IconBlock block{};
  EXPECT_EQ(ReadIconFile(file, block), IconFault::kNone);
  file[5] = 0xC8;  // length 2248 (a whole buffer saved)
  file[6] = 0x08;
  EXPECT_EQ(ReadIconFile(file, block), IconFault::kNone);
}

TEST(ToolboxButtons, PuticonNamesThatDrawNothing) {
  test::ScratchDir dir;
  Rig painter;
  const std::vector<uint8_t> icon = IconFile(painter);
  // The file exists, so where nothing is drawn the name itself was the reason and not a failed
  // search.
  dir.Write("NOOP.ICO", icon);
  struct Case {
    const char* label;
    Variant variant;
    std::string name;
    bool drawn;
  } cases[] = {
      {"NOOP in the panel editor", Variant::kPanelEditor, "NOOP", false},
      {"NOOP in the demonstration", Variant::kDemo, "NOOP", false},
      {"NOOP in the icon editor is a name", Variant::kIconEditor, "NOOP", true},
      {"lower-case noop is a name", Variant::kPanelEditor, "noop", true},
      {"eight blanks", Variant::kPanelEditor, std::string(8, ' '), false},
      {"empty", Variant::kIconEditor, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rig r(c.variant, {}, dir.Config());
    PUTICON(r.t(), 0, 0, c.name);
    EXPECT_EQ(!ScreenBlank(r), c.drawn);
  }
  // The blank and the empty name must not have left a file behind.
  EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(ToolboxButtons, IconFileWriterLaysOutTheHeaderAndRoundTrips) {
  Rig painter;
  const std::vector<uint8_t> made = IconFile(painter);
  std::vector<uint8_t> image(made.begin() + kIconHeaderBytes, made.begin() + kIconHeaderBytes + kIconImageLength);
  const std::vector<uint8_t> file = WriteIconFile(image, 0x2000, 0);
  ASSERT_EQ(file.size(), 1138u);
  const std::vector<uint8_t> head(file.begin(), file.begin() + 11);
  // The mark 0xFD, then words with the low byte first: segment 0x2000, offset 0, length 0x046B =
  // 1131, width 0x32 = 50 and height 0x28 = 40. The length is the file's 1138 bytes less the 7 of
  // the header; width and height already belong to the image.
  EXPECT_EQ(head, (std::vector<uint8_t>{0xFD, 0x00, 0x20, 0x00, 0x00, 0x6B, 0x04, 0x32, 0x00, 0x28, 0x00}));
  // The image bytes as given, and what the reader makes of them.
  EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + kIconHeaderBytes));
  IconBlock block{};
  ASSERT_EQ(ReadIconFile(file, block), IconFault::kNone);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), image.begin()));
  // A bare block gets zero bytes after it.
  const std::vector<uint8_t> bare = WriteIconFile(block);
  ASSERT_EQ(bare.size(), 1138u);
  for (size_t i = kIconHeaderBytes + kIconBlockBytes; i < bare.size(); ++i) EXPECT_EQ(bare[i], 0) << i;
}

TEST(ToolboxButtons, SaveIconReplacesAFileOnlyWithAWholeOne) {
  test::ScratchDir dir;
  Rig painter;
  const std::vector<uint8_t> icon = IconFile(painter);
  const std::string old = "the earlier icon";
  struct Case {
    const char* label;
    std::string name;
    int disk_errors;  // transfers that fail
    bool saved;
  } cases[] = {
      {"a plain name", "NEW.ico", 0, true},
      {"over an earlier file", "OLD.ICO", 0, true},
      {"a disk that fails the write", "OLD.ICO", 1, false},
      {"a wildcard", "*.ico", 0, false},
      {"not 8.3", "NAME.TXT.ico", 0, false},
      {"a device", "CON.ico", 0, false},
  };
  // A file of the suite's temporary names is someone's, not the save's.
  const std::string theirs = "not the save's";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both files are written anew for each case, since an earlier case may have replaced OLD.ICO.
    dir.Write("OLD.ICO", old);
    dir.Write("ICONSAVE.$$$", theirs);
    Rig r(Variant::kIconEditor, {}, dir.Config());
    if (c.disk_errors) r.m().dos.SimulateDiskError(critical_code::kWriteFault, c.disk_errors);
    const uint16_t error = SaveIcon(r.t(), c.name, icon);
    EXPECT_EQ(error == 0, c.saved) << error;
    if (c.saved) {
      // Read looks the name up in either case, so it does not matter how DOS spelled "NEW.ico" on
      // the host.
      EXPECT_EQ(dir.Read(c.name), std::string(icon.begin(), icon.end()));
    }
    // OLD.ICO must keep its old bytes unless a save that succeeded was aimed at it; this covers
    // the failed write as well as the refused names.
    if (!c.saved || c.name != "OLD.ICO") {
      EXPECT_EQ(dir.Read("OLD.ICO"), old);
    }
    EXPECT_EQ(dir.Read("ICONSAVE.$$$"), theirs);
    // Removed so that the count below is the same for each case: OLD.ICO and ICONSAVE.$$$.
    if (dir.Exists("NEW.ico")) fs::remove(dir / dir.Host("NEW.ico"));
    EXPECT_EQ(dir.Names().size(), 2u);  // no side file left
  }
}

TEST(ToolboxButtons, PuticonBadNameGoesToTheTrap) {
  test::ScratchDir dir;
  struct Case {
    Variant variant;
    bool armed;
    int beeps;
  } cases[] = {
      {Variant::kPanelEditor, false, 1},  // arms its trap itself
      {Variant::kIconEditor, true, 1},
      {Variant::kIconEditor, false, 0},
      {Variant::kDemo, true, 0},  // arms no trap
      {Variant::kPointerEditor, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.variant)) + (c.armed ? " armed" : ""));
    Rig r(c.variant, {}, dir.Config());
    r.t().trap.armed = c.armed;
    // Two bad names, one with a wildcard and one that climbs out of the directory. Each has to
    // beep by itself, hence twice the case's count below.
    PUTICON(r.t(), 0, 0, "A*B");
    PUTICON(r.t(), 0, 0, "..\\X");
    EXPECT_EQ(r.m().sound.BeepCount(), 2 * c.beeps);
    EXPECT_EQ(r.t().trap.error_flag, 0);
    // The trap is left as the caller had it, even in the panel editor, where PUTICON arms it for
    // the call.
    EXPECT_EQ(r.t().trap.armed, c.armed);
    EXPECT_TRUE(ScreenBlank(r));
  }
  EXPECT_EQ(dir.Names().size(), 0u);
}

TEST(ToolboxButtons, PointerEditorHidesThePointerBeforeDrawing) {
  test::ScratchDir dir;
  Rig painter;
  dir.Write("P.ICO", IconFile(painter));
  Rig r(Variant::kPointerEditor, {}, dir.Config());
  MOUSEPTR(r.t(), 2);
  PUTICON(r.t(), 0, 0, "P");
  // Unlike BTNFACE, which shows the arrow again, PUTICON leaves the pointer hidden here, so the
  // caller has to bring it back.
  EXPECT_EQ(r.t().pointer.mode, 0);
  EXPECT_FALSE(ScreenBlank(r));
}

// ---------------------------------------------------------------- coding shift

TEST(ToolboxButtons, ScramAndUnscram) {
  // The codes 0 to 127 are the ones SCRAM shifts, so this string covers its whole range.
  std::string all;
  for (int c = 0; c < 128; ++c) all.push_back(char(c));
  std::string s = all;
  SCRAM(s);
  // The casts matter because a plain char may be signed, and 127 plus the shift would then read as
  // negative.
  EXPECT_EQ(uint8_t(s[0]), kCodingShift);
  EXPECT_EQ(uint8_t(s[127]), 127 + kCodingShift);
  UNSCRAM(s);
  EXPECT_EQ(s, all);
  std::string high = "\x80\xFF";
  SCRAM(high);
  EXPECT_EQ(high, "\x80\xFF");  // codes from 128 are left
  std::string line = "ABC";
  UNSCRAM(line);
  // UNSCRAM takes the shift off plain text too; it does not check that the line was shifted
  // before.
  EXPECT_EQ(line, std::string(1, char('A' - kCodingShift)) + char('B' - kCodingShift) + char('C' - kCodingShift));
}

}  // namespace
}  // namespace qvx
