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
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/sound/lpt_dac.h"
#include "platform/sound/sound_blaster.h"
#include "platform/sound/speaker.h"
#include "platform/sound/wav_writer.h"

namespace qvx {

class Sound;

// The timer periods one pull of the sound pump hands the timer interrupt
// handler, which runs their interrupts back to back: it calls Next()
// before each interrupt and returns once Next() says no. Next() ends the
// period before (it takes the devices' level, which the resampler then
// turns into frames) and starts the next one while the pull still needs
// one. Its work is inline, so a whole run costs no call per sample. The
// periods of a run are of one length and have one handler: a program that
// loads timer channel 0 or changes the handler inside an interrupt ends the
// run there (Stop()), and the pump goes on with a new one.
class TimerRun {
 public:
  // One interrupt, nothing kept: a test or a fuzzer driving the handler.
  static TimerRun Once() { return TimerRun(); }

  bool Next();
  // No period after the running one.
  void Stop() { limit_ = started_; }

 private:
  friend class Sound;
  static constexpr size_t kCapacity = 128;

  TimerRun() = default;
  TimerRun(Sound& sound, uint32_t clocks, size_t limit)
      : sound_(&sound), clocks_(clocks), limit_(limit < kCapacity ? limit : kCapacity) {}

  Sound* sound_ = nullptr;    // none: the run of one
  uint32_t clocks_ = 0;       // every period's length, in timer clocks
  size_t limit_ = 1;          // periods the pull needs
  size_t started_ = 0;        // periods begun (all of them ended once the run is over)
  bool over_ = false;         // Next() said no
  std::array<float, kCapacity> levels_;  // the devices' level at the end of each
};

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

  // Ports 61h, 210h-26Fh, 278h-27Ah, 378h-37Ah, 3BCh-3BEh (the Machine
  // routes the timer's 40h-43h to the clock). The card's own ports take the
  // inline path: a direct-mode program reads and writes them several times
  // a sample.
  uint8_t In(uint16_t port) {
    if (port == sb_write_port_) [[likely]]
      return sb_.WriteStatus();
    if (uint32_t(port) - sb_window_ < 0x10) return sb_.In(uint16_t(port - sb_window_));
    return InOther(port);
  }
  void Out(uint16_t port, uint8_t value) {
    if (port == sb_write_port_) [[likely]] {
      sb_.Write(value);
      return;
    }
    if (port == dac_port_) {
      lpt_.SetData(dac_index_, value);
      return;
    }
    if (uint32_t(port) - sb_window_ < 0x10) {
      sb_.Out(uint16_t(port - sb_window_), value);
      return;
    }
    if (port < 0x40) return;  // the interrupt controller's acknowledge (20h) and the like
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
    dac_port_ = kNoWindow;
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
    sb_write_port_ = sb_window_ == kNoWindow ? kNoWindow : sb_window_ + 0x0C;
  }
  void RenderLocked(std::span<int16_t> out);  // at most kChunkFrames
  friend class TimerRun;
  // The devices' level for the sample period just ended, `period_clocks` long.
  float PeriodLevel(uint32_t period_clocks);
  // The sound pump's side of the timer: the handler's run of the periods
  // due by the chunk's end, or the same periods without interrupts. The
  // number of interrupts run.
  uint64_t RunPeriods(TimerRun& run);
  TimerRun* run_ = nullptr;  // the run of periods going on, if any
  void Log(uint16_t port, uint8_t value, bool write);

  Clock* clock_ = nullptr;
  SoundConfig config_;
  // The card's base port while its accesses need no log, else kNoWindow.
  uint32_t sb_window_ = kNoWindow;
  uint32_t sb_write_port_ = kNoWindow;  // its write port, the one direct output uses
  // The printer-port DAC data port last written while no log is kept, and
  // its ladder: a DAC program writes it once a sample.
  uint32_t dac_port_ = kNoWindow;
  size_t dac_index_ = 0;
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
  bool speaker_settled_ = false;      // off, and the coupling at rest (dc_x_ and dc_y_ 0); port 61h clears it
  uint32_t dc_period_ = 0;
  uint32_t beep_frames_left_ = 0;
  int16_t last_out_ = 0;

  std::vector<PortAccess> port_log_;
  bool log_ports_ = false;
  bool capture_memory_ = false;
  std::vector<int16_t> captured_;
  WavWriter wav_;
};

inline float Sound::PeriodLevel(uint32_t period_clocks) {
  constexpr float kSpeakerLevel = 0.8f;  // the cone's swing next to the DACs'
  float dacs = sb_.Level() + lpt_.Level();
  // The speaker's DC coupling: a one-pole high-pass near 20 Hz (skipped
  // once it has settled with the speaker off, and it stays settled until
  // port 61h turns the speaker on again).
  if (speaker_settled_) {
    speaker_.EndPeriodOff();
    return dacs;
  }
  if (!speaker_.On() && dc_x_ == 0.0f && std::fabs(dc_y_) < 1e-6f) {
    speaker_settled_ = true;
    speaker_.EndPeriodOff();
    dc_y_ = 0.0f;
    return dacs;
  }
  speaker_settled_ = false;
  float x = speaker_.EndPeriod(period_clocks);
  if (period_clocks != dc_period_) {
    dc_period_ = period_clocks;
    dc_r_ = std::max(1.0f - 6.2832f * 20.0f * float(period_clocks) / float(1193182), 0.0f);
  }
  dc_y_ = x - dc_x_ + dc_r_ * dc_y_;
  dc_x_ = x;
  return dc_y_ * kSpeakerLevel + dacs;
}

inline bool TimerRun::Next() {
  if (over_) return false;
  // The period before ends (the run of one keeps nothing).
  if (started_ > 0 && sound_) levels_[started_ - 1] = sound_->PeriodLevel(clocks_);
  if (started_ >= limit_) {
    over_ = true;
    return false;
  }
  ++started_;
  return true;
}

}  // namespace qvx
