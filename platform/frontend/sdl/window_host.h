#pragma once
// The window front end: SDL2, host time.
//
// 640x350 is shown at 4:3 (as on the monitor of the day) inside a resizable
// window; Alt+Enter toggles full screen. Every poll sleeps out its slice,
// pumps the host's events into the mouse driver and the keyboard, and
// presents a frame when the picture or the pointer changed and one is due.
// A step of an effect is presented at once and stays for its time, at least
// one refresh of the host's display.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/frontend/host.h"
#include "platform/frontend/shown_picture.h"

namespace qvx {

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool full_screen = false;
  bool placed = false;  // false: centred, size from the scale

  // "X,Y,W,H" or "X,Y,W,H,full"; false if it is not that.
  static bool Parse(const char* text, WindowGeometry& out);
  std::string ToString() const;
};

class WindowHost : public Host {
 public:
  WindowHost();
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window; false with the reason when there is no display.
  bool Open(const std::string& title, const WindowGeometry& geometry, int scale, std::string& error);
  void Close();
  WindowGeometry Geometry() const;

  uint64_t NowUs() override;
  void Yield(Machine& machine, uint32_t slice_us) override;
  void Spin(Machine& machine, uint32_t us) override;
  void Frame(Machine& machine, uint32_t us) override;
  void TextOut(std::string_view text) override;

  // The picture or the pointer changed since the last frame shown.
  bool PictureChanged(const Machine& machine) const;

 private:
  struct Rect {
    int x = 0, y = 0, w = 1, h = 1;
  };
  static Rect Fit(int width, int height);  // the 4:3 picture inside an area

  void Pump(Machine& machine);
  void Drain(Machine& machine);
  void Handle(Machine& machine, const SDL_Event& e);
  void OnMotion(Machine& machine, const SDL_MouseMotionEvent& e);
  void OnKey(Machine& machine, const SDL_KeyboardEvent& e);
  void OnText(Machine& machine, const SDL_TextInputEvent& e);
  void Present(Machine& machine, uint64_t now_us);
  void SetButtons(Machine& machine, uint16_t buttons);
  void ApplyHeldButtons(Machine& machine);
  void SleepUntil(uint64_t us);

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  ShownPicture picture_;
  uint64_t shown_video_generation_ = 0;
  uint64_t shown_mouse_generation_ = 0;
  bool damaged_ = true;          // the window needs repainting (exposed, resized)
  uint64_t frame_interval_us_ = 16667;
  uint64_t next_frame_us_ = 0;
  uint64_t deadline_us_ = 0;     // where the polls' slices have brought machine time
  uint64_t wait_quantum_us_;     // how far ahead of host time the polls may run before a wait
  uint64_t last_change_us_ = 0;  // when the picture last changed or an event came
  uint64_t last_pump_us_ = 0;
  int placed_x_ = -1, placed_y_ = -1;  // where the host last left the driver's pointer
  double motion_rem_x_ = 0.0, motion_rem_y_ = 0.0;
  uint16_t buttons_ = 0;
  // A press and its release can reach us between two polls (a fast tap, a
  // click a tool sends); each change of the buttons waits here until the
  // program has polled the mouse once since the one before it, as a
  // headless script step does.
  std::deque<uint16_t> held_buttons_;
  bool change_unseen_ = false;
  uint32_t polls_at_change_ = 0;  // the driver's position polls when the last change reached it
  uint16_t key_mod_ = 0;         // modifiers of the last key press, for its text event
  bool sdl_up_ = false;
};

}  // namespace qvx
