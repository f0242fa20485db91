#include "toolbox/clock_time.h"

#include <string>

namespace qvx {

namespace {

// Two digits of the time text; a text shorter than "hh:mm:ss" reads as 0.
int Two(const std::string& s, size_t at) {
  if (s.size() < at + 2) return 0;
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

}  // namespace

void CLOCKSEC(Toolbox& t, int32_t& seconds) {
  const std::string s = t.m.clock.TimeText();
  seconds = int32_t(Two(s, 0)) * 3600 + Two(s, 3) * 60 + Two(s, 6);
}

void CLOCKARM(Toolbox& t, int16_t& armed, int32_t& seconds) {
  CLOCKSEC(t, seconds);
  armed = 1;
}

int16_t CLOCKSS(Toolbox& t) { return int16_t(Two(t.m.clock.TimeText(), 6)); }

void WAITHSEC(Toolbox& t, int16_t n) {
  const double start = t.m.clock.SecondsSinceMidnight();
  while (ClockElapsed(start, t.m.clock.SecondsSinceMidnight(), double(kSecondsPerDay)) * 100.0 < n) t.m.Spin(1000);
}

}  // namespace qvx
