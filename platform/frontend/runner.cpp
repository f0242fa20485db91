/*
 * Carries a program from its entry routine to a process exit code. RunProgram reads the settings
 * and hands over to the window runner or to HeadlessMain. HeadlessMain and the in-process
 * RunHeadless both parse the script first, then build a HeadlessHost, then a Machine on top of it,
 * and call RunEntry. RunEntry turns the thrown ProgramExit back into a value, from which the
 * headless path derives its last line and exit code.
 */
#include "platform/frontend/runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

#include "platform/frontend/png.h"
#include "platform/frontend/shown_picture.h"

namespace qvx {

namespace {

// A variable set to an empty value counts as unset, so callers need only a null test.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

int HeadlessMain(const char* name, ProgramEntry entry, MachineConfig config) {
  std::string script;
  const char* script_path = Env("QVX_SCRIPT");
  if (script_path) {
    std::ifstream in(script_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "%s: cannot read the script QVX_SCRIPT=%s\n", name, script_path);
      return 1;
    }
    script = text.str();
  }
  ParsedScript parsed = ParseScript(script);
  if (!parsed.ok()) {
    // The path is not null here: without one the script is empty, and an empty script parses
    // without error.
    std::fprintf(stderr, "%s: %s: %s\n", name, script_path, parsed.error.c_str());
    return 1;
  }
  HeadlessOptions options;
  // Base 0 also accepts hexadecimal, so 0x10 is 16; a value of 0 switches the limit off.
  if (const char* v = Env("QVX_IDLE_POLLS")) options.idle_polls = uint32_t(std::strtoul(v, nullptr, 0));
  if (const char* v = Env("QVX_AFTER_SCRIPT_MS")) options.after_script_ms = uint32_t(std::strtoul(v, nullptr, 0));

  auto host = std::make_unique<HeadlessHost>(std::move(parsed.steps), options);
  // The machine works through the host, so it is created after it and, as the later local,
  // destroyed before it.
  auto machine = std::make_unique<Machine>(*host, std::move(config));
  ProgramExit exit = RunEntry(*machine, entry);

  std::fwrite(host->Text().data(), 1, host->Text().size(), stdout);
  for (const std::string& e : host->Errors()) std::fprintf(stderr, "%s: %s\n", name, e.c_str());
  if (const char* shot = Env("QVX_SHOT"))
    if (!WritePng(shot, machine->video, machine->mouse))
      std::fprintf(stderr, "%s: cannot write the screenshot QVX_SHOT=%s\n", name, shot);
  std::printf("%s\n", LastLine(exit).c_str());
  std::fflush(stdout);
  if (!exit.start.empty() || exit.script_ended) return 0;
  // Only the low 8 bits are returned: code 257 prints as "exit 257" but gives status 1.
  return exit.code & 0xFF;
}

}  // namespace

ProgramExit RunEntry(Machine& machine, const std::function<void(Machine&)>& entry) {
  ProgramExit exit;
  // Only ProgramExit is caught here; another exception, such as std::bad_alloc, passes on to the
  // caller and no screen text is sent.
  try {
    entry(machine);
  } catch (ProgramExit& e) {
    exit = std::move(e);
  }
  std::string text = ScreenText(machine.video);
  if (!text.empty()) machine.host.TextOut(text);
  return exit;
}

RunResult RunHeadless(const std::function<void(Machine&)>& entry, std::string_view script,
                      MachineConfig config, HeadlessOptions options) {
  RunResult result;
  ParsedScript parsed = ParseScript(script);
  if (!parsed.ok()) {
    result.error = parsed.error;
    return result;
  }
  result.host = std::make_unique<HeadlessHost>(std::move(parsed.steps), std::move(options));
  result.machine = std::make_unique<Machine>(*result.host, std::move(config));
  result.exit = RunEntry(*result.machine, entry);
  return result;
}

std::string LastLine(const ProgramExit& exit) {
  // Tested first because a script end carries code 0 and no start name, and would otherwise read
  // "exit 0".
  if (exit.script_ended) return "exit script";
  if (!exit.start.empty()) return "start " + exit.start;
  return "exit " + std::to_string(exit.code);
}

std::string ExecutableDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  // readlink writes no terminating zero, so the length must come from its result.
  std::string path(buf, size_t(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 is the root itself; cutting there would give an empty name.
  return slash == 0 ? "/" : path.substr(0, slash);
}

int RunProgram(const char* program_name, ProgramEntry entry, WindowRunner window) {
  try {
    MachineConfig config = MachineConfig::FromEnvironment();
    // A configured directory wins; otherwise the suite's programs are looked for beside this
    // executable.
    if (config.dos.install_directory.empty()) config.dos.install_directory = ExecutableDirectory();
    std::string frontend = Env("QVX_FRONTEND") ? Env("QVX_FRONTEND") : "window";
    if (frontend == "headless") return HeadlessMain(program_name, entry, std::move(config));
    if (frontend != "window") {
      std::fprintf(stderr, "%s: unknown front end QVX_FRONTEND=%s (window or headless)\n", program_name,
                   frontend.c_str());
      return 1;
    }
    if (!window) {
      std::fprintf(stderr, "%s: built without the window front end; set QVX_FRONTEND=headless\n",
                   program_name);
      return 1;
    }
    return window(program_name, entry, std::move(config));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: internal error: %s\n", program_name, e.what());
    return 1;
  }
}

}  // namespace qvx
