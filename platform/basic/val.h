#pragma once
// The compiler run-time's VAL and its conversion to a 16-bit integer, which
// every reader of element lines, records and sparkler entries uses.
#include <cstdint>
#include <string_view>

namespace qvx {

// VAL: skips blanks, tabs and line feeds (also between the digits), takes a
// sign, digits, a point and an exponent (E or D), and stops at the first
// character that cannot continue the number; 0 when there is none.
double VAL(std::string_view text);

// A value stored into an integer: to the nearest, halves to even. Beyond
// the 16-bit range the run-time would stop with an overflow; we saturate.
int16_t CINT(double value);
// The same into a long (32-bit) integer, as CLNG and a store into a long do.
int32_t CLNG(double value);

// CINT(VAL(text)).
inline int16_t IntVal(std::string_view text) { return CINT(VAL(text)); }

}  // namespace qvx
