#pragma once
// CODELINE, the line coder of requester files: the programs decode with
// it, the installation's encoder (tools/reqcode) codes the files with it.
//
// A coded line: the first character carries the key's offset, every other
// plain character of code k becomes a pair (R, R - k) with R random and
// R - k at least 33. Decoded lines may use tokens:
//
//   at the start  |C1| .. |C11|   CALL SMLPANEL, PUTTXT, EDITPCX, BIGPANEL,
//                                 PUTICON, OUTPANEL, ZONEPANEL, BEVLPANL,
//                                 SHADPANL, PLAYMOD, LOADGIF (other n: SMLPANEL)
//   at the start  |P|             "PAINT "
//   anywhere      |n|             n blanks, n of up to 3 digits
//
// Worked example, key offset 32: "|C4|( 1)" is coded as "\x9C" + seven pairs
// such as ("\xC0", "}") for "C" (0xC0 - 0x7D = 0x43); decoding mode 3 gives
// "CALL BIGPANEL( 1)".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

// The longest line the coder gives back: the language's longest string.
inline constexpr size_t kCodedLineMax = 32767;

// The statement names of the |Cn| tokens, index n (index 0 unused).
inline constexpr std::array<std::string_view, 12> kRequesterCallNames = {
    "",        "SMLPANEL", "PUTTXT",   "EDITPCX",  "BIGPANEL", "PUTICON",
    "OUTPANEL", "ZONEPANEL", "BEVLPANL", "SHADPANL", "PLAYMOD",  "LOADGIF"};

// The installation's two keys: the alternative one for the panel name
// "GOODBYE" exactly, the normal one for every other name.
inline constexpr std::string_view kNormalRequesterKey = "QVXKWZ01";  // offset 32
inline constexpr std::string_view kGoodbyeRequesterKey = "TARSIN";   // offset 43
std::string_view RequesterKey(std::string_view panel_name);

// (256 mod S) / L to the nearest integer, halves to even; S the sum of the
// key's character codes, L its length. 0 for a key without codes, where
// the division has no value.
int KeyOffset(std::string_view key);

// Modes: 3 decode and expand tokens (also any unknown mode), 4 decode
// only, 1 tokenise and encode, 2 encode only. On return mode is 0, or 99
// with an empty line when the line cannot be coded either way. `seed`
// stands for the time of day the encoder seeds its generator from; the
// decoder does not use it.
void CODELINE(int16_t& mode, std::string& line, std::string_view key, uint32_t seed = 1);

}  // namespace qvx
