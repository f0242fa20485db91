// The headless front end's input script, parsed into steps up front so a
// bad line is reported before the program starts.
#include "platform/frontend/script.h"

#include <charconv>

namespace qvx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Carriage returns go too, so a script with CRLF line ends parses the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word of `s`.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  std::string_view word = s.substr(0, end);
  s = Trim(s.substr(end));
  return word;
}

// The whole word must be used up, so "12x" fails, as does a leading plus sign; from_chars reports
// a number too big for long as an error instead of wrapping it.
bool ParseInt(std::string_view word, long min, long max, long& out) {
  if (word.empty()) return false;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// Bytes above 127 fail whether char is signed or not: they are either negative or over 126.
bool Printable(char c) { return c >= 32 && c <= 126; }

// Turns one script line into zero or more steps, appended to the list shared by the whole script.
// A parser is made for each line, so its steps carry that line's number.
class LineParser {
 public:
  LineParser(int line, std::vector<ScriptStep>& steps) : line_(line), steps_(steps) {}

  // Empty on success, else what is wrong with the line.
  std::string Parse(std::string_view raw) {
    std::string_view rest = Trim(raw);
    if (rest.empty() || rest.front() == '#') return {};
    std::string_view verb = NextWord(rest);

    if (verb == "move" || verb == "click") {
      long x = 0, y = 0;
      // The tests run left to right, so X is taken off the line before Y, and anything left after
      // Y is an error.
      if (!ParseInt(NextWord(rest), -32768, 32767, x) || !ParseInt(NextWord(rest), -32768, 32767, y) ||
          !rest.empty())
        return std::string(verb) + " needs two whole numbers X Y";
      // This reference is good only until the next Add, which may move the vector's storage, so X
      // and Y are set before the button steps are added.
      ScriptStep& move = Add(ScriptStep::Kind::kMove);
      move.x = int(x), move.y = int(y);
      if (verb == "click") {
        Add(ScriptStep::Kind::kDown).button = 1;
        // The press itself takes one poll, so the wait is 3 - 1 = 2: pressed at poll 11, the wait
        // is read at 12 and the release comes at 14.
        Add(ScriptStep::Kind::kWait).count = kClickHoldPolls - 1;
        Add(ScriptStep::Kind::kUp).button = 1;
      }
      return {};
    }
    if (verb == "down" || verb == "up") {
      std::string_view which = NextWord(rest);
      uint16_t button = which == "L" ? 1 : which == "R" ? 2 : 0;
      if (button == 0 || !rest.empty()) return std::string(verb) + " needs L or R";
      Add(verb == "down" ? ScriptStep::Kind::kDown : ScriptStep::Kind::kUp).button = button;
      return {};
    }
    if (verb == "key") {
      if (rest.empty()) return "key needs a key name or characters";
      if (auto k = KeyForName(rest)) {
        Add(ScriptStep::Kind::kKey).key = *k;
        return {};
      }
      return Type(rest);
    }
    if (verb == "type") {
      // Everything after the one blank that ends the verb, blanks included.
      std::string_view text = Trim(raw);
      // The trimmed line starts with the verb's four letters; one blank goes after them, so with
      // two blanks before "ab" a blank, a and b are typed.
      text.remove_prefix(4);
      if (!text.empty()) text.remove_prefix(1);
      while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      if (text.empty()) return "type needs text";
      return Type(text);
    }
    if (verb == "wait" || verb == "sleep") {
      long n = 0;
      if (!ParseInt(NextWord(rest), 0, 1000000000, n) || !rest.empty())
        return std::string(verb) + " needs one whole number from 0 to 1000000000";
      Add(verb == "wait" ? ScriptStep::Kind::kWait : ScriptStep::Kind::kSleep).count = uint32_t(n);
      return {};
    }
    if (verb == "shot") {
      std::string_view path = rest;
      if (path.empty()) return "shot needs a file name";
      // The rest of the line is taken whole, so a file name may contain blanks.
      Add(ScriptStep::Kind::kShot).path = std::string(path);
      return {};
    }
    return "unknown command '" + std::string(verb) + "'";
  }

 private:
  std::string Type(std::string_view text) {
    // The text is checked in full before the second loop, so a refused text adds no steps.
    for (char c : text)
      if (!Printable(c)) return "only printable ASCII characters can be typed";
    for (char c : text) Add(ScriptStep::Kind::kKey).key = KeyForChar(c);
    return {};
  }

  ScriptStep& Add(ScriptStep::Kind kind) {
    ScriptStep& step = steps_.emplace_back();
    step.kind = kind;
    step.line = line_;
    return step;
  }

  int line_;
  std::vector<ScriptStep>& steps_;
};

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  int line = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    // Blank and comment lines count too, and starting at 1 keeps error_line 0 free to mean no
    // error.
    ++line;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string error = LineParser(line, out.steps).Parse(text.substr(pos, end - pos));
    // Without a final newline this lands one past the end of the text, which still ends the loop;
    // a final newline starts no extra line.
    pos = end + 1;
    if (!error.empty()) {
      out.error_line = line;
      out.error = "line " + std::to_string(line) + ": " + error;
      // Steps from earlier good lines are dropped, so a failed parse never yields part of a
      // script.
      out.steps.clear();
      return out;
    }
  }
  return out;
}

}  // namespace qvx
