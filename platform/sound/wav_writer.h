#pragma once
// A mono 16-bit PCM WAV file, its sizes patched in when it is finished.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace qvx {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  bool Open(const std::string& path, uint32_t rate_hz);
  void Append(std::span<const int16_t> samples);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  uint32_t rate_hz_ = 0;
  uint64_t samples_ = 0;
};

}  // namespace qvx
