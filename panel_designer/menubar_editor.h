#pragma once
// The menu bar definition editor's slot table: the designed panel's menu
// bar as the form shows it, one page of 31 slots a menu. Menu m (0..9)
// keeps its title in slot 31m + 1 and item j (1..15) in slots 31m + 2j
// (caption) and 31m + 2j + 1 (keyword); slot 0 and the slots past the
// tenth menu stay empty.
#include <string>
#include <vector>

namespace qvx {

constexpr int kMenuSlots = 352;
constexpr int kMenuPages = 10;     // menus the table holds
constexpr int kMenuPageItems = 15;  // items a menu holds
constexpr int kMenuPageSpan = 31;   // slots a menu takes
constexpr int kMenuKeywordCut = 20;  // a keyword as the form takes it

// Fills `slots` (made kMenuSlots long) from a menu bar description and
// returns the number of menus taken. Menus past the tenth and items past
// the fifteenth do not fit the table and are left out; a keyword is cut to
// 20 characters and before its first blank or mark.
int ReadMenuSlots(const std::string& bar, std::vector<std::string>& slots);

// The description the table makes: empty slots are passed over, so a menu
// without a title adds its items to the menu before it. An item with no
// caption and a title with no items are left out: the bar could neither
// show nor choose them.
std::string WriteMenuSlots(const std::vector<std::string>& slots);

}  // namespace qvx
