// The panel renderer: its three modes, the paint rule, the frame boxes and
// the panel menu bar, sparklers, pictures and music.
#include <gtest/gtest.h>

#include <filesystem>

#include "toolbox/mod/interface.h"

#include <functional>
#include <string>
#include <vector>

#include "panel_runtime/render.h"
#include "runtime_rig.h"
#include "toolbox/fill.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/menubar.h"
#include "toolbox/sparkle.h"

namespace qvx {
namespace {

using test::RuntimeRig;

// A sparkle image 2 of a solid 22 x 52 block in colour 15.
SparkleImage SolidSparkle() {
  SparkleImage image{};
  std::vector<uint8_t> block = {22, 0, 52, 0};
  for (int row = 0; row < 52; ++row)
    for (int plane = 0; plane < 4; ++plane) block.insert(block.end(), {0xFF, 0xFF, 0xFC});
  for (size_t w = 0; w < block.size() / 2; ++w) image[w] = int16_t(block[2 * w] | block[2 * w + 1] << 8);
  return image;
}

void ExpectWorkAreaEdges(RuntimeRig& r) {
  EXPECT_EQ(r.Px(320, 34), 0) << "top edge";
  EXPECT_EQ(r.Px(5, 200), 0) << "left edge";
  EXPECT_EQ(r.Px(320, 342), 7) << "bottom edge";
  EXPECT_EQ(r.Px(635, 200), 7) << "right edge";
}

TEST(Showpanl, EmptyListInModeZeroIsTheBareWorkAreaBox) {
  RuntimeRig r;
  r.rt().tb.field.panel_menu_bar = "\xBAMenu\xB3Item\xB1KEY";
  SHOWPANL(r.rt(), 0);
  EXPECT_EQ(r.Px(320, 200), 8);
  EXPECT_EQ(r.Px(6, 35), 8);
  ExpectWorkAreaEdges(r);
  EXPECT_EQ(r.Px(320, 20), 0) << "no menu bar without a framed panel";
  EXPECT_EQ(r.Px(2, 2), 0) << "nothing outside the box";
  EXPECT_FALSE(r.m().mouse.Visible());
  EXPECT_EQ(r.m().gfx.Clip().x1, 0) << "the clip is removed";
  EXPECT_EQ(r.m().gfx.Clip().y2, 349);
}

TEST(Showpanl, PaintRuleInEveryMode) {
  // A blue box with borders of colour 4 in the work area, then a paint in 4.
  const std::string box = "02" "100" "100" "200" "300" "001" "04" "04";
  struct Sample {
    int x, y;
    uint8_t colour;
  };
  struct Case {
    const char* label;
    int16_t mode;
    std::vector<std::string> lines;
    std::vector<Sample> samples;
  } cases[] = {
      // First element: the whole work area box in the colour, x and y unused.
      {"mode 0, first", 0, {"01000000 4"}, {{320, 200, 4}, {6, 35, 4}, {634, 341, 4}, {320, 34, 0}, {320, 342, 7}}},
      {"mode 2, first", 2, {"01000000 4"}, {{320, 200, 4}, {320, 34, 0}, {320, 342, 7}, {5, 200, 0}}},
      {"PAINT, mode 0, first", 0, {"PAINT ( 0, 0), 4"}, {{320, 200, 4}, {320, 342, 7}}},
      // Any other: a fill from its point, held inside the work area.
      {"mode 0, inside the box", 0, {box, "01150150 4"}, {{150, 150, 4}, {320, 250, 8}, {320, 342, 7}, {320, 34, 0}}},
      {"mode 0, outside the box", 0, {box, "01050050 4"}, {{150, 150, 1}, {320, 250, 4}, {6, 35, 4}, {320, 342, 7},
                                                           {320, 34, 0}, {2, 2, 0}, {639, 349, 0}}},
      {"mode 2, outside the box", 2, {box, "01050050 4"}, {{150, 150, 1}, {320, 250, 4}, {2, 2, 0}}},
      // NOOP at index 1 takes the first place: the paint is an ordinary fill.
      {"NOOP first", 0, {"NOOP", "01050050 4"}, {{320, 250, 4}, {320, 342, 7}, {320, 34, 0}, {2, 2, 0}}},
      // A requester fills anywhere on the screen.
      {"mode 1", 1, {"01320100 5"}, {{0, 0, 5}, {639, 349, 5}, {320, 100, 5}}},
      {"mode 1, bounded", 1, {box, "01150150 4"}, {{150, 150, 4}, {320, 250, 0}}},
      // Colours 16 and above draw nothing in any mode.
      {"16, mode 0, first", 0, {"0100000016"}, {{320, 200, 8}}},
      {"17, mode 0, later", 0, {box, "0105005017"}, {{320, 250, 8}, {150, 150, 1}}},
      {"16, mode 1", 1, {"0132010016"}, {{320, 100, 0}}},
      {"PAINT 17, mode 2", 2, {"PAINT ( 320, 100), 17"}, {{320, 100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RuntimeRig r;
    if (c.mode == 1)
      r.RequesterElements(c.lines);
    else
      r.Elements(c.lines);
    SHOWPANL(r.rt(), c.mode);
    for (const Sample& s : c.samples) EXPECT_EQ(r.Px(s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
  }
}

TEST(Showpanl, ListRangesOfTheModes) {
  const std::string line = "13" "100" "100" "200" "100" "14";  // a yellow line at y 100
  {
    SCOPED_TRACE("modes 0 and 2 include the slot at the count");
    for (int16_t mode : {0, 2}) {
      RuntimeRig r;
      r.rt().elements[1] = line;
      r.rt().element_count = 1;
      SHOWPANL(r.rt(), mode);
      EXPECT_EQ(r.Px(150, 100), 14) << "mode " << mode;
    }
  }
  {
    SCOPED_TRACE("mode 1 stops before the count");
    RuntimeRig r;
    r.rt().requester_elements[1] = line;
    r.rt().requester_element_count = 1;
    SHOWPANL(r.rt(), 1);
    EXPECT_EQ(r.Px(150, 100), 0);
    r.rt().requester_element_count = 2;
    SHOWPANL(r.rt(), 1);
    EXPECT_EQ(r.Px(150, 100), 14);
  }
  {
    SCOPED_TRACE("a count beyond the list stays in it");
    RuntimeRig r;
    r.rt().element_count = 30000;
    r.rt().requester_element_count = 30000;
    SHOWPANL(r.rt(), 0);
    SHOWPANL(r.rt(), 1);
  }
}

TEST(Showpanl, WorkAreaClipCutsLinesButNotPanels) {
  RuntimeRig r;
  r.Elements({"13" "000" "020" "639" "020" "14",        // a line above the work area
              "14" "320" "040" "030" "13",               // a circle crossing its top
              "02" "010" "600" "060" "639" "004" "15" "15"});  // a panel past its right edge
  SHOWPANL(r.rt(), 2);
  EXPECT_EQ(r.Px(320, 20), 0) << "line outside the clip";
  EXPECT_EQ(r.Px(320, 40 + Gfx::CircleYRadius(30)), 13) << "circle bottom inside";
  EXPECT_EQ(r.Px(320, 40 - Gfx::CircleYRadius(30)), 0) << "circle top outside";
  EXPECT_EQ(r.Px(620, 20), 4) << "panel fills write the screen directly";
  RuntimeRig unclipped;
  unclipped.RequesterElements({"13" "000" "020" "639" "020" "14"});
  SHOWPANL(unclipped.rt(), 1);
  EXPECT_EQ(unclipped.Px(320, 20), 14) << "a requester is not clipped";
}

TEST(Showpanl, FrameBoxesAndThePanelMenuBar) {
  const std::string bar = "\xBA" "File\xB3Open\xB1OPEN\xB3Quit\xB1QUIT";
  const std::string first = "03" "050" "020" "150" "300" "009" "07" "00";
  const std::string second = "03" "180" "100" "300" "500" "009" "07" "00";
  struct Case {
    const char* label;
    int16_t mode;
    std::vector<std::string> lines;
    int16_t close_x, close_y, help_x, help_y;
    bool bar;
  } cases[] = {
      {"the last framed panel wins", 0, {first, second}, 99, 179, 480, 179, true},
      {"mode 2", 2, {first, second}, 99, 179, 480, 179, true},
      {"CALL BIGPANEL as code 03", 0, {"CALL BIGPANEL( 10, 10, 100, 200, 9, 7, 0)"}, 9, 9, 180, 9, true},
      {"left edge at x 1: close box x 0, no bar", 0, {"03" "050" "001" "150" "300" "009" "07" "00"}, 0, 49, 280,
       49, false},
      {"a requester never draws the bar", 1, {second}, 99, 179, 480, 179, false},
      {"no framed panel", 0, {"02" "180" "100" "300" "500" "009" "07" "00"}, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RuntimeRig r, want;
    r.rt().tb.field.panel_menu_bar = bar;
    r.rt().tb.field.close_box_x = 77;  // zeroed at the start of every call
    if (c.mode == 1)
      r.RequesterElements(c.lines);
    else
      r.Elements(c.lines);
    SHOWPANL(r.rt(), c.mode);
    EXPECT_EQ(r.rt().tb.field.close_box_x, c.close_x);
    EXPECT_EQ(r.rt().tb.field.close_box_y, c.close_y);
    EXPECT_EQ(r.rt().tb.field.help_box_x, c.help_x);
    EXPECT_EQ(r.rt().tb.field.help_box_y, c.help_y);
    // The same picture without the bar, plus the bar drawn where it belongs.
    want.rt().tb.field.panel_menu_bar.clear();
    if (c.mode == 1)
      want.RequesterElements(c.lines);
    else
      want.Elements(c.lines);
    SHOWPANL(want.rt(), c.mode);
    if (c.bar) {
      std::string keyword;
      MENUBAR(want.t(), bar, int16_t(c.close_y + 1), int16_t(c.close_x + 1), 0, int16_t(c.help_x + 20), 1, keyword);
    }
    EXPECT_EQ(test::FirstDifference(r.Screen(), want.Screen()), "");
  }
}

TEST(Showpanl, SparklersOnlyInModeZeroClippedToTheWorkArea) {
  for (int16_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    RuntimeRig r;
    r.t().sparkles.images[1] = SolidSparkle();
    r.t().sparkles.images[0] = {};  // image 1 is not the one drawn
    auto& s = r.rt().sparklers;
    s[1] = "200, 200";  // index 1 is never read
    s[2] = "320, 200";
    s[3] = "";  // empty entries are skipped
    s[4] = "100, 40";  // reaches above the work area
    s[5] = "500, 100";  // beyond the count
    r.rt().sparkler_count = 4;
    SHOWPANL(r.rt(), mode);
    // Modes 1 and 2 draw no work area box either: the screen stays 0.
    const uint8_t lit = mode == 0 ? 15 : 0, work = mode == 0 ? 8 : 0;
    EXPECT_EQ(r.Px(310, 175), lit) << "top-left of the cell at (320, 200)";
    EXPECT_EQ(r.Px(331, 226), lit) << "bottom-right of the cell";
    EXPECT_EQ(r.Px(332, 226), work) << "just right of it";
    EXPECT_EQ(r.Px(100, 50), lit);
    EXPECT_EQ(r.Px(100, 34), 0) << "the top edge is redrawn over it";
    EXPECT_EQ(r.Px(100, 20), 0) << "above the work area: clipped";
    EXPECT_EQ(r.Px(200, 200), work) << "entry 1";
    EXPECT_EQ(r.Px(500, 100), work) << "entry past the count";
  }
}

TEST(Showpanl, MusicElementsPlayWithTheirFlags) {
  RuntimeRig r;
  // The installation's own tune, copied into the panel's folder.
  std::filesystem::copy_file(std::string(QVX_SUITE_DATA_DIR) + "/Quorzone.MOD", r.Path("QUORZONE.MOD"),
                             std::filesystem::copy_options::overwrite_existing);
  r.Elements({"11" "QUORZONE" "100"});
  SHOWPANL(r.rt(), 0);
  EXPECT_EQ(r.rt().music_flags, (std::array<int16_t, 3>{1, 0, 0}));
  EXPECT_EQ(MODPLAYQ(r.t()), -1) << "the tune plays";
  EXPECT_EQ(MODONCEQ(r.t()), -1) << "once";
  // A stop element stops it; a missing tune stays silent.
  r.rt().elements[1] = "11" "QUORZONE" "001";
  SHOWPANL(r.rt(), 0);
  EXPECT_EQ(MODPLAYQ(r.t()), 0);
  EXPECT_EQ(r.rt().music_flags, (std::array<int16_t, 3>{0, 0, 1}));
  r.rt().elements[1] = "11" "NOSUCH  " "010";
  SHOWPANL(r.rt(), 0);
  EXPECT_EQ(MODPLAYQ(r.t()), 0);
}

// A 16 x 8 PCX picture, every pixel colour 12.
std::string SolidPcx() {
  std::string f(128, '\0');
  f[0] = 0x0A, f[1] = 5, f[2] = 1, f[3] = 1;
  f[8] = 15, f[10] = 7;  // last column, last row
  f[65] = 4, f[66] = 2;  // planes, bytes per plane line
  for (int row = 0; row < 8; ++row) f += std::string("\x00\x00\x00\x00\xC1\xFF\xC1\xFF\xC1\xFF\xC1\xFF", 12);
  return f;
}

// A picture element makes the engine call its columns say, once more on
// every call; the engines' own drawing is theirs.
TEST(Showpanl, PictureElementsCallTheirEngines) {
  using Draw = std::function<void(Toolbox&)>;
  struct Case {
    const char* label;
    std::string line;
    Draw want;
  } cases[] = {
      {"PCX, mode digit 3: the work area and origin (0, 35), engine mode 0",
       "09" "SOLID   " "100" "100" "200" "200" "0300" "0300" "3",
       [](Toolbox& t) {
         int16_t x1 = 6, y1 = 35, x2 = 634, y2 = 341, ox = 0, oy = 35, mode = 0;
         PCXVIEW(t, std::string("SOLID.PCX\0", 10), x1, y1, x2, y2, ox, oy, mode);
       }},
      {"PCX, mode digit 0: the columns", "09" "SOLID   " "100" "100" "110" "200" "0095" "0098" "0",
       [](Toolbox& t) {
         int16_t x1 = 100, y1 = 100, x2 = 110, y2 = 200, ox = 95, oy = 98, mode = 0;
         PCXVIEW(t, std::string("SOLID.PCX\0", 10), x1, y1, x2, y2, ox, oy, mode);
       }},
      {"GIF, the columns", "10" "P203X61 " "020" "050" "300" "120" "0010" "0040" "0",
       [](Toolbox& t) { GIFVIEW(t, std::string("P203X61.GIF\0", 12), 10, 40, 20, 50, 300, 120, 0); }},
      {"GIF, mode digit 3", "10" "P203X61 " "020" "050" "300" "120" "0010" "0040" "3",
       [](Toolbox& t) { GIFVIEW(t, std::string("P203X61.GIF\0", 12), 0, 35, 6, 35, 634, 341, 0); }},
  };
  const std::string gif = test::ReadFile(std::string(QVX_TOOLBOX_TEST_DATA) + "/p203x61.gif");
  ASSERT_FALSE(gif.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RuntimeRig got, want;
    for (RuntimeRig* r : {&got, &want}) {
      r->Write("SOLID.PCX", SolidPcx());
      r->Write("P203X61.GIF", gif);
    }
    got.RequesterElements({c.line});
    SHOWPANL(got.rt(), 1);  // no clip, nothing around the lines
    c.want(want.t());
    EXPECT_EQ(test::FirstDifference(got.Screen(), want.Screen()), "");
    int lit = 0;
    for (int y = 35; y < 342; ++y)
      for (int x = 6; x < 635; ++x) lit += got.Px(x, y) != 0;
    EXPECT_GT(lit, 0) << "the file was found and drawn";
  }
  {
    SCOPED_TRACE("missing files are passed over");
    RuntimeRig r;
    const uint32_t heap = r.m().dos.FarHeapBytes();
    r.Elements({"09" "NONE    " "100" "100" "110" "200" "0095" "0098" "0",
                "10" "NONE    " "100" "100" "110" "200" "0095" "0098" "0", "13" "100" "300" "200" "300" "14"});
    SHOWPANL(r.rt(), 2);
    EXPECT_EQ(r.Px(150, 300), 14) << "the line after them";
    EXPECT_GE(r.m().dos.FarHeapBytes(), heap) << "the far heap lent for the GIF comes back";
  }
}

// The far heap lent to the decoder comes back, and no more: DOS keeps what
// it had free before for the menu bar's save blocks and the player.
TEST(Showpanl, AGifElementLeavesDosTheMemoryItHad) {
  RuntimeRig r;
  r.Write("P203X61.GIF", test::ReadFile(std::string(QVX_TOOLBOX_TEST_DATA) + "/p203x61.gif"));
  r.m().dos.SetMem(-20000);
  const uint16_t free_before = r.m().dos.LargestFreeBlock();
  ASSERT_GT(free_before, 0);
  r.Elements({"10" "P203X61 " "020" "050" "300" "120" "0010" "0040" "0"});
  SHOWPANL(r.rt(), 0);
  EXPECT_NE(r.Px(30, 60), 8) << "the picture was drawn";
  EXPECT_EQ(r.m().dos.LargestFreeBlock(), free_before);
}

}  // namespace
}  // namespace qvx
