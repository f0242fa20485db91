/*
 * Drives PICKLIST, a modal list window, with scripted keys and mouse actions and checks what it
 * returns and what it leaves on the screen. A test writes a list file into a scratch directory,
 * builds a Rig with the script and runs the call through Pick, which returns the changed
 * arguments. The script is handed over before the call, because the call returns once the window
 * has closed; what the open window looks like is therefore caught by a "shot" step inside the
 * script and read back as a PNG. ListReader and WriteListFile are also tested directly for the
 * file format. Expected positions derive from the window's top, left, right and bottom edges, with
 * rows 11 pixels apart.
 */
#include "toolbox/picklist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "list_files.h"
#include "platform/frontend/png.h"
#include "tests/support/rig.h"
#include "tests/toolbox/mod_rig.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {
namespace {

using namespace test;

// `n` presses of a key, each given a poll of its own so the buffer never fills.
std::string Keys(const std::string& name, int n) {
  // A count of 0 gives an empty string, so tables can join it to other steps without a special
  // case.
  std::string s;
  for (int i = 0; i < n; ++i) s += test::Key(name, 2);
  return s;
}

// Entries with tails of their own, so the mode result tells them apart.
std::string TailedList(int n, int width = 31) {
  // The header's count takes in the header line itself, hence n + 1 for n entries. A line is
  // `width` characters of text followed by an eight-character tail; width 31 makes lines of 39.
  std::string out = test::Header(n + 1, width) + "\r\n";
  for (int i = 1; i <= n; ++i) {
    char tail[16];
    // "TAIL" and four digits fill the eight tail characters exactly for entry numbers up to 9999.
    std::snprintf(tail, sizeof tail, "TAIL%04d", i);
    out += test::Entry(test::Numbered(n)[size_t(i - 1)], width, tail) + "\r\n";
  }
  return out;
}

// The order of the fields matters: the tables fill this struct by position, as top, left, bottom,
// style, list colour, highlight. The defaults give the window that kR and kB describe, although
// bottom starts at 334 and not at 322, because PICKLIST itself moves it up to whole rows.
struct Window {
  int16_t top = 56, left = 56, bottom = 334, style = 9, list_colour = 1, highlight = 4;
};

// Holds three arguments that go in with one meaning and come out with another. `list` enters as
// the file name and returns the entry's padded text or a word such as ABORT or HELP. `mode` enters
// as the background mode and returns the picked entry's tail; on ABORT and HELP it keeps what was
// passed. `bottom` returns the edge really used.
struct Outcome {
  std::string list, mode;
  int16_t bottom = 0;
};

// Runs one complete window and returns after it has closed. The arguments are copied into the
// Outcome first, since PICKLIST writes its results over them; the caller's Window stays as it was
// and can be used again.
Outcome Pick(Rig& r, const Window& w, const std::string& list = "LIST.IDX", const std::string& mode = "PCOPY",
             const std::string& title = "Valid Entries") {
  Outcome o{list, mode, w.bottom};
  PICKLIST(r.t(), w.top, w.left, o.bottom, w.style, w.list_colour, w.highlight, o.list, o.mode, title);
  return o;
}

// The dialog pickers' window over a 31-wide list: R = 334, 22 rows, B = 322.
constexpr int kR = 334, kB = 322;
// The middle pixel row of list row k, counted from 1 at the top of the window and not from the
// first entry of the file. The bar of row k covers top + 11k + 8 to top + 11k + 20, so row 3 gives
// 56 + 33 + 14 = 103, between 97 and 109.
int RowY(int k, int top = 56) { return top + 11 * k + 14; }

// ---------------------------------------------------------------- geometry

TEST(ToolboxPickList, CallerGeometryTable) {
  // The expected bottoms all equal top + 11 * rows + 24: 56 + 11 * 22 + 24 = 322, and for Open 56
  // + 11 * 13 + 24 = 223. The first line's length sets the width, so the 48-character help line
  // makes a wider window than the 39-character ones.
  struct Case {
    const char* label;
    Window w;
    int first_line;  // length of the list's first line
    int16_t bottom;
  } cases[] = {
      {"dialog picker: 334 is moved up to whole rows", {56, 56, 334, 9, 1, 4}, 39, 322},
      {"test-run value list", {36, 56, 244, 9, 1, 4}, 39, 236},
      {"Open", {56, 196, 234, 9, 1, 4}, 39, 223},
      {"help, a 48-character first line", {76, 146, 264, 5, 1, 1}, 48, 254},
      {"icon editor", {120, 150, 267, 9, 1, 4}, 39, 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    // The last eight characters of a line are the tail and take no room in the window.
    const int width = c.first_line - 8;
    dir.Write("LIST.IDX", test::ListFile({"ONE", "TWO"}, width));
    // The pointer is parked near the bottom right corner before the shot, so that its image does
    // not cover a pixel that is compared.
    Rig r(Variant::kPanelEditor, "move 630 345\nwait 3\nshot " + dir.Path("open.png") + "\nkey ESC\n", dir.Config());
    // Colour 2 shows as 00AA00 in the PNG. One flat colour around the window makes the shadow's
    // edge visible, and makes any pixel left behind after closing stand out.
    test::Flood(r.m().video, 2);
    const Outcome o = Pick(r, c.w);
    EXPECT_EQ(o.list, "ABORT");
    EXPECT_EQ(o.bottom, c.bottom);
    // Eight pixels for a character and 30 for the frame and scroll bar: width 31 at left 56 gives
    // 248 + 56 + 30 = 334, and width 40 at left 146 gives 496.
    const int right = 8 * width + c.w.left + 30;
    const PngImage shot = ReadPng(dir.Path("open.png"));
    ASSERT_TRUE(shot.error.empty()) << shot.error;
    const uint32_t green = 0x00AA00;
    // The shadow's outer edges: column R+7 and row B+6 are the last it covers.
    EXPECT_EQ(shot.At(right + 7, c.w.top + 40), 0u);
    // Checks the edge from both sides: the last shadow column must be black and the next one
    // untouched, so a window one pixel too wide or too narrow fails.
    EXPECT_EQ(shot.At(right + 8, c.w.top + 40), green);
    EXPECT_EQ(shot.At(c.w.left + 40, c.bottom + 6), 0u);
    EXPECT_EQ(shot.At(c.w.left + 40, c.bottom + 7), green);
    EXPECT_EQ(shot.At(c.w.left - 7, c.w.top + 40), green);
    // The window is gone again: the page is as it was.
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), test::Colour(2)), "");
  }
}

// The title on the rail, the rows' texts and the highlight bar, shot while
// the window is open, against the same drawn from the geometry table: title
// at x = (R - L) div 2 + L - (9 * 13) div 2 + 2 = 139, row T + 6, in black,
// and two columns left, row T + 4, in white; row k's text at (L - 2,
// T + 11k + 11); the bar over rows T + 11k + 8 to T + 11k + 20, columns
// L + 3 to R - 24, with edges 0 and 7.
TEST(ToolboxPickList, RowsBarAndTitleWhereTheGeometryPutsThem) {
  const int T = 56, L = 56;
  const std::vector<std::string> entries = test::Numbered(5);
  // With 0 the first row is lit as the window opens; with 2 the bar has left two rows behind,
  // which also tests how those rows are repainted.
  for (int downs : {0, 2}) {
    SCOPED_TRACE(downs);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(entries, 31));
    Rig r(Variant::kPanelEditor, "move 630 345\n" + Keys("DOWN", downs) + "wait 3\nshot " + dir.Path("open.png") +
                                     "\nkey ESC\n",
          dir.Config());
    EXPECT_EQ(Pick(r, Window{}).list, "ABORT");
    const PngImage shot = ReadPng(dir.Path("open.png"));
    ASSERT_TRUE(shot.error.empty()) << shot.error;

    // This second rig opens no list. The expected picture is drawn on its page by the basic
    // drawing calls, independently of PICKLIST.
    Rig want;
    Toolbox& t = want.t();
    BIGPANEL(t, T, L, kB, kR, 9, 0, 7);
    PUTTXT(t, "Valid Entries", 139, T + 6, 0);
    PUTTXT(t, "Valid Entries", 137, T + 4, 15);
    SMLPANEL(t, T + 18, L + 2, kB - 1, kR - 23, 1, 7, 0);
    auto text = [&](int k) { PUTTXT(t, entries[size_t(k - 1)], L - 2, int16_t(T + 11 * k + 11), 15); };
    auto bar = [&](int k) {
      // The bar is 13 pixel rows high while rows are 11 apart, so it reaches two pixel rows into
      // the next row's bar. The panel is filled, so the text has to be drawn after it.
      SMLPANEL(t, int16_t(T + 11 * k + 8), L + 3, int16_t(T + 11 * k + 20), kR - 24, 4, 0, 7);
      text(k);
    };
    // The entries, row 1 lit; each Down refills the row left and lights the next.
    for (int k = 1; k <= int(entries.size()); ++k) text(k);
    bar(1);
    // Replays the moves one by one instead of drawing the final state, because neighbouring bars
    // share pixel rows and the later drawing wins there. For two Downs, row 1 is refilled and row
    // 2 lit, then row 2 is refilled and row 3 lit. The row being left must be cleared before the
    // next bar is drawn, or the refill would cut off that bar's top edge.
    for (int k = 2; k <= downs + 1; ++k) {
      FILLBOX(t, int16_t(T + 11 * (k - 1) + 8), L + 3, int16_t(T + 11 * (k - 1) + 20), kR - 24, 1);
      text(k - 1);
      bar(k);
    }
    // The shot holds RGB values and the page holds colour indexes, so the shot is converted before
    // the two are compared.
    const test::PixelAt got = test::ShotIndexes(shot, r.m().video), page = test::Page(want.m().video);
    // The rectangle leaves out the two ends of the rail, where the close box and the help box
    // stand; the hand-drawn page has neither.
    EXPECT_EQ(test::FirstDifference(got, page, {L + 21, T - 1, kR - 21, T + 15}), "") << "the title rail";
    EXPECT_EQ(test::FirstDifference(got, page, {L + 2, T + 18, kR - 23, kB - 1}), "") << "the list area";
  }
}

// ---------------------------------------------------------------- keyboard

TEST(ToolboxPickList, KeyboardTable) {
  // The window shows 22 of the 30 entries. Twenty-five Downs reach entry 26 and leave entries 5 to
  // 26 on view; 21 Ups then climb to entry 5 without scrolling, and the 22nd scrolls to entry 4. A
  // picked text comes back padded to the full width, so seven letters are followed by 24 blanks.
  struct Case {
    const char* label;
    std::string script;
    std::string list, mode;
  } cases[] = {
      {"Enter at once", "key ENTER\n", "ENTRY01" + std::string(24, ' '), "TAIL0001"},
      {"three down", Keys("DOWN", 3) + "key ENTER\n", "ENTRY04" + std::string(24, ' '), "TAIL0004"},
      {"up stops at the first", Keys("UP", 2) + "key ENTER\n", "ENTRY01" + std::string(24, ' '), "TAIL0001"},
      {"down scrolls past row 22", Keys("DOWN", 25) + "key ENTER\n", "ENTRY26" + std::string(24, ' '), "TAIL0026"},
      {"down stops at the last", Keys("DOWN", 34) + "key ENTER\n", "ENTRY30" + std::string(24, ' '), "TAIL0030"},
      {"up scrolls back", Keys("DOWN", 25) + Keys("UP", 22) + "key ENTER\n", "ENTRY04" + std::string(24, ' '),
       "TAIL0004"},
      {"other keys do nothing", "key x\nkey PGDN\nkey ENTER\n", "ENTRY01" + std::string(24, ' '), "TAIL0001"},
      {"question mark", "key ?\n", "HELP", "PCOPY"},
      {"Esc", Keys("DOWN", 2) + "key ESC\n", "ABORT", "PCOPY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", TailedList(30));
    Rig r(Variant::kPanelEditor, c.script, dir.Config());
    const Outcome o = Pick(r, Window{});
    EXPECT_EQ(o.list, c.list);
    EXPECT_EQ(o.mode, c.mode);
  }
}

// Scrolling moves the pixels already there; the window must then look as a
// fresh one over the list that starts at the first entry still shown.
TEST(ToolboxPickList, ScrolledWindowMatchesAFreshOne) {
  // `fresh` must put the bar on the same row as `moves` does. After 25 Downs the bar is on entry
  // 26 in row 22, which takes 21 Downs in a list starting at entry 5. In the second case entry 4
  // is in the top row, so the fresh window needs no key.
  struct Case {
    const char* label;
    std::string moves;     // on the whole list of 30
    int skipped;           // entries above the window afterwards
    std::string fresh;     // on the list without them
  } cases[] = {
      {"scrolled down 4", Keys("DOWN", 25), 4, Keys("DOWN", 21)},
      {"down 4, back up 1", Keys("DOWN", 25) + Keys("UP", 22), 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(30), 31));
    std::vector<std::string> rest = test::Numbered(30);
    // Dropping `skipped` entries makes the first one still on view the first of the new file: with
    // 4 dropped, it begins at ENTRY05.
    rest.erase(rest.begin(), rest.begin() + c.skipped);
    dir.Write("REST.IDX", test::ListFile(rest, 31));
    const std::string tail = "move 630 345\nwait 3\nshot ";
    Rig a(Variant::kPanelEditor, "move 630 345\n" + c.moves + "wait 3\nshot " + dir.Path("a.png") + "\nkey ESC\n",
          dir.Config());
    Pick(a, Window{});
    Rig b(Variant::kPanelEditor, "move 630 345\n" + c.fresh + "wait 3\nshot " + dir.Path("b.png") + "\nkey ESC\n",
          dir.Config());
    Pick(b, Window{}, "REST.IDX");
    const PngImage pa = ReadPng(dir.Path("a.png")), pb = ReadPng(dir.Path("b.png"));
    ASSERT_TRUE(pa.error.empty() && pb.error.empty());
    // The list area (the thumb stands elsewhere for the shorter list).
    for (int y = 56 + 18; y <= kB - 1; ++y)
      for (int x = 56 + 2; x <= kR - 23; ++x) ASSERT_EQ(pa.At(x, y), pb.At(x, y)) << x << "," << y;
  }
}

// ---------------------------------------------------------------- mouse

TEST(ToolboxPickList, MouseTable) {
  // A column well inside the rows, whose bar runs from 59 to 310.
  const int list_x = 180;
  // After a click the window waits up to a second for a second one, which is why scripts sleep
  // 1200 ms before Enter when the highlight is to be tested. The press in the "last pixel rows"
  // case goes to both ends of row 3's band, 98 and 108. In the "held and moved" case the pointer
  // goes from row 7 at 147 to row 9 at 169, past the 10 rows that turn the held press into a new
  // click.
  struct Case {
    const char* label;
    int entries;
    std::string script;
    std::string list;
  } cases[] = {
      {"double click returns the row", 30, Click(At(list_x, RowY(3)), 0) + Click(At(list_x, RowY(3)), 0), "ENTRY03"},
      {"double click on the row's last pixel rows", 30,
       Click(At(list_x, 56 + 33 + 9), 0) + Click(At(list_x, 56 + 33 + 19), 0), "ENTRY03"},
      {"a click, a second later Enter", 30, Click(At(list_x, RowY(5)), 0) + "sleep 1200\nkey ENTER\n", "ENTRY05"},
      {"a press on another row only ends the wait", 30,
       Click(At(list_x, RowY(5)), 0) + Click(At(list_x, RowY(7)), 0) + "sleep 1200\nkey ENTER\n", "ENTRY05"},
      {"held and moved 10 rows on, the press clicks again", 30,
       Click(At(list_x, RowY(5)), 0) + "move 180 " + std::to_string(RowY(7)) + "\ndown L\nwait 3\nmove 180 " +
           std::to_string(RowY(9)) + "\nwait 3\nup L\nsleep 1200\nkey ENTER\n",
       "ENTRY09"},
      {"an empty row takes the highlight, Enter does nothing", 3,
       Click(At(list_x, RowY(6)), 0) + Click(At(list_x, RowY(6)), 0) + "sleep 1200\nkey ENTER\nwait 5\nkey ESC\n",
       "ABORT"},
      {"close box", 30, Click(At(66, 63), 0), "ABORT"},
      {"help box", 30, Click(At(kR - 10, 63), 0), "HELP"},
      {"down button", 30, Click(At(kR - 12, kB - 8), 0) + "key ENTER\n", ""},
      {"up button at the top", 30, Click(At(kR - 12, 56 + 25), 0) + "key ENTER\n", "ENTRY01"},
      {"the right button does nothing", 30, "move 66 63\ndown R\nwait 4\nup R\nkey ENTER\n", "ENTRY01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(c.entries), 31));
    Rig r(Variant::kPanelEditor, c.script, dir.Config());
    const Outcome o = Pick(r, Window{});
    // How many steps the click causes depends on how long it is held, so this case asks just for
    // an entry other than the first.
    if (c.list.empty()) {  // the button repeats while held: somewhere below the first
      EXPECT_EQ(o.list.substr(0, 5), "ENTRY");
      EXPECT_NE(o.list.substr(0, 7), "ENTRY01");
    } else {
      // Compares the start of the result, because an entry is returned with its padding while
      // ABORT and HELP are short words.
      EXPECT_EQ(o.list.substr(0, c.list.size()), c.list);
    }
  }
}

// The scroll buttons act at the press, then after 400 ms at 12 a second:
// 0, 400, 483, ... ms.
TEST(ToolboxPickList, HeldScrollButtonsRepeatAtATypematicPace) {
  // Traced by the repeat times: 120 ms ends before the first repeat and makes one step. In 1000 ms
  // there are steps at 0, 400, 483, 567, 650, 733, 817, 900 and 983, nine in all, so entry 1
  // becomes entry 10. The up cases start on entry 21; 450 ms takes in the steps at 0 and 400 and
  // ends on entry 19.
  const int up_y = 56 + 25, down_y = kB - 8;
  struct Case {
    const char* label;
    std::string script;
    const char* list;
  } cases[] = {
      {"down button, 120 ms", Press(At(kR - 12, down_y), {.hold = Ms(120)}), "ENTRY02"},
      {"down button, 1 s", Press(At(kR - 12, down_y), {.hold = Ms(1000)}), "ENTRY10"},
      {"up button, 120 ms", Keys("DOWN", 20) + Press(At(kR - 12, up_y), {.hold = Ms(120)}), "ENTRY20"},
      {"up button, 450 ms", Keys("DOWN", 20) + Press(At(kR - 12, up_y), {.hold = Ms(450)}), "ENTRY19"},
  };
  // Both forms of the list must keep the same pace, so the same table runs for each.
  for (Variant variant : {Variant::kPanelEditor, Variant::kIconEditor}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (variant == Variant::kPanelEditor ? "" : ", later form"));
      test::ScratchDir dir;
      dir.Write("LIST.IDX", test::ListFile(test::Numbered(30), 31));
      Rig r(variant, c.script + "key ENTER\n", dir.Config());
      EXPECT_EQ(Pick(r, Window{}).list.substr(0, 7), c.list);
    }
  }
}

// Each part of the window answers only to a press that began on it.
TEST(ToolboxPickList, APressActsOnlyOnThePartItBeganOn) {
  // Serves as the start of some drags and the end of another. A drag that starts here still makes
  // the one step of the press itself, hence ENTRY02; a drag that merely ends here must leave the
  // highlight on ENTRY01.
  const std::string down = At(kR - 12, kB - 8);
  struct Case {
    const char* label;
    std::string script;
    bool held_before;  // the press was down before the window opened
    const char* list;
  } cases[] = {
      {"from the down button onto the close box", Drag(down, "66 63", {.after = 3}), false, "ENTRY02"},
      {"from the down button onto the help box", Drag(down, At(kR - 10, 63), {.after = 3}), false, "ENTRY02"},
      {"from the down button into the rows", Drag(down, At(180, RowY(6)), {.after = 3}), false, "ENTRY02"},
      {"from the title rail onto the down button", Drag("200 63", down, {.after = 3}), false, "ENTRY01"},
      {"from the title rail onto a row", Drag("200 63", At(180, RowY(6)), {.after = 3}), false, "ENTRY01"},
      {"held on the close box before the window opened", "sleep 100\nup L\nwait 3\n", true, "ENTRY01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(30), 31));
    // The sleep outlasts the double-click wait. Had a drag wrongly counted as a click on row 6,
    // the wait would be over and Enter would return ENTRY06 instead of the expected entry.
    Rig r(Variant::kPanelEditor, (c.held_before ? "move 66 63\nwait 2\ndown L\nwait 2\n" : "") + c.script +
                                     "sleep 1100\nkey ENTER\n",
          dir.Config());
    if (c.held_before) {
      int16_t x = 0, y = 0, buttons = 0;
      // Polling the mouse here lets the script get as far as its press before the list opens.
      // Without it, the window would see the button go down on its own close box and end with
      // ABORT.
      for (int i = 0; i < 5; ++i) MOUSEPOS(r.t(), x, y, buttons);
    }
    EXPECT_EQ(Pick(r, Window{}).list.substr(0, 7), c.list);
  }
}

// After a click on an entry, a second press within a second is a double
// click only inside the list, on the same entry; anywhere else at that
// height it only ends the wait.
TEST(ToolboxPickList, ADoubleClickIsTwoClicksOnTheSameEntry) {
  // The first click is always on the entry at column 180, and the second is at the same height in
  // column `second_x`. A double click returns the entry before the script's Esc is reached;
  // otherwise the list is still open after the wait and Esc gives ABORT. Row 22 is at 312, within
  // the height of the down button, so a test of height alone would take that press for the entry.
  struct Case {
    const char* label;
    int row;
    int second_x;
    const char* list;
  } cases[] = {
      {"the same entry", 3, 180, "ENTRY03"},
      {"the scroll track beside it", 3, kR - 12, "ABORT"},
      {"the thumb beside it", 1, kR - 12, "ABORT"},
      {"the frame beside it", 3, kR - 1, "ABORT"},
      {"the down button beside the last row", 22, kR - 12, "ABORT"},
      {"the frame left of the list", 3, 57, "ABORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(30), 31));
    Rig r(Variant::kPanelEditor,
          Click(At(180, RowY(c.row)), 0) + Click(At(c.second_x, RowY(c.row)), 0) + "sleep 1100\nkey ESC\n",
          dir.Config());
    EXPECT_EQ(Pick(r, Window{}).list.substr(0, 7), c.list);
  }
}

// ---------------------------------------------------------------- odd lists

TEST(ToolboxPickList, ListFileTable) {
  // The first eight characters of the header are the count and the next two the format. The count
  // includes the header: 3 stands for two entries, and 99 over a file of two entries is cut to
  // those two, so Down stops at B. Cases with an empty script must return without any input.
  // Entries written without a tail of their own return 00000000 as the mode.
  struct Case {
    const char* label;
    std::string file;  // LIST.IDX, or none when empty
    std::string script;
    std::string list, mode;
  } cases[] = {
      {"count 0 ends at once", test::Header(0, 31) + "\r\n" + test::Entry("A", 31) + "\r\n", "", "HELP", "PCOPY"},
      {"a count that is no number", "xxxxxxxx01" + std::string(29, ' ') + "\r\n", "", "HELP", "PCOPY"},
      {"a negative count", "-000000101" + std::string(29, ' ') + "\r\n" + test::Entry("A", 31) + "\r\n", "", "HELP",
       "PCOPY"},
      {"no list file", "", "", "HELP", "PCOPY"},
      {"a first line too short for the header", "0000000\r\n", "", "HELP", "PCOPY"},
      {"an empty list: Enter does nothing", test::ListFile({}, 31), "key ENTER\nkey DOWN\nkey ENTER\nwait 3\nkey ESC\n",
       "ABORT", "PCOPY"},
      {"a count beyond the file is held to it", test::Header(99, 31) + "\r\n" + test::Entry("A", 31) + "\r\n" +
                                                   test::Entry("B", 31) + "\r\n",
       Keys("DOWN", 6) + "key ENTER\n", "B" + std::string(30, ' '), "00000000"},
      {"a last record without CR LF", test::Header(3, 31) + "\r\n" + test::Entry("A", 31) + "\r\n" +
                                          test::Entry("B", 31, "LASTLAST"),
       Keys("DOWN", 3) + "key ENTER\n", "B" + std::string(30, ' '), "LASTLAST"},
      {"W = 40 from a 48-character first line", test::ListFile({"FIRST", "SECOND"}, 40),
       "key DOWN\nwait 2\nkey ENTER\n", "SECOND" + std::string(34, ' '), "00000000"},
      {"a format other than 01 and 02 reads as plain",
       test::Header(2, 31, "07") + "\r\n" + test::Entry("A", 31) + "\r\n", "key ENTER\n", "A" + std::string(30, ' '),
       "00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    // An empty `file` leaves the directory without a list, which is the "no list file" case.
    if (!c.file.empty()) dir.Write("LIST.IDX", c.file);
    Rig r(Variant::kPanelEditor, c.script, dir.Config());
    // The page is compared after the call in all cases, so a list that is refused must leave the
    // screen as clean as one that was opened and closed.
    test::Flood(r.m().video, 2);
    const Outcome o = Pick(r, Window{});
    EXPECT_EQ(o.list, c.list);
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), test::Colour(2)), "");
  }
}

// What WriteListFile writes, ListReader reads back: the width from the
// header, the count and every entry in its place.
TEST(ToolboxPickList, AWrittenListReadsBack) {
  // The entries are full records, text and tail together, as the reader hands them back. Width 2
  // is the narrowest because a line is then 10 characters, just enough for the eight of the count
  // and the two of the format.
  struct Case {
    const char* label;
    int width;
    std::vector<std::string> entries;
  } cases[] = {
      {"the file list's width", 31, {test::Entry("FIRST", 31), test::Entry("SECOND", 31, "TAIL0002")}},
      {"the help list's width", 40, {test::Entry("A LINE OF HELP", 40, "        ")}},
      {"the narrowest list", 2, {test::Entry("A", 2), test::Entry("B", 2), test::Entry("C", 2)}},
      {"no entries", 31, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    Rig r(Variant::kPanelEditor, "", dir.Config());
    ASSERT_TRUE(WriteListFile(r.t(), kFileListName, c.width, c.entries));
    ListReader reader(r.t());
    ASSERT_EQ(reader.Open(kFileListName), ListFault::kNone);
    EXPECT_EQ(reader.Width(), c.width);
    EXPECT_EQ(reader.Format(), 1);
    // The header is left out of this number, unlike the count in the file; a list with no entries
    // opens without a fault and gives 0.
    EXPECT_EQ(reader.Entries(), int32_t(c.entries.size()));
    // The reader counts entries from 0, while the rows of the window count from 1.
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(reader.Entry(int32_t(i)), c.entries[i]) << i;
  }
}

// Fuzz finding: over a list two characters wide the title ran past the
// window and the saved background, and stayed on the screen afterwards.
TEST(ToolboxPickList, NarrowListKeepsItsTitleInsideTheSavedArea) {
  // At width 2 and left 14 the right edge is 16 + 14 + 30 = 60, but the 13-character title needs
  // about 117 pixels. Both forms must cut it to what the saved background covers.
  for (Variant v : {Variant::kPanelEditor, Variant::kIconEditor}) {
    SCOPED_TRACE(int(v));
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile({"A"}, 2));
    Rig r(v, "key ENTER\n", dir.Config());
    // A pattern that changes from pixel to pixel shows a background put back in the wrong place,
    // which a flat colour would hide.
    auto pattern = [](int x, int y) { return uint8_t((x * 3 + y) % 16); };
    test::Paint(r.m().video, pattern);
    Window w;
    w.left = 14;
    const Outcome o = Pick(r, w, "LIST.IDX", "", "Valid Entries");
    EXPECT_EQ(o.list, "A ");
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), pattern), "");
  }
}

// The name has no extension and the file is MYLIST.IDX, so a picked entry proves the extension was
// added; a list that cannot be found would return HELP.
TEST(ToolboxPickList, NameWithoutPointGetsIdx) {
  test::ScratchDir dir;
  dir.Write("MYLIST.IDX", test::ListFile({"ONLY"}, 31));
  Rig r(Variant::kPanelEditor, "key ENTER\n", dir.Config());
  EXPECT_EQ(Pick(r, Window{}, "MYLIST").list, "ONLY" + std::string(27, ' '));
}

TEST(ToolboxPickList, LinkedListShowsItsBlocksInOrder) {
  // Records 2 and 3 name blocks 2 and 1; block 1 is records 101-200 and
  // ends at its first blank record, block 2 likewise from 201.
  const int width = 12;
  // The vector counts from 0 and records from 1, so record 101 is records[100]. Block b starts at
  // records[100 * b]. Filling all 300 with blank records first gives both blocks their end marks
  // and makes block 2 complete.
  std::vector<std::string> records(300, test::Entry("", width));
  // The count 3 covers the header and the two records that name blocks; the entries inside the
  // blocks are not part of it. Format 02 is what makes the tails of those records be read as block
  // numbers.
  records[0] = test::Header(3, width, "02");
  records[1] = test::Entry("", width, "00000002");
  records[2] = test::Entry("", width, "00000001");
  records[100] = test::Entry("ALPHA", width);
  records[101] = test::Entry("BETA", width);
  records[200] = test::Entry("GAMMA", width, "GAMMATAI");
  std::string file;
  for (const std::string& rec : records) file += rec + "\r\n";
  // The list reads GAMMA, ALPHA, BETA: block 2 comes first because record 2 names it. Two Downs
  // therefore reach BETA, and further ones stay there.
  struct Case {
    const char* label;
    std::string script, list;
  } cases[] = {
      {"first entry is block 2's", "key ENTER\n", "GAMMA"},
      {"then block 1", Keys("DOWN", 2) + "key ENTER\n", "BETA"},
      {"down stops at the last", Keys("DOWN", 6) + "key ENTER\n", "BETA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LINKED.IDX", file);
    Rig r(Variant::kPanelEditor, c.script, dir.Config());
    const Outcome o = Pick(r, Window{}, "LINKED.IDX");
    EXPECT_EQ(o.list, test::Entry(c.list, width).substr(0, width));
  }
  test::ScratchDir dir;
  dir.Write("LINKED.IDX", file);
  Rig r(Variant::kPanelEditor, "", dir.Config());
  ListReader reader(r.t());
  ASSERT_EQ(reader.Open("LINKED.IDX"), ListFault::kNone);
  EXPECT_EQ(reader.Format(), 2);
  // Three entries found by following the blocks, not the two that the header's count alone would
  // suggest.
  EXPECT_EQ(reader.Entries(), 3);
  EXPECT_EQ(reader.ThumbEntries(), 3);
}

// ---------------------------------------------------------------- scroll thumb

TEST(ToolboxPickList, ThumbOnlyWithMoreThanOneEntry) {
  // The thumb's top runs from T + 37 = 93 to B - 30 = 292, a way of 199 pixels, in proportion to
  // the entry's place. For 14 Downs in a list of 30 that is 199 * 14 / 29 = 96.07, rounded to 96,
  // so the thumb starts at 189. A single entry would make the divisor 0, and has no thumb.
  struct Case {
    const char* label;
    int entries, downs;
    int thumb_y;  // -1: none
  } cases[] = {
      {"one entry: no thumb", 1, 0, -1},
      {"two entries, first", 2, 0, 56 + 37},
      {"two entries, last", 2, 1, kB - 30},
      {"thirty, the middle one", 30, 14, 56 + 37 + int(std::lround((kB - 56 - 67) * 14 / 29.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(c.entries), 31));
    Rig r(Variant::kPanelEditor, "move 630 345\n" + Keys("DOWN", c.downs) + "wait 3\nshot " + dir.Path("t.png") +
                                     "\nkey ESC\n",
          dir.Config());
    Pick(r, Window{});
    const PngImage shot = ReadPng(dir.Path("t.png"));
    ASSERT_TRUE(shot.error.empty());
    // The list colour (1, blue) fills the track wherever the thumb is not.
    int thumb_rows = 0, first = -1;
    // Scans one column down the track to B - 20, the last row of a thumb at its lowest place (292
    // to 302), so all 11 rows are counted even there.
    for (int y = 56 + 37; y <= kB - 20; ++y)
      if (shot.At(kR - 11, y) != 0x0000AAu) {
        if (first < 0) first = y;
        ++thumb_rows;
      }
    if (c.thumb_y < 0) {
      EXPECT_EQ(thumb_rows, 0);
    } else {
      EXPECT_EQ(first, c.thumb_y);
      EXPECT_EQ(thumb_rows, 11);
    }
  }
}

// ---------------------------------------------------------------- background

TEST(ToolboxPickList, BackgroundTable) {
  // Each way of keeping the background has to restore the page and then clean up after itself.
  // `page1_copied` tells whether page 1 is used as the store, which the caller loses by passing
  // PCOPY.
  struct Case {
    const char* label;
    Variant variant;
    std::string mode;
    bool page1_copied;
  } cases[] = {
      {"PCOPY keeps it on page 1", Variant::kPanelEditor, "PCOPY", true},
      {"another mode: a screen file, deleted again", Variant::kPanelEditor, "", false},
      {"the icon editor: a save block", Variant::kIconEditor, "", false},
      {"the pointer editor with PCOPY", Variant::kPointerEditor, "PCOPY", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("LIST.IDX", test::ListFile(test::Numbered(5), 31));
    Rig r(c.variant, Keys("DOWN", 2) + "key ENTER\n", dir.Config());
    // Page 1 gets a colour of its own first: if it is still 5 afterwards the window did not touch
    // it, and if it holds the pattern the page was copied there.
    test::Flood(r.m().video, 5, 1);
    // Steps of 7 columns do not line up with the 8 pixels of a screen byte, so a background
    // restored a byte too far left or right is noticed.
    auto pattern = [](int x, int y) { return uint8_t((x / 7 + y / 5) % 16); };
    test::Paint(r.m().video, pattern);
    const Outcome o = Pick(r, Window{}, "LIST.IDX", c.mode);
    EXPECT_EQ(o.list.substr(0, 7), "ENTRY03");
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video), pattern), "");
    EXPECT_EQ(test::FirstDifference(test::Page(r.m().video, 1), c.page1_copied ? test::PixelAt(pattern) : test::Colour(5)),
              "");
    EXPECT_EQ(dir.Names().size(), 1u);  // only the list: no screen file left
    // A save block still listed here would be memory that the closed window had not given back.
    EXPECT_TRUE(r.t().screen.live_blocks.empty());
  }
}

// ---------------------------------------------------------------- music

TEST(ToolboxPickList, StopsAPlayingTuneExceptInTheLaterForm) {
  // MODPLAYQ answers -1 while a tune plays and 0 when none does. It is asked after the window has
  // closed, so a tune that was stopped must not have been started again.
  struct Case {
    const char* label;
    Variant variant;
    bool stopped;
  } cases[] = {
      {"panel editor", Variant::kPanelEditor, true},
      {"demonstration", Variant::kDemo, true},
      {"icon editor: the later form leaves it", Variant::kIconEditor, false},
      {"pointer editor: the later form leaves it", Variant::kPointerEditor, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::RigSetup setup = Rig::Setup(c.variant, "key ESC\n");
    setup.scratch = true;
    Rig r(setup);
    r.Write("LIST.IDX", test::ListFile({"ONE"}, 31));
    test::StartTune(r);
    EXPECT_EQ(Pick(r, Window{}).list, "ABORT");
    EXPECT_EQ(MODPLAYQ(r.t()), c.stopped ? 0 : -1);
  }
}

// ---------------------------------------------------------------- the later form

TEST(ToolboxPickList, LaterFormPagesAndThumb) {
  // Open's window: 56, 196, 234 gives R = 474, B = 223, 13 rows.
  const Window w{56, 196, 234, 9, 1, 4};
  // From the width of 31: 8 * 31 + 196 + 30 = 474. The bottom passed as 234 comes back as 223,
  // which leaves 13 rows, the size of a page.
  const int R = 474, B = 223;
  // A page is 13 entries, so entry 1 becomes 14. The top row can go no further than 30 - 13 + 1 =
  // 18, where repeated PgDn stops. The highlight keeps its row: from entry 3 PgDn goes to 16 and
  // PgUp back to 3, and a second PgUp changes nothing. The drags take hold at 97, inside the
  // thumb's first place of 93 to 103, and end at B - 20, its lowest row.
  struct Case {
    const char* label;
    Variant variant;
    std::string script, list;
  } cases[] = {
      {"page down", Variant::kPointerEditor, "key PGDN\nwait 2\nkey ENTER\n", "ENTRY14"},
      {"page down stops at the last full page", Variant::kPointerEditor, Keys("PGDN", 3) + "key ENTER\n", "ENTRY18"},
      {"page up stops at the first", Variant::kPointerEditor, Keys("DOWN", 2) + Keys("PGDN", 1) + Keys("PGUP", 2) +
                                                                "key ENTER\n",
       "ENTRY03"},
      {"the panel editor's form has no paging", Variant::kPanelEditor, Keys("PGDN", 2) + "key ENTER\n", "ENTRY01"},
      {"dragging the thumb to the bottom", Variant::kIconEditor,
       "move " + std::to_string(R - 10) + " 97\ndown L\nwait 2\nmove " + std::to_string(R - 10) + " 150\nwait 2\nmove " +
           std::to_string(R - 10) + " " + std::to_string(B - 20) + "\nwait 2\nup L\nwait 2\nkey ENTER\n",
       "ENTRY30"},
      {"the thumb drags in the later form only", Variant::kPanelEditor,
       "move " + std::to_string(R - 10) + " 97\ndown L\nwait 2\nmove " + std::to_string(R - 10) + " " +
           std::to_string(B - 20) + "\nwait 2\nup L\nwait 2\nkey ENTER\n",
       "ENTRY01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    // The name already has a point, so it is used as it stands and gets no IDX.
    dir.Write("newtemp.$$$", test::ListFile(test::Numbered(30), 31));
    Rig r(c.variant, c.script, dir.Config());
    const Outcome o = Pick(r, w, "newtemp.$$$", "PCOPY", "Available Icons");
    EXPECT_EQ(o.bottom, B);
    EXPECT_EQ(o.list.substr(0, 7), c.list);
  }
}

TEST(ToolboxPickList, BailAboveRow32OverTheLibraryList) {
  // Three things must come together for BAIL!: the later form, the library's list, and the pointer
  // above row 32. The name counts in either case and with or without its extension. The rows that
  // expect ABORT each take one of the first two conditions away.
  struct Case {
    const char* label;
    Variant variant;
    std::string name, list;
  } cases[] = {
      {"pointer editor over QVXLIBMS", Variant::kPointerEditor, "QVXLIBMS", "BAIL!"},
      {"icon editor, name in lower case", Variant::kIconEditor, "qvxlibms.idx", "BAIL!"},
      {"another list", Variant::kPointerEditor, "OTHER", "ABORT"},
      {"the panel editor's form", Variant::kPanelEditor, "QVXLIBMS", "ABORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::ScratchDir dir;
    dir.Write("QVXLIBMS.IDX", test::ListFile({"A"}, 31));
    dir.Write("OTHER.IDX", test::ListFile({"A"}, 31));
    // The pointer goes to row 20 and stays there. Where that does not end the list, the Esc that
    // follows does, so the other cases return too.
    Rig r(c.variant, "move 300 20\nwait 3\nkey ESC\n", dir.Config());
    EXPECT_EQ(Pick(r, Window{}, c.name).list, c.list);
  }
}

// A look at the window: the help facility's colours and a dialog picker.
TEST(ToolboxPickList, Screenshot) {
  test::ScratchDir dir;
  dir.Write("LIST.IDX", test::ListFile(test::Numbered(30), 31));
  // The picture goes to the test framework's temporary directory and not into the scratch
  // directory with the list, so that it can be opened after the run.
  const std::string shot = ::testing::TempDir() + "picklist.png";
  // Twenty-four Downs light entry 25 and scroll the 22 rows by three, so the picture shows a
  // scrolled list with its thumb away from the top and the pointer over the rows.
  Rig r(Variant::kPanelEditor, Keys("DOWN", 24) + "move 200 130\nwait 3\nshot " + shot + "\nkey ESC\n", dir.Config());
  SMLPANEL(r.t(), 0, 0, 349, 639, 7, 0, 15);
  const Outcome o = Pick(r, Window{});
  EXPECT_EQ(o.list, "ABORT");
  // Checks no pixel, just that the shot was written and can be read.
  EXPECT_TRUE(ReadPng(shot).error.empty());
}

}  // namespace
}  // namespace qvx
