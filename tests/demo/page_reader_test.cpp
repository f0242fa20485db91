// The page reader on small pages written for each case: the first paint,
// the pictures' modes, the definitions drawn as pictures, the menu bar
// along the last frame, the 300-line bound, and the music control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/tarstour.h"
#include "panel_runtime/element_lines.h"
#include "tests/support/rig.h"
#include "toolbox/buttons.h"
#include "toolbox/font_file.h"
#include "toolbox/menubar.h"
#include "toolbox/mod/interface.h"

namespace qvx {
namespace {

// Fills the leading values of an element and leaves the rest at their defaults. There is no bounds
// check, so v must not be longer than the element's own array.
Element Make(ElementKind kind, std::vector<int16_t> v, std::string name = {}) {
  Element e;
  e.kind = kind;
  for (size_t i = 0; i < v.size(); ++i) e.v[i] = v[i];
  e.name = std::move(name);
  return e;
}
// Goes through the toolbox's own line writer, so the test pages follow the element format without
// spelling out its columns.
std::string Line(ElementKind kind, std::vector<int16_t> v, std::string name = {}) {
  return WriteElementLine(Make(kind, std::move(v), std::move(name)));
}

class PageReader : public ::testing::Test {
 protected:
  // d_ is built on the machine inside rig_, so rig_ must be declared first.
  PageReader() : rig_(ReaderSetup()), d_(rig_.m()) {}
  // Static because it runs while the fixture's members are still being built. The music test also
  // calls it, to build rigs with another machine configuration.
  static test::RigSetup ReaderSetup() {
    test::RigSetup s = test::Rig::Setup(Variant::kDemo);
    s.scratch = true;
    return s;
  }
  // A page file of these lines after its header and link lines.
  bool Show(const std::vector<std::string>& lines, const std::string& name = "page.pan") {
    // The name is padded to eight characters and followed by the date and the time. These two
    // lines count towards the 300-line bound but not as statements.
    std::string file = "*page    94061510:00:00\r\n&        00\r\n";
    for (const std::string& l : lines) file += l + "\r\n";
    rig_.Write(name, file);
    return READPANL(d_, name);
  }
  void Install(const std::string& from, const std::string& name) {
    rig_.Write(name, test::ReadFile(from + "/" + name));
  }
  uint8_t Px(int x, int y) const { return rig_.Px(x, y); }
  // Fills all 640 by 350 pixels, so that a test can tell what a page drew from what it left alone.
  void Clear(int colour) { rig_.m().gfx.Line(0, 0, 639, 349, colour, LineKind::kFilledBox); }

  test::Rig rig_;
  Tarstour d_;
};

TEST_F(PageReader, TheFirstPaintFillsTheScreenALaterOneFloodsFromItsPoint) {
  ASSERT_TRUE(Show({Line(ElementKind::kPaint, {0, 0, 2})}));
  EXPECT_EQ(Px(320, 175), 2);
  EXPECT_EQ(Px(639, 349), 2);
  EXPECT_EQ(Px(5, 0), 0) << "the screen panel's top edge";

  Clear(0);
  // The panel's fill colour 16 draws no face, which leaves the inside at 0 for the flood to fill.
  // Its border has colour 4, the colour of the paint, and that is where the flood stops.
  ASSERT_TRUE(Show({Line(ElementKind::kSmallPanel, {100, 100, 200, 200, 16, 4, 4}),
                    Line(ElementKind::kPaint, {150, 150, 4})}));
  EXPECT_EQ(Px(150, 150), 4);
  EXPECT_EQ(Px(101, 199), 4) << "up to the border of its colour";
  EXPECT_EQ(Px(99, 150), 0) << "not past it";
  EXPECT_EQ(Px(320, 300), 0);
}

TEST_F(PageReader, APaintOfNoColourDrawsNothingAndTheHeaderIsNoStatement) {
  Clear(5);
  // The paint of colour 16 uses up the place of the first statement without filling anything. The
  // paint of colour 3 then floods from (10, 10), and with the screen all in colour 5 nothing stops
  // it before the edges.
  ASSERT_TRUE(Show({Line(ElementKind::kPaint, {0, 0, 16}), "NOOP", Line(ElementKind::kPaint, {10, 10, 3})}));
  EXPECT_EQ(Px(320, 175), 3) << "the third statement floods the screen of colour 5";
  // Two paints and the NOOP make three. An unknown line counts as a statement, while the header
  // and link lines do not.
  EXPECT_EQ(d_.reader.statements, 3);
}

TEST_F(PageReader, PictureModesFullScreenOrInTheWindow) {
  Install(QVX_TOOLBOX_TEST_DATA, "pic13x7.pcx");
  const std::string raster = test::ReadFile(std::string(QVX_TOOLBOX_TEST_DATA) + "/pic13x7.pcx.idx");
  // The raster file holds one hexadecimal digit a pixel, 13 to a row and then a line end, hence
  // the stride of 14. Pixel (3, 2) is the character at 2 * 14 + 3 = 31.
  auto image = [&](int c, int r) { return int(std::stoi(raster.substr(size_t(r) * 14 + size_t(c), 1), nullptr, 16)); };
  struct Case {
    const char* label;
    int16_t mode;
    int left, top;  // where image pixel (0, 0) lands
  } cases[] = {{"mode 3: full screen", 3, 0, 0}, {"mode 1: full screen too", 1, 0, 0}, {"mode 0: the window", 0, 100, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Clear(9);
    // The first four values are the window, 100-112 by 50-56, which fits the 13 by 7 picture
    // exactly. The next two are its origin, and the last is the mode.
    ASSERT_TRUE(Show({Line(ElementKind::kPcxPicture, {100, 50, 112, 56, 100, 50, c.mode}, "PIC13X7")}));
    // Keeps only the first pixel that differs, so a misplaced picture gives one message instead of
    // up to 91.
    std::string wrong;
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 13; ++col)
        if (Px(c.left + col, c.top + r) != image(col, r) && wrong.empty())
          wrong = "image (" + std::to_string(col) + ", " + std::to_string(r) + ")";
    EXPECT_EQ(wrong, "");
    // Looks at the corner the picture would have had in the other mode: (100, 50) after a
    // full-screen draw, (0, 0) after one in the window.
    EXPECT_EQ(Px(c.left == 0 ? 100 : 0, c.left == 0 ? 50 : 0), 9) << "the other place is untouched";
  }
}

TEST_F(PageReader, AGifPictureIsDecodedIntoItsWindowAtItsOrigin) {
  Install(QVX_TOOLBOX_TEST_DATA, "pic13x7.gif");
  const std::string raster = test::ReadFile(std::string(QVX_TOOLBOX_TEST_DATA) + "/pic13x7.gif.idx");
  Clear(9);
  // The window 200-205 by 100-103 takes only 6 by 4 of the 13 by 7 pixels. With the origin at
  // (200, 100), screen pixel (203, 102) is image pixel (3, 2).
  ASSERT_TRUE(Show({Line(ElementKind::kGifPicture, {200, 100, 205, 103, 200, 100, 0}, "PIC13X7")}));
  EXPECT_EQ(Px(203, 102), std::stoi(raster.substr(2 * 14 + 3, 1), nullptr, 16));
  EXPECT_EQ(Px(206, 102), 9) << "the window cuts the picture";
}

// The far heap lent to the decoder comes back, and no more: DOS keeps what
// it had free before (the music's module, the menu bar's save blocks).
TEST_F(PageReader, AGifLeavesDosTheMemoryItHad) {
  Install(QVX_TOOLBOX_TEST_DATA, "pic13x7.gif");
  // Takes 20000 bytes from the far heap so that DOS has a free block to measure. Without one, a
  // decoder that gave back too little could go unseen, which is why the size is asserted to be
  // above 0.
  rig_.m().dos.SetMem(-20000);
  const uint16_t free_before = rig_.m().dos.LargestFreeBlock();
  ASSERT_GT(free_before, 0);
  ASSERT_TRUE(Show({Line(ElementKind::kGifPicture, {200, 100, 205, 103, 200, 100, 0}, "PIC13X7")}));
  EXPECT_EQ(rig_.m().dos.LargestFreeBlock(), free_before);
}

TEST_F(PageReader, DefinitionLinesAreDrawnAsPictures) {
  Install(QVX_SUITE_DATA_DIR, "TARSMAIL.ICO");
  // After the type and the padded name come colour 01, length 10, x 100 and y 050. The numbers sit
  // in fixed columns, so their leading zeros are needed.
  const std::string field = "50" + NameField("NAME", 15) + "01" + "10" + "100" + "050" + std::string(20, ' ') + "00" +
                            "000000000000";
  const std::string sw = "51" + NameField("SW", 15) + "15" + "200" + "080";
  // The numbers are colour 7, width 100, height 20, x 300 and y 200, whereas the field and switch
  // records go straight from their own attributes to x and y.
  const std::string button = "52" + NameField("OK", 20) + "07" + "100" + "020" + "300" + "200" +
                             std::string(20, ' ') + std::string(37, ' ');
  const std::string icon = "53" + NameField("TARSMAIL", 8) + "400" + "250" + std::string(15, ' ') + std::string(37, ' ');
  Clear(9);
  ASSERT_TRUE(Show({field, sw, button, icon, "90EVENT", "SET SPARKLER( 10 , 10 )"}));
  // The field box (100, 50)-(184, 61): colour 1, top and left 0, bottom and right 7.
  EXPECT_EQ(Px(101, 51), 1);
  EXPECT_EQ(Px(100, 55), 0);
  EXPECT_EQ(Px(184, 61), 7);
  EXPECT_EQ(Px(185, 55), 9);
  // The switch box (200, 80)-(211, 88).
  EXPECT_EQ(Px(205, 84), 15);
  EXPECT_EQ(Px(211, 88), 7);
  EXPECT_EQ(Px(212, 84), 9);
  // The button: its frame 4 to the left and 3 up, its face in colour 7.
  EXPECT_EQ(Px(296, 197), 7) << "the frame's top left";
  EXPECT_EQ(Px(303, 210), 7);
  int16_t cx = 0, cy = 0;
  // Only the position worked out for the two-letter caption is checked here; no pixel of the text
  // is read.
  ButtonCaptionAt(300, 100, 200, 20, 2, cx, cy);
  EXPECT_EQ(cx, 337);
  EXPECT_EQ(cy, 207);
  // The icon button's icon at (400, 250): the letter's white below its flap.
  EXPECT_EQ(Px(400, 250), 7);
  EXPECT_EQ(Px(412, 280), 15);
  EXPECT_EQ(Px(10, 10), 9) << "function and sparkler lines draw nothing";
  // The four definitions, the function line and the sparkler line each count, though the last two
  // draw nothing.
  EXPECT_EQ(d_.reader.statements, 6);
}

// A field named like a circle element ("14", x 100, y 100, radius 50,
// colour 15) is a field box, not a circle.
TEST_F(PageReader, ADefinitionsNameIsNotDrawnAsAnElement) {
  const std::string field = "50" + NameField("1410010005015", 15) + "01" + "02" + "300" + "300" +
                            std::string(20, ' ') + "00" + "000000000000";
  Clear(9);
  ASSERT_TRUE(Show({field}));
  EXPECT_EQ(Px(301, 301), 1) << "the field box";
  EXPECT_EQ(Px(150, 100), 9) << "no circle's right edge";
  EXPECT_EQ(Px(100, 150), 9) << "no circle's bottom";
}

TEST_F(PageReader, AMenuBarLineLiesAlongTheLastFramedPanel) {
  const std::string bar = "54" + std::string(1, kMenuTitleMark) + "File" + kMenuItemMark + "Quit" + kMenuKeywordMark + "QUIT";
  Clear(0);
  // The bar takes its place from the second frame: rows 60 + 16 to 60 + 29, columns 100 - 1 to 500
  // + 1.
  ASSERT_TRUE(Show({Line(ElementKind::kFramedPanel, {20, 30, 50, 200, 9, 0, 7}),
                    Line(ElementKind::kFramedPanel, {60, 100, 200, 500, 9, 0, 7}), bar}));
  // MENUBAR (top 60, left 100, right 500) in its idle look: rows 76-89, columns 99-501.
  EXPECT_EQ(Px(450, 82), 8);
  EXPECT_EQ(Px(501, 82), 0) << "its right edge";
  EXPECT_EQ(Px(450, 92), 9) << "the frame's fill below it";
  // Row 42 is 22 below the first frame's top, just as row 82 is below the second's, so a bar
  // wrongly hung on the first frame would cover this point.
  EXPECT_EQ(Px(150, 42), 9) << "the first frame has none";

  Clear(0);
  ASSERT_TRUE(Show({Line(ElementKind::kSmallPanel, {60, 100, 200, 500, 9, 0, 7}), bar}));
  EXPECT_EQ(Px(450, 82), 9) << "no framed panel: no bar";
}

TEST_F(PageReader, APageOfMoreThan300LinesShowsOnlyTheFirst300) {
  // A line from a point to itself, which colours the single pixel (10, 10).
  const std::string dot = Line(ElementKind::kLine, {10, 10, 10, 10, 14});
  for (int at : {300, 301}) {
    SCOPED_TRACE(at);
    Clear(0);
    // The header and link lines count: lines 3 to at - 1 are fillers.
    std::vector<std::string> lines(size_t(at - 3), "NOOP");
    lines.push_back(dot);
    ASSERT_TRUE(Show(lines));
    EXPECT_EQ(Px(10, 10), at == 300 ? 14 : 0);
  }
}

TEST_F(PageReader, AMissingPageIsReported) { EXPECT_FALSE(READPANL(d_, "nothere.pan")); }

TEST_F(PageReader, SourceFormsAndUnknownLinesDrawNothing) {
  Clear(0);
  // The point (50, 50) lies inside the panel, is where the paint starts and is on the line's
  // diagonal, so any of the three being drawn would change it.
  ASSERT_TRUE(Show({"CALL SMLPANEL( 10, 10, 100, 100, 4, 7, 0)", "PAINT (50, 50), 4", "LINE (0, 0)-(100, 100), 4",
                    "07whatever", "xx"}));
  EXPECT_EQ(Px(50, 50), 0);
}

// The music control takes its rate for both devices.
TEST_F(PageReader, MusicStartsAtTheGivenRateOnEitherDeviceAndStops) {
  Install(QVX_SUITE_DATA_DIR, "Quorzone.MOD");
  for (bool card : {true, false}) {
    SCOPED_TRACE(card ? "Sound Blaster" : "PC speaker");
    MachineConfig config;
    config.sound.sound_blaster = card;
    test::RigSetup s = ReaderSetup();
    s.config = config;
    // The sound device is part of the setup, so each pass needs a fresh rig with its own copy of
    // the module file.
    test::Rig rig(s);
    rig.Write("Quorzone.MOD", test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/Quorzone.MOD"));
    Tarstour d(rig.m());
    std::string name = "Quorzone";
    MODAUDIO(d.t, name, 11000, 0, 1, 0, 0);
    // The name is passed by reference and comes back with the extension and a closing NUL. The NUL
    // is added as a character because a string literal would end before it.
    EXPECT_EQ(name, std::string("Quorzone.MOD") + '\0') << "the caller's name keeps what was added";
    EXPECT_EQ(MODPLAYQ(d.t), -1);
    // The timer divides about 1193182 Hz by a whole number, so 11000 cannot be met exactly: 108
    // gives about 11048 and 109 about 10947, both within the tolerance of 100.
    EXPECT_NEAR(rig.m().clock.Channel0Hz(), 11000, 100);
    std::string none;
    // Stopping uses the same call with the fifth argument cleared and the sixth set, and it needs
    // no name.
    MODAUDIO(d.t, none, 11000, 0, 0, 1, 0);
    EXPECT_EQ(MODPLAYQ(d.t), 0);
  }
}

}  // namespace
}  // namespace qvx
