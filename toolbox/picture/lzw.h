#pragma once
// The LZW code of GIF image data, apart from the container.
//
// Codes are packed from the least significant bit of each byte upwards.
// With minimum code size m: clear code 2^m, end code 2^m + 1, first free
// code 2^m + 2, codes start m + 1 bits long and grow by one bit when the
// next free code reaches 2^length, up to 12 bits (4,096 entries).
//
// Worked example, m = 2 (clear 4, end 5, first free 6, 3-bit codes):
//   codes   4  1  6   7    5     6 and 7 each arrive as the next free code,
//   output     1  11  111        so each is the previous string plus its own
//                                first byte; adding 7 makes the next free
//                                code 8 and the end code comes in 4 bits.
//
// A string is kept as (prefix code, last byte, length - 1), and the same
// string eight bytes a link (its last up to eight bytes in a word, and the
// code of the rest), which is what decoding walks. Strings that fit the rest
// of the row are written straight into it, backwards; longer ones are built
// on a 4,096-byte stack and copied across rows. Every walk along the links
// is bounded by the stored length, so damaged data gives a named error or
// wrong pixels, never a hang or a write outside the tables.
#include <array>
#include <cstdint>

namespace qvx {

inline constexpr int kLzwMaxBits = 12;
inline constexpr int kLzwTableSize = 1 << kLzwMaxBits;

// Where the codes come from: the bytes of the current data chunk, and a
// refill that the decoder calls at once when it has taken the chunk's last
// byte, and again while the chunk is empty and it needs a byte. A refill may
// leave the chunk empty (a zero-length sub-block) but makes progress through
// the input each time; once the data has run out it gives zeros, and
// Failed() reports the end of the file or a read error.
class LzwInput {
 public:
  virtual ~LzwInput() = default;
  virtual void Refill() = 0;
  virtual bool Failed() const = 0;

  const uint8_t* next = nullptr;
  const uint8_t* limit = nullptr;
};

// Where the pixels go: one row of the image at a time. The decoder writes
// row[pos ..] and calls FinishRow() each time pos reaches end; FinishRow()
// returns false to stop decoding with success.
class LzwOutput {
 public:
  virtual ~LzwOutput() = default;
  virtual bool FinishRow() = 0;

  uint8_t* row = nullptr;  // indexed by column
  int left = 0;            // where each row starts
  int end = 0;             // one past its last column
};

enum class LzwResult {
  kEnd,        // the end code
  kStopped,    // the output asked to stop
  kBadCode,    // a code above the next free code, or a string longer than a table holds
  kInputFailed,  // the input ran out or failed (after the current code)
};

class LzwDecoder {
 public:
  // False for a minimum code size of 12 or more, which has no room for
  // the clear and end codes in 12-bit codes.
  static bool MinCodeSizeValid(int m) { return m >= 0 && m < kLzwMaxBits; }

  // Clears the tables (as a fresh work area is zeroed) and sets up size m.
  void Init(int m);
  LzwResult Decode(LzwInput& in, LzwOutput& out);

  int NextFree() const { return next_free_; }
  int CodeLength() const { return length_; }

 private:
  void Reset() {
    next_free_ = first_free_;
    length_ = initial_length_;
    grow_at_ = 1 << length_;
  }
  // Code = the string of `prefix` + `last`, `length` - 1 long.
  void Enter(int code, int prefix, uint8_t last, int length);
  // The string of `code`, `n` bytes, into dst[0 .. n); nothing at or past
  // `limit` is written.
  void WriteString(int code, int n, uint8_t* dst, const uint8_t* limit) const;

  std::array<uint16_t, kLzwTableSize> prefix_{};
  std::array<uint16_t, kLzwTableSize> length_table_{};  // string length - 1
  std::array<uint8_t, kLzwTableSize> suffix_{};
  // The same strings eight bytes a link: a string's last (length - 1) % 8
  // + 1 bytes, first of them in the low byte, and the code of the string
  // without them (a whole number of words long).
  std::array<uint64_t, kLzwTableSize> tail_{};
  std::array<uint16_t, kLzwTableSize> skip_{};
  std::array<uint8_t, kLzwTableSize + 8> stack_{};
  bool stale_ = false;  // strings are read along the byte links (see Decode)
  int clear_ = 0, end_code_ = 0, first_free_ = 0, next_free_ = 0;
  int initial_length_ = 0, length_ = 0, grow_at_ = 0;
};

}  // namespace qvx
