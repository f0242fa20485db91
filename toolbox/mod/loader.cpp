// Module loading, step by step as MODREAD does it. Where a damaged file
// would have made the original read stale buffers or run past its data,
// the loader refuses the file or fills with silence (marked "mend").
#include "toolbox/mod/loader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qvx::mod {

namespace {

uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// A failed step: the error to record, or a broken limit.
struct Step {
  ReadResult result = ReadResult::kOk;
  int16_t error = 0;
  bool ok() const { return result == ReadResult::kOk; }
  static Step Error(int16_t e) { return {ReadResult::kError, e}; }
  static Step Limits() { return {ReadResult::kLimits, 0}; }
};

// MODSUBAL: the units of the module block still free, handed out from its
// start.
struct Suballocator {
  Module& module;
  uint16_t units_free;
  bool Take(uint16_t units, uint32_t& offset) {
    if (units > units_free) return false;
    units_free = uint16_t(units_free - units);
    offset = uint32_t(module.units_used) * 16;
    module.units_used = uint16_t(module.units_used + units);
    module.block.resize(size_t(module.units_used) * 16, 0);
    return true;
  }
};

// Reads up to `count` bytes; what the file does not hold stays zero.
Step ReadFill(ModFile& file, uint8_t* into, uint16_t count, uint16_t& got) {
  std::memset(into, 0, count);
  got = 0;
  if (int16_t e = file.Read(into, count, got)) return Step::Error(e);
  if (got > count) got = count;
  return {};
}

Step MODSIG(ModFile& file, Module& m, std::array<uint8_t, 4>& sig) {
  if (int16_t e = file.Seek(1080)) return Step::Error(e);
  uint16_t got = 0;
  if (Step s = ReadFill(file, sig.data(), 4, got); !s.ok()) return s;
  m.sample_count = SampleCountOf(std::span<const uint8_t, 4>(sig));
  // Mend: four letters where a 15-sample file has pattern data name a
  // format this player does not read (6CHN, M!K!, ...): refuse it.
  if (m.sample_count == 15 && got == 4 &&
      std::all_of(sig.begin(), sig.end(), [](uint8_t c) { return c >= 0x20 && c < 0x7F; }))
    return Step::Limits();
  return {};
}

Step MODSAMPH(ModFile& file, Module& m) {
  m.samples = {};
  m.names = {};
  if (int16_t e = file.Seek(0)) return Step::Error(e);
  uint16_t got = 0;
  std::array<uint8_t, 30> h{};
  if (Step s = ReadFill(file, h.data(), 20, got); !s.ok()) return s;
  if (got < 20) return Step::Limits();  // mend: shorter than its header
  std::memcpy(m.title.data(), h.data(), 20);
  for (int i = 0; i < m.sample_count; ++i) {
    if (Step s = ReadFill(file, h.data(), 30, got); !s.ok()) return s;
    if (got < 30) return Step::Limits();
    std::memcpy(m.names[size_t(i)].data(), h.data(), 22);
    uint16_t length = Be16(&h[22]), repeat = Be16(&h[26]), repeat_length = Be16(&h[28]);
    if (length > kMaxWords || repeat > kMaxWords || repeat_length > kMaxWords) return Step::Limits();
    SampleRecord& r = m.samples[size_t(i)];
    r.length = uint16_t(length * 2);
    r.volume = std::min<uint8_t>(h[25], 64);
    r.repeat_start = uint16_t(repeat * 2);
    if (r.repeat_start > r.length) r.repeat_start = 0;
    uint32_t rl = uint32_t(repeat_length) * 2;
    if (rl > 2) r.loop_end = uint16_t(std::min<uint32_t>(r.repeat_start + rl - 2, r.length));
    // Mend: a loop that ends where it starts would read one byte past the
    // sample on every wrap.
    if (r.loop_end <= r.repeat_start) r.loop_end = 0;
  }
  return {};
}

Step MODORDER(ModFile& file, Module& m) {
  std::array<uint8_t, 130> o{};
  uint16_t got = 0;
  if (Step s = ReadFill(file, o.data(), 130, got); !s.ok()) return s;
  if (got < 130) return Step::Limits();
  if (o[0] > kOrderEntries) return Step::Limits();
  // Mend: a song of no entries would never meet its end.
  if (o[0] == 0) return Step::Limits();
  m.song_length = o[0];
  m.highest_pattern = *std::max_element(o.begin() + 2, o.end());
  // Mend: a 15-sample file has no signature to vouch for it; pattern
  // numbers above 127 mean it is something else.
  if (m.sample_count == 15 && m.highest_pattern > 127) return Step::Limits();
  for (int i = 0; i < kOrderEntries; ++i) m.order[size_t(i)] = o[size_t(i) + 2];  // numbers for now
  return {};
}

void ConvertPattern(const uint8_t* in, uint8_t* out, uint16_t sample_count) {
  for (int c = 0; c < kRows * kChannels; ++c, in += 4, out += kCellBytes) {
    uint8_t sample = uint8_t((in[0] & 0xF0) | (in[2] >> 4));
    if (sample > sample_count) sample = 0;
    uint16_t period = uint16_t(((in[0] << 8) | in[1]) & 0x3FF);
    if (period < 20) period = 0;
    uint8_t command = in[2] & 0x0F;
    uint8_t operand = in[3];
    if (command == 0x0C && operand > 64) operand = 64;
    out[0] = sample;
    out[1] = uint8_t(period >> 8);
    out[2] = uint8_t(period);
    out[3] = command;
    out[4] = operand;
  }
}

Step MODPATT(ModFile& file, Module& m, Suballocator& units) {
  std::array<uint8_t, 1024> raw{};
  uint16_t got = 0;
  if (m.sample_count == 31) {
    if (Step s = ReadFill(file, raw.data(), 4, got); !s.ok()) return s;
  }
  std::array<uint8_t, kOrderEntries> numbers{};
  for (int i = 0; i < kOrderEntries; ++i) numbers[size_t(i)] = uint8_t(m.order[size_t(i)]);
  for (int p = 0; p <= m.highest_pattern; ++p) {
    // Mend: pattern bytes the file does not hold are empty rows.
    if (Step s = ReadFill(file, raw.data(), 1024, got); !s.ok()) return s;
    // Mend: a 15-sample file without even its first pattern is no module.
    if (p == 0 && m.sample_count == 15 && got < 1024) return Step::Limits();
    uint32_t at = 0;
    if (!units.Take(kPatternUnits, at)) return Step::Error(mod_error::kMemory);
    for (int i = 0; i < kOrderEntries; ++i)
      if (numbers[size_t(i)] == p) m.order[size_t(i)] = at;
    ConvertPattern(raw.data(), m.block.data() + at, m.sample_count);
  }
  return {};
}

Step MODSAMPL(ModFile& file, Module& m, Suballocator& units) {
  for (int i = 0; i < m.sample_count; ++i) {
    SampleRecord& r = m.samples[size_t(i)];
    if (r.length == 0) continue;
    uint32_t at = 0;
    if (!units.Take(uint16_t(r.length / 16 + 1), at)) return Step::Error(mod_error::kMemory);
    r.data = at;
    // A short read is no error. Mend: the bytes it leaves out are silence.
    uint16_t got = 0;
    if (Step s = ReadFill(file, m.block.data() + at, r.length, got); !s.ok()) return s;
    r.end = uint16_t(r.length - 1);
  }
  return {};
}

}  // namespace

int16_t MemoryFile::Seek(uint32_t offset) {
  pos_ = offset;  // DOS lets a file pointer stand past the end
  return 0;
}

int16_t MemoryFile::Read(uint8_t* into, uint16_t count, uint16_t& got) {
  got = 0;
  if (pos_ >= bytes_.size()) return 0;
  got = uint16_t(std::min<size_t>(count, bytes_.size() - pos_));
  std::memcpy(into, bytes_.data() + pos_, got);
  pos_ += got;
  return 0;
}

uint16_t SampleCountOf(std::span<const uint8_t, 4> s) {
  if (s[0] == 'M' && s[1] == '.' && s[2] == 'K' && s[3] == '.') return 31;
  if (s[0] == 'F' && s[1] == 'L' && s[2] == 'T') return 31;
  return 15;
}

ReadResult MODREAD(ModFile& file, uint16_t block_units, Module& out, int16_t& error) {
  out = Module{};
  Suballocator units{out, block_units};
  std::array<uint8_t, 4> sig{};
  Step s = MODSIG(file, out, sig);
  if (s.ok()) s = MODSAMPH(file, out);
  if (s.ok()) s = MODORDER(file, out);
  if (s.ok()) s = MODPATT(file, out, units);
  if (s.ok()) s = MODSAMPL(file, out, units);
  error = s.error;
  return s.result;
}

}  // namespace qvx::mod
