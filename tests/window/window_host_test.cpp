// The window front end's event handling, on SDL's off-screen display with
// events put into SDL's queue as the display would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/frontend/sdl/key_map.h"
#include "platform/frontend/sdl/window_host.h"
#include "platform/machine.h"

namespace qvx {
namespace {

TEST(FrontendWindowKeys, HostKeysToKeyNames) {
  struct Case {
    const char* label;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    const char* name;
  } cases[] = {
      {"enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, "ENTER"},
      {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, "ENTER"},
      {"shift-tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, "SHIFT-TAB"},
      {"ctrl letter", SDL_SCANCODE_Y, SDLK_y, KMOD_RCTRL, "CTRL-Y"},
      {"alt letter", SDL_SCANCODE_C, SDLK_c, KMOD_LALT, "ALT-C"},
      {"ctrl wins over shift", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL | KMOD_LSHIFT, "CTRL-LEFT"},
      {"function key", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, "F12"},
      {"alt function key", SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, "ALT-F4"},
      {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, "PGDN"},
      {"plain letter is text input's", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, ""},
      {"shifted letter is text input's", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, ""},
      {"lone modifier", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, ""},
      {"ctrl space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL, "CTRL-SPACE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SdlKeyName(c.scancode, c.sym, c.mod), c.name);
  }
}

TEST(FrontendWindowKeys, GeometryText) {
  struct Case {
    const char* text;
    bool ok;
    WindowGeometry want;
  } cases[] = {
      {"10,20,800,600", true, {10, 20, 800, 600, false, true}},
      {"-5,0,1280,960,full", true, {-5, 0, 1280, 960, true, true}},
      {"10,20,800", false, {}},
      {"10,20,8,6", false, {}},  // too small to be a real window
      {"10,20,800,600,big", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WindowGeometry g;
    ASSERT_EQ(WindowGeometry::Parse(c.text, g), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(g.x, c.want.x);
    EXPECT_EQ(g.y, c.want.y);
    EXPECT_EQ(g.width, c.want.width);
    EXPECT_EQ(g.height, c.want.height);
    EXPECT_EQ(g.full_screen, c.want.full_screen);
    EXPECT_EQ(WindowGeometry::Parse(g.ToString().c_str(), g), true);
  }
  WindowGeometry g;
  EXPECT_FALSE(WindowGeometry::Parse(nullptr, g));
}

class FrontendWindowHost : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(host.Open("test", WindowGeometry{}, 2, error)) << error;  // 1280x960
    machine = std::make_unique<Machine>(host, MachineConfig{});
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  // One poll long enough to wait: it takes what is queued.
  void Poll() { host.Yield(*machine, 20000); }

  void Motion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = xrel, e.motion.yrel = yrel;
    SDL_PushEvent(&e);
  }
  void Key(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = scancode, e.key.keysym.sym = sym, e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  std::string Keys() {
    std::string all;
    for (std::string k; !(k = machine->keyboard.Inkey()).empty();) all += k;
    return all;
  }

  WindowHost host;
  std::unique_ptr<Machine> machine;
};

TEST_F(FrontendWindowHost, PointerFollowsTheHostMouse) {
  MouseDriver& mouse = machine->mouse;
  Motion(640, 480, 0, 0);  // the middle of a 1280x960 window
  Poll();
  EXPECT_EQ(mouse.X(), 320);
  EXPECT_EQ(mouse.Y(), 175);
  Motion(1279, 959, 0, 0);
  Poll();
  EXPECT_EQ(mouse.X(), 639);
  EXPECT_EQ(mouse.Y(), 349);

  // The program places the pointer; the next host motion goes on from there.
  Regs r;
  r.ax = 4, r.cx = 100, r.dx = 100;
  mouse.Int33(r);
  Motion(700, 300, 20, 0);  // 20 window pixels are 10 screen pixels across
  Poll();
  EXPECT_EQ(mouse.X(), 110);
  EXPECT_EQ(mouse.Y(), 100);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN, e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_EQ(mouse.Buttons(), 2);
  r.ax = 3;
  machine->Int33(r);  // the program sees the press before the release is let through
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_EQ(mouse.Buttons(), 0);
}

TEST_F(FrontendWindowHost, APressAndReleaseBetweenTwoPollsAreEachSeenByAPoll) {
  // A fast tap, a tool's click, a double click: all queued before the
  // program polls once. Each change of the buttons waits for a poll.
  auto button_event = [](uint32_t type) {
    SDL_Event e{};
    e.type = type, e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  };
  auto poll_buttons = [&] {
    Regs r;
    r.ax = 3;
    machine->Int33(r);
    return r.bx;
  };
  for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
    button_event(type);
  Poll();
  std::vector<uint16_t> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(poll_buttons());
  EXPECT_EQ(seen, (std::vector<uint16_t>{1, 0, 1, 0, 0}));
}

TEST_F(FrontendWindowHost, KeysReachTheBiosBuffer) {
  Key(SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE);
  Key(SDL_SCANCODE_C, SDLK_c, KMOD_LALT);
  Text("c");  // the text of the Alt key press: not typed again
  Key(SDL_SCANCODE_H, SDLK_h, KMOD_NONE);
  Text("hi");
  Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);  // full screen, not a key
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE);
  Poll();
  EXPECT_EQ(Keys(), std::string("\0;", 2) + std::string("\0.", 2) + "hi\x1b");
}

// A step of an effect is shown at once, even right after another frame,
// and stays for its time.
TEST_F(FrontendWindowHost, AStepOfAnEffectIsShownAtOnceAndStays) {
  machine->video.SetMode(0x10);
  Poll();
  ASSERT_FALSE(host.PictureChanged(*machine));
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    machine->video.SetPixel(0, step, 0, 15);
    ASSERT_TRUE(host.PictureChanged(*machine));
    const uint64_t before = host.NowUs();
    host.Frame(*machine, Clock::kFrameUs);
    EXPECT_FALSE(host.PictureChanged(*machine)) << "shown";
    EXPECT_GE(host.NowUs() - before, Clock::kFrameUs);
  }
}

// The waits grow while nothing happens, but the polls keep their pace:
// 300 polls of a millisecond take 300 ms, give or take one wait.
TEST_F(FrontendWindowHost, PollsKeepTheirPaceWhileTheWaitsGrow) {
  const uint64_t before = host.NowUs();
  for (int i = 0; i < 300; ++i) host.Yield(*machine, 1000);
  EXPECT_GE(host.NowUs() - before, 300000u - 55000u);
}

TEST_F(FrontendWindowHost, ClosingTheWindowEndsTheProgram) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  try {
    Poll();
    ADD_FAILURE() << "no ProgramExit";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(exit.start.empty());
  }
}

}  // namespace
}  // namespace qvx
