/*
 * Turns a description string into menus, draws the bar and follows the mouse until the pointer
 * leaves, an item is chosen or the pull-down is abandoned. ReadMenuBar splits the string, Parse
 * adds the pixel borders between titles, and Tracker polls: Run watches the bar and hands a press
 * on a title to Open, which handles the pull-down. Open answers false when a press lands elsewhere
 * in the bar row, and Run then polls on and may open another menu. The screen under a pull-down
 * sits in a save block that Open restores, or Bail frees.
 */
#include "toolbox/menubar.h"

#include <array>
#include <cmath>
#include <vector>

#include "toolbox/clock_time.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/savearea.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

struct Item {
  std::string caption;
  std::string keyword;
  bool divider() const { return caption.find("---") != std::string::npos; }
};

// Slot 0 stays an empty Item, so an index equals the item's row number and 0 can mean "no item".
struct Menu {
  std::array<Item, kMenuBarItems + 1> items{};  // 1..21
};

struct Bar {
  std::vector<Menu> menus;
  std::string title_line;
  std::vector<int> borders;  // borders[k-1] and borders[k] frame menu k
};

// Each title gets a blank on both sides, so neighbours meet in a double blank and the border falls
// in its middle. With the titles File and Edit the line has 12 characters and the double blank is
// at index 5; the borders are left + 3, left + 51 and left + 99.
Bar Parse(const std::string& d, int16_t left) {
  Bar bar;
  for (const MenuBarMenu& read : ReadMenuBar(d)) {
    bar.title_line += " " + read.title + " ";
    Menu& menu = bar.menus.emplace_back();
    for (size_t i = 0; i < read.items.size(); ++i) menu.items[i + 1] = {read.items[i].caption, read.items[i].keyword};
  }
  bar.borders.push_back(left + 3);
  size_t from = 0;
  for (int found = 0; found < 20; ++found) {
    const size_t at = bar.title_line.find("  ", from);
    if (at == std::string::npos) break;
    bar.borders.push_back(left + 3 + 8 * int(at + 1));
    from = at + 2;
  }
  bar.borders.push_back(left + 3 + 8 * int(bar.title_line.size()));
  return bar;
}

class Tracker {
 public:
  Tracker(Toolbox& t, const Bar& bar, int16_t top, int16_t left, int16_t right)
      : t_(t), bar_(bar), top_(top), left_(left), right_(right) {}

  void Show() {
    if (t_.profile.pointer_switch)
      PTRSTATE(t_, 1);
    else
      MOUSEPTR(t_, 2);
  }
  void Hide() {
    if (t_.profile.pointer_switch)
      PTRSTATE(t_, 0);
    else
      MOUSEPTR(t_, 0);
  }

  void Poll() {
    if (t_.profile.menu_bar_writes_pointer) {
      MOUSEPOS(t_, t_.pointer.x, t_.pointer.y, buttons_);
      x_ = t_.pointer.x;
      y_ = t_.pointer.y;
    } else {
      MOUSEPOS(t_, x_, y_, buttons_);
    }
    // Masks just the press Run noted at the start; once the serial has moved on, buttons count
    // again.
    if (buttons_ != 0 && foreign_ && t_.press.serial == foreign_press_) buttons_ = 0;
  }

  // Ends with the pointer hidden, so a caller that goes on tracking must call Show. The colour 0
  // copy of the titles goes first, because the lighter copy, one pixel up and left, has to lie on
  // top.
  void DrawBar(bool active) {
    Hide();
    SMLPANEL(t_, int16_t(top_ + 16), int16_t(left_ - 1), int16_t(top_ + 29), int16_t(right_ + 1),
             active ? 7 : 8, 0, 7);
    PUTTXT(t_, bar_.title_line, int16_t(left_ - 8), int16_t(top_ + 20), 0);
    PUTTXT(t_, bar_.title_line, int16_t(left_ - 9), int16_t(top_ + 19), active ? 15 : 7);
  }

  std::string Run() {
    // A press held from below the bar (a drag begun in the work area) is
    // none of the menus': it opens and chooses nothing until it is let go.
    if (t_.press.last_buttons > 0 && !PressBeganIn(t_, {top_ + 15, left_ - 3, top_ + 30, right_ + 1})) {
      foreign_ = true;
      foreign_press_ = t_.press.serial;
    }
    Show();
    for (;;) {
      Poll();
      if (y_ < top_ + 16 || y_ > top_ + 29 || x_ < left_ - 2 || x_ > right_) {
        DrawBar(false);
        return "";
      }
      // The press test is a row tighter at top and bottom than the test for leaving, so the bar's
      // edge rows neither open a menu nor end the call.
      if (buttons_ != 1 || !(y_ > top_ + 16 && y_ < top_ + 29)) continue;
      for (size_t k = 1; k <= bar_.menus.size(); ++k) {
        if (!(x_ > bar_.borders[k - 1] && x_ < bar_.borders[k])) continue;
        std::string result;
        if (Open(k, result)) return result;
        Outline(top_ + 16, bar_.borders[k - 1], top_ + 28, bar_.borders[k], 7);
      }
    }
  }

 private:
  // The seconds-since-midnight timer in hundredths, to the nearest.
  long Hundredths() const { return std::lround(t_.m.clock.SecondsSinceMidnight() * 100); }

  // The row of the open menu the pointer is on (items from 1).
  int ItemUnderPointer() const { return (y_ - top_ - 25) / 10; }

  bool InCloseBox() const { return y_ > top_ - 1 && y_ < top_ + 15 && x_ > left_ - 1 && x_ < left_ + 20; }

  void Outline(int top, int left, int bottom, int right, int colour) {
    t_.m.gfx.Line(left, top, right, bottom, colour, LineKind::kBox);
  }
  void Block(int top, int left, int bottom, int right, int colour) {
    t_.m.gfx.Line(left, top, right, bottom, colour, LineKind::kFilledBox);
  }

  // `pushed` swaps the two positions: the light text moves one pixel down and right and its shadow
  // changes sides, which makes the caption look pressed in.
  void Caption(const Item& it, int i, bool pushed) {
    const int16_t tx = int16_t(x0_ - 3), ty = int16_t(top_ + 10 * i + 24);
    PUTTXT(t_, it.caption, pushed ? tx : int16_t(tx + 1), pushed ? ty : int16_t(ty + 1), 0);
    PUTTXT(t_, it.caption, pushed ? int16_t(tx + 1) : tx, pushed ? int16_t(ty + 1) : ty, 15);
  }

  // The pull-down stays on the screen for the caller to redraw, but its
  // save block goes back to DOS: kept, a few bails would leave no memory
  // for the next pull-down's block.
  bool Bail(std::string& result) {
    FreeSaveBlock(t_, handle_);
    result = "BAIL!";
    return true;
  }

  // True when the call ends (a choice or "BAIL!"), with `result` set.
  bool Open(size_t k, std::string& result) {
    const Menu& menu = bar_.menus[k - 1];
    // The pointer must be off the screen before SAVERECT, or its image would be saved and later
    // restored with the background.
    Hide();
    if (open_ != 0) {
      Outline(top_ + 16, bar_.borders[open_ - 1], top_ + 28, bar_.borders[open_], 7);
      RESTRECT(t_, handle_);
    }
    open_ = k;
    SMLPANEL(t_, int16_t(top_ + 16), int16_t(bar_.borders[k - 1]), int16_t(top_ + 28), int16_t(bar_.borders[k]), 17,
             15, 0);
    // n_ is the last row with a caption, not a count: an empty item in between still takes up its
    // ten pixels.
    w_ = 0;
    n_ = 0;
    for (int i = 1; i <= kMenuBarItems; ++i) {
      const Item& it = menu.items[size_t(i)];
      if (int(it.caption.size()) > w_) w_ = int(it.caption.size());
      if (!it.caption.empty()) n_ = i;
    }
    x0_ = bar_.borders[k - 1];
    const int box_right = x0_ + 8 * w_ + 13, box_bottom = top_ + 10 * n_ + 36;
    // The saved area reaches beyond the box to take in the shadow drawn below and to the right.
    // With three rows and a longest caption of 10 characters the box ends at x0_ + 93 and top_ +
    // 66, the saved area at x0_ + 96 and top_ + 74.
    SAVERECT(t_, int16_t(x0_), int16_t(top_ + 30), int16_t(x0_ + 8 * w_ + 16), int16_t(top_ + 10 * n_ + 44), handle_);
    FASTFILL(t_, int16_t(x0_), int16_t(top_ + 30), int16_t(box_right), int16_t(box_bottom), 7, 16);
    SMLPANEL(t_, int16_t(top_ + 30), int16_t(x0_), int16_t(box_bottom), int16_t(box_right), 17, 0, 15);
    Block(box_bottom, x0_ + 2, box_bottom + 2, x0_ + 8 * w_ + 16, 0);
    Block(top_ + 32, box_right, box_bottom, x0_ + 8 * w_ + 16, 0);
    Block(top_ + 30, box_right, top_ + 32, box_right, 0);
    for (int i = 1; i <= kMenuBarItems; ++i) {
      const Item& it = menu.items[size_t(i)];
      if (it.caption.empty()) continue;
      if (it.divider()) {
        t_.m.gfx.Line(x0_ + 2, top_ + 10 * i + 28, x0_ + 8 * w_ + 11, top_ + 10 * i + 28, 0);
        t_.m.gfx.Line(x0_ + 2, top_ + 10 * i + 29, x0_ + 8 * w_ + 11, top_ + 10 * i + 29, 15);
      } else {
        Caption(it, i, false);
      }
    }
    Show();

    // Settle: a quick click leaves the menu open, a held button drags on.
    const long start = Hundredths();
    do {
      Poll();
      if (InCloseBox()) return Bail(result);
    } while (ClockElapsed(start, Hundredths(), 100L * kSecondsPerDay) < 25 && x_ >= x0_ && x_ <= box_right);
    // One more reading after the settle time decides how items are chosen. The close box is tested
    // up to here; the selection loop below no longer looks at it.
    Poll();
    if (InCloseBox()) return Bail(result);
    // Button still held: letting go over an item chooses it. Button already up: the next click
    // does. Other button states keep the earlier value, which is 0 at first.
    if (buttons_ == 1)
      choosing_ = 0;
    else if (buttons_ == 0)
      choosing_ = 1;

    int highlighted = 0;
    for (;;) {
      Poll();
      const bool in_box = y_ > top_ + 30 && y_ < box_bottom && x_ > x0_ && x_ < box_right;
      const bool in_bar_row = y_ > top_ + 16 && y_ < top_ + 29;
      if (buttons_ == choosing_ && in_box) {
        // The item under the pointer now: the one highlighted last may be
        // one the pointer left, with the button, long before.
        const int under = ItemUnderPointer();
        Hide();
        RESTRECT(t_, handle_);
        // Rows above the first item give 0 and so an empty result: with top_ 0, row 31 yields 6 /
        // 10 = 0, while rows 35 to 44 yield item 1. The call ends either way.
        result = under >= 1 && under <= n_ ? menu.items[size_t(under)].keyword : std::string();
        DrawBar(false);
        return true;
      }
      // A press on the bar outside this title closes the pull-down without a result. Run polls
      // again, and if the button is still down over another title, that menu opens.
      if (in_bar_row && buttons_ == 1 && !(x_ > bar_.borders[k - 1] && x_ < bar_.borders[k])) {
        Hide();
        RESTRECT(t_, handle_);
        Show();
        return false;
      }
      // Outside the box the highlight stays where it was; it is only a display state and does not
      // decide the choice.
      if (in_bar_row || !in_box) continue;
      const int item = ItemUnderPointer();
      if (item < 1 || item > n_ || item == highlighted) continue;
      Hide();
      // With nothing highlighted this refers to the empty slot 0, which is valid to read but never
      // drawn.
      const Item& old_item = menu.items[size_t(highlighted)];
      if (highlighted != 0 && !old_item.divider()) {
        // The old frame has to go before the new one is drawn, since neighbours share a pixel row:
        // item 1 ends at top_ + 43, where item 2 begins. Colour 7 is the fill of the box.
        Outline(top_ + 10 * highlighted + 23, x0_ + 2, top_ + 10 * highlighted + 33, x0_ + 8 * w_ + 11, 7);
        Caption(old_item, highlighted, false);
      }
      const Item& new_item = menu.items[size_t(item)];
      if (!new_item.divider()) {
        SMLPANEL(t_, int16_t(top_ + 10 * item + 23), int16_t(x0_ + 2), int16_t(top_ + 10 * item + 33),
                 int16_t(x0_ + 8 * w_ + 11), 17, 0, 15);
        Caption(new_item, item, true);
      }
      // A divider is recorded too, though drawn without a frame, so resting on it does not repaint
      // on each poll.
      highlighted = item;
      Show();
    }
  }

  Toolbox& t_;
  // A reference: the Bar must outlive the Tracker, as the local one in MENUBAR does.
  const Bar& bar_;
  int16_t top_, left_, right_;
  int16_t x_ = 0, y_ = 0, buttons_ = 0;
  // The press held when the call began, if it began outside the bar.
  bool foreign_ = false;
  uint32_t foreign_press_ = 0;
  // Number of the menu opened last, from 1; 0 until the first one opens.
  size_t open_ = 0;
  int16_t handle_ = 0;
  // Longest caption in characters, last used row, and the left edge of the pull-down in pixels.
  int w_ = 0, n_ = 0, x0_ = 0;
  // The value of buttons_ that chooses an item: 0 on release, 1 on a click.
  int16_t choosing_ = 0;
};

}  // namespace

std::vector<MenuBarMenu> ReadMenuBar(const std::string& d) {
  std::vector<MenuBarMenu> menus;
  bool menu_full = true;  // items before the first title have nowhere to go
  const size_t n = d.size();
  // A marker in the last two characters is passed over, so an item needs at least two characters
  // after its marker to be taken at the end of the string.
  for (size_t p = 0; p + 2 < n; ++p) {
    if (d[p] == kMenuTitleMark) {
      // The marker is looked for in the p + 20 characters from the title
      // marker at the 1-based position p (here p + 1): at least 21, so a
      // title of 19 characters is still taken.
      const size_t window_end = std::min(n, p + (p + 1) + 20);
      const size_t item_at = d.find(kMenuItemMark, p);
      if (item_at == std::string::npos || item_at >= window_end) continue;
      if (int(menus.size()) >= kMenuBarMenus) {
        // Items after a dropped title must be dropped with it, not added to the 19th menu.
        menu_full = true;
        continue;
      }
      menus.push_back({d.substr(p + 1, item_at - p - 1), {}});
      menu_full = false;
    } else if (d[p] == kMenuItemMark) {
      // menu_full is tested first because menus.back() may not be called while there are no menus.
      if (menu_full || int(menus.back().items.size()) >= kMenuBarItems) continue;
      const size_t mark = d.find(kMenuKeywordMark, p + 1);
      size_t end = d.find_first_of(std::string{kMenuItemMark, kMenuTitleMark}, p + 1);
      if (end == std::string::npos) end = n;
      MenuBarItem& it = menus.back().items.emplace_back();
      // A keyword mark beyond `end` belongs to a later item. With the caption Open at p + 1, the
      // mark at p + 5 and the next marker at p + 10, the keyword is the four characters from p +
      // 6.
      if (mark == std::string::npos || mark > end) {
        it.caption = d.substr(p + 1, end - p - 1);
      } else {
        it.caption = d.substr(p + 1, mark - p - 1);
        it.keyword = d.substr(mark + 1, std::min(end - mark - 1, kMenuKeywordLength));
      }
    }
  }
  return menus;
}

// Applies no limits and escapes nothing: texts holding a marker character, or menus beyond the
// limits of ReadMenuBar, do not come back the same.
std::string WriteMenuBar(const std::vector<MenuBarMenu>& menus) {
  std::string d;
  for (const MenuBarMenu& menu : menus) {
    d += kMenuTitleMark + menu.title;
    for (const MenuBarItem& item : menu.items) d += kMenuItemMark + item.caption + kMenuKeywordMark + item.keyword;
  }
  return d;
}

void MENUBAR(Toolbox& t, const std::string& description, int16_t top, int16_t left, int16_t, int16_t right,
             int16_t mode, std::string& result) {
  const Bar bar = Parse(description, left);
  Tracker tracker(t, bar, top, left, right);
  tracker.DrawBar(true);
  // Mode 1 ends with the inactive look, since the second DrawBar paints over the active bar.
  if (mode == 1) {
    tracker.DrawBar(false);
    result.clear();
    return;
  }
  result = tracker.Run();
}

}  // namespace qvx
