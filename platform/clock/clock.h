#pragma once
// Machine time: one clock for everything the programs can read.
//
//   0:046Ch  32-bit BIOS tick count, 1,573,040 (1800B0h) ticks a day
//   0:0470h  midnight flag, set to 1 when the count wraps
//   PIT      1,193,182 Hz input; channel 0 drives interrupt 08h at input/divisor
//   retrace  70 frames a second (350-line timing), the last 1.3 ms of each
//            frame in vertical retrace
//
// The time source is the front end's: host time in the window, virtual time
// headless. Machine time counts microseconds since power-on; the time of day
// and the date run from the start set at power-on.
//
// The BIOS tick count only moves while interrupt 08h points at the BIOS
// handler (F000:FEA5): the BIOS counts 65536 timer clocks a tick whatever
// else happens. A program that takes the vector over (the music player)
// keeps the count itself, and the ticks that pass meanwhile are not added
// when the vector comes back.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock/pit.h"
#include "platform/memory.h"

namespace qvx {

class TimerRun;  // platform/sound/sound.h

struct CivilDate {
  int year = 1994, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

class Clock {
 public:
  static constexpr uint32_t kPitHz = Pit::kHz;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;
  static constexpr uint32_t kFrameHz = 70;
  static constexpr uint32_t kFrameUs = (1000000 + kFrameHz / 2) / kFrameHz;  // 14,286
  static constexpr uint32_t kRetraceUs = 1300;

  explicit Clock(Memory& memory);

  // The front end's source of machine time in microseconds since power-on.
  // The music player's speaker output asks for it once a sample, so the
  // front end's source is a plain function and its data; the std::function
  // form (tests) is wrapped.
  using TimeSource = uint64_t (*)(void* context);
  void SetTimeSource(TimeSource source, void* context);
  void SetTimeSource(std::function<uint64_t()> now_us);
  uint64_t NowUs() const {
    if (held_) return held_us_;
    return time_source_ ? time_source_(time_context_) : 0;
  }

  // Date and time of day at power-on (tests set it to cross midnight).
  // Negative seconds take the host's local date and time instead. A date
  // out of range is pulled into it (month 1-12, day within the month);
  // seconds of a day or more move the date on. Also sets the BIOS tick
  // count to match and clears the midnight flag.
  void SetStart(int year, int month, int day, double seconds_since_midnight);

  double SecondsSinceMidnight() const;  // with fractions, like TIMER
  std::string TimeText() const;         // "hh:mm:ss", like TIME$
  std::string DateText() const;         // "mm-dd-yyyy", like DATE$
  CivilDate Date() const;               // today, moved on at each midnight

  // Brings the BIOS tick count up to the present machine time (see above).
  // Every poll calls it.
  void Advance();
  uint32_t BiosTicks() const { return memory_.Read32(bda::kTickCount); }

  // Timer channel 0. A divisor of 0 means 65536.
  void SetChannel0Divisor(uint32_t divisor);
  uint32_t Channel0Divisor() const { return pit_.Channel(0).reload; }
  double Channel0Hz() const;

  // Ports 40h-43h of the interval timer (channels 0-2, control word).
  uint8_t PitIn(uint16_t port) { return pit_.In(port, NowUs()); }
  void PitOut(uint16_t port, uint8_t value) { pit_.Out(port, value, NowUs()); }
  Pit& pit() { return pit_; }
  const Pit& pit() const { return pit_; }

  // The handler that runs at the channel 0 rate while a program has taken
  // interrupt 08h over (the music player's sample interrupt). Only stored
  // here: the sound pump runs it on the audio thread, and it is set and
  // cleared under the sound device's "interrupts off" lock so the two
  // threads never race on it. It runs tens of thousands of times a second,
  // so the pump hands it a run of timer periods at a time: the handler
  // runs one interrupt after each TimerRun::Next() that says yes. The
  // std::function form (tests, one-off handlers) is one interrupt a call,
  // wrapped.
  using TimerHandler = void (*)(void* context, TimerRun& run);
  void SetTimerInterrupt(TimerHandler handler, void* context);
  void SetTimerInterrupt(std::function<void()> handler);
  bool HasTimerInterrupt() const { return timer_handler_ != nullptr; }
  // While the handler runs a run, machine time stands at the time the run
  // began: the sound pump runs the run's interrupts at one instant of its
  // own (headless the source stands still meanwhile anyway), and the
  // speaker's count loads then ask for the time without a call each.
  void RunTimerInterrupts(TimerRun& run) {
    if (!timer_handler_) return;
    active_run_ = &run;
    held_us_ = NowUs();
    held_ = true;
    timer_handler_(timer_context_, run);
    held_ = false;
    active_run_ = nullptr;
  }
  // One interrupt (tests and fuzzers drive the handler so).
  void RunTimerInterrupt();

  // The input status register's vertical retrace bit, from machine time.
  bool InRetrace() const;

 private:
  uint64_t TimeOfDayUs() const;  // since power-on's midnight

  Memory& memory_;
  Pit pit_;
  TimeSource time_source_ = nullptr;
  void* time_context_ = nullptr;
  bool held_ = false;  // a run of timer interrupts is going on: the time is held_us_
  uint64_t held_us_ = 0;
  std::function<uint64_t()> time_function_;  // what the std::function form wraps
  TimerHandler timer_handler_ = nullptr;
  TimerRun* active_run_ = nullptr;  // the run the handler is in, which a new handler ends
  void* timer_context_ = nullptr;
  std::function<void()> timer_function_;  // what the std::function form wraps
  int64_t start_day_ = 0;      // days since 1970-01-01 at power-on
  uint64_t start_us_ = 0;      // time of day at power-on
  uint64_t ticks_done_ = 0;    // BIOS ticks of machine time already accounted for
};

}  // namespace qvx
