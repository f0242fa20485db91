/*
 * Makes a MOD file in two steps: ParseSong fills a Song from text, with Synth computing the sample
 * data and ParseCell reading the notes, and Write lays the Song out as bytes. The limits on the
 * order list and its pattern numbers are checked only by ParseSong, so code that builds a Song by
 * itself has to keep to them before calling Write.
 */
#pragma once
// Small four-channel modules of our own: a song model, its MOD file bytes,
// a few synthesised instruments, and the text form our compositions and
// test fixtures are written in.
//
//   title NAME
//   sample N NAME WAVE LENGTH VOLUME [loop]   WAVE: square saw triangle sine noise kick
//   pattern N                                 then 64 row lines (missing rows are empty):
//   C-2 01 C40 | --- .. ... | A#1 02 000 | ...     note, sample (hex), command+operand (hex)
//   order 0 1 0 2
//   signature M.K.   (or "none" for a 15-sample file)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::modgen {

struct Sample {
  std::string name;
  std::vector<int8_t> data;
  uint8_t volume = 64;
  // Counted in words of two bytes, unlike data. ParseSong leaves it at 0, so its loops run from
  // the start of the sample.
  uint16_t repeat_start_words = 0;
  uint16_t repeat_length_words = 1;  // 1: no loop
};

// Zeros mean an empty cell. Write keeps 12 bits of the period and 4 of the command.
struct Note {
  uint8_t sample = 0;
  uint16_t period = 0;
  uint8_t command = 0;
  uint8_t operand = 0;
};

using Pattern = std::array<std::array<Note, 4>, 64>;

struct Song {
  std::string title;
  std::vector<Sample> samples;      // up to 31 (15 without a signature)
  std::vector<uint8_t> order;       // song length = its size
  std::vector<Pattern> patterns;
  std::string signature = "M.K.";   // empty: a 15-sample file
};

// ProTracker's periods, octaves 1 to 3.
inline uint16_t Period(std::string_view note) {
  static constexpr uint16_t kTable[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};
  static constexpr std::string_view kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                                  "F#", "G-", "G#", "A-", "A#", "B-"};
  // 0 stands for a name that is not in the table; ParseCell refuses the cell on it.
  if (note.size() != 3 || note[2] < '1' || note[2] > '3') return 0;
  // Twelve periods an octave: G-2 is entry 1 * 12 + 7, period 285.
  for (int i = 0; i < 12; ++i)
    if (note.substr(0, 2) == kNames[i]) return kTable[(note[2] - '1') * 12 + i];
  return 0;
}

// The same arguments give the same bytes, noise included. A wave name not listed here gives
// silence.
inline std::vector<int8_t> Synth(std::string_view wave, int length, uint32_t seed = 1) {
  std::vector<int8_t> d(size_t(length > 0 ? length : 0));
  const double pi = 3.14159265358979;
  for (int i = 0; i < length; ++i) {
    // A looped sample whose length is a multiple of 32 joins without a break.
    double ph = double(i % 32) / 32.0;  // one cycle every 32 bytes
    double v = 0;
    if (wave == "square") v = ph < 0.5 ? 0.8 : -0.8;
    else if (wave == "saw") v = 1.6 * ph - 0.8;
    else if (wave == "triangle") v = ph < 0.5 ? 3.2 * ph - 0.8 : 2.4 - 3.2 * ph;
    else if (wave == "sine") v = 0.9 * std::sin(2 * pi * ph);
    else if (wave == "noise") {
      seed = seed * 1103515245u + 12345u;
      // The decay brings the noise down to about 2 percent by the end.
      v = (double((seed >> 16) & 0xFF) / 127.5 - 1.0) * std::exp(-4.0 * i / length);
    } else if (wave == "kick") {
      // The phase follows a square root, so the pitch falls: of 40 cycles, 20 pass in the first
      // quarter of the sample. The last factor fades it evenly to silence.
      v = 0.95 * std::sin(2 * pi * 40.0 * std::pow(double(i) / length, 0.5)) * (1.0 - double(i) / length);
    }
    // Scaling by 127 keeps the result within int8_t; a square wave alternates between 102 and
    // -102.
    d[size_t(i)] = int8_t(std::lround(std::clamp(v, -1.0, 1.0) * 127));
  }
  return d;
}

inline std::vector<uint8_t> Write(const Song& s) {
  const bool sig = !s.signature.empty();
  // The number of sample headers is fixed by the signature; slots the song does not fill get an
  // empty header, and samples beyond the count are left out.
  const size_t n = sig ? 31 : 15;
  std::vector<uint8_t> f;
  auto put = [&f](const void* p, size_t k) { f.insert(f.end(), (const uint8_t*)p, (const uint8_t*)p + k); };
  // High byte first: period 428 is written 01h ACh.
  auto be16 = [&f](uint16_t v) { f.push_back(uint8_t(v >> 8)); f.push_back(uint8_t(v)); };
  std::array<char, 20> title{};
  // The zeroed array pads a short title, and copy cuts a long one at 20 characters.
  s.title.copy(title.data(), 20);
  put(title.data(), 20);
  for (size_t i = 0; i < n; ++i) {
    Sample empty;
    const Sample& sm = i < s.samples.size() ? s.samples[i] : empty;
    std::array<char, 22> name{};
    sm.name.copy(name.data(), 22);
    put(name.data(), 22);
    // In words, so an odd last byte is not counted; the data loop at the end drops the same byte
    // to stay in step.
    be16(uint16_t(sm.data.size() / 2));
    f.push_back(0);
    f.push_back(sm.volume);
    be16(sm.repeat_start_words);
    be16(sm.repeat_length_words);
  }
  f.push_back(uint8_t(s.order.size()));
  f.push_back(0x7F);
  // The table takes 128 bytes whatever the song's length.
  std::array<uint8_t, 128> order{};
  for (size_t i = 0; i < s.order.size() && i < 128; ++i) order[i] = s.order[i];
  put(order.data(), 128);
  if (sig) put(s.signature.data(), 4);
  // Written in index order, because the order list names patterns by index.
  for (const Pattern& p : s.patterns)
    for (const auto& row : p)
      for (const Note& c : row) {
        // The sample number is split over two bytes. "C-2 01 C40" has period 1ACh and becomes 01h
        // ACh 1Ch 40h; with sample 12h it would be 11h ACh 2Ch 40h.
        f.push_back(uint8_t((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
        f.push_back(uint8_t(c.period));
        f.push_back(uint8_t(((c.sample & 0x0F) << 4) | (c.command & 0x0F)));
        f.push_back(c.operand);
      }
  for (size_t i = 0; i < n && i < s.samples.size(); ++i)
    put(s.samples[i].data.data(), s.samples[i].data.size() & ~size_t(1));
  return f;
}

// One cell "C-2 01 C40" (or "--- .. ..." for nothing).
inline bool ParseCell(std::string_view t, Note& c) {
  std::istringstream in{std::string(t)};
  std::string note, smp, fx;
  in >> note >> smp >> fx;
  // Fields the cell leaves out stay 0, so a blank cell is an empty one.
  c = {};
  if (note.empty()) return true;
  if (note != "---") {
    c.period = Period(note);
    if (!c.period) return false;
  }
  // stoi throws when no hex digit is found; ParseSong catches that and reports the line.
  if (!smp.empty() && smp != "..") c.sample = uint8_t(std::stoi(smp, nullptr, 16));
  if (!fx.empty() && fx != "...") {
    if (fx.size() != 3) return false;
    c.command = uint8_t(std::stoi(fx.substr(0, 1), nullptr, 16));
    c.operand = uint8_t(std::stoi(fx.substr(1), nullptr, 16));
  }
  return true;
}

inline bool ParseSong(std::string_view text, Song& song, std::string& error) {
  song = {};
  std::istringstream in{std::string(text)};
  std::string line;
  // Points into song.patterns, which may move when it grows, so each pattern line sets it again
  // after the resize.
  Pattern* pattern = nullptr;
  int row = 0, line_no = 0;
  while (std::getline(in, line)) {
    ++line_no;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream w(line);
    std::string key;
    if (!(w >> key)) continue;
    try {
      if (key == "title") {
        std::getline(w >> std::ws, song.title);
      } else if (key == "signature") {
        w >> song.signature;
        if (song.signature == "none") song.signature.clear();
      } else if (key == "sample") {
        int number = 0, length = 0, volume = 64;
        std::string name, wave, loop;
        w >> number >> name >> wave >> length >> volume >> loop;
        if (number < 1 || number > 31 || length < 0 || length > 65532) throw 0;
        // Samples may come in any order; numbers skipped over stay as empty samples.
        if (song.samples.size() < size_t(number)) song.samples.resize(size_t(number));
        Sample& sm = song.samples[size_t(number - 1)];
        sm.name = name;
        // The sample number is the seed, so two noise samples in a song differ.
        sm.data = Synth(wave, length, uint32_t(number));
        sm.volume = uint8_t(volume);
        // Loops the whole sample: 64 bytes are 32 words.
        if (loop == "loop") sm.repeat_length_words = uint16_t(length / 2);
      } else if (key == "pattern") {
        size_t number = 0;
        w >> number;
        if (number > 63) throw 0;
        if (song.patterns.size() <= number) song.patterns.resize(number + 1);
        pattern = &song.patterns[number];
        row = 0;
      } else if (key == "order") {
        // Further order lines add to the list.
        int p = 0;
        while (w >> p) song.order.push_back(uint8_t(p));
      } else {
        // A line with no known key is a row, which needs an open pattern with fewer than 64 rows
        // so far.
        if (!pattern || row >= 64) throw 0;
        std::string cells = line;
        size_t start = 0;
        for (int ch = 0; ch < 4; ++ch) {
          size_t bar = cells.find('|', start);
          std::string_view cell = std::string_view(cells).substr(start, bar == std::string::npos ? std::string::npos : bar - start);
          if (!ParseCell(cell, (*pattern)[size_t(row)][size_t(ch)])) throw 0;
          // A row with fewer than four cells leaves the other channels empty.
          if (bar == std::string::npos) break;
          start = bar + 1;
        }
        ++row;
      }
    } catch (...) {
      error = "line " + std::to_string(line_no) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  if (song.order.empty() || song.order.size() > 128) {
    error = "the order list needs 1 to 128 entries";
    return false;
  }
  // Checked after the last line, since a pattern may be written below the order that names it.
  for (uint8_t p : song.order)
    if (p >= song.patterns.size()) {
      error = "the order list names a pattern that is not written";
      return false;
    }
  return true;
}

}  // namespace qvx::modgen
