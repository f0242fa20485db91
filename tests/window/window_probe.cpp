// A tiny program for the window front end's checks: sixteen colour bars, a
// solid white 16x16 pointer at (100, 100), and a poll loop that never ends.
//
// With QVX_PROBE_START=NAME set it starts NAME after its first frames
// (the variable is cleared first, so the started program only reports the
// window geometry it was handed and ends).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frontend/runner.h"
#include "platform/machine.h"

namespace {

void ProbeMain(qvx::Machine& m) {
  if (std::getenv("QVX_PROBE_STARTED")) {
    const char* geometry = std::getenv("QVX_WINDOW_GEOMETRY");
    std::printf("started with geometry %s\n", geometry ? geometry : "(none)");
    m.Exit(0);
  }
  m.video.SetMode(0x10);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) m.video.SetPixel(0, x, y, uint8_t(x / 40));

  std::vector<uint8_t> masks(64, 0);
  for (int r = 0; r < 16; ++r) masks[size_t(32 + r * 2)] = 0xFF, masks[size_t(33 + r * 2)] = 0xFF;
  qvx::Regs r;
  m.Int33(r);  // reset
  r = {};
  r.ax = 9;  // shape: screen mask 0, cursor mask all ones: solid white; hot spot 0,0
  m.Int33(r, masks);
  r = {};
  r.ax = 4, r.cx = 100, r.dx = 100;
  m.Int33(r);
  r = {};
  r.ax = 1;
  m.Int33(r);

  const char* start = std::getenv("QVX_PROBE_START");
  std::string name = start ? start : "";
  for (long polls = 0;; ++polls) {
    r = {};
    r.ax = 3;
    m.Int33(r);
    if (!name.empty() && polls == 200) {
      unsetenv("QVX_PROBE_START");
      setenv("QVX_PROBE_STARTED", "1", 1);
      uint16_t error = m.StartProgram(name);
      std::printf("cannot start %s: DOS error %u\n", name.c_str(), unsigned(error));
      m.Exit(3);
    }
  }
}

}  // namespace

int main() { return qvx::ProgramMain("window_probe", ProbeMain); }
