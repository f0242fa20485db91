#include "platform/clock/clock.h"

namespace qvx {

Clock::Clock(Memory& memory) : memory_(memory) {}
void Clock::SetTimeSource(std::function<uint64_t()> now_us) { now_us_ = std::move(now_us); }
uint64_t Clock::NowUs() const { return now_us_ ? now_us_() : 0; }
void Clock::SetStart(int year, int month, int day, double seconds) {
  year_ = year, month_ = month, day_ = day, start_seconds_ = seconds < 0 ? 0 : seconds;
}
double Clock::SecondsSinceMidnight() const { return start_seconds_ + NowUs() / 1e6; }
std::string Clock::TimeText() const { return "00:00:00"; }
std::string Clock::DateText() const { return "01-01-1994"; }
void Clock::Advance() {}
void Clock::SetChannel0Divisor(uint32_t divisor) { divisor_ = divisor; }
uint32_t Clock::Channel0Divisor() const { return divisor_; }
double Clock::Channel0Hz() const { return double(kPitHz) / (divisor_ ? divisor_ : 65536); }
bool Clock::InRetrace() const { return false; }

}  // namespace qvx
