/*
 * Streams samples to disk behind a 44-byte header that is written twice: Open() puts down one with
 * zero data bytes, Append() counts the samples that follow, and Close() seeks back to write the
 * final sizes.
 */
#include "platform/sound/wav_writer.h"

#include <array>

#include "platform/bytes.h"

namespace qvx {

namespace {

std::array<uint8_t, 44> Header(uint32_t rate_hz, uint32_t data_bytes) {
  std::array<uint8_t, 44> h{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
  PutLe32(&h[4], 36 + data_bytes);
  PutLe32(&h[16], 16);
  PutLe16(&h[20], 1);  // PCM
  PutLe16(&h[22], 1);  // mono
  PutLe32(&h[24], rate_hz);
  PutLe32(&h[28], rate_hz * 2);
  PutLe16(&h[32], 2);
  PutLe16(&h[34], 16);
  h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
  PutLe32(&h[40], data_bytes);
  return h;
}

}  // namespace

bool WavWriter::Open(const std::string& path, uint32_t rate_hz) {
  // Finishes a capture still open, so its header gets its sizes before file_ is replaced.
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  rate_hz_ = rate_hz;
  samples_ = 0;
  auto h = Header(rate_hz_, 0);
  std::fwrite(h.data(), 1, h.size(), file_);
  return true;
}

void WavWriter::Append(std::span<const int16_t> samples) {
  if (!file_) return;
  std::array<uint8_t, 2048> bytes{};
  size_t i = 0;
  while (i < samples.size()) {
    size_t n = 0;
    for (; n + 2 <= bytes.size() && i < samples.size(); ++i, n += 2) PutLe16(&bytes[n], uint16_t(samples[i]));
    std::fwrite(bytes.data(), 1, n, file_);
  }
  samples_ += samples.size();
}

void WavWriter::Close() {
  if (!file_) return;
  // A RIFF file holds at most 4 GiB; a longer capture keeps the cap in its header.
  uint64_t data_bytes = samples_ * 2;
  // Leaves room for the 36 that Header() adds, so the RIFF size cannot wrap past 32 bits.
  if (data_bytes > 0xFFFFFFFFull - 36) data_bytes = 0xFFFFFFFFull - 36;
  auto h = Header(rate_hz_, uint32_t(data_bytes));
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(h.data(), 1, h.size(), file_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace qvx
