#include "platform/sound/sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/clock/clock.h"
#include "platform/sound/frame_loops.h"

namespace qvx {

namespace {

using frame_loops::kLevelSlack;
using frame_loops::fast::AtMostOne;
using frame_loops::fast::LevelsToPcm;
using frame_loops::fast::PeriodLevels;

constexpr uint32_t kBeepHz = 800;  // BASIC's BEEP: 800 Hz for a quarter second
constexpr float kBeepLevel = 0.25f;

// The frames of a sample period: a frame is kHz timer clocks x rate, a
// period of `clocks` lasts clocks x rate of them. Worked out when the
// timer's rate changes.
struct PeriodShape {
  uint32_t clocks = 0;
  uint64_t length = 0;   // clocks x rate
  uint64_t whole = 0;    // a period holds this many frames or one more
  uint64_t rest = 0;     // length - whole x kHz
  float inverse = 0.0f;  // 1 / length
  // kHz / length, a frame's share of the period.
  frame_loops::PhaseStep step;
  void Set(uint32_t period_clocks, uint64_t rate) {
    clocks = period_clocks;
    length = uint64_t(period_clocks) * rate;
    whole = length / Pit::kHz;
    rest = length - whole * Pit::kHz;
    inverse = 1.0f / float(double(period_clocks) * double(rate));
    step.Set(float(Pit::kHz) * inverse);
  }
};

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
  clock.pit().SetLoadListener(
      [](void* sound, int channel, uint16_t count, uint8_t mode, uint64_t) {
        Sound& s = *static_cast<Sound*>(sound);
        if (channel == 2) s.speaker_.Channel2Loaded(count, mode);
        // Another rate: the run of periods ends with the period running.
        if (channel == 0 && s.run_) s.run_->Stop();
      },
      this);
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
  } else if (port == 0x61) {
    // Bit 5 shows timer 2's output, as on the AT.
    return uint8_t((speaker_.Port61() & 0x0F) | ((clock_ && clock_->pit().Output(2, clock_->NowUs())) ? 0x20 : 0));
  } else if (PrinterDacs::Decodes(port)) {
    value = lpt_.In(port);
  } else if (!InSoundBlasterRange(port)) {
    return value;
  }
  // The card's range is logged also where no card answers.
  Log(port, value, false);
  return value;
}

void Sound::OutOther(uint16_t port, uint8_t value) {
  if (config_.sound_blaster && uint16_t(port - config_.sound_blaster_port) < 0x10) {
    sb_.Out(uint16_t(port - config_.sound_blaster_port), value);
  } else if (port == 0x61) {
    speaker_.SetPort61(value);
    if (speaker_.On()) speaker_settled_ = false;
    return;
  } else if (PrinterDacs::Decodes(port)) {
    lpt_.Out(port, value);
    if (int dac = PrinterDacs::DataIndex(port); dac >= 0 && !log_ports_) {
      dac_port_ = port;
      dac_index_ = size_t(dac);
    }
  } else if (!InSoundBlasterRange(port)) {
    return;  // the interrupt controller's acknowledge (20h) and the like
  }
  Log(port, value, true);
}

uint64_t Sound::RunPeriods(TimerRun& run) {
  uint64_t interrupts = 0;
  run_ = &run;
  if (clock_->HasTimerInterrupt()) {
    clock_->RunTimerInterrupts(run);
    interrupts = run.started_;
  }
  // The periods still due when no handler is installed, or when it left
  // the run early, pass without interrupts.
  while (run.Next()) {
  }
  run_ = nullptr;
  return interrupts;
}

void Sound::RenderLocked(std::span<int16_t> out) {
  const uint64_t rate = config_.host_rate_hz;
  if (beep_frames_left_ == 0 && beeps_pending_.load(std::memory_order_relaxed) > 0) {
    beeps_pending_.fetch_sub(1, std::memory_order_relaxed);
    beep_frames_left_ = uint32_t(rate / 4);
  }
  // Times in timer clocks x host rate, so a frame is exactly kHz of them
  // and a period clocks x rate. The sound time lives in locals for the
  // chunk: the interrupt that runs in between touches only the devices.
  //
  // Each period's frames are linear between the last two periods' levels
  // (one period late), at the phase (frame time - period start) / length.
  // `offset` is that difference for the period's first frame still to
  // render: below one frame at a period's start, so its frame count is the
  // shape's whole number or one more, found without a division; larger
  // only when a chunk begins inside a period.
  uint64_t irq_clock = next_irq_clock_;
  uint64_t period_start = period_start_;
  PeriodShape shape;
  shape.Set(period_clocks_, rate);
  uint64_t offset = frames_done_ * Pit::kHz - period_start * rate;
  // The running period ends at the next interrupt, which a reset of sound
  // time may have put at its start.
  uint64_t length = (irq_clock - period_start) * rate;
  float prev = prev_level_, cur = cur_level_;
  uint64_t interrupts = 0;

  // The frames' levels first, then all of them to PCM in one pass that the
  // compiler can do several at a time.
  std::array<float, kChunkFrames + kLevelSlack> levels;
  float* dst = levels.data();
  float* const end = dst + std::min(out.size(), kChunkFrames);
  uint32_t beep_left = beep_frames_left_;
  // The period's frames from `offset` on; false when the chunk ends first.
  auto period_frames = [&](uint64_t frames) {
    const float a = prev, d = cur - prev;
    const float dphase = shape.step.dphase;
    float phase = float(int64_t(offset)) * shape.inverse;
    const size_t n = size_t(std::min<uint64_t>(frames, uint64_t(end - dst)));
    if (beep_left > 0) {
      for (size_t f = 0; f < n; ++f) {
        float level = a + d * AtMostOne(phase);
        if (beep_left > 0) {
          --beep_left;
          level += ((beep_left * kBeepHz * 2 / rate) & 1) ? kBeepLevel : -kBeepLevel;
        }
        dst[f] = level;
        phase += dphase;
      }
    } else if (n) {
      // What it writes past this period's frames the next period writes
      // again, or it lies past the chunk.
      PeriodLevels(dst, n, a, d, phase, shape.step);
    }
    dst += n;
    if (n < frames) {
      offset += uint64_t(n) * Pit::kHz;
      return false;
    }
    offset = offset + frames * Pit::kHz - length;
    return true;
  };
  auto frames_left = [&] { return offset >= length ? 0 : (length - offset + Pit::kHz - 1) / Pit::kHz; };

  // The running period (its interrupt ran in an earlier chunk), then the
  // next ones, a run at a time: first the run's interrupts, each period's
  // level kept, then its frames. The periods that run are those that begin
  // by the chunk's last frame.
  if (period_frames(frames_left())) {
    const uint64_t last = (frames_done_ + uint64_t(end - levels.data()) - 1) * Pit::kHz;
    while (dst < end) {
      const uint32_t divisor = clock_->Channel0Divisor();
      const uint32_t clocks = divisor ? divisor : 65536;
      const uint64_t next = irq_clock * rate;
      const uint64_t period = uint64_t(clocks) * rate;
      TimerRun run(*this, clocks, next > last ? 0 : size_t((last - next) / period + 1));
      interrupts += RunPeriods(run);
      if (run.started_ == 0) break;
      if (clocks != shape.clocks) shape.Set(clocks, rate);
      length = shape.length;
      size_t i = 0;
      // A period whose first frame is within a frame of its start holds the
      // shape's whole number of frames or one more.
      if (beep_left == 0 && offset < Pit::kHz) {
        const float inverse = shape.inverse;
        const uint64_t whole = shape.whole, rest = shape.rest;
        // The periods that fit the chunk whatever their count, then the
        // rest each with the room it leaves.
        const size_t fit = std::min(run.started_, size_t(uint64_t(end - dst) / (whole + 1)));
        for (; i < run.started_; ++i) {
          const uint64_t frames = whole + (offset < rest);
          if (i >= fit && frames > uint64_t(end - dst)) break;
          prev = cur;
          cur = run.levels_[i];
          if (frames) PeriodLevels(dst, size_t(frames), prev, cur - prev, float(int64_t(offset)) * inverse, shape.step);
          dst += frames;
          offset = offset < rest ? offset + Pit::kHz - rest : offset - rest;
        }
      }
      for (; i < run.started_; ++i) {
        prev = cur;
        cur = run.levels_[i];
        period_frames(offset < Pit::kHz ? shape.whole + (offset < shape.rest) : frames_left());
      }
      irq_clock += run.started_ * clocks;
      period_start = irq_clock - clocks;
    }
  }
  const size_t n = size_t(dst - levels.data());
  LevelsToPcm(levels.data(), out.data(), n);
  beep_frames_left_ = beep_left;
  // One writer (under the lock): a plain store, no locked add.
  interrupts_run_.store(interrupts_run_.load(std::memory_order_relaxed) + interrupts, std::memory_order_relaxed);
  next_irq_clock_ = irq_clock;
  period_start_ = period_start;
  period_clocks_ = shape.clocks;
  prev_level_ = prev;
  cur_level_ = cur;
  frames_done_ += n;
  if (n) last_out_ = out[n - 1];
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
