// Country information for country 001 with code page 437.
#include "platform/dos/dos.h"

namespace qvx {

namespace {

// Sort weights as the country table gives them: letters weigh as their
// capitals, the accented letters of code page 437 as their plain capital;
// every other code weighs itself.
std::array<uint8_t, 256> BuildCollatingTable() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = uint8_t(c);
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = uint8_t(c - 'a' + 'A');
  struct Accent {
    uint8_t code;
    char base;
  };
  static constexpr Accent kAccents[] = {
      {0x80, 'C'}, {0x81, 'U'}, {0x82, 'E'}, {0x83, 'A'}, {0x84, 'A'}, {0x85, 'A'}, {0x86, 'A'}, {0x87, 'C'},
      {0x88, 'E'}, {0x89, 'E'}, {0x8A, 'E'}, {0x8B, 'I'}, {0x8C, 'I'}, {0x8D, 'I'}, {0x8E, 'A'}, {0x8F, 'A'},
      {0x90, 'E'}, {0x91, 'A'}, {0x92, 'A'}, {0x93, 'O'}, {0x94, 'O'}, {0x95, 'O'}, {0x96, 'U'}, {0x97, 'U'},
      {0x98, 'Y'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA0, 'A'}, {0xA1, 'I'}, {0xA2, 'O'}, {0xA3, 'U'}, {0xA4, 'N'},
      {0xA5, 'N'},
  };
  for (const Accent& a : kAccents) t[a.code] = uint8_t(a.base);
  return t;
}

}  // namespace

const std::array<uint8_t, 256>& Dos::CollatingTable() {
  static const std::array<uint8_t, 256> table = BuildCollatingTable();
  return table;
}

}  // namespace qvx
