#pragma once
// Leaving a program: its exit code, or the program it asked DOS to start.
// Thrown from anywhere inside a program and caught only by main and the
// test harness, which turn it into the process exit or the exec.
#include <string>

namespace qvx {

struct ProgramExit {
  int code = 0;
  std::string start;  // program name as the caller gave it ("TARSTOUR.EXE"), or empty
  bool script_ended = false;  // headless: the script ran out and the program went idle
};

}  // namespace qvx
