#pragma once
// Running a program of the suite: each executable's main, and the tests'
// in-process runs. Leaving a program (ProgramExit) ends up here.
//
// The environment settings the executables read (QVX_FRONTEND, QVX_SCRIPT,
// QVX_SHOT, ...; the Machine's own in MachineConfig::FromEnvironment) are
// one table in the README at the top of the tree.
//
// Headless, the last line on standard output is `exit N`, `start NAME` or
// `exit script`; what the program left on the text screen comes before it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/frontend/headless_host.h"
#include "platform/machine.h"

namespace qvx {

using ProgramEntry = void (*)(Machine&);

// Runs an entry routine to its end: the ProgramExit it threw, or exit code
// 0 when it returned. What the program left on the text screen goes to
// Host::TextOut.
ProgramExit RunEntry(Machine& machine, const std::function<void(Machine&)>& entry);

struct RunResult {
  ProgramExit exit;
  std::string error;  // the script did not parse, so the program did not run
  std::unique_ptr<HeadlessHost> host;  // polls, time, shots, text output
  std::unique_ptr<Machine> machine;    // video memory, files, beeps afterwards
};

// A headless run in this process, as the executables do it with
// QVX_FRONTEND=headless.
RunResult RunHeadless(const std::function<void(Machine&)>& entry, std::string_view script,
                      MachineConfig config = {}, HeadlessOptions options = {});

// The last line of a headless run.
std::string LastLine(const ProgramExit& exit);

// The folder of the running executable, from /proc/self/exe ("." if unknown).
std::string ExecutableDirectory();

// The window front end (platform/frontend/sdl/), when it is built in.
using WindowRunner = int (*)(const char* program_name, ProgramEntry entry, MachineConfig config);
int RunProgram(const char* program_name, ProgramEntry entry, WindowRunner window);

#if defined(QVX_HAVE_WINDOW)
int RunWindow(const char* program_name, ProgramEntry entry, MachineConfig config);
#endif

// Each executable's main: `return qvx::ProgramMain("GLYFORGE", qvx::EDITMAIN);`.
// Reads the environment, chooses the front end, runs the program and turns
// its ProgramExit into the process exit code, the exec or the last line.
// (Internal linkage: whether the window is built in is known where main is.)
static inline int ProgramMain(const char* program_name, ProgramEntry entry) {
#if defined(QVX_HAVE_WINDOW)
  return RunProgram(program_name, entry, &RunWindow);
#else
  return RunProgram(program_name, entry, nullptr);
#endif
}

}  // namespace qvx
