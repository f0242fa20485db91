/*
 * Turns BASIC's 1-based positions into 0-based ones and hands back new strings, so that a result
 * does not hang on its argument. Writing a double is the longest path: printf rounds it to 16
 * significant digits, the trailing zeros go, and the exponent then decides where the point stands
 * or whether the D form is used.
 */
#include "platform/basic/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qvx {

int INSTR(int start, std::string_view s, std::string_view pattern) {
  if (start < 1) start = 1;
  if (s.empty() || size_t(start) > s.size()) return 0;
  const size_t at = s.find(pattern, size_t(start - 1));
  return at == std::string_view::npos ? 0 : int(at) + 1;
}

std::string MID(std::string_view s, int start, int length) {
  if (start < 1) start = 1;
  if (length <= 0 || size_t(start) > s.size()) return {};
  // substr stops at the end of s, so the large default length means "the rest".
  return std::string(s.substr(size_t(start - 1), size_t(length)));
}

std::string LEFT(std::string_view s, int n) { return n <= 0 ? std::string{} : std::string(s.substr(0, size_t(n))); }

std::string RIGHT(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(size_t(n) >= s.size() ? s : s.substr(s.size() - size_t(n)));
}

std::string LTRIM(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

std::string RTRIM(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string UCASE(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = UCASE(c);
  return u;
}

std::string STR(int32_t n) { return (n < 0 ? "" : " ") + std::to_string(n); }

std::string Digits(int32_t n, int width) {
  // An int has at most ten digits and the width stops at 12, so the text fits. A longer number is
  // not cut: width 2 writes 7 as "07" and 123 as "123".
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", std::clamp(width, 0, 12), int(std::max(n, 0)));
  return buffer;
}

std::string STR(double value) {
  if (std::isnan(value) || std::isinf(value)) value = 0;  // the run-time has no such values
  const std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return " 0";
  // The 16 significant digits, and the decimal exponent of the first.
  char buffer[40];
  // The layout is fixed: the first digit at 0, the point at 1, fifteen digits from 2, the "e" at
  // 17 and the signed exponent from 18.
  std::snprintf(buffer, sizeof buffer, "%.15e", std::fabs(value));
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 15);
  int exponent = std::atoi(buffer + 18);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = int(digits.size());
  // The plain form needs exponent+1 digits before the point for a large
  // value, or -exponent-1 zeros after it for a small one.
  const int plain_digits = exponent >= 0 ? std::max(count, exponent + 1) : count - exponent - 1;
  std::string text;
  // 1E15 needs 16 digits and is written out; 1E16 needs 17 and becomes "1D+16". 0.001 has one
  // digit and exponent -3, so it needs 3 and gives ".001".
  if (plain_digits <= 16) {
    if (exponent >= 0) {
      if (count <= exponent + 1) {
        text = digits + std::string(size_t(exponent + 1 - count), '0');
      } else {
        text = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
      }
    } else {
      text = "." + std::string(size_t(-exponent - 1), '0') + digits;
    }
  } else {
    text = digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    char e[8];
    std::snprintf(e, sizeof e, "D%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += e;
  }
  return sign + text;
}

}  // namespace qvx
