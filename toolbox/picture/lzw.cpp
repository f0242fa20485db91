#include "toolbox/picture/lzw.h"

#include <cstring>

namespace qvx {

// LZWINIT
void LzwDecoder::Init(int m) {
  prefix_.fill(0);
  length_table_.fill(0);
  suffix_.fill(0);
  tail_.fill(0);
  skip_.fill(0);
  clear_ = 1 << m;
  end_code_ = clear_ + 1;
  first_free_ = clear_ + 2;
  initial_length_ = m + 1;
  for (int i = 0; i < clear_; ++i) {
    suffix_[size_t(i)] = uint8_t(i);
    tail_[size_t(i)] = uint8_t(i);
  }
  stale_ = false;
  Reset();
}

void LzwDecoder::Enter(int code, int prefix, uint8_t last, int length) {
  prefix_[size_t(code)] = uint16_t(prefix);
  suffix_[size_t(code)] = last;
  length_table_[size_t(code)] = uint16_t(length);
  // The string's last (length % 8) + 1 bytes in its tail word, the code of
  // the rest (whole words only) in skip_.
  const int prefix_tail = length_table_[size_t(prefix)] % 8 + 1;  // bytes in the prefix's tail word
  if (prefix_tail < 8) {
    tail_[size_t(code)] = tail_[size_t(prefix)] | (uint64_t(last) << (8 * prefix_tail));
    skip_[size_t(code)] = skip_[size_t(prefix)];
  } else {
    tail_[size_t(code)] = last;
    skip_[size_t(code)] = uint16_t(prefix);
  }
}

void LzwDecoder::WriteString(int code, int n, uint8_t* dst, const uint8_t* limit) const {
  if (stale_) {
    // Along the prefix links, a byte a step, as they stand now.
    uint8_t* p = dst + n - 1;
    int k = code;
    for (int i = 0; i < n; ++i) {
      *p-- = suffix_[size_t(k)];
      k = prefix_[size_t(k)];
    }
    return;
  }
  // Eight bytes a step: the tail word, then the whole words before it.
  const int tail = (n - 1) % 8 + 1;
  uint8_t* at = dst + n - tail;
  const uint64_t last = tail_[size_t(code)];
  if (at + 8 <= limit) {
    std::memcpy(at, &last, 8);  // the bytes past the string are written over by what follows
  } else {
    for (int i = 0; i < tail; ++i) at[i] = uint8_t(last >> (8 * i));
  }
  int k = skip_[size_t(code)];
  while (at > dst) {
    at -= 8;
    std::memcpy(at, &tail_[size_t(k)], 8);
    k = skip_[size_t(k)];
  }
}

// LZWDECOD
LzwResult LzwDecoder::Decode(LzwInput& in, LzwOutput& out) {
  uint32_t held = 0;  // bits of taken bytes that no code has used yet
  int held_bits = 0;
  auto take_code = [&] {  // LZWCODE
    while (held_bits < length_) {
      while (in.next == in.limit) in.Refill();
      const uint8_t b = *in.next++;
      if (in.next == in.limit) in.Refill();
      held |= uint32_t(b) << held_bits;
      held_bits += 8;
    }
    const int code = int(held & ((1u << length_) - 1));
    held >>= length_;
    held_bits -= length_;
    return code;
  };

  uint8_t* const row = out.row;
  const int left = out.left, end = out.end;
  int pos = left;
  int prev = 0;
  uint8_t prev_first = 0;
  // A stream that does not begin with the clear code is taken as if it
  // did: its first code is written as a pixel value.
  bool first_code = true;
  // A code taken as a pixel value, the first one or the one after a clear,
  // that names no string entered since the last clear becomes the prefix
  // of the next entry: strings then follow links that later entries change,
  // so until the next clear they are read along the links byte by byte.
  auto pixel_code = [&](int code) {
    if (code >= next_free_) stale_ = true;
    row[pos++] = uint8_t(code);
    prev = code;
    prev_first = uint8_t(code);
  };

  for (;;) {
    int code = take_code();
    if (first_code) {
      first_code = false;
      if (code != clear_) {
        pixel_code(code);
        if (pos == end) {
          if (!out.FinishRow()) return LzwResult::kStopped;
          pos = left;
        }
        if (in.Failed()) return LzwResult::kInputFailed;
        continue;
      }
    }
    if (code > next_free_) return LzwResult::kBadCode;
    if (code == clear_) {
      // A clear right after a clear is a clear again and the end code ends,
      // as real encoders write them; any other code after a clear is a
      // pixel by its value.
      do {
        Reset();
        stale_ = false;
        code = take_code();
      } while (code == clear_);
      if (code == end_code_) return LzwResult::kEnd;
      pixel_code(code);
      if (pos == end) {
        if (!out.FinishRow()) return LzwResult::kStopped;
        pos = left;
      }
      if (in.Failed()) return LzwResult::kInputFailed;
      continue;
    }
    if (code == end_code_) return LzwResult::kEnd;

    const bool room = next_free_ < kLzwTableSize;
    const int new_length = length_table_[size_t(prev)] + 1;
    // No valid stream has a string longer than the stack; a damaged one
    // can grow lengths across clears through stale entries.
    if (room && new_length >= kLzwTableSize) return LzwResult::kBadCode;
    // The previous string plus its own first byte: enter it first, then
    // decode it like any other code.
    if (code == next_free_) Enter(code, prev, prev_first, new_length);

    const int n = length_table_[size_t(code)] + 1;
    uint8_t first;
    if (pos + n <= end) {
      WriteString(code, n, row + pos, row + end);
      first = row[pos];
      pos += n;
      if (pos == end) {
        if (!out.FinishRow()) return LzwResult::kStopped;
        pos = left;
      }
    } else {
      WriteString(code, n, stack_.data(), stack_.data() + stack_.size());
      first = stack_[0];
      const uint8_t* s = stack_.data();
      int left_over = n;
      while (left_over > 0) {
        const int chunk = left_over < end - pos ? left_over : end - pos;
        std::memcpy(row + pos, s, size_t(chunk));
        s += chunk;
        left_over -= chunk;
        pos += chunk;
        if (pos == end) {
          if (!out.FinishRow()) return LzwResult::kStopped;
          pos = left;
        }
      }
    }

    if (room) {
      if (code != next_free_) Enter(next_free_, prev, first, new_length);
      ++next_free_;
      if (next_free_ >= grow_at_ && length_ < kLzwMaxBits) {
        ++length_;
        grow_at_ <<= 1;
      }
    }
    prev = code;
    prev_first = first;
    if (in.Failed()) return LzwResult::kInputFailed;
  }
}

}  // namespace qvx
