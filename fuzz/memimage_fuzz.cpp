// The memory-image loader on arbitrary bytes into a fixed destination: the
// size of the icon buffer (1132 words). Only the image may be written, and
// a refused file must leave the destination as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/dos/memimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kDest = 2264;
  constexpr uint8_t kFill = 0xA5;
  // Room either side so a write outside the destination shows.
  std::vector<uint8_t> guarded(kDest + 64, kFill);
  std::span<uint8_t> dest(guarded.data() + 32, kDest);
  qvx::MemoryImageHeader header;
  const qvx::MemoryImageFault fault = qvx::ReadMemoryImage({data, size}, dest, header);
  for (size_t i = 0; i < 32; ++i)
    if (guarded[i] != kFill || guarded[guarded.size() - 1 - i] != kFill) std::abort();
  if (fault != qvx::MemoryImageFault::kNone) {
    for (uint8_t b : dest)
      if (b != kFill) std::abort();
    return 0;
  }
  if (header.length > kDest || size < qvx::kMemoryImageHeaderSize + header.length) std::abort();
  for (size_t i = 0; i < header.length; ++i)
    if (dest[i] != data[qvx::kMemoryImageHeaderSize + i]) std::abort();
  for (size_t i = header.length; i < kDest; ++i)
    if (dest[i] != kFill) std::abort();
  // What the writer makes, the reader reads back.
  const std::vector<uint8_t> again = qvx::WriteMemoryImage(header.segment, header.offset, dest.first(header.length));
  std::vector<uint8_t> second(kDest);
  qvx::MemoryImageHeader h2;
  if (qvx::ReadMemoryImage(again, second, h2) != qvx::MemoryImageFault::kNone || h2.length != header.length)
    std::abort();
  return 0;
}
