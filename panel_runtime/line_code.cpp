#include "panel_runtime/line_code.h"

#include "platform/basic/val.h"

namespace qvx {

namespace {

constexpr char kEndOfFile = 26;  // CHR$(26): an editor's end mark, not a line
constexpr size_t kRunDigits = 3;
constexpr size_t kShortestTokenRun = 7;  // shorter blank runs are cheaper left as they are
constexpr size_t kLongestTokenRun = 999;

bool Begins(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void Append(std::string& out, std::string_view text) {
  if (out.size() < kCodedLineMax) out.append(text.substr(0, kCodedLineMax - out.size()));
}

// Step 3: the offset on the first character, the pairs after it.
bool Decode(std::string_view coded, int offset, std::string& plain) {
  plain.clear();
  const int first = uint8_t(coded[0]) - offset;
  if (first < 0) return false;  // no character has this code; the line counts as bad
  plain.push_back(char(first));
  for (size_t i = 1; i + 1 < coded.size(); i += 2) {
    const int a = uint8_t(coded[i]), b = uint8_t(coded[i + 1]);
    if (a < b) return false;
    plain.push_back(char(a - b));
  }
  return true;
}

// Step 4: the leading statement token, then the blank runs.
std::string Expand(std::string_view s) {
  std::string out;
  size_t from = 0;
  if (Begins(s, "|C")) {
    // The number runs from the third character to the next "|"; without
    // one it counts as no number (SMLPANEL).
    const size_t bar = s.find('|', 1);
    const int16_t n = bar == std::string_view::npos ? 0 : IntVal(s.substr(2, bar - 2));
    out = "CALL ";
    out += kRequesterCallNames[n >= 1 && n <= 11 ? size_t(n) : 1];
    from = n == 10 || n == 11 ? 5 : 4;
  } else if (Begins(s, "|P|")) {
    out = "PAINT ";  // the "|P|" itself reads as a run of no blanks below
  }
  for (size_t i = from; i < s.size() && out.size() < kCodedLineMax;) {
    if (s[i] != '|') {
      out.push_back(s[i++]);
      continue;
    }
    size_t digits = 0;
    while (digits < kRunDigits && i + 1 + digits < s.size() && s[i + 1 + digits] != '|') ++digits;
    const int16_t n = IntVal(s.substr(i + 1, digits));
    if (n > 0) Append(out, std::string(size_t(n), ' '));  // a negative count gives nothing
    i += digits + 2;  // past the closing "|", or past the character where it should be
  }
  return out;
}

// Step 5: the statement token, then blank runs of 7 or more as "|n|".
std::string Tokenise(std::string_view s) {
  std::string out;
  size_t from = 0;
  if (Begins(s, "CALL")) {
    const size_t paren = s.find('(');
    if (paren != std::string_view::npos) {  // a CALL without "(" is kept whole
      const std::string_view name = paren > 5 ? s.substr(5, paren - 5) : std::string_view{};
      for (size_t n = 1; n < kRequesterCallNames.size(); ++n)
        if (name == kRequesterCallNames[n]) out = "|C" + std::to_string(n) + "|";
      from = paren;
    }
  } else if (Begins(s, "PAINT")) {
    out = "|P|";
    from = 6;
  }
  for (size_t i = from; i < s.size();) {
    if (s[i] != ' ') {
      out.push_back(s[i++]);
      continue;
    }
    size_t run = 0;
    while (i + run < s.size() && s[i + run] == ' ') ++run;
    i += run;
    // A run longer than three digits can hold goes out as several tokens.
    while (run >= kShortestTokenRun) {
      const size_t take = run < kLongestTokenRun ? run : kLongestTokenRun;
      out += "|" + std::to_string(take) + "|";
      run -= take;
    }
    out.append(run, ' ');
  }
  return out;
}

// Step 6. The lead character is drawn from the codes that keep the second
// one at 33 or more; drawing from that range directly is the same draw as
// drawing again until it fits, without the loop.
bool Encode(std::string_view plain, int offset, uint32_t seed, std::string& coded) {
  coded.clear();
  if (plain.empty()) return true;
  const int first = uint8_t(plain[0]) + offset;
  if (first > 255) return false;
  coded.push_back(char(first));
  uint32_t state = seed % 2147483647u;
  if (state == 0) state = 1;
  for (size_t i = 1; i < plain.size(); ++i) {
    const int k = uint8_t(plain[i]);
    const int low = k + 33;
    if (low > 249) return false;  // no lead character can carry it
    state = uint32_t(uint64_t(state) * 48271u % 2147483647u);
    const int r = low + int(state % uint32_t(249 - low + 1));
    coded.push_back(char(r));
    coded.push_back(char(r - k));
  }
  return true;
}

}  // namespace

std::string_view RequesterKey(std::string_view panel_name) {
  return panel_name == "GOODBYE" ? kGoodbyeRequesterKey : kNormalRequesterKey;
}

int KeyOffset(std::string_view key) {
  uint32_t sum = 0;
  for (const char c : key) sum += uint8_t(c);
  if (sum == 0) return 0;
  return CINT(double(256u % sum) / double(key.size()));
}

void CODELINE(int16_t& mode, std::string& line, std::string_view key, uint32_t seed) {
  if (line.empty() || line[0] == kEndOfFile) {
    line.clear();
    mode = 0;
    return;
  }
  const int offset = KeyOffset(key);
  std::string result;
  bool ok = true;
  if (mode == 1 || mode == 2) {
    ok = Encode(mode == 1 ? Tokenise(line) : line, offset, seed, result);
  } else {
    ok = Decode(line, offset, result);
    if (ok && mode != 4) result = Expand(result);
  }
  if (!ok) result.clear();
  if (result.size() > kCodedLineMax) result.resize(kCodedLineMax);
  mode = ok ? 0 : 99;
  line = std::move(result);
}

}  // namespace qvx
