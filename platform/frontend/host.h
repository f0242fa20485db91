#pragma once
// The one narrow interface both front ends implement: machine time, the
// slice of time every input poll yields, and text the program prints.
#include <cstdint>
#include <string_view>

namespace qvx {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // Machine time in microseconds since power-on.
  virtual uint64_t NowUs() = 0;

  // One input poll's slice: pump host events into the mouse and keyboard,
  // present a due frame, and let about `slice_us` of machine time pass
  // (sleeping when nothing happened, so an idle program costs no CPU).
  virtual void Yield(Machine& machine, uint32_t slice_us) = 0;

  // A busy-wait read outside the polls (the retrace bit, counted loops):
  // headless lets virtual time move by `us`; the window lets real time run.
  virtual void Spin(Machine& machine, uint32_t us) {}

  // One step of an effect drawn as movement: the picture as it stands is
  // shown as a displayed frame and stays for `us` of machine time. Not a
  // poll: the program reads no input, but the person goes on (headless,
  // the script's due steps are applied, so a `shot` shows this step).
  virtual void Frame(Machine& machine, uint32_t us) { Spin(machine, us); }

  // Text a program printed in text mode, also written to standard output.
  virtual void TextOut(std::string_view text) {}

  // Whether the suite's own programs count as installed, built or not: a
  // front end that only reports a start (headless) needs no executable.
  virtual bool AssumesSuiteInstalled() const { return false; }
};

}  // namespace qvx
