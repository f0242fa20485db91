#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

// A menu bar description is one string: CHR$(186) starts a menu title,
// CHR$(179) an item and CHR$(177) separates an item's caption from its
// command keyword; an item whose caption holds "---" is a divider line.
constexpr char kMenuTitleMark = '\xBA';
constexpr char kMenuItemMark = '\xB3';
constexpr char kMenuKeywordMark = '\xB1';
constexpr int kMenuBarMenus = 19;      // at most, in one bar
constexpr int kMenuBarItems = 21;      // at most, in one menu
constexpr size_t kMenuKeywordLength = 21;

struct MenuBarItem {
  std::string caption;
  std::string keyword;
  bool operator==(const MenuBarItem&) const = default;
};
struct MenuBarMenu {
  std::string title;
  std::vector<MenuBarItem> items;
  bool operator==(const MenuBarMenu&) const = default;
};

// The menus of a description as MENUBAR takes them: a title counts only
// when an item marker follows within its reach, menus past the 19th and
// items past the 21st are dropped, keywords are cut to 21 characters, an
// item without its CHR$(177) is all caption.
std::vector<MenuBarMenu> ReadMenuBar(const std::string& description);
// The description of `menus`, every item with its keyword mark.
std::string WriteMenuBar(const std::vector<MenuBarMenu>& menus);

// Mode 1 draws the bar only; any other mode tracks the mouse and returns the
// chosen keyword, "" or "BAIL!" in `result`.
void MENUBAR(Toolbox& t, const std::string& description, int16_t top, int16_t left, int16_t spare,
             int16_t right, int16_t mode, std::string& result);

}  // namespace qvx
