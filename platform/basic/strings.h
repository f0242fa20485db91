#pragma once
// The compiler run-time's string functions, 1-based as BASIC counts. Where
// the run-time would stop with "Illegal function call" (a start before the
// string, a negative length) these give the nearest harmless answer: a
// start below 1 counts as 1 and a negative length gives "".
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

// INSTR(start, s, pattern): the position of the first match at or after
// start, 0 when there is none, when start lies past the end or when s is
// empty; an empty pattern matches at start.
int INSTR(int start, std::string_view s, std::string_view pattern);
inline int INSTR(std::string_view s, std::string_view pattern) { return INSTR(1, s, pattern); }

// MID$(s, start[, length]): "" for a start past the end.
std::string MID(std::string_view s, int start, int length = 1 << 30);
// LEFT$ and RIGHT$: the whole string when n reaches its length.
std::string LEFT(std::string_view s, int n);
std::string RIGHT(std::string_view s, int n);

// LTRIM$ / RTRIM$ take off blanks only (not tabs or zero bytes).
std::string LTRIM(std::string_view s);
std::string RTRIM(std::string_view s);
inline std::string TRIM(std::string_view s) { return LTRIM(RTRIM(s)); }

// UCASE$: a to z only.
std::string UCASE(std::string_view s);
inline char UCASE(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// STR$: a blank in front of a number of 0 and above, "-" in front of a
// negative one. Doubles are written with up to 16 significant digits, no
// zero before the point (.5), and the exponent letter D where the plain
// form would need more than 16 digits (1D+17, 1D-17).
std::string STR(int32_t n);
std::string STR(double value);

// Not the run-time's: n (0 when negative) as at least `width` digits with
// leading zeros, as the list files and dates are written.
std::string Digits(int32_t n, int width);

}  // namespace qvx
