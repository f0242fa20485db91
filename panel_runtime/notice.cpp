/*
 * Shows a modal notice of four lines and sorts a list of texts in place. The notice saves the
 * screen page, draws over it, waits for a press and copies the page back. The sort counts its
 * entries from 1 and works only by swapping, so it needs no second list.
 */
#include "panel_runtime/notice.h"

#include <algorithm>
#include <utility>

#include "platform/basic/strings.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/pointer.h"
#include "toolbox/press.h"
#include "toolbox/text.h"

namespace qvx {

namespace {

constexpr int kNoticeLineLength = 35;
constexpr size_t kSortLimit = 100;

}  // namespace

void NOTICEBOX(Toolbox& t, const std::string& line1, const std::string& line2, const std::string& line3,
               const std::string& line4) {
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(0, 1);
  BIGPANEL(t, 60, 142, 196, 496, 8, 0, 7);
  SMLPANEL(t, 59, 163, 75, 475, 4, 0, 7);
  PUTTXT(t, "N O T I C E !", 261, 66, 0);
  PUTTXT(t, "N O T I C E !", 259, 65, 14);
  DRAWBTN(t, 0, 0, 150, 337, 160, 30, 4, "Acknowledge");
  const std::string* lines[] = {&line1, &line2, &line3, &line4};
  for (int i = 0; i < 4; ++i) PUTTXT(t, LEFT(*lines[i], kNoticeLineLength), 170, int16_t(89 + 11 * i), 15);
  MOUSEPTR(t, 2);
  // The button or the frame's close box.
  int16_t x = 0, y = 0;
  WaitForPressOn(t, x, y, {{157, 145, 192, 490}, {59, 140, 79, 161}});
  MOUSEPTR(t, 0);
  t.m.gfx.Pcopy(1, 0);
}

void SORTLIST(std::vector<std::string>& list) {
  if (list.size() < 2) return;
  // Element 0 is no entry, so a list of 101 elements is the longest one sorted to its end.
  const size_t last = std::min(list.size() - 1, kSortLimit);
  size_t n = last;
  for (size_t i = 1; i <= last; ++i)
    if (list[i].empty()) {
      n = i - 1;
      break;
    }
  // Shell's sort with halving gaps; std::string compares by unsigned codes,
  // a text that starts another being the smaller.
  for (size_t gap = n / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < n; ++i)
      for (size_t j = i - gap + 1; j >= 1 && list[j] > list[j + gap]; j -= gap) {
        std::swap(list[j], list[j + gap]);
        // j is unsigned: with gap 4 and j 2, the next step would wrap to a huge index instead of
        // failing the loop's test.
        if (j <= gap) break;
      }
}

}  // namespace qvx
