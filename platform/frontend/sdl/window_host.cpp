#include "platform/frontend/sdl/audio_sink.h"
#include "platform/frontend/sdl/window_host.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/frontend/runner.h"
#include "platform/frontend/sdl/key_map.h"
#include "platform/machine.h"

namespace qvx {

namespace {

constexpr int kShownWidth = 640, kShownHeight = 480;  // 640x350 at 4:3
// The polls' pauses are waited out in pieces this long. While the picture
// stays as it is and no event comes, the pieces grow with the time since
// (a quarter of it) up to a BIOS tick, the finest step the programs' own
// clocks had: a clock or a blink shows at most that much out of step.
constexpr uint64_t kWaitQuantumUs = 16000;
constexpr uint64_t kIdleWaitUs = 55000;
constexpr uint64_t kPumpWhileSpinningUs = 20000;     // keep the window alive in long busy waits

// SDL falls back to an invisible off-screen display when there is no real
// one; a program nobody can see must say so instead. So only the drivers
// whose display is there are tried, unless SDL_VIDEODRIVER names one.
bool InitVideo(std::string& error) {
  if (std::getenv("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
  }
  struct Candidate {
    const char* driver;
    bool present;
  } candidates[] = {
      {"x11", std::getenv("DISPLAY") != nullptr},
      {"wayland", std::getenv("WAYLAND_DISPLAY") != nullptr},
      {"KMSDRM", access("/dev/dri/card0", R_OK | W_OK) == 0},
  };
  error = "no display: DISPLAY is not set";
  for (const Candidate& c : candidates) {
    if (!c.present) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, c.driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
  }
  return false;
}

// GL drawn by the processor (Xvfb, a machine without a graphics driver)
// costs several milliseconds a frame on a dozen threads: SDL's own
// software renderer costs a fraction of that.
bool SoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned kGlRenderer = 0x1F01;
  const char* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft)) return true;
  return false;
}

}  // namespace

bool WindowGeometry::Parse(const char* text, WindowGeometry& out) {
  if (!text) return false;
  WindowGeometry g;
  char tail[8] = {};
  int n = std::sscanf(text, "%d,%d,%d,%d,%7s", &g.x, &g.y, &g.width, &g.height, tail);
  if (n < 4 || g.width < 64 || g.height < 48 || g.width > 16384 || g.height > 16384) return false;
  if (n == 5 && std::strcmp(tail, "full") != 0) return false;
  g.full_screen = n == 5;
  g.placed = true;
  out = g;
  return true;
}

std::string WindowGeometry::ToString() const {
  std::string s = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
                  std::to_string(height);
  return full_screen ? s + ",full" : s;
}

WindowHost::WindowHost() : wait_quantum_us_(kWaitQuantumUs) {}

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open(const std::string& title, const WindowGeometry& geometry, int scale,
                      std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!InitVideo(error)) return false;
  sdl_up_ = true;
  scale = std::clamp(scale, 1, 8);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = kShownWidth * scale, h = kShownHeight * scale;
  if (geometry.placed) x = geometry.x, y = geometry.y, w = geometry.width, h = geometry.height;
  uint32_t flags = SDL_WINDOW_RESIZABLE;
  if (geometry.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && SoftwareGl(renderer_)) {
    // Straight into the window's shared memory image, not through GL.
    SDL_DestroyRenderer(renderer_);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
  }
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 ShownPicture::kWidth, ShownPicture::kHeight);
  if (!texture_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kShownWidth / 2, kShownHeight / 2);
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
    frame_interval_us_ = 1000000 / uint64_t(mode.refresh_rate);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is drawn into the picture
  SDL_StartTextInput();
  return true;
}

void WindowHost::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr, renderer_ = nullptr, window_ = nullptr;
  if (sdl_up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdl_up_ = false;
}

WindowGeometry WindowHost::Geometry() const {
  WindowGeometry g;
  if (!window_) return g;
  g.full_screen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_GetWindowPosition(window_, &g.x, &g.y);
  SDL_GetWindowSize(window_, &g.width, &g.height);
  g.placed = true;
  return g;
}

uint64_t WindowHost::NowUs() {
  return uint64_t(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
}

WindowHost::Rect WindowHost::Fit(int width, int height) {
  Rect r;
  if (int64_t(width) * 3 > int64_t(height) * 4)
    r.h = height, r.w = height * 4 / 3;
  else
    r.w = width, r.h = width * 3 / 4;
  r.w = std::max(r.w, 1), r.h = std::max(r.h, 1);
  r.x = (width - r.w) / 2, r.y = (height - r.h) / 2;
  return r;
}

void WindowHost::SleepUntil(uint64_t us) {
  std::this_thread::sleep_until(start_ + std::chrono::microseconds(us));
}

void WindowHost::Yield(Machine& machine, uint32_t slice_us) {
  ApplyHeldButtons(machine);
  uint64_t now = NowUs();
  // Machine time is host time; the polls' slices add up to a deadline that
  // runs ahead of it. Waiting a few milliseconds at a time rather than each
  // slice keeps the wake-ups (and what an idle program costs) few; an event
  // ends the wait at once, so the pointer still follows without delay. Work
  // the program did since its last poll counts against the slices.
  deadline_us_ = std::max(deadline_us_, now) + slice_us;
  if (deadline_us_ >= now + wait_quantum_us_) {
    // What the program drew shows before the wait, not after it. While
    // nothing happens the waits grow longer: fewer wake-ups, and the
    // program still polls a thousand times a second on the average.
    if (PictureChanged(machine)) last_change_us_ = now;
    Present(machine, now);
    wait_quantum_us_ = std::clamp((now - last_change_us_) / 4, kWaitQuantumUs, kIdleWaitUs);
    SDL_Event e;
    int wait_ms = int((deadline_us_ - now + 999) / 1000);
    bool woken = SDL_WaitEventTimeout(&e, wait_ms);
    last_pump_us_ = NowUs();
    if (woken) {
      Handle(machine, e);
      Drain(machine);
      last_change_us_ = last_pump_us_;
      wait_quantum_us_ = kWaitQuantumUs;
    }
    Present(machine, last_pump_us_);
  } else if (now - last_pump_us_ >= kWaitQuantumUs) {
    Pump(machine);
    Present(machine, now);
  }
}

void WindowHost::Spin(Machine& machine, uint32_t us) {
  uint64_t now = NowUs(), until = now + us;
  if (us >= 1000) {
    SleepUntil(until);
  } else {
    while (NowUs() < until) {
    }
  }
  if (until - last_pump_us_ >= kPumpWhileSpinningUs) {
    Pump(machine);
    Present(machine, until);
  }
}

void WindowHost::Frame(Machine& machine, uint32_t us) {
  const uint64_t now = NowUs();
  next_frame_us_ = 0;  // this step is shown, due or not
  Present(machine, now);
  last_change_us_ = now;
  // A step shorter than the display's refresh could fall between two.
  deadline_us_ = std::max(deadline_us_, now) + std::max<uint64_t>(us, frame_interval_us_);
  SleepUntil(deadline_us_);
  Pump(machine);  // what the person did meanwhile
}

void WindowHost::TextOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WindowHost::Pump(Machine& machine) {
  last_pump_us_ = NowUs();
  SDL_PumpEvents();
  Drain(machine);
}

// Takes what is queued without asking the display again (every
// SDL_PollEvent would).
void WindowHost::Drain(Machine& machine) {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(machine, e);
}

void WindowHost::Handle(Machine& machine, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      throw ProgramExit{0, {}, false};
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && buttons_) {
        buttons_ = 0;  // a release outside the window never reaches us
        SetButtons(machine, 0);
      }
      damaged_ = true;
      break;
    case SDL_MOUSEMOTION:
      OnMotion(machine, e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (!bit) break;
      buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? uint16_t(buttons_ | bit) : uint16_t(buttons_ & ~bit);
      SetButtons(machine, buttons_);
      break;
    }
    case SDL_KEYDOWN:
      OnKey(machine, e.key);
      break;
    case SDL_TEXTINPUT:
      OnText(machine, e.text);
      break;
    default:
      break;
  }
}

namespace {
constexpr size_t kHeldButtonsMax = 16;  // a program that stops polling the mouse keeps the latest ones
}  // namespace

void WindowHost::SetButtons(Machine& machine, uint16_t buttons) {
  held_buttons_.push_back(buttons);
  if (held_buttons_.size() > kHeldButtonsMax) held_buttons_.pop_front();
  ApplyHeldButtons(machine);
}

// Function 3 is the polls' read of the buttons.
void WindowHost::ApplyHeldButtons(Machine& machine) {
  if (held_buttons_.empty()) return;
  MouseDriver& mouse = machine.mouse;
  if (change_unseen_ && mouse.Calls(3) == polls_at_change_) return;
  mouse.HostButtons(held_buttons_.front());
  held_buttons_.pop_front();
  change_unseen_ = true;
  polls_at_change_ = mouse.Calls(3);
}

void WindowHost::OnMotion(Machine& machine, const SDL_MouseMotionEvent& e) {
  MouseDriver& mouse = machine.mouse;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  Rect r = Fit(ww, wh);
  double sx = double(ShownPicture::kWidth) / r.w, sy = double(ShownPicture::kHeight) / r.h;
  if (mouse.X() != placed_x_ || mouse.Y() != placed_y_) {
    // The program placed the pointer itself (function 4, a reset, new
    // ranges): move on from there as a real mouse would, and bring the host
    // pointer over it so that absolute moves carry on from the same place.
    motion_rem_x_ += e.xrel * sx, motion_rem_y_ += e.yrel * sy;
    int dx = int(motion_rem_x_), dy = int(motion_rem_y_);
    motion_rem_x_ -= dx, motion_rem_y_ -= dy;
    mouse.HostMotion(dx, dy);
    SDL_WarpMouseInWindow(window_, r.x + int((mouse.X() + 0.5) / sx), r.y + int((mouse.Y() + 0.5) / sy));
  } else {
    int x = int((e.x - r.x) * sx), y = int((e.y - r.y) * sy);
    mouse.HostMove(std::clamp(x, 0, ShownPicture::kWidth), std::clamp(y, 0, ShownPicture::kHeight));
  }
  placed_x_ = mouse.X(), placed_y_ = mouse.Y();
}

void WindowHost::OnKey(Machine& machine, const SDL_KeyboardEvent& e) {
  key_mod_ = e.keysym.mod;
  if (e.keysym.scancode == SDL_SCANCODE_RETURN && (e.keysym.mod & KMOD_ALT)) {
    if (!e.repeat) {
      bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      damaged_ = true;
    }
    return;
  }
  std::string name = SdlKeyName(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
  if (name.empty()) return;
  std::optional<KeyStroke> k = KeyForName(name);
  if (!k && name.find('-') != std::string::npos) k = KeyForName(name.substr(name.find('-') + 1));
  if (k) machine.keyboard.Push(*k);
}

void WindowHost::OnText(Machine& machine, const SDL_TextInputEvent& e) {
  if (SdlTextIsNamedKey(key_mod_)) return;  // already pushed by its key press
  for (const char* p = e.text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 32 && c < 127) machine.keyboard.Push(KeyForChar(char(c)));
  }
}

bool WindowHost::PictureChanged(const Machine& machine) const {
  return machine.video.Generation() != shown_video_generation_ ||
         machine.mouse.Generation() != shown_mouse_generation_;
}

void WindowHost::Present(Machine& machine, uint64_t now_us) {
  const bool changed = PictureChanged(machine);
  if ((!changed && !damaged_) || now_us < next_frame_us_) return;
  if (changed) {
    shown_video_generation_ = machine.video.Generation();
    shown_mouse_generation_ = machine.mouse.Generation();
    picture_.Compose(machine.video, machine.mouse);
    SDL_UpdateTexture(texture_, nullptr, picture_.Rgb().data(), ShownPicture::kWidth * 4);
  }
  int ow = 1, oh = 1;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Rect r = Fit(ow, oh);
  SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  damaged_ = false;
  next_frame_us_ = now_us + frame_interval_us_;
}

int RunWindow(const char* program_name, ProgramEntry entry, MachineConfig config) {
  auto host = std::make_unique<WindowHost>();
  WindowGeometry geometry;
  WindowGeometry::Parse(std::getenv("QVX_WINDOW_GEOMETRY"), geometry);
  int scale = 2;
  if (const char* v = std::getenv("QVX_SCALE")) scale = std::atoi(v);
  std::string error;
  if (!host->Open(program_name, geometry, scale, error)) {
    std::fprintf(stderr, "%s: cannot open a window (%s); set QVX_FRONTEND=headless to run without one\n",
                 program_name, error.c_str());
    return 1;
  }
  auto machine = std::make_unique<Machine>(*host, std::move(config));
  // Without an audio device the sound keeps running on machine time.
  SdlAudioSink audio;
  audio.Open(machine->sound);
  ProgramExit exit = RunEntry(*machine, entry);
  audio.Close();
  if (exit.start.empty()) return exit.code & 0xFF;

  std::string path;
  if (uint16_t dos_error = machine->dos.ResolveProgram(exit.start, path)) {
    std::fprintf(stderr, "%s: cannot start %s (DOS error %u)\n", program_name, exit.start.c_str(),
                 unsigned(dos_error));
    return 1;
  }
  setenv("QVX_WINDOW_GEOMETRY", host->Geometry().ToString().c_str(), 1);
  host->Close();
  std::fflush(stdout);
  char* argv[] = {path.data(), nullptr};
  execv(path.c_str(), argv);
  std::fprintf(stderr, "%s: cannot start %s: %s\n", program_name, path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace qvx
