/*
 * Reads a number from text in one pass from left to right, then rounds it into the integer types.
 * VAL gathers the digits as one whole number and keeps the power of ten apart, so the point and
 * the exponent only change the scale.
 */
#include "platform/basic/val.h"

#include <cmath>

namespace qvx {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

double VAL(std::string_view s) {
  size_t i = 0;
  auto skip = [&] {
    while (i < s.size() && Blank(s[i])) ++i;
  };
  auto digit = [&] {
    skip();
    return i < s.size() && s[i] >= '0' && s[i] <= '9';
  };
  skip();
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double mantissa = 0;
  int scale = 0;  // powers of ten taken off by the digits after the point
  int digits = 0;
  while (digit()) {
    // Digits beyond double precision only move the scale.
    if (digits < 20) {
      mantissa = mantissa * 10 + (s[i] - '0');
      ++digits;
    } else {
      ++scale;
    }
    ++i;
  }
  skip();
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (digit()) {
      if (digits < 20) {
        mantissa = mantissa * 10 + (s[i] - '0');
        ++digits;
        // "1.25" gathers 125 with scale -2.
        --scale;
      }
      ++i;
    }
  }
  skip();
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    skip();
    bool exp_negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_negative = s[i++] == '-';
    int exponent = 0;
    while (digit()) {
      // The exponent stops growing at five digits, so a long run of them cannot overflow the int.
      if (exponent < 10000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    scale += exp_negative ? -exponent : exponent;
  }
  // Leaves before the sign is applied, so "-0" gives plain 0.
  if (mantissa == 0) return 0;
  if (scale > 400) scale = 400;
  if (scale < -400) scale = -400;
  const double v = mantissa * std::pow(10.0, scale);
  return negative ? -v : v;
}

int16_t CINT(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, since converting a double outside the target's range is
  // undefined. Inside them, 2.5 gives 2 and 3.5 gives 4.
  if (value >= 32767.0) return 32767;
  if (value <= -32768.0) return -32768;
  return int16_t(std::nearbyint(value));  // the default rounding: halves to even
}

int32_t CLNG(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return int32_t(std::nearbyint(value));
}

}  // namespace qvx
