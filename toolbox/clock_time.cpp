#include "toolbox/clock_time.h"

#include <string>

namespace qvx {

void CLOCKSEC(Toolbox& t, int32_t& seconds) {
  const std::string s = t.m.clock.TimeText();
  auto two = [&](size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  seconds = int32_t(two(0)) * 3600 + two(3) * 60 + two(6);
}

}  // namespace qvx
