#include "panel_runtime/formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "panel_runtime/definition_records.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"

namespace qvx {

namespace {

constexpr size_t kNone = std::string::npos;

// Operand k and the operator after it; entries 1 to 30 are used.
constexpr int kLastEntry = 30;

struct Tables {
  std::array<std::string, kLastEntry + 1> operand{};
  std::array<char, kLastEntry + 1> op{};  // 0: none
  int last = 1;                           // the operand being filled
  bool name = false;                      // a letter came that is no exponent's
};

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Operator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Points and at least one digit: a number so far.
bool Numeric(std::string_view s) {
  return std::any_of(s.begin(), s.end(), Digit) &&
         std::all_of(s.begin(), s.end(), [](char c) { return Digit(c) || c == '.'; });
}

// Takes the operand character at s[i] into `operand`: a digit, a point or a
// letter. A number's exponent as STR writes it ("D+17") comes with its sign,
// so that a value written back reads as that value again. Gives how many
// characters were taken (0: none, s[i] is no operand character) and tells
// whether a letter of a name came.
size_t TakeOperandChar(std::string_view s, size_t i, std::string& operand, bool& letter) {
  const char c = s[i];
  letter = false;
  if (Digit(c) || c == '.') {
    operand += c;
    return 1;
  }
  if (!Letter(c)) return 0;
  if (c == 'D' && i + 2 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-') && Digit(s[i + 2]) && Numeric(operand)) {
    operand += s.substr(i, 2);
    return 2;
  }
  operand += c;
  letter = true;
  return 1;
}

// The ")" of the negative operand that opens at `at` ("(-" number or name
// ")"), kNone when no negative operand opens there.
size_t NegativeOperandEnd(std::string_view s, size_t at) {
  if (s[at] != '(' || at + 1 >= s.size() || s[at + 1] != '-') return kNone;
  std::string operand;
  for (size_t i = at + 2; i < s.size();) {
    if (s[i] == ')') return operand.empty() ? kNone : i;
    if (s[i] == '(' || Operator(s[i])) return kNone;
    bool letter = false;
    const size_t taken = TakeOperandChar(s, i, operand, letter);
    i += taken ? taken : 1;
  }
  return kNone;
}

// Group brackets: a negative operand is an operand, its parentheses are no
// group's. The first group ")" at or after `from`.
size_t NextClosing(std::string_view s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] == ')') return i;
    if (s[i] == '(') {
      const size_t end = NegativeOperandEnd(s, i);
      if (end != kNone) i = end;
    }
  }
  return kNone;
}

// The last group "(" before `end`.
size_t LastOpening(std::string_view s, size_t end) {
  size_t found = kNone;
  for (size_t i = 0; i < end; ++i) {
    if (s[i] != '(') continue;
    const size_t operand_end = NegativeOperandEnd(s, i);
    if (operand_end == kNone) found = i;
    else i = operand_end;
  }
  return found;
}

// The content into the tables, character by character. False when it holds
// more operands than the tables.
bool Split(std::string_view content, Tables& t) {
  t = Tables{};
  for (size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    bool letter = false;
    if (const size_t taken = TakeOperandChar(content, i, t.operand[size_t(t.last)], letter)) {
      t.name = t.name || letter;
      i += taken - 1;
    } else if (Operator(c)) {
      t.op[size_t(t.last)] = c;
      if (++t.last > kLastEntry) return false;
    } else if (c == '(') {
      ++i;  // the minus of a negative operand
    } else if (c == ')') {
      std::string& operand = t.operand[size_t(t.last)];
      operand = "(-" + operand + ")";
    }
  }
  return true;
}

// Nothing but one negative number in group parentheses: the value is
// reached, and its parentheses stay for the cut, which counts them.
bool OnlyNegativeNumber(std::string_view s) {
  const size_t first = s.find_first_not_of('(');
  if (first == kNone || first == 0 || s[first] != '-') return false;
  const size_t end = NegativeOperandEnd(s, first - 1);
  if (end == kNone || s.size() - end - 1 != first - 1 || s.find_first_not_of(')', end + 1) != kNone) return false;
  std::string operand;
  for (size_t i = first + 1; i < end;) {
    bool letter = false;
    const size_t taken = TakeOperandChar(s, i, operand, letter);
    if (letter) return false;  // a name, still to take its value
    i += taken ? taken : 1;
  }
  return true;
}

bool HoldsOperator(const Tables& t) {
  return std::any_of(t.op.begin() + 1, t.op.begin() + t.last + 1, [](char c) { return c != 0; });
}

// A field value in place of a name: a negative value as a negative operand,
// so that its minus is not taken for an operator.
std::string AsOperand(const std::string& value) { return value.starts_with('-') ? "(" + value + ")" : value; }
std::string Negated(const std::string& value) {
  if (value.empty()) return "0";
  return value.starts_with('-') ? value.substr(1) : "(-" + value + ")";
}

// Every operand that names a field, plain or negative, takes the field's value.
void PutFieldValues(const PanelRuntime& rt, Tables& t) {
  const int last = std::min({int(rt.field_count) - 1, int(rt.fields.size()) - 1, int(rt.field_values.size()) - 1});
  for (int i = 2; i <= last; ++i) {
    const std::string& record = rt.fields[size_t(i)];
    if (IsEmptySlot(record)) continue;
    const std::string name = TRIM(ColumnText(record, field_columns::kName));
    if (name.empty()) continue;
    const std::string value = TRIM(rt.field_values[size_t(i)]);
    for (int k = 1; k <= t.last; ++k) {
      std::string& operand = t.operand[size_t(k)];
      if (operand == name) operand = AsOperand(value);
      else if (operand == "(-" + name + ")") operand = Negated(value);
    }
  }
}

// A negative operand's text without its parentheses, for its value.
std::string Unwrapped(const std::string& operand) {
  return operand.starts_with("(-") && operand.ends_with(')') ? operand.substr(1, operand.size() - 2) : operand;
}

int FirstOperator(const Tables& t, char a, char b) {
  for (int k = 1; k < t.last; ++k)
    if (t.op[size_t(k)] == a || t.op[size_t(k)] == b) return k;
  return 0;
}

// One operation: the first * or /, else the first + or -, combines operand
// k and k + 1 into operand k. False when the group holds no operator.
bool Combine(Tables& t) {
  int k = FirstOperator(t, '*', '/');
  if (k == 0) k = FirstOperator(t, '+', '-');
  if (k == 0) return false;
  const double a = VAL(Unwrapped(t.operand[size_t(k)]));
  const double b = VAL(Unwrapped(t.operand[size_t(k + 1)]));
  double r = 0;
  switch (t.op[size_t(k)]) {
    case '*': r = a * b; break;
    case '/': r = a / b; break;
    case '+': r = a + b; break;
    default: r = a - b; break;
  }
  if (!std::isfinite(r)) r = 0;  // a division by zero, an overflow
  t.operand[size_t(k)] = r < 0 ? "(" + STR(r) + ")" : STR(r);
  t.operand[size_t(k + 1)].clear();
  t.op[size_t(k)] = 0;
  return true;
}

std::string Rebuilt(const Tables& t) {
  std::string s;
  for (int k = 1; k <= t.last; ++k) {
    s += LTRIM(t.operand[size_t(k)]);
    if (t.op[size_t(k)] != 0) s += t.op[size_t(k)];
  }
  return s;
}

// A minus that is no exponent's sign.
bool HoldsMinus(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '-' && (i == 0 || s[i - 1] != 'D')) return true;
  return false;
}

}  // namespace

void CALCFUNC(PanelRuntime& rt, std::string& formula, float negative_style) {
  std::string text = formula;
  const bool root = LEFT(text, 3) == "SQR";
  if (root) text = MID(text, 4);
  if (std::count(text.begin(), text.end(), '(') != std::count(text.begin(), text.end(), ')')) rt.tb.m.Beep();
  text = "(" + text + ")";

  // Every pass but the name passes shortens the text; the bound ends the
  // ones that could go on for ever (names that keep bringing names back).
  const size_t passes = 256 + 8 * text.size();
  std::string before;
  Tables t;
  for (size_t pass = 0; pass < passes; ++pass) {
    std::erase(text, ' ');
    if (pass > 0 && text == before) break;  // it would do the same again
    if (OnlyNegativeNumber(text)) break;
    before = text;
    size_t close = NextClosing(text, 0);
    if (close == kNone) break;
    size_t open = LastOpening(text, close);
    if (open == kNone) break;  // a ")" with no "(" before it
    std::string content = text.substr(open + 1, close - open - 1);
    if (!Split(content, t)) break;
    // A group of one operand goes; a name in it takes its value first, so
    // that a formula of one name gives that field's value.
    if (!HoldsOperator(t) && !t.name) {
      text[open] = text[close] = ' ';
      continue;
    }
    // A bare minus at the start: the group is widened to the one around it,
    // or to the whole text, and the minus lands on its last operand.
    bool whole = false;
    if (content.front() == '-') {
      const size_t next = NextClosing(text, close + 1);
      if (next == kNone) {
        whole = true;
        content = text;
      } else {
        open = LastOpening(text, open);
        if (open == kNone) break;
        close = next;
        content = text.substr(open + 1, close - open - 1);
      }
      if (!Split(content, t)) break;
    }
    if (t.name) PutFieldValues(rt, t);
    else if (!Combine(t)) break;
    const std::string group = Rebuilt(t);
    text = whole ? group : text.substr(0, open + 1) + group + text.substr(close);
    if (!text.starts_with('(') || !text.ends_with(')')) text = "(" + text + ")";
  }
  std::erase(text, ' ');

  if (root) {
    const double v = VAL(text);
    text = STR(v > 0 ? std::sqrt(v) : 0.0);
  }
  text = TRIM(LEFT(text, 8));
  if (HoldsMinus(text)) {
    std::erase(text, '(');
    std::erase(text, ')');
    if (negative_style == 1) text = "(" + MID(text, 2) + ")";
  }
  formula = text;
}

}  // namespace qvx
