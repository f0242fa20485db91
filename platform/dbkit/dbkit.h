#pragma once
// The database kit: one entry point that takes a call pack. Every pack
// starts with a 16-bit function code and a 16-bit status that the kit fills
// in; the function's fields follow. Call returns the status too.
//
// Start-up functions (offsets in bytes):
//   3  memory query    4: 32-bit bytes free to the kit (DOS's largest block)
//   0  initialise      4: the value 3 (in); 6, 8, 10, 12: four words filled in
//                      (kit version, DOS version, DOS handles, 0)
//   2  exit routine    nothing after the status; needs function 0 first
#include <cstdint>
#include <span>

namespace qvx {

class Dos;
class CallPack;

namespace kit_status {
constexpr uint16_t kOk = 0;
constexpr uint16_t kFileNotFound = 2;    // DOS errors pass through as themselves
constexpr uint16_t kKeyNotFound = 200;
constexpr uint16_t kPastLast = 202;
constexpr uint16_t kBeforeFirst = 203;
constexpr uint16_t kNoRecord = 224;
constexpr uint16_t kUnknownFunction = 240;
constexpr uint16_t kPackTooShort = 241;
constexpr uint16_t kNotInitialised = 242;
}  // namespace kit_status

namespace kit_function {
constexpr uint16_t kInit = 0;
constexpr uint16_t kExit = 2;
constexpr uint16_t kMemory = 3;
}  // namespace kit_function

class DbKit {
 public:
  static constexpr uint16_t kVersion = 0x0200;

  explicit DbKit(Dos& dos) : dos_(dos) {}
  uint16_t Call(std::span<uint8_t> pack);

  bool initialised() const { return initialised_; }
  bool exit_registered() const { return exit_registered_; }

 private:
  uint16_t MemoryQuery(CallPack& pack);
  uint16_t Init(CallPack& pack);
  uint16_t RegisterExit(CallPack& pack);

  Dos& dos_;
  bool initialised_ = false;
  bool exit_registered_ = false;
};

}  // namespace qvx
