#pragma once
// The notice box and the list sort: two general routines of the run-time.
#include <string>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

// A modal notice of four lines (the first 35 characters of each) with an
// Acknowledge button. Returns when the left button alone is down on the
// button or the close box; the screen under it comes back from page 1,
// which it overwrites, and the pointer is left hidden.
void NOTICEBOX(Toolbox& t, const std::string& line1, const std::string& line2, const std::string& line3,
               const std::string& line4);

// Sorts elements 1 up to the one before the first empty element (at most
// 100) in ascending order of character codes; element 0 and those after
// the entries stay.
void SORTLIST(std::vector<std::string>& list);

}  // namespace qvx
