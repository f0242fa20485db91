// Time of day, the date and the BIOS tick count on machine time.
#include "platform/clock/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/sound/sound.h"  // TimerRun

namespace qvx {

namespace {

constexpr uint64_t kDayUs = 86400ull * 1000000;
constexpr uint64_t kTickDenominator = 65536ull * 1000000;  // µs x timer clocks a tick

// Whole BIOS ticks (65536 timer clocks) in `us`, without overflow.
uint64_t TicksIn(uint64_t us) {
  // Whole denominators and the remainder are multiplied apart, which gives the same result as one
  // product but keeps it within 64 bits.
  return (us / kTickDenominator) * Pit::kHz + (us % kTickDenominator) * Pit::kHz / kTickDenominator;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int year, int month, int day) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day comes last.
  int64_t y = year - (month <= 2);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  // (153 * m + 2) / 5 is the number of days before month m, with March as 0: 31 for April, 61 for
  // May.
  int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 days make 400 years; 719468 days lie between 1 March of year 0 and 1970-01-01.
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of the
  // 400 years: 146096 gives 399, where it would otherwise give 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int day = int(doy - (153 * mp + 2) / 5 + 1);
  int month = int(mp < 10 ? mp + 3 : mp - 9);
  return {int(yoe + era * 400 + (month <= 2)), month, day};
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

Clock::Clock(Memory& memory) : memory_(memory) {}

void Clock::SetTimeSource(TimeSource source, void* context) {
  time_function_ = nullptr;
  time_source_ = source;
  time_context_ = context;
}

void Clock::SetTimeSource(std::function<uint64_t()> now_us) {
  time_function_ = std::move(now_us);
  time_source_ = nullptr;
  // A lambda without captures becomes a plain function pointer and finds the stored function
  // through the context. An empty function leaves the source null.
  if (time_function_) time_source_ = [](void* f) { return (*static_cast<std::function<uint64_t()>*>(f))(); };
  time_context_ = &time_function_;
}

// Stores the date and time that belong to machine time 0; later readings add NowUs() to them. A
// negative `seconds` takes the host's local time, any other value is the time of day at power-on.
void Clock::SetStart(int year, int month, int day, double seconds) {
  uint64_t now = NowUs();
  int64_t day_number = 0;
  int64_t start_us = 0;  // may leave 0..kDayUs before the normalisation below
  if (seconds < 0) {
    // The host's local time now, moved back to power-on.
    auto wall = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(wall);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t frac_us =
        std::chrono::duration_cast<std::chrono::microseconds>(wall.time_since_epoch()).count() % 1000000;
    day_number = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    start_us = (int64_t(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000000 + frac_us -
               int64_t(now);
  } else {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Comes after the year and month are clamped, since the month's length depends on both: 31
    // February 2023 becomes the 28th.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    day_number = DaysFromCivil(year, month, day);
    // NaN and absurd values fall to the ends of a long range.
    double us = std::isnan(seconds) ? 0.0 : std::min(seconds, 1e12) * 1e6;
    start_us = int64_t(std::llround(us));
  }
  int64_t day_us = int64_t(kDayUs);
  // Division rounding down, so that the rest always lies within one day: -1 µs carries -1 day and
  // leaves 86399999999 µs, while 90000 s carries one day and leaves 3600 s.
  int64_t carry = start_us >= 0 ? start_us / day_us : -((-start_us + day_us - 1) / day_us);
  start_day_ = day_number + carry;
  start_us_ = uint64_t(start_us - carry * day_us);

  // Held to the day's last tick, as a start just before midnight could otherwise reach the full
  // count and wrap to 0 below.
  uint64_t power_on = std::min<uint64_t>(TicksIn(start_us_), kTicksPerDay - 1);
  // The ticks up to now go into the count written here, so Advance must not add them again.
  ticks_done_ = TicksIn(now);
  memory_.Write32(bda::kTickCount, uint32_t((power_on + ticks_done_) % kTicksPerDay));
  memory_.Write8(bda::kMidnightFlag, 0);
}

uint64_t Clock::TimeOfDayUs() const { return start_us_ + NowUs(); }

double Clock::SecondsSinceMidnight() const { return double(TimeOfDayUs() % kDayUs) / 1e6; }

// A clock in a program's main loop asks for this at every poll.
std::string Clock::TimeText() const {
  const unsigned s = unsigned((TimeOfDayUs() % kDayUs) / 1000000);
  std::string text = "00:00:00";
  auto two_digits = [&text](size_t at, unsigned n) {
    text[at] = char('0' + n / 10);
    text[at + 1] = char('0' + n % 10);
  };
  two_digits(0, s / 3600);
  two_digits(3, s / 60 % 60);
  two_digits(6, s % 60);
  return text;
}

// Date and time come from the same sum, so the date changes just as the time passes midnight.
CivilDate Clock::Date() const { return CivilFromDays(start_day_ + int64_t(TimeOfDayUs() / kDayUs)); }

std::string Clock::DateText() const {
  CivilDate d = Date();
  char text[24];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.month, d.day, d.year);
  return text;
}

// Brings the BIOS tick count up to machine time. It adds the whole difference since the last call,
// so irregular calls lose no ticks.
void Clock::Advance() {
  uint64_t due = TicksIn(NowUs());
  if (due <= ticks_done_) return;
  uint64_t ticks = due - ticks_done_;
  // Marked as done before the vector is looked at: ticks that pass while interrupt 8 points
  // elsewhere are not made up once it points to the ROM again.
  ticks_done_ = due;
  if (memory_.VectorSegment(8) != rom::kSegment || memory_.VectorOffset(8) != rom::kTimerOffset) return;
  uint64_t count = uint64_t(memory_.Read32(bda::kTickCount)) + ticks;
  // The flag is set to 1 however many days went by, and the count keeps the ticks since the last
  // midnight.
  if (count >= kTicksPerDay) {
    count %= kTicksPerDay;
    memory_.Write8(bda::kMidnightFlag, 1);
  }
  memory_.Write32(bda::kTickCount, uint32_t(count));
}

// A divisor of 65536 becomes 0 in 16 bits, which the timer chip takes as 65536; Channel0Hz reads 0
// the same way.
void Clock::SetChannel0Divisor(uint32_t divisor) { pit_.Load(0, uint16_t(divisor), NowUs()); }

double Clock::Channel0Hz() const {
  uint32_t d = Channel0Divisor();
  return double(kPitHz) / (d ? d : 65536);
}


void Clock::SetTimerInterrupt(TimerHandler handler, void* context) {
  if (active_run_) active_run_->Stop();
  timer_function_ = nullptr;
  timer_handler_ = handler;
  timer_context_ = handler ? context : nullptr;
}

void Clock::SetTimerInterrupt(std::function<void()> handler) {
  if (active_run_) active_run_->Stop();
  timer_function_ = std::move(handler);
  if (!timer_function_) {
    // An empty function clears the handler, as calling it through the adapter below would throw.
    SetTimerInterrupt(nullptr, nullptr);
    return;
  }
  // The run is asked before each call, so it decides how many times the function is called.
  timer_handler_ = [](void* f, TimerRun& run) {
    while (run.Next()) (*static_cast<std::function<void()>*>(f))();
  };
  timer_context_ = &timer_function_;
}

void Clock::RunTimerInterrupt() {
  TimerRun run = TimerRun::Once();
  RunTimerInterrupts(run);
}

bool Clock::InRetrace() const {
  // Phase within the frame in 1/70 µs, so a frame is exactly 1,000,000 units.
  uint64_t phase = (NowUs() % 1000000) * kFrameHz % 1000000;
  // The retrace is the last kRetraceUs of each frame, scaled to the same units.
  return phase >= 1000000 - uint64_t(kRetraceUs) * kFrameHz;
}

}  // namespace qvx
