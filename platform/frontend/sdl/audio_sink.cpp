#include "platform/frontend/sdl/audio_sink.h"

#include <span>

#include "platform/sound/sound.h"

namespace qvx {

bool SdlAudioSink::Open(Sound& sound) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = int(sound.HostRateHz());
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms a pull
  want.callback = &SdlAudioSink::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  sound_ = &sound;
  // The device must take our rate and format: Render() makes nothing else.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Close();
    return false;
  }
  sound.AttachAudioDevice(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioSink::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
  }
  if (sound_) sound_->AttachAudioDevice(false);
  sound_ = nullptr;
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void SdlAudioSink::Callback(void* self, Uint8* stream, int bytes) {
  // The audio thread: Render never blocks and never allocates.
  auto* sink = static_cast<SdlAudioSink*>(self);
  sink->sound_->Render(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2));
}

}  // namespace qvx
