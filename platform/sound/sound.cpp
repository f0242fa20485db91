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

uint8_t Sound::In(uint16_t port) {
  uint8_t value = 0xFF;  // an undecoded port reads the floating bus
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

void Sound::Out(uint16_t port, uint8_t value) {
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

float Sound::RunPeriod(uint32_t period_clocks, bool interrupt) {
  if (interrupt) {
    clock_->RunTimerInterrupt();
    interrupts_run_.fetch_add(1, std::memory_order_relaxed);
  }
  // The speaker's DC coupling: a one-pole high-pass near 20 Hz.
  float x = speaker_.EndPeriod(period_clocks);
  float r = 1.0f - 6.2832f * 20.0f * float(period_clocks) / float(Pit::kHz);
  dc_y_ = x - dc_x_ + std::max(r, 0.0f) * dc_y_;
  dc_x_ = x;
  return dc_y_ * kSpeakerLevel + sb_.Level() + lpt_.Level();
}

void Sound::RenderLocked(std::span<int16_t> out) {
  const uint32_t rate = config_.host_rate_hz;
  for (int16_t& sample : out) {
    uint64_t t = frames_done_ * Pit::kHz / rate;
    bool has_irq = clock_->HasTimerInterrupt();
    while (t >= next_irq_clock_) {
      uint32_t divisor = clock_->Channel0Divisor();
      uint32_t clocks = divisor ? divisor : 65536;
      prev_level_ = cur_level_;
      cur_level_ = has_irq ? RunPeriod(clocks, true) : RunPeriod(clocks, false);
      period_start_ = next_irq_clock_;
      period_clocks_ = clocks;
      next_irq_clock_ += clocks;
      has_irq = clock_->HasTimerInterrupt();
    }
    // Linear between the last two periods' levels, one period late.
    float phase = float(t - period_start_) / float(period_clocks_);
    float level = prev_level_ + (cur_level_ - prev_level_) * std::min(phase, 1.0f);
    if (beep_frames_left_ == 0 && beeps_pending_.load(std::memory_order_relaxed) > 0) {
      beeps_pending_.fetch_sub(1, std::memory_order_relaxed);
      beep_frames_left_ = rate / 4;
    }
    if (beep_frames_left_ > 0) {
      --beep_frames_left_;
      level += ((beep_frames_left_ * kBeepHz * 2 / rate) & 1) ? kBeepLevel : -kBeepLevel;
    }
    float v = std::clamp(level, -1.0f, 1.0f) * kOutputGain;
    sample = int16_t(std::lrint(v));
    ++frames_done_;
  }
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
