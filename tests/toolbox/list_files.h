#pragma once
// List files built in code, for the pick list and file list tests.
#include <cstdio>
#include <string>
#include <vector>

namespace qvx::test {

// A plain list file: W display characters per entry, then 8 more.
inline std::string Entry(const std::string& text, int width, const std::string& tail = "00000000") {
  std::string e = text;
  e.resize(size_t(width), ' ');
  std::string t = tail;
  t.resize(8, ' ');
  return e + t;
}
inline std::string Header(int count, int width, const std::string& format = "01") {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", count);
  std::string h = std::string(digits) + format;
  h.resize(size_t(width) + 8, ' ');
  return h;
}
inline std::string ListFile(const std::vector<std::string>& entries, int width) {
  std::string out = Header(int(entries.size()) + 1, width) + "\r\n";
  for (const std::string& e : entries) out += Entry(e, width) + "\r\n";
  return out;
}
// "ENTRY01" ... as entry texts.
inline std::vector<std::string> Numbered(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) {
    char b[16];
    std::snprintf(b, sizeof b, "ENTRY%02d", i);
    out.push_back(b);
  }
  return out;
}

}  // namespace qvx::test
