// The pointer editor's window run whole, headless, from scripts.
#include <gtest/gtest.h>

#include <string>

#include "arrowkit_rig.h"
#include "platform/frontend/png.h"
#include "platform/frontend/shown_picture.h"
#include "platform/mouse/mouse.h"
#include "toolbox/pointer.h"

namespace qvx {
namespace {

using namespace test;

class Window : public ArrowkitRun {};

// The pointer file of 32 mask words and a hot spot.
std::string PointerBytes(int hx, int hy, const std::array<uint16_t, 32>& words) {
  std::string b = {char(hx), char(hy)};
  for (uint16_t w : words) {
    b += char(w & 0xFF);
    b += char(w >> 8);
  }
  return b + "\r\n";
}

std::array<uint16_t, 32> Transparent() {
  std::array<uint16_t, 32> w{};
  for (int i = 0; i < 16; ++i) w[size_t(i)] = 0xFFFF;
  return w;
}

TEST_F(Window, NewWindowIsTransparentAndSavesSo) {
  Run("move 200 250\nwait 5\n" + SaveAs("EMPTY"));
  for (int c : {0, 7, 15})
    for (int r : {0, 9, 15}) {
      EXPECT_EQ(CellColour(c, r), 7) << c << "," << r;
      EXPECT_EQ(Px(120 + 6 * c, 90 + 6 * r + 3), 8);  // the grid line on its left
    }
  for (int y = 91; y <= 106; ++y)
    for (int x = 221; x <= 236; ++x) ASSERT_EQ(Px(x, y), 7) << "preview " << x << "," << y;
  EXPECT_EQ(Read("EMPTY.PTR"), PointerBytes(0, 0, Transparent()));
}

TEST_F(Window, DrawnPointerFileBytes) {
  // Row 0: white, black, inverted, then a white cell made transparent
  // again; the hot spot on cell (4, 3); row 15 black at its right end.
  Run("wait 3\n" + Click(kWhite) + Click(Cell(0, 0)) + Click(Cell(3, 0)) + Click(kBlack) + Click(Cell(1, 0)) +
      Click(Cell(15, 15)) + Click(kInverted) + Click(Cell(2, 0)) + Click(kTransparent) + Click(Cell(3, 0)) +
      Click(kHotSpot) + Click(Cell(4, 3)) + SaveAs("DRAWN"));
  std::array<uint16_t, 32> w = Transparent();
  w[0] = 0x3FFF;   // screen row 0: cells 0 and 1 clear
  w[15] = 0xFFFE;  // screen row 15: cell 15 clear
  w[16] = 0xA000;  // cursor row 0: cells 0 (white) and 2 (inverted)
  EXPECT_EQ(Read("DRAWN.PTR"), PointerBytes(5, 4, w));
  struct Sample {
    const char* what;
    int x, y;
    uint8_t colour;
  } samples[] = {
      {"white cell", 123, 93, 15},          {"black cell", 129, 93, 0},
      {"inverted cell", 135, 93, 12},       {"transparent again", 141, 93, 7},
      {"its grid line redrawn", 138, 93, 8}, {"preview white", 221, 91, 15},
      {"preview black", 222, 91, 0},        {"preview inverted", 223, 91, 12},
      {"preview transparent", 224, 91, 7},  {"hot-spot outline", 145, 109, 3},
      {"outline's inside", 147, 111, 7},
  };
  for (const Sample& s : samples) EXPECT_EQ(Px(s.x, s.y), s.colour) << s.what;
}

TEST_F(Window, DraggingPaintsALineAndTheHotSpotModeOnlyMovesItsMark) {
  std::string drag = "move " + Cell(0, 5) + "\ndown L\nwait 2\n";
  for (int x = 123; x <= 165; x += 3) drag += "move " + std::to_string(x) + " 123\n";
  drag += "up L\nwait 2\n";
  Run("wait 3\n" + Click(kWhite) + drag + Click(kHotSpot) + Click(Cell(3, 3)) + Click(Cell(6, 2)));
  const PointerEditor& e = editor();
  for (int c = 0; c < 16; ++c) {
    const bool painted = c <= 7;
    EXPECT_EQ(e.image[size_t(16 * 5 + c)], painted ? '0' : '1') << c;
    EXPECT_EQ(e.image[size_t(256 + 16 * 5 + c)], painted ? '1' : '0') << c;
    EXPECT_EQ(CellColour(c, 5), painted ? 15 : 7) << c;
  }
  // The mark moved from (3, 3) to (6, 2); no mask bit changed outside row 5.
  EXPECT_EQ(e.hot_x, 7);
  EXPECT_EQ(e.hot_y, 3);
  EXPECT_EQ(Px(120 + 6 * 6 + 1, 90 + 6 * 2 + 1), 3);
  EXPECT_EQ(Px(120 + 6 * 3 + 1, 90 + 6 * 3 + 1), 7);
  EXPECT_EQ(Px(120 + 6 * 3, 90 + 6 * 3 + 2), 8);  // the old cell's grid line stays
  EXPECT_EQ(Px(119, 89), 0);  // no mark before the first: the grid box's corner untouched
  std::string rest = e.image;
  for (int c = 0; c < 16; ++c) rest[size_t(16 * 5 + c)] = '1', rest[size_t(256 + 16 * 5 + c)] = '0';
  EXPECT_EQ(rest, NewPointerImage());
}

TEST_F(Window, DefaultShowsTheArrowAndSavesItsHotSpot) {
  Run("wait 3\n" + Click(kDefault) + SaveAs("ARROW"));
  std::string arrow, block;
  int16_t hx = 0, hy = 0;
  PTRARROW(arrow, hx, hy);
  SETPTR(arrow, hx, hy, block);
  EXPECT_EQ(editor().image, arrow);
  EXPECT_EQ(Read("ARROW.PTR"), block + "\r\n");
  EXPECT_EQ(Read("ARROW.PTR").substr(0, 2), std::string("\x03\x02", 2));
  EXPECT_EQ(Px(120 + 12 + 1, 90 + 6 + 1), 3);  // the outline on cell (2, 1)
  EXPECT_EQ(CellColour(1, 0), 0);       // the arrow's black edge
  EXPECT_EQ(CellColour(2, 1), 15);      // its white inside
  EXPECT_EQ(CellColour(12, 8), 7);
}

TEST_F(Window, SaveThenLoadGivesTheSamePointerBack) {
  Run("wait 3\n" + Click(kInverted) + Click(Cell(9, 9)) + Click(kBlack) + Click(Cell(10, 12)) + Click(kHotSpot) +
      Click(Cell(9, 9)) + SaveAs("ROUND") + Click(kNew) + Click(kLoad) + "wait 10\nkey ENTER\nwait 10\n");
  const PointerEditor& e = editor();
  std::string expected = NewPointerImage();
  expected[16 * 9 + 9] = '1', expected[256 + 16 * 9 + 9] = '1';
  expected[16 * 12 + 10] = '0';
  EXPECT_EQ(e.image, expected);
  EXPECT_EQ(e.hot_x, 10);
  EXPECT_EQ(e.hot_y, 10);
  EXPECT_EQ(e.last_name, "ROUND   ");
  EXPECT_EQ(CellColour(9, 9), 12);
  EXPECT_EQ(CellColour(10, 12), 0);
  EXPECT_EQ(Px(120 + 54 + 1, 90 + 54 + 1), 3);
  EXPECT_FALSE(Exists("NEWTEMP.$$$"));
  EXPECT_FALSE(Exists("TEMPLIST.$$$"));
}

// A file copied through DOS often ends in an end-of-file byte; the first
// record is the pointer whatever follows it.
TEST_F(Window, ALongerPointerFileLoadsItsFirstRecord) {
  std::array<uint16_t, 32> w = Transparent();
  w[3] = 0x0FFF, w[16 + 3] = 0xF000;  // row 3: four white cells
  const std::string file = PointerBytes(5, 4, w) + "\x1A";
  Write("COPIED.PTR", file);
  Run("wait 3\n" + Click(kLoad) + "wait 10\nkey ENTER\nwait 10\n");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(editor().last_name, "COPIED  ");
  EXPECT_EQ(editor().hot_x, 5);
  EXPECT_EQ(editor().hot_y, 4);
  for (int c : {0, 3}) EXPECT_EQ(CellColour(c, 3), 15) << c;
  EXPECT_EQ(CellColour(4, 3), 7);
  EXPECT_EQ(Read("COPIED.PTR"), file);
}

// Files of the listing's names left read-only in the folder hold an older
// list; Load beeps and shows an empty one, or none when it can write none.
TEST_F(Window, ALoadListThatCannotBeMadeAfreshIsEmpty) {
  const std::string stale_listing = " Directory of C:\\\r\n\r\nSTALE    PTR            68 06-15-94  10:00a\r\n";
  const std::string stale_list = "0000000201" + std::string(29, ' ') + "\r\nSTALE    PTR       68  06-15-94" + "00000000\r\n";
  struct Case {
    const char* label;
    bool listing, list;  // read-only TEMPLIST.$$$, NEWTEMP.$$$
    bool shown;          // an empty list is shown
  } cases[] = {
      {"an old listing", true, false, true},
      {"an old list", false, true, true},
      {"both", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* name : {"TEMPLIST.$$$", "NEWTEMP.$$$"})
      if (Exists(name)) {
        fs::permissions(dir_ / name, fs::perms::owner_all);
        fs::remove(dir_ / name);
      }
    Write("FRESH.PTR", PointerBytes(1, 1, Transparent()));
    Write("STALE.PTR", PointerBytes(2, 2, Transparent()));
    if (c.listing) Write("TEMPLIST.$$$", stale_listing);
    if (c.list) Write("NEWTEMP.$$$", stale_list);
    for (const char* name : {"TEMPLIST.$$$", "NEWTEMP.$$$"})
      if (Exists(name)) fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::group_read);
    Run("wait 3\n" + Click(kLoad) + "wait 10\nshot list.png\nkey ENTER\nwait 10\nkey ESC\nwait 10\n");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(editor().last_name, "") << "nothing picked";
    EXPECT_EQ(editor().hot_x, 0);
    // The list window's first row: empty, or no window over the desktop.
    PngImage shot = ReadPng((dir_ / "list.png").string());
    ASSERT_TRUE(shot.error.empty()) << shot.error;
    EXPECT_EQ(shot.At(330, 122) == 0x0000AAu, c.shown) << "the list area";
    if (c.shown) {
      int lit = 0;
      for (int y = 76; y <= 88; ++y)
        for (int x = 200; x < 440; ++x) lit += shot.At(x, y) == 0xFFFFFFu;
      EXPECT_EQ(lit, 0) << "no entry shown";
    }
    // The old files are left as they were, and no list of this Load stays.
    if (c.listing) {
      EXPECT_EQ(Read("TEMPLIST.$$$"), stale_listing);
    }
    if (c.list) {
      EXPECT_EQ(Read("NEWTEMP.$$$"), stale_list);
    }
    EXPECT_EQ(Exists("TEMPLIST.$$$"), c.listing);
    EXPECT_EQ(Exists("NEWTEMP.$$$"), c.list);
  }
}

TEST_F(Window, SaveDialogActsOnlyOnItsButtons) {
  // Leaving the field elsewhere runs it again; an empty and a refused name
  // beep and keep the dialog; Cancel leaves without a file.
  Run("wait 3\n" + Click(kSave) + "wait 5\n" + Click("200 200") + "wait 3\n" + Click(kAccept) + "wait 3\n" +
      Type("A*B", kTypeAfter) + Click(kAccept) + "wait 3\nkey BKSP\nkey BKSP\nkey BKSP\n" + Type("GOOD", kTypeAfter) +
      Click("300 225") + "wait 3\nshot dialog.png\n" + Click(kCancel) + "wait 5\n");
  EXPECT_EQ(Beeps(), 2);
  EXPECT_FALSE(Exists("GOOD.PTR"));
  EXPECT_EQ(editor().last_name, "GOOD");
  EXPECT_TRUE(Exists("dialog.png"));  // the dialog was still open then
  EXPECT_EQ(Px(200, 250), 8);         // and is gone now: the desktop again
  Run("wait 3\n" + Click(kSave) + "wait 5\n" + Type("KEPT", kTypeAfter) + Click("110 167") +
      "wait 5\n");  // its close box
  EXPECT_EQ(Beeps(), 0);
  EXPECT_FALSE(Exists("KEPT.PTR"));
}

TEST_F(Window, RightButtonDoesNothing) {
  std::string script = "wait 3\n" + Click(kWhite);
  for (const std::string& at : {Cell(3, 3), kExit, kCloseBox, kNew, kSave, kDefault})
    script += "move " + at + "\ndown R\nwait 3\nup R\nwait 2\n";
  Run(script);
  EXPECT_TRUE(run_.exit.script_ended);
  EXPECT_EQ(editor().image, NewPointerImage());
  EXPECT_EQ(editor().hot_x, 0);
  EXPECT_EQ(CellColour(3, 3), 7);
}

TEST_F(Window, TestMakesTheDriversPointerTheDrawnOne) {
  Run("wait 3\n" + Click(kWhite) + Click(Cell(0, 0)) + Click(Cell(1, 1)) + Click(Cell(2, 2)) + Click(kInverted) +
      Click(Cell(5, 1)) + Click(Cell(6, 1)) + Click(kBlack) + Click(Cell(0, 4)) + Click(Cell(15, 15)) +
      Click(kHotSpot) + Click(Cell(1, 1)) + Click(kTest) + "move 300 280\nwait 5\nshot tried.png\n");
  const PointerEditor& e = editor();
  const MouseDriver& d = run_.machine->mouse;
  ASSERT_TRUE(d.Visible());
  EXPECT_EQ(d.HotX(), 2);
  EXPECT_EQ(d.HotY(), 2);
  for (int r = 0; r < 16; ++r) {
    uint16_t screen = 0, cursor = 0;
    for (int c = 0; c < 16; ++c) {
      screen = uint16_t(screen << 1 | (e.image[size_t(16 * r + c)] == '1'));
      cursor = uint16_t(cursor << 1 | (e.image[size_t(256 + 16 * r + c)] == '1'));
    }
    EXPECT_EQ(d.ScreenMask()[size_t(r)], screen) << r;
    EXPECT_EQ(d.CursorMask()[size_t(r)], cursor) << r;
  }
  // The composed picture: each pointer pixel is the screen through the masks.
  ShownPicture shown;
  shown.Compose(run_.machine->video, d);
  int differing = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      const int x = 300 - 2 + c, y = 280 - 2 + r;
      const uint8_t want = ComposePointerPixel(Px(x, y), e.image[size_t(16 * r + c)] == '1',
                                               e.image[size_t(256 + 16 * r + c)] == '1');
      differing += shown.Indexes()[size_t(640 * y + x)] != want;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(shown.Indexes()[size_t(640 * 278 + 298)], 15);  // cell (0, 0) white over the desktop
  EXPECT_EQ(shown.Indexes()[size_t(640 * 279 + 303)], 8 ^ 15);  // cell (5, 1) inverted
}

}  // namespace
}  // namespace qvx
