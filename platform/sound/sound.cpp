#include "platform/sound/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/clock/clock.h"

namespace qvx {

namespace {

constexpr float kOutputGain = 0.9f * 32767.0f;
constexpr uint32_t kBeepHz = 800;        // BASIC's BEEP: 800 Hz for a quarter second
constexpr float kBeepLevel = 0.25f;
constexpr float kSpeakerLevel = 0.8f;    // the cone's swing next to the DACs'

int16_t ToPcm(float level) {
  float v = std::clamp(level, -1.0f, 1.0f) * kOutputGain;
  return int16_t(v >= 0 ? v + 0.5f : v - 0.5f);
}

bool InSoundBlasterRange(uint16_t port) { return port >= 0x210 && port <= 0x26F; }

}  // namespace

SoundConfig SoundConfig::FromEnvironment() {
  SoundConfig c;
  if (const char* v = std::getenv("QVX_SB"); v && *v) {
    std::string s = v;
    if (s == "none" || s == "0") {
      c.sound_blaster = false;
    } else {
      unsigned long port = std::strtoul(v, nullptr, 16);
      if (port >= 0x210 && port <= 0x260 && port % 0x10 == 0) c.sound_blaster_port = uint16_t(port);
    }
  }
  if (const char* v = std::getenv("QVX_WAV"); v && *v) c.wav_path = v;
  return c;
}

Sound::Sound(Clock& clock, SoundConfig config) { Connect(clock, std::move(config)); }

Sound::~Sound() { wav_.Close(); }

void Sound::Connect(Clock& clock, SoundConfig config) {
  auto cli = InterruptsOff();
  clock_ = &clock;
  config_ = std::move(config);
  if (config_.host_rate_hz < 8000) config_.host_rate_hz = 8000;
  UpdateSbWindow();
  clock.pit().SetLoadListener([this](int channel, uint16_t count, uint64_t) {
    if (channel == 2) speaker_.Channel2Loaded(count, clock_->pit().Channel(2).mode);
  });
  // Sound time starts at the machine time of connection.
  frames_done_ = clock.NowUs() * config_.host_rate_hz / 1000000;
  next_irq_clock_ = frames_done_ * Pit::kHz / config_.host_rate_hz;
  period_start_ = next_irq_clock_;
  if (!config_.wav_path.empty()) wav_.Open(config_.wav_path, config_.host_rate_hz);
}

void Sound::Beep() {
  ++beeps_;
  ++beeps_pending_;
}

void Sound::Log(uint16_t port, uint8_t value, bool write) {
  if (log_ports_) port_log_.push_back({port, value, write});
}

std::vector<Sound::PortAccess> Sound::TakePortLog() {
  auto cli = InterruptsOff();
  std::vector<PortAccess> log;
  log.swap(port_log_);
  return log;
}

uint8_t Sound::InOther(uint16_t port) {
  uint8_t value = 0xFF;  // an undecoded port reads the floating bus
  if (config_.sound_blaster && uint16_t(port - config_.sound_blaster_port) < 0x10) {
    value = sb_.In(uint16_t(port - config_.sound_blaster_port));
    if (log_ports_) Log(port, value, false);
    return value;
  }
  if (port >= 0x40 && port <= 0x43) {
    return clock_ ? clock_->PitIn(port) : 0xFF;
  } else if (port == 0x61) {
    // Bit 5 shows timer 2's output, as on the AT.
    value = uint8_t((speaker_.Port61() & 0x0F) |
                    ((clock_ && clock_->pit().Output(2, clock_->NowUs())) ? 0x20 : 0));
    return value;
  } else if (InSoundBlasterRange(port)) {
    uint16_t base = config_.sound_blaster_port;
    if (config_.sound_blaster && port >= base && port < base + 0x10) value = sb_.In(uint16_t(port - base));
  } else if (PrinterDacs::Decodes(port)) {
    value = lpt_.In(port);
  } else {
    return value;
  }
  Log(port, value, false);
  return value;
}

void Sound::OutOther(uint16_t port, uint8_t value) {
  if (config_.sound_blaster && uint16_t(port - config_.sound_blaster_port) < 0x10) {
    sb_.Out(uint16_t(port - config_.sound_blaster_port), value);
    if (log_ports_) Log(port, value, true);
    return;
  }
  if (port >= 0x40 && port <= 0x43) {
    if (clock_) clock_->PitOut(port, value);
    return;
  }
  if (port == 0x61) {
    speaker_.SetPort61(value);
    return;
  }
  if (InSoundBlasterRange(port)) {
    uint16_t base = config_.sound_blaster_port;
    if (config_.sound_blaster && port >= base && port < base + 0x10) sb_.Out(uint16_t(port - base), value);
  } else if (PrinterDacs::Decodes(port)) {
    lpt_.Out(port, value);
  } else {
    return;  // the interrupt controller's acknowledge (20h) and the like
  }
  Log(port, value, true);
}

inline float Sound::RunPeriod(uint32_t period_clocks, bool interrupt) {
  if (interrupt) {
    clock_->RunTimerInterrupt();
    // One writer (under the lock): a plain store, no locked add per sample.
    interrupts_run_.store(interrupts_run_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  float dacs = sb_.Level() + lpt_.Level();
  // The speaker's DC coupling: a one-pole high-pass near 20 Hz (skipped
  // once it has settled with the speaker off).
  if (!speaker_.On() && dc_x_ == 0.0f && std::fabs(dc_y_) < 1e-6f) {
    speaker_.EndPeriod(period_clocks);
    dc_y_ = 0.0f;
    return dacs;
  }
  float x = speaker_.EndPeriod(period_clocks);
  if (period_clocks != dc_period_) {
    dc_period_ = period_clocks;
    dc_r_ = std::max(1.0f - 6.2832f * 20.0f * float(period_clocks) / float(Pit::kHz), 0.0f);
  }
  dc_y_ = x - dc_x_ + dc_r_ * dc_y_;
  dc_x_ = x;
  return dc_y_ * kSpeakerLevel + dacs;
}

void Sound::RenderLocked(std::span<int16_t> out) {
  const uint64_t rate = config_.host_rate_hz;
  if (beep_frames_left_ == 0 && beeps_pending_.load(std::memory_order_relaxed) > 0) {
    beeps_pending_.fetch_sub(1, std::memory_order_relaxed);
    beep_frames_left_ = uint32_t(rate / 4);
  }
  // Times in timer clocks x host rate, so a frame is exactly kHz of them.
  // The sound time lives in locals for the chunk: the interrupt that runs
  // in between touches only the devices.
  uint64_t t = frames_done_ * Pit::kHz;
  uint64_t irq_clock = next_irq_clock_;
  uint64_t next = irq_clock * rate;
  uint64_t period_start = period_start_;
  uint64_t start = period_start * rate;
  uint32_t period_clocks = period_clocks_;
  float inverse = 1.0f / float(double(period_clocks) * double(rate));
  float dphase = float(Pit::kHz) * inverse;
  float prev = prev_level_, cur = cur_level_;
  bool has_irq = clock_->HasTimerInterrupt();
  int16_t* dst = out.data();
  int16_t* const end = dst + out.size();
  while (dst < end) {
    while (t >= next) {
      uint32_t divisor = clock_->Channel0Divisor();
      uint32_t clocks = divisor ? divisor : 65536;
      prev = cur;
      cur = RunPeriod(clocks, has_irq);
      period_start = irq_clock;
      start = next;
      irq_clock += clocks;
      next += uint64_t(clocks) * rate;
      if (clocks != period_clocks) {
        period_clocks = clocks;
        inverse = 1.0f / float(double(clocks) * double(rate));
        dphase = float(Pit::kHz) * inverse;
      }
      has_irq = clock_->HasTimerInterrupt();
    }
    // The frames up to the next interrupt, linear between the last two
    // periods' levels (one period late). A frame is kHz timer clocks x rate,
    // so comparing its time with the next interrupt's replaces a division.
    const float a = prev, d = cur - prev;
    float phase = float(int64_t(t - start)) * inverse;
    while (beep_frames_left_ > 0 && dst < end && t < next) {
      float level = a + d * std::min(phase, 1.0f);
      --beep_frames_left_;
      level += ((beep_frames_left_ * kBeepHz * 2 / rate) & 1) ? kBeepLevel : -kBeepLevel;
      *dst++ = ToPcm(level);
      t += Pit::kHz;
      phase += dphase;
    }
    while (dst < end && t < next) {
      *dst++ = ToPcm(a + d * std::min(phase, 1.0f));
      t += Pit::kHz;
      phase += dphase;
    }
  }
  next_irq_clock_ = irq_clock;
  period_start_ = period_start;
  period_clocks_ = period_clocks;
  prev_level_ = prev;
  cur_level_ = cur;
  frames_done_ += out.size();
  if (!out.empty()) last_out_ = out.back();
}

void Sound::Render(std::span<int16_t> out) {
  while (!out.empty()) {
    auto chunk = out.first(std::min(out.size(), kChunkFrames));
    std::unique_lock<std::mutex> cli(irq_lock_, std::try_to_lock);
    if (cli.owns_lock() && clock_) {
      RenderLocked(chunk);
    } else {
      // The main program has interrupts off: the line holds its level.
      std::fill(chunk.begin(), chunk.end(), last_out_);
    }
    out = out.subspan(chunk.size());
  }
}

void Sound::Pump() {
  if (!clock_ || device_attached_.load()) return;
  std::array<int16_t, kChunkFrames> chunk{};
  for (;;) {
    size_t n = 0;
    {
      auto cli = InterruptsOff();
      uint64_t due = clock_->NowUs() * config_.host_rate_hz / 1000000;
      if (due <= frames_done_) return;
      bool quiet = !clock_->HasTimerInterrupt() && beeps_pending_.load() == 0 && beep_frames_left_ == 0 &&
                   !capture_memory_ && !wav_.IsOpen();
      if (quiet) {
        // Nothing sounds and nobody listens: let sound time catch up at once.
        frames_done_ = due;
        uint64_t t = frames_done_ * Pit::kHz / config_.host_rate_hz;
        if (next_irq_clock_ <= t) next_irq_clock_ = period_start_ = t;
        prev_level_ = cur_level_ = 0.0f;
        dc_x_ = dc_y_ = 0.0f;
        return;
      }
      n = size_t(std::min<uint64_t>(due - frames_done_, chunk.size()));
      RenderLocked(std::span<int16_t>(chunk.data(), n));
    }
    // File I/O with interrupts on.
    if (capture_memory_) captured_.insert(captured_.end(), chunk.begin(), chunk.begin() + long(n));
    wav_.Append(std::span<const int16_t>(chunk.data(), n));
  }
}

bool Sound::CaptureWav(const std::string& path) { return wav_.Open(path, config_.host_rate_hz); }

std::vector<int16_t> Sound::TakeCaptured() {
  std::vector<int16_t> pcm;
  pcm.swap(captured_);
  return pcm;
}

}  // namespace qvx
