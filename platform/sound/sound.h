#pragma once
// Sound hardware: the PC speaker (port 61h, timer channel 2), a Sound
// Blaster in direct mode (base 220h, ports 226h-22Eh) and DACs on the
// printer ports, plus the BASIC beep.
//
// The timer interrupt of a program that took interrupt 08h over (the music
// player) is run here, at the channel 0 rate, by one of two pumps:
//
//   audio device attached (window)  Render() on the audio thread, pulled by
//                                   the device, host time
//   none (headless, CI, no device)  Pump() from each Machine::Yield/Spin,
//                                   as often as machine time allows
//
// Each run of the interrupt is one sample period; what the program wrote to
// the devices during it is the period's level, and the levels are resampled
// to the host rate (mono, 16-bit) for the device or the WAV capture.
//
// "Interrupts off" is one mutex: held while the interrupt runs, and by the
// main program around changes the interrupt must not see half done. It is
// never held across file I/O; the audio thread only tries it, so the audio
// callback never blocks (a busy lock holds the last level for a moment).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/lpt_dac.h"
#include "platform/sound/sound_blaster.h"
#include "platform/sound/speaker.h"
#include "platform/sound/wav_writer.h"

namespace qvx {

class Clock;

struct SoundConfig {
  bool sound_blaster = true;             // QVX_SB=none: no card at any port
  uint16_t sound_blaster_port = 0x220;   // QVX_SB=210..260 (hex) moves it
  uint32_t host_rate_hz = 44100;
  std::string wav_path;                  // QVX_WAV=FILE.wav: capture (headless)

  static SoundConfig FromEnvironment();
};

class Sound {
 public:
  static constexpr size_t kChunkFrames = 256;

  Sound() = default;
  explicit Sound(Clock& clock, SoundConfig config = {});
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  // Joins the sound to machine time and timer channel 2 (and opens the WAV
  // capture the settings name). A Sound that is not connected stays silent.
  void Connect(Clock& clock, SoundConfig config = {});

  void Beep();
  int BeepCount() const { return beeps_.load(); }

  // Ports 61h, 210h-26Fh, 278h-27Ah, 378h-37Ah, 3BCh-3BEh (and 40h-43h,
  // handed on to the timer, for a machine that routes them here).
  // The card's own ports take the inline path: a direct-mode program reads
  // and writes them several times a sample.
  uint8_t In(uint16_t port) {
    if (uint32_t(port) - sb_window_ < 0x10) return sb_.In(uint16_t(port - sb_window_));
    return InOther(port);
  }
  void Out(uint16_t port, uint8_t value) {
    if (port < 0x40) return;  // the interrupt controller's acknowledge (20h) and the like
    if (uint32_t(port) - sb_window_ < 0x10) {
      sb_.Out(uint16_t(port - sb_window_), value);
      return;
    }
    OutOther(port, value);
  }

  // "Interrupts off" (CLI ... STI).
  [[nodiscard]] std::unique_lock<std::mutex> InterruptsOff() { return std::unique_lock<std::mutex>(irq_lock_); }

  // Machine-time pump: does nothing while an audio device pulls Render().
  void Pump();
  // The audio device's pull: mono frames at the host rate.
  void Render(std::span<int16_t> out);
  void AttachAudioDevice(bool attached) { device_attached_.store(attached); }
  bool AudioDeviceAttached() const { return device_attached_.load(); }

  // Capture of what the pump rendered: to a WAV file and/or to memory.
  bool CaptureWav(const std::string& path);
  void CaptureToMemory(bool on) { capture_memory_ = on; }
  std::vector<int16_t> TakeCaptured();
  void StopCapture() { wav_.Close(); }

  uint32_t HostRateHz() const { return config_.host_rate_hz; }
  const SoundConfig& config() const { return config_; }
  uint64_t InterruptsRun() const { return interrupts_run_.load(); }

  // Accesses to the Sound Blaster and printer ports, in order, for tests.
  struct PortAccess {
    uint16_t port = 0;
    uint8_t value = 0;
    bool write = false;
    bool operator==(const PortAccess&) const = default;
  };
  void LogPorts(bool on) {
    log_ports_ = on;
    UpdateSbWindow();
  }
  std::vector<PortAccess> TakePortLog();

  const PcSpeaker& speaker() const { return speaker_; }
  const SoundBlaster& sound_blaster() const { return sb_; }

 private:
  static constexpr uint32_t kNoWindow = 0x20000;  // no 16-bit port lies in it

  uint8_t InOther(uint16_t port);
  void OutOther(uint16_t port, uint8_t value);
  void UpdateSbWindow() {
    sb_window_ = config_.sound_blaster && !log_ports_ ? config_.sound_blaster_port : kNoWindow;
  }
  void RenderLocked(std::span<int16_t> out);
  float RunPeriod(uint32_t period_clocks, bool interrupt);
  void Log(uint16_t port, uint8_t value, bool write);

  Clock* clock_ = nullptr;
  SoundConfig config_;
  // The card's base port while its accesses need no log, else kNoWindow.
  uint32_t sb_window_ = kNoWindow;
  std::mutex irq_lock_;
  std::atomic<bool> device_attached_{false};
  std::atomic<int> beeps_{0};
  std::atomic<int> beeps_pending_{0};
  std::atomic<uint64_t> interrupts_run_{0};

  // Devices (changed under the lock while an interrupt may run).
  PcSpeaker speaker_;
  SoundBlaster sb_;
  PrinterDacs lpt_;

  // Sound time, in host frames and timer clocks (under the lock).
  uint64_t frames_done_ = 0;    // frames rendered since Connect
  uint64_t next_irq_clock_ = 0; // timer clock of the next channel 0 interrupt
  uint64_t period_start_ = 0;   // timer clock the current period began at
  uint32_t period_clocks_ = 65536;
  float prev_level_ = 0.0f, cur_level_ = 0.0f;
  float dc_x_ = 0.0f, dc_y_ = 0.0f;   // the speaker cone's DC coupling
  float dc_r_ = 0.0f;
  uint32_t dc_period_ = 0;
  uint32_t beep_frames_left_ = 0;
  int16_t last_out_ = 0;

  std::vector<PortAccess> port_log_;
  bool log_ports_ = false;
  bool capture_memory_ = false;
  std::vector<int16_t> captured_;
  WavWriter wav_;
};

}  // namespace qvx
