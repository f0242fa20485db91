#pragma once
// MODREAD: a MOD file into the module model, through a bounded reader.
#include <cstdint>
#include <span>

#include "toolbox/mod/module.h"

namespace qvx::mod {

// The open file as the loader reads it. Each call answers 0, or the
// player's error code for the DOS call that failed (1-99 a critical error,
// 100 + n DOS's extended error n).
class ModFile {
 public:
  virtual ~ModFile() = default;
  virtual int16_t Seek(uint32_t offset) = 0;
  virtual int16_t Read(uint8_t* into, uint16_t count, uint16_t& got) = 0;
};

// A file held in memory (tests, the fuzz target).
class MemoryFile : public ModFile {
 public:
  explicit MemoryFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int16_t Seek(uint32_t offset) override;
  int16_t Read(uint8_t* into, uint16_t count, uint16_t& got) override;

 private:
  std::span<const uint8_t> bytes_;
  uint32_t pos_ = 0;
};

// How a read ended. kLimits: the file breaks the format's limits or is no
// MOD at all (the error code stays as it was); kError: `error` says why.
enum class ReadResult { kOk, kLimits, kError };

// Reads the file into `out`, handing out at most `block_units` units of
// 16 bytes. On kError, `error` holds the code to record.
ReadResult MODREAD(ModFile& file, uint16_t block_units, Module& out, int16_t& error);

// The sample count the four bytes at offset 1080 give.
uint16_t SampleCountOf(std::span<const uint8_t, 4> signature);

}  // namespace qvx::mod
