#pragma once
// The window's audio: an SDL audio device that pulls the machine's sound
// (Sound::Render) on SDL's audio thread. Without a device (no sound server,
// CI) Open() fails and the sound stays on the machine-time pump.
#include <SDL.h>

#include <cstdint>

namespace qvx {

class Sound;

class SdlAudioSink {
 public:
  SdlAudioSink() = default;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;
  ~SdlAudioSink() { Close(); }

  // Opens the default device at the sound's host rate, mono 16-bit, and
  // starts it. False when there is none.
  bool Open(Sound& sound);
  void Close();
  bool IsOpen() const { return device_ != 0; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);

  Sound* sound_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
};

}  // namespace qvx
