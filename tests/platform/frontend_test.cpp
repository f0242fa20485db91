/*
 * Runs small programs on the headless front end and checks what a script feeds them, what pictures
 * and text come out and how the run ends. ParseScript turns script text into steps; RunHeadless
 * feeds those steps to a program as it polls the mouse or keyboard, and hands back the exit, the
 * host and the machine for checking. Time is virtual and moves by 1 ms a poll, so the tests can
 * name exact poll numbers and microseconds. Shots go to a scratch folder and are read back with
 * ReadPng. The last group takes the executables' way in instead: it sets environment variables,
 * calls RunProgram and compares standard output, standard error and the exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/frontend/png.h"
#include "platform/frontend/runner.h"
#include "platform/frontend/script.h"
#include "platform/frontend/shown_picture.h"
#include "platform/machine.h"
#include "tests/support/scratch.h"
#include "tests/support/screen.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;
using Kind = ScriptStep::Kind;

// A fresh folder per test, removed afterwards; paths as text.
class TempDir {
 public:
  // Binds tighter than +, so "shot " + dir / "x.png" joins the folder and the name before the verb
  // goes in front.
  std::string operator/(const std::string& name) const { return dir_.Path(name); }
  std::string str() const { return dir_.path().string(); }

 private:
  // Owns the folder, so paths handed out are good only while this object lives.
  test::ScratchDir dir_;
};

// The helpers from here on build the steps a test expects. Fields a helper does not set keep their
// defaults, which matters because the tests compare whole steps with ==.
ScriptStep Step(Kind kind, int line) {
  ScriptStep s;
  s.kind = kind;
  s.line = line;
  return s;
}
ScriptStep Move(int x, int y, int line) {
  ScriptStep s = Step(Kind::kMove, line);
  s.x = x, s.y = y;
  return s;
}
// The button is a bit as the mouse driver reports it: 1 for left, 2 for right.
ScriptStep Button(Kind kind, uint16_t button, int line) {
  ScriptStep s = Step(kind, line);
  s.button = button;
  return s;
}
// A key is its character followed by its scan code, so ENTER is {13, 0x1C}. Keys without a
// character of their own, such as F10 or ALT-C, have 0 in the first place.
ScriptStep Key(KeyStroke k, int line) {
  ScriptStep s = Step(Kind::kKey, line);
  s.key = k;
  return s;
}
// The count means polls for kWait but milliseconds for kSleep.
ScriptStep Count(Kind kind, uint32_t n, int line) {
  ScriptStep s = Step(kind, line);
  s.count = n;
  return s;
}

TEST(Frontend, ScriptLinesBecomeSteps) {
  struct Case {
    const char* label;
    const char* script;
    std::vector<ScriptStep> steps;
  } cases[] = {
      {"move", "move 10 20", {Move(10, 20, 1)}},
      {"negative and blanks", "  move\t-5   7  \r", {Move(-5, 7, 1)}},
      {"click holds the left button",
       "click 3 4",
       {Move(3, 4, 1), Button(Kind::kDown, 1, 1), Count(Kind::kWait, kClickHoldPolls - 1, 1),
        Button(Kind::kUp, 1, 1)}},
      {"buttons", "down L\ndown R\nup R\nup L",
       {Button(Kind::kDown, 1, 1), Button(Kind::kDown, 2, 2), Button(Kind::kUp, 2, 3),
        Button(Kind::kUp, 1, 4)}},
      {"named key", "key ENTER", {Key({13, 0x1C}, 1)}},
      {"named key with a modifier", "key SHIFT-TAB", {Key({0, 0x0F}, 1)}},
      {"alt letter", "key ALT-C", {Key({0, 0x2E}, 1)}},
      {"function key", "key F10", {Key({0, 0x44}, 1)}},
      {"key that is no name types its characters", "key ok", {Key({'o', 0x18}, 1), Key({'k', 0x25}, 1)}},
      {"type is literal, blanks kept", "type ESC a",
       {Key({'E', 0x12}, 1), Key({'S', 0x1F}, 1), Key({'C', 0x2E}, 1), Key({' ', 0x39}, 1),
        Key({'a', 0x1E}, 1)}},
      {"wait and sleep", "wait 5\nsleep 250", {Count(Kind::kWait, 5, 1), Count(Kind::kSleep, 250, 2)}},
      {"comments, blank lines and CR LF", "# start\r\n\r\n   # indented\r\nwait 1\r\n",
       {Count(Kind::kWait, 1, 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The assertion on ok() comes first so that a refused script prints the parser's message
    // rather than two unequal lists.
    ParsedScript p = ParseScript(c.script);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.steps, c.steps);
  }
  // The file name runs to the end of the line, so the blank inside it stays part of the path.
  ParsedScript shot = ParseScript("shot out/a b.png");
  ASSERT_EQ(shot.steps.size(), 1u);
  EXPECT_EQ(shot.steps[0].kind, Kind::kShot);
  EXPECT_EQ(shot.steps[0].path, "out/a b.png");
}

// One bad line refuses the whole script: steps must be empty even where good lines came before it,
// as with "wait 1" ahead of "move a 2". The message must also carry the same line number as
// error_line.
TEST(Frontend, ScriptErrorsNameTheLine) {
  struct Case {
    const char* label;
    const char* script;
    int line;
    const char* says;
  } cases[] = {
      {"unknown command", "move 1 2\n# fine\nmvoe 1 2", 3, "unknown command 'mvoe'"},
      {"move short", "move 1", 1, "move needs two whole numbers"},
      {"move not a number", "wait 1\nmove a 2", 2, "move needs two whole numbers"},
      {"move trailing word", "move 1 2 3", 1, "move needs"},
      {"click out of range", "click 1 99999", 1, "click needs"},
      {"button", "down M", 1, "down needs L or R"},
      {"lower-case button", "up l", 1, "up needs L or R"},
      {"negative wait", "wait -1", 1, "wait needs one whole number"},
      {"sleep two numbers", "sleep 1 2", 1, "sleep needs"},
      {"empty key", "key", 1, "key needs"},
      {"empty type", "type ", 1, "type needs text"},
      {"no file", "shot", 1, "shot needs a file name"},
      {"unprintable", "type a\x01", 1, "printable"},
      {"verb is case-sensitive", "MOVE 1 2", 1, "unknown command 'MOVE'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ParsedScript p = ParseScript(c.script);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.error_line, c.line);
    EXPECT_TRUE(p.steps.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(p.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
  }
}

// What one mouse poll saw, and the key read right after it (no poll of its own).
struct Seen {
  uint64_t now_us = 0;
  int x = 0, y = 0;
  uint16_t buttons = 0;
  std::string key;
};

// Makes a program that resets the mouse, reads it the given number of times and exits with the
// given code. It keeps a reference to the vector, which therefore has to outlive the run.
std::function<void(Machine&)> Recorder(std::vector<Seen>& seen, int polls, int exit_code) {
  return [&seen, polls, exit_code](Machine& m) {
    Regs reset;
    m.Int33(reset);
    for (int i = 0; i < polls; ++i) {
      // Fresh registers for each call, since the driver writes its answers into the ones it is
      // given.
      Regs r;
      r.ax = 3;
      m.Int33(r);
      // Braces evaluate from left to right, so the time is taken before the key is read. CX and DX
      // are read back as signed 16-bit values. The key comes from m.keyboard and not from
      // m.Inkey(), which would count as another poll.
      seen.push_back({m.host.NowUs(), int16_t(r.cx), int16_t(r.dx), r.bx, m.keyboard.Inkey()});
    }
    m.Exit(exit_code);
  };
}

// The notes beside the script give the poll at which each step must show. They follow from one
// another: a wait or sleep added early in the script moves all the later numbers, and the checks
// below with them.
TEST(Frontend, ScriptedRunFeedsOneStepAPoll) {
  TempDir dir;
  std::vector<Seen> seen;
  HeadlessOptions options;
  // Relative shot names are resolved against this folder, so a.png lands in it.
  options.shot_directory = dir.str();
  RunResult run = RunHeadless(Recorder(seen, 200, 7),
                              "move 10 20\n"      // poll 1
                              "click 30 40\n"     // polls 2 (move), 3-5 (held), 6 (up)
                              "key ENTER\n"       // poll 7
                              "type ab\n"         // polls 8, 9
                              "wait 5\n"          // polls 10-14
                              "down R\n"          // poll 15
                              "sleep 20\n"        // polls 16-35: 20 ms at 1 ms a poll
                              "up R\n"            // poll 36
                              "shot a.png\n",     // poll 37, with nothing else
                              MachineConfig{}, options);
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_EQ(run.exit.code, 7);
  EXPECT_FALSE(run.exit.script_ended);
  ASSERT_EQ(seen.size(), 200u);
  // Polls are numbered from 1 as in the script's notes, so at(1) is seen[0].
  auto at = [&](int poll) { return seen[size_t(poll - 1)]; };

  EXPECT_EQ(at(1).x, 10);
  EXPECT_EQ(at(1).y, 20);
  EXPECT_EQ(at(1).now_us, 1000u);  // virtual time: one slice a poll
  EXPECT_EQ(at(2).x, 30);
  // The pointer arrives one poll before the press, so a program sees it at the target with the
  // button still up.
  EXPECT_EQ(at(2).buttons, 0);
  for (int p = 3; p <= 5; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(at(p).buttons, 1);
    EXPECT_EQ(at(p).x, 30);
    EXPECT_EQ(at(p).y, 40);
  }
  EXPECT_EQ(at(6).buttons, 0);
  EXPECT_EQ(at(7).key, "\r");
  EXPECT_EQ(at(8).key, "a");
  EXPECT_EQ(at(9).key, "b");
  for (int p = 10; p <= 14; ++p) EXPECT_EQ(at(p).buttons, 0) << p;
  for (int p = 15; p <= 35; ++p) EXPECT_EQ(at(p).buttons, 2) << p;
  EXPECT_EQ(at(36).buttons, 0);
  // Poll 16 is the first one asleep and poll 36 the first one after, 20 polls of 1000 us apart.
  EXPECT_EQ(at(36).now_us - at(16).now_us, 20000u);
  for (size_t i = 0; i < seen.size(); ++i) {
    // Indexes 6 to 8 are polls 7 to 9, where the three keys are due; a key read at any other poll
    // is an error.
    if (i < 6 || i > 8) {
      EXPECT_EQ(seen[i].key, "") << "poll " << i + 1;
    }
  }

  EXPECT_TRUE(run.host->ScriptDone());
  // Equal to the number of position reads: neither the reset nor the direct keyboard reads add to
  // it.
  EXPECT_EQ(run.host->Polls(), 200u);
  ASSERT_EQ(run.host->Shots().size(), 1u);
  EXPECT_EQ(run.host->Shots()[0], dir / "a.png");
  PngImage shot = ReadPng(dir / "a.png");
  EXPECT_TRUE(shot.error.empty()) << shot.error;
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
}

// Here the keys are read through m.Inkey(), which is itself a poll, so the loop alone moves the
// script along. Its 50 rounds are plenty for the four keys.
TEST(Frontend, KeysReachInkeyAndSpinMovesTime) {
  std::string typed;
  uint64_t spun_us = 0;
  RunResult run = RunHeadless(
      [&](Machine& m) {
        uint64_t before = m.host.NowUs();
        m.Spin(250);
        spun_us = m.host.NowUs() - before;
        for (int i = 0; i < 50; ++i) typed += m.Inkey();
      },
      "type hi\nkey ESC\nkey F1\n");
  // Spin adds exactly the time asked for and does not round it up to a 1 ms slice.
  EXPECT_EQ(spun_us, 250u);
  // F1 has no character and reads as two: a NUL, then its scan code 3Bh. The NUL is appended as a
  // char because inside a string literal it would end the text.
  EXPECT_EQ(typed, std::string("hi\x1b") + '\0' + '\x3B');
  EXPECT_EQ(run.exit.code, 0);  // returning from the entry ends with code 0
  EXPECT_FALSE(run.exit.script_ended);
}

// An effect's frames let time pass without being polls: a shot after a
// sleep catches the frame on the screen then, while a step that waits for
// polls waits for the program's next one.
TEST(Frontend, FramesOfAnEffectAreSeenByShotsButAreNotPolls) {
  TempDir dir;
  HeadlessOptions options;
  options.shot_directory = dir.str();
  uint64_t frames_us = 0, first_poll_us = 0;
  int16_t x_at_poll = 0;
  RunResult run = RunHeadless(
      [&](Machine& m) {
        m.video.SetMode(0x10);
        for (int k = 1; k <= 3; ++k) {
          // Column k is lit just before frame k, so the number of lit pixels in a shot tells which
          // frame it caught.
          m.video.SetPixel(0, k, 0, 15);  // one more pixel each step
          m.Frame();
        }
        frames_us = m.host.NowUs();
        Regs r;
        r.ax = 3;
        m.Int33(r);
        first_poll_us = m.host.NowUs();
        x_at_poll = int16_t(r.cx);
        // r still asks for function 3, because that call answers in BX, CX and DX and leaves AX
        // alone. With the read above this makes the 21 polls checked at the end.
        for (int i = 0; i < 20; ++i) m.Int33(r);
      },
      "shot f1.png\n"   // at the end of frame 1
      "sleep 1\n"
      "shot f2.png\n"   // frame 2
      "move 50 60\n"    // frame 2 too: the pointer moves meanwhile
      "shot p.png\n"    // waits for the poll after frame 3
      "wait 3\n"
      "shot q.png\n",   // three polls later
      MachineConfig{}, options);
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_EQ(frames_us, 3u * Clock::kFrameUs);
  // The frames add no slice beyond their own length; the first real poll then adds its usual 1 ms.
  EXPECT_EQ(first_poll_us, frames_us + 1000);
  // The move was taken during the frames, so the very first poll already finds the pointer there.
  EXPECT_EQ(x_at_poll, 50);
  ASSERT_EQ(run.host->Shots().size(), 4u);
  const Video& video = run.machine->video;
  auto pixels = [&](const char* name) {
    const PngImage png = ReadPng(dir / name);
    const test::PixelAt at = test::ShotIndexes(png, video);
    std::string lit;
    // Gives one digit for each of columns 1 to 3 on row 0, "100" when only the first pixel had
    // been drawn.
    for (int x = 1; x <= 3; ++x) lit += at(x, 0) == 15 ? '1' : '0';
    return lit;
  };
  EXPECT_EQ(pixels("f1.png"), "100");
  EXPECT_EQ(pixels("f2.png"), "110");
  EXPECT_EQ(pixels("p.png"), "111");
  EXPECT_EQ(run.host->Polls(), 21u) << "the frames counted no poll";
}

// The run ends once the script is done and idle_polls polls in a row have seen no change on the
// screen. Drawing starts that count afresh, which is why the program gets well past the script's
// 10 polls.
TEST(Frontend, IdleAfterTheScriptEndsTheRun) {
  int drawn = 0;
  HeadlessOptions options;
  options.idle_polls = 100;
  RunResult run = RunHeadless(
      [&](Machine& m) {
        m.video.SetMode(0x10);
        // Far more rounds than needed: the loop ends early because the front end stops the program
        // from within a poll.
        for (long i = 0; i < 1000000; ++i) {
          Regs r;
          r.ax = 3;
          m.Int33(r);
          // The colours run from 1 to 15 and never 0, and the column is new each time, so each
          // write really changes the picture.
          if (i < 300) m.video.SetPixel(0, int(i), 5, uint8_t(i % 15 + 1)), ++drawn;
        }
      },
      "wait 10\n", MachineConfig{}, options);
  EXPECT_TRUE(run.exit.script_ended);
  EXPECT_EQ(LastLine(run.exit), "exit script");
  EXPECT_EQ(drawn, 300);
  // The last drawing (after poll 300) is seen at poll 301; 100 quiet polls later it ends.
  EXPECT_EQ(run.host->Polls(), 401u);
}

// A program that keeps drawing after the script (a cursor blinking in a
// text field) never goes idle; machine time after the script ends it.
TEST(Frontend, MachineTimeAfterTheScriptBoundsADrawingProgram) {
  // Options that differ from the defaults only in the time allowed after the script, in
  // milliseconds; 0 lifts the bound.
  auto bound = [](uint32_t ms) {
    HeadlessOptions o;
    o.after_script_ms = ms;
    return o;
  };
  struct Case {
    const char* label;
    HeadlessOptions options;
    bool ended;
    // The bound counts from the end of the script and not from the start of the run, hence 11,000
    // + 500,000 us for the 500 ms case. Without a bound, 100,000 polls of 1000 us make the
    // 100,000,000.
    uint64_t end_us;  // the script ends at poll 11 (11 ms)
  } cases[] = {
      {"30 s unless told", HeadlessOptions{}, true, 11'000 + 30'000'000},
      {"a bound of its own", bound(500), true, 11'000 + 500'000},
      {"no bound: the program ends by itself", bound(0), false, 100'000'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunResult run = RunHeadless(
        [](Machine& m) {
          m.video.SetMode(0x10);
          for (int i = 0; i < 100'000; ++i) {  // 100 s of machine time
            Regs r;
            r.ax = 3;
            m.Int33(r);
            // XOR with 7 turns 0 into 7 and back into 0, so each write is a visible change and the
            // quiet count keeps starting again.
            if (i % 50 == 0) m.video.SetPixel(0, 10, 10, uint8_t(m.video.Pixel(0, 10, 10) ^ 7));
          }
        },
        "wait 10\n", MachineConfig{}, c.options);
    // script_ended tells a run stopped by the front end from one whose program came to its own
    // end.
    EXPECT_EQ(run.exit.script_ended, c.ended);
    EXPECT_EQ(run.host->NowUs(), c.end_us);
  }
}

// However a program stops, the result must be one exit record and one last line. The empty script
// is over at once, so the bounds on what follows a script are what stop the program that polls for
// ever.
TEST(Frontend, EveryEndIsOneResult) {
  struct Case {
    const char* label;
    // A plain function pointer, so the programs in this table cannot capture anything.
    void (*entry)(Machine&);
    int code;
    const char* start;
    bool script_ended;
    const char* last_line;
  } cases[] = {
      {"returns", [](Machine&) {}, 0, "", false, "exit 0"},
      {"exit code", [](Machine& m) { m.Exit(3); }, 3, "", false, "exit 3"},
      {"start another program", [](Machine&) { throw ProgramExit{0, "TARSTOUR.EXE", false}; }, 0,
       "TARSTOUR.EXE", false, "start TARSTOUR.EXE"},
      {"polls for ever", [](Machine& m) { for (;;) m.Inkey(); }, 0, "", true, "exit script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunResult run = RunHeadless(c.entry, "");
    EXPECT_EQ(run.exit.code, c.code);
    EXPECT_EQ(run.exit.start, c.start);
    EXPECT_EQ(run.exit.script_ended, c.script_ended);
    EXPECT_EQ(LastLine(run.exit), c.last_line);
  }
}

// A headless run only reports a start, so the suite's own programs count
// as installed there (none is built in this test's folder); told not to
// assume it, or for a program outside the suite, DOS says file not found.
TEST(Frontend, HeadlessRunsAssumeTheSuiteInstalled) {
  struct Case {
    const char* label;
    bool assume;
    const char* name;
    const char* last_line;
  } cases[] = {
      {"a program of the suite", true, "TARSTOUR.EXE", "start TARSTOUR.EXE"},
      {"in lower case", true, "glyforge.exe", "start glyforge.exe"},
      {"not assumed", false, "TARSTOUR.EXE", "exit 2"},
      {"a program outside the suite", true, "QVCONFIG.EXE", "exit 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HeadlessOptions options;
    options.assume_suite_installed = c.assume;
    // A refused start returns the DOS error code, 2 for file not found, and Exit turns it into
    // "exit 2". An accepted one ends the run with the name as the program spelt it, in either case
    // of letters.
    RunResult run = RunHeadless([&](Machine& m) { m.Exit(m.StartProgram(c.name)); }, "", {}, options);
    EXPECT_EQ(LastLine(run.exit), c.last_line);
  }
}

// The whole script is parsed before anything starts, so the valid first line does not get the
// program going and no machine is made.
TEST(Frontend, BadScriptDoesNotRunTheProgram) {
  bool ran = false;
  RunResult run = RunHeadless([&](Machine&) { ran = true; }, "wait 1\nshot\n");
  EXPECT_FALSE(ran);
  EXPECT_EQ(run.error, "line 2: shot needs a file name");
  EXPECT_EQ(run.machine, nullptr);
}

// A shot that fails does not end the run or set run.error; it goes into the host's list of errors,
// with the script line it came from.
TEST(Frontend, ShotThatCannotBeWrittenIsReported) {
  TempDir dir;
  RunResult run = RunHeadless([](Machine& m) { for (int i = 0; i < 10; ++i) m.Inkey(); },
                              "wait 2\nshot " + dir / "missing/x.png" + "\n");
  EXPECT_TRUE(run.host->Shots().empty());
  ASSERT_EQ(run.host->Errors().size(), 1u);
  EXPECT_EQ(run.host->Errors()[0].rfind("line 2: cannot write", 0), 0u) << run.host->Errors()[0];
}

// The standard EGA colours of the 16 default palette registers.
constexpr std::array<uint32_t, 16> kEgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Gives cells of 8 by 7 pixels whose colour steps by one to the right and downwards, so a picture
// shifted by a single pixel differs along the cell edges. At (100, 200) it is (12 + 28) % 16 = 8.
int PatternColour(int x, int y) { return (x / 8 + y / 7) % 16; }

// Pointer masks that show all four cases in every row: columns 0-3 inverted
// (screen 1, cursor 1), 4-7 transparent (1, 0), 8-11 white (0, 1), 12-15 black (0, 0).
constexpr uint16_t kScreenMask = 0xFF00, kCursorMask = 0xF0F0;
// The hot spot is the pixel of the pointer that sits on its position, so the 16 x 16 picture
// starts at (98, 197). Column 98 is not a multiple of 8, so the masks fall across byte boundaries.
constexpr int kHotX = 2, kHotY = 3, kPointerX = 100, kPointerY = 200;

// Leaves the machine with the pattern on the page and the pointer shaped and placed. The reset has
// to come before the other mouse calls, because it would put back the standard shape and position.
void DrawPatternAndPointer(Machine& m, bool show) {
  m.video.SetMode(0x10);
  test::Paint(m.video, [](int x, int y) { return uint8_t(PatternColour(x, y)); });
  std::vector<uint8_t> masks(64);
  for (int r = 0; r < 16; ++r) {
    // The driver wants 16 words of screen mask followed by 16 words of cursor mask, low byte
    // first: each row is 00 FF in the first half and F0 F0 in the second.
    masks[size_t(r * 2)] = kScreenMask & 0xFF, masks[size_t(r * 2 + 1)] = kScreenMask >> 8;
    masks[size_t(32 + r * 2)] = kCursorMask & 0xFF, masks[size_t(32 + r * 2 + 1)] = kCursorMask >> 8;
  }
  Regs r;
  m.Int33(r);  // reset: hidden
  r = {};
  // Function 9 takes the hot spot in BX and CX and the masks at the offset in DX, here the start
  // of the buffer.
  r.ax = 9, r.bx = kHotX, r.cx = kHotY, r.dx = 0;
  m.Int33(r, masks);
  r = {};
  r.ax = 4, r.cx = kPointerX, r.dx = kPointerY;
  m.Int33(r);
  // The reset left the pointer hidden, so the other case needs no call.
  if (show) {
    r = {};
    r.ax = 1;
    m.Int33(r);
  }
}

// Works out the pointer separately from the code under test: the screen mask keeps or clears the
// colour, then the cursor mask inverts it. At (98, 197) the pattern is 8 and both bits are set, so
// the result is 8 ^ 15 = 7, light grey.
uint32_t ExpectedPixel(int x, int y, bool pointer) {
  int colour = PatternColour(x, y);
  int c = x - (kPointerX - kHotX), r = y - (kPointerY - kHotY);
  if (pointer && c >= 0 && c < 16 && r >= 0 && r < 16) {
    uint16_t bit = uint16_t(0x8000 >> c);
    bool s = kScreenMask & bit, k = kCursorMask & bit;
    colour = ((s ? colour : 0) ^ (k ? 15 : 0));
  }
  return kEgaRgb[size_t(colour)];
}

TEST(Frontend, PngShowsThePageWithThePointer) {
  TempDir dir;
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "pointer shown" : "pointer hidden");
    RunResult run = RunHeadless([show](Machine& m) { DrawPatternAndPointer(m, show); }, "");
    std::string path = dir / (show ? "shown.png" : "hidden.png");
    // The program has returned by now; the picture is made from the video and mouse state that the
    // result keeps.
    ASSERT_TRUE(WritePng(path, run.machine->video, run.machine->mouse));
    PngImage png = ReadPng(path);
    ASSERT_TRUE(png.error.empty()) << png.error;
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 350);
    // FirstDifference describes the first pixel that differs, so an empty text means that the two
    // pictures agree.
    EXPECT_EQ(test::FirstDifference([&](int x, int y) { return png.At(x, y); },
                                    [&](int x, int y) { return ExpectedPixel(x, y, show); }),
              "");
  }
}

TEST(Frontend, PngReaderRefusesDamagedFiles) {
  TempDir dir;
  std::vector<uint32_t> rgb(64 * 32, 0x123456);
  ASSERT_TRUE(WritePngRgb(dir / "ok.png", 64, 32, rgb));
  std::ifstream in(dir / "ok.png", std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Makes sure the cuts below fall inside the file and that size() - 20 cannot wrap round. The cut
  // at 33 bytes leaves the 8-byte signature and the 25-byte header chunk; the cut of 20 takes the
  // 12-byte end chunk and 8 bytes before it.
  ASSERT_GT(bytes.size(), 60u);

  struct Case {
    const char* label;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"not a PNG", "GIF89a and then some"},
      {"header only", bytes.substr(0, 33)},
      {"cut in the pixel data", bytes.substr(0, bytes.size() - 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The stream is a temporary, so the file is flushed and closed before ReadPng opens it.
    std::ofstream(dir / "bad.png", std::ios::binary) << c.content;
    PngImage png = ReadPng(dir / "bad.png");
    EXPECT_FALSE(png.error.empty());
    // A refused file must not leave part of a picture behind.
    EXPECT_TRUE(png.rgb.empty());
  }
  EXPECT_FALSE(ReadPng(dir / "absent.png").error.empty());
  EXPECT_FALSE(WritePngRgb(dir / "no/such/dir.png", 64, 32, rgb));
  EXPECT_FALSE(WritePngRgb(dir / "short.png", 64, 33, rgb));  // fewer pixels than asked
  PngImage ok = ReadPng(dir / "ok.png");
  EXPECT_TRUE(ok.error.empty());
  // The last pixel of the last row, which shows that the data was read to its end.
  EXPECT_EQ(ok.At(63, 31), 0x123456u);
}

TEST(Frontend, TextScreenGoesToTextOutAtTheEnd) {
  RunResult run = RunHeadless(
      [](Machine& m) {
        m.video.SetMode(0x03);
        const uint8_t top[] = {0xC9, 0xCD, 0xBB};
        for (int i = 0; i < 3; ++i) m.video.SetTextCell(0, i, top[i], 0x07);
        m.video.SetTextCell(2, 1, 'A', 0x07);
        m.video.SetTextCell(2, 79, ' ', 0x70);  // trailing blanks go, whatever their colour
        m.Exit(0);
      },
      "");
  // Row 1 is blank but stands between two used rows, so it stays as an empty line; the blank rows
  // below row 2 leave nothing. The blank in column 0 of row 2 is kept, as only trailing ones go.
  EXPECT_EQ(run.host->Text(), "╔═╗\n\n A\n");
}

TEST(Frontend, GraphicsScreenWritesNoText) {
  RunResult run = RunHeadless([](Machine& m) { m.video.SetMode(0x10); }, "");
  EXPECT_EQ(run.host->Text(), "");
}

// Codes 01h and 7Fh are control characters in ASCII but pictures here, so they cannot be passed
// through unchanged.
TEST(Frontend, Cp437Characters) {
  struct Case {
    uint8_t c;
    const char* utf8;
  } cases[] = {{'A', "A"}, {0x00, " "}, {0x01, "☺"}, {0x7F, "⌂"}, {0xB0, "░"},
               {0xC4, "─"}, {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00A0"}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(c.c), c.utf8) << int(c.c);
}

// The executables' path: environment in, last line and exit code out.
class FrontendProgramMain : public testing::Test {
 protected:
  void SetUp() override { setenv("QVX_FRONTEND", "headless", 1); }
  void TearDown() override {
    // The environment belongs to the whole test process, so a variable left set would steer the
    // tests that run later.
    for (const char* v : {"QVX_FRONTEND", "QVX_SCRIPT", "QVX_SHOT", "QVX_IDLE_POLLS"}) unsetenv(v);
  }
  // Replaces out and err on each call, so the checks after it see the latest run alone.
  int Run(ProgramEntry entry) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunProgram("probe", entry, nullptr);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return code;
  }
  std::string out, err;
  TempDir dir;
};

TEST_F(FrontendProgramMain, HeadlessPrintsTheLastLine) {
  std::ofstream(dir / "s.txt") << "move 5 5\nwait 3\n";
  setenv("QVX_SCRIPT", (dir / "s.txt").c_str(), 1);
  setenv("QVX_SHOT", (dir / "end.png").c_str(), 1);
  // The program loops for ever, so this quiet count is what ends it once the script is done.
  setenv("QVX_IDLE_POLLS", "50", 1);
  EXPECT_EQ(Run([](Machine& m) { for (;;) m.Inkey(); }), 0);
  EXPECT_EQ(out, "exit script\n");
  EXPECT_TRUE(ReadPng(dir / "end.png").error.empty());

  // The variables are still set for these two runs, but a program that ends by itself wins over
  // the script, and its own code becomes the process's.
  EXPECT_EQ(Run([](Machine& m) { m.Exit(4); }), 4);
  EXPECT_EQ(out, "exit 4\n");
  EXPECT_EQ(Run([](Machine&) { throw ProgramExit{0, "ARROWKIT.EXE", false}; }), 0);
  EXPECT_EQ(out, "start ARROWKIT.EXE\n");
}

TEST_F(FrontendProgramMain, HeadlessTextScreenComesBeforeTheLastLine) {
  EXPECT_EQ(Run([](Machine& m) {
              m.video.SetMode(0x03);
              m.video.SetTextCell(0, 0, 'H', 7), m.video.SetTextCell(0, 1, 'i', 7);
            }),
            0);
  EXPECT_EQ(out, "Hi\nexit 0\n");
}

TEST_F(FrontendProgramMain, ProblemsAreOneLineOnStandardError) {
  std::ofstream(dir / "bad.txt") << "wait 1\nwiat 2\n";
  setenv("QVX_SCRIPT", (dir / "bad.txt").c_str(), 1);
  // The program reports a failure if it is entered at all: a bad script must stop the run
  // beforehand.
  EXPECT_EQ(Run([](Machine&) { ADD_FAILURE() << "ran"; }), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("line 2: unknown command 'wiat'"), std::string::npos) << err;

  setenv("QVX_SCRIPT", (dir / "absent.txt").c_str(), 1);
  EXPECT_EQ(Run([](Machine&) {}), 1);
  EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;

  // Takes the absent script out of play, so that a complaint about it cannot stand in for the
  // message expected next.
  unsetenv("QVX_SCRIPT");
  setenv("QVX_FRONTEND", "window", 1);
  EXPECT_EQ(Run([](Machine&) {}), 1);  // built without a window here
  EXPECT_NE(err.find("QVX_FRONTEND=headless"), std::string::npos) << err;
  setenv("QVX_FRONTEND", "tty", 1);
  EXPECT_EQ(Run([](Machine&) {}), 1);
  EXPECT_NE(err.find("unknown front end"), std::string::npos) << err;
}

}  // namespace
}  // namespace qvx
