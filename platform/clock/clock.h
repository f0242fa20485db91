#pragma once
// Machine time: one clock for everything the programs can read.
//
//   0:046Ch  32-bit BIOS tick count, 1,573,040 (1800B0h) ticks a day
//   0:0470h  midnight flag, set when the count wraps
//   PIT      1,193,182 Hz input; channel 0 drives interrupt 08h at input/divisor
//
// The time source is the front end's: host time in the window, virtual time
// headless. Machine time counts microseconds since power-on.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/memory.h"

namespace qvx {

class Clock {
 public:
  static constexpr uint32_t kPitHz = 1193182;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;

  explicit Clock(Memory& memory);

  // The front end's source of machine time in microseconds since power-on.
  void SetTimeSource(std::function<uint64_t()> now_us);
  uint64_t NowUs() const;

  // Date and time of day at power-on (tests set it to cross midnight).
  void SetStart(int year, int month, int day, double seconds_since_midnight);

  double SecondsSinceMidnight() const;  // with fractions, like TIMER
  std::string TimeText() const;         // "hh:mm:ss"
  std::string DateText() const;         // "mm-dd-yyyy"

  // Bring the BIOS tick count (and, while the vector is taken over, the
  // timer interrupt) up to the present machine time.
  void Advance();

  // Timer channel 0. A divisor of 0 means 65536.
  void SetChannel0Divisor(uint32_t divisor);
  uint32_t Channel0Divisor() const;
  double Channel0Hz() const;

  // The input status register's vertical retrace bit, from machine time.
  bool InRetrace() const;

 private:
  Memory& memory_;
  std::function<uint64_t()> now_us_;
  int year_ = 1994, month_ = 1, day_ = 1;
  double start_seconds_ = 0.0;
  uint32_t divisor_ = 0;
  uint64_t ticks_done_ = 0;  // BIOS ticks already added since power-on
};

}  // namespace qvx
