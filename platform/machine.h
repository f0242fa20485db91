#pragma once
// The PC of the suite: one Machine owns every device. A program gets it at
// its entry and talks to it the way its DOS original talked to the hardware.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock/clock.h"
#include "platform/cpu.h"
#include "platform/dbkit/dbkit.h"
#include "platform/dos/dos.h"
#include "platform/frontend/host.h"
#include "platform/gfx/gfx.h"
#include "platform/keyboard/keyboard.h"
#include "platform/memory.h"
#include "platform/mouse/mouse.h"
#include "platform/program_exit.h"
#include "platform/sound/sound.h"
#include "platform/video/video.h"

namespace qvx {

struct MachineConfig {
  DosConfig dos;
  enum class MouseVector { kDriver, kEmpty, kIret };
  MouseVector mouse = MouseVector::kDriver;
  SoundConfig sound;              // QVX_SB, QVX_WAV
  uint32_t poll_slice_us = 1000;  // machine time one input poll yields
  // Date and time of day at power-on; negative seconds take the host's.
  int year = 1994, month = 6, day = 15;
  double start_seconds = -1.0;

  // QVX_NOMOUSE, QVX_DOSMEM, QVX_POLL_US, QVX_QVCONFIG, QVX_INSTALL_DIR and
  // the sound's (the settings table of the top README says what each does).
  static MachineConfig FromEnvironment();
};

class Machine {
 public:
  Machine(Host& host, MachineConfig config);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  MachineConfig config;
  Memory memory;
  Clock clock;
  Video video;
  Gfx gfx;
  MouseDriver mouse;
  Keyboard keyboard;
  Sound sound;
  Dos dos;
  DbKit dbkit;

  // Port I/O, dispatched to the device that decodes the port.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value) {
    // Nothing below the timer decodes here: the interrupt controller's
    // acknowledge, which the music's sample interrupt writes every sample.
    if (port < 0x40) return;
    // The sample interrupt's other port, every sample: a DAC or the timer.
    if (port <= 0x43) {
      clock.PitOut(port, value);
      return;
    }
    if (uint16_t(port - 0x3C0) > 0x0F) {
      sound.Out(port, value);
      return;
    }
    video.Out(port, value);
  }
  void OutW(uint16_t port, uint16_t value);

  // Interrupt 10h (video BIOS) and 33h (mouse driver; function 3 is a poll
  // and yields a slice of machine time).
  void Int10(Regs& r);
  void Int33(Regs& r, std::span<const uint8_t> es = {});

  // INKEY$: the non-waiting keyboard read; a poll, so it yields.
  std::string Inkey();

  // One slice of machine time (every input poll calls it).
  void Yield();
  // A short busy wait outside the polls (retrace loops, counted pauses).
  void Spin(uint32_t us);
  // Shows one step of an effect drawn as movement for a displayed frame
  // (1/70 s, the display's rate) or for a longer pause `us`: where an
  // effect's steps follow each other with no poll between them, a person
  // would otherwise see only the last.
  void Frame(uint32_t us = Clock::kFrameUs);

  void Beep();

  // Leaving the program: unwinds to main or the test harness.
  [[noreturn]] void Exit(int code);
  // Starts a program by name, replacing this one: does not return when the
  // start succeeds; returns DOS's error code (2: not found) when it cannot.
  uint16_t StartProgram(std::string_view name);

 private:
  // After machine time moved: the sound and the BIOS clock follow.
  void CatchUp();
};

}  // namespace qvx
