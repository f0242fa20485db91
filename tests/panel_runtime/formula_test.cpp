// The formula evaluator: the formulas the users write and the quirks they
// rely on, the texts that cannot be reduced (each ends), and well-formed
// formulas at random against an ordinary evaluation.
#include "panel_runtime/formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "runtime_rig.h"

namespace qvx {
namespace {

using test::RuntimeRig;

struct Field {
  std::string name, value;
};

// The fields as field records 2, 3, ... (the name in columns 1-15) with their values.
void SetFields(PanelRuntime& rt, const std::vector<Field>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string record = fields[i].name;
    record.resize(260, ' ');
    rt.fields[i + 2] = record;
    rt.field_values[i + 2] = fields[i].value;
  }
  rt.field_count = int16_t(fields.size() + 2);
}

std::string Evaluate(RuntimeRig& r, std::string formula, const std::vector<Field>& fields = {}, float style = 0) {
  SetFields(r.rt(), fields);
  CALCFUNC(r.rt(), formula, style);
  return formula;
}

struct Case {
  const char* formula;
  std::vector<Field> fields;
  float style;
  const char* result;
  int beeps;
  const char* why;
};

const std::vector<Field> kPriceQty{{"Price", "2.5"}, {"Qty", "4"}};

TEST(Calcfunc, Formulas) {
  const Case cases[] = {
      {"2+3*4", {}, 0, "14", 0, "* before +"},
      {"(2+3)*4", {}, 0, "20", 0, "the group first"},
      {"10-12", {}, 0, "-2", 0, "negative result"},
      {"10-12", {}, 1, "(2)", 0, "negative style 1"},
      {"2*(-3)", {}, 0, "-6", 0, "negative operand"},
      {"1/3", {}, 0, ".3333333", 0, "cut to 8 characters, no zero before the point"},
      {"123456789*10", {}, 0, "12345678", 0, "the cut keeps the first 8 characters"},
      {"SQR(9*4)", {}, 0, "6", 0, "square root of the rest"},
      {"Price*Qty", kPriceQty, 0, "10", 0, "field names"},
      {"(2)*(3)", {}, 0, "6", 0, "every group reduced"},
      {"(2+3)*(4)", {}, 0, "20", 0, "every group reduced"},
      {"2 * 3", {}, 0, "6", 0, "blanks ignored"},
      {"-5+3", {}, 0, "2", 0, "a bare minus lands on the last operand"},
      {"(-5)+3", {}, 0, "-2", 0, "a negative first operand written as one"},
      {"Qty+1", {{"Qty", ""}}, 0, "1", 0, "an empty field counts as 0"},
      {"Qty", kPriceQty, 0, "4", 0, "one name alone"},
      {"((Price))", kPriceQty, 0, "2.5", 0, "one name in groups"},
      {"(-Qty)", kPriceQty, 0, "-4", 0, "one negative name alone"},
      {"SQR(1-5)", {}, 0, "0", 0, "a negative operand has no number at its start"},
      {"10-2-3", {}, 0, "5", 0, "left to right"},
      {"8/2/2", {}, 0, "2", 0, "left to right"},
      {"2*3-4*5", {}, 0, "-14", 0, "both products first"},
      {"  Qty  *  Price ", kPriceQty, 0, "10", 0, "blanks around names"},
      {"Price*Qty", {{"Price", "2.5  "}, {"Qty", "  4"}}, 0, "10", 0, "values' blanks"},
      {"2.5.7*2", {}, 0, "5", 0, "a number ends where it cannot go on"},
      {"2#*3", {}, 0, "6", 0, "other characters dropped"},
      {"", {}, 0, "", 0, "empty formula"},
      {"SQR", {}, 0, "0", 0, "square root of nothing"},

      // Negative values inside larger formulas.
      {"(10-12)*3", {}, 0, "-6", 0, "a negative group result is an operand"},
      {"(-2)*(-3)", {}, 0, "6", 0, "two negative operands"},
      {"(-2)+(3)", {}, 0, "1", 0, "a negative operand before a group"},
      {"((-2))+1", {}, 0, "-1", 0, "a negative operand in a group of its own"},
      {"2*3*(-1)", {}, 0, "-6", 0, "a negative operand not in the first operation"},
      {"2*3-(-1)", {}, 0, "7", 0, "minus a negative operand"},
      {"Balance+10", {{"Balance", "-5"}}, 0, "5", 0, "a negative field value"},
      {"2*(-Qty)", {{"Qty", "4"}}, 0, "-8", 0, "a negative field operand"},
      {"(-Qty)*3", {{"Qty", "-2"}}, 0, "6", 0, "a negative field operand of a negative value"},
      {"5/0", {}, 0, "0", 0, "division by zero"},

      // A negative result keeps its parentheses through the 8-character cut.
      {"0-1/3", {}, 0, "-.3333", 0, "cut as ((-.3333"},
      {"0-12.345678", {}, 0, "-12.34", 0, "cut as ((-12.34"},
      {"(0-12.345678)", {}, 0, "-12.3", 0, "one group more, one parenthesis more"},
      {"-1+3.123456", {}, 0, "-2.1234", 0, "the whole text widened: one pair, cut as (-2.1234"},
      {"(0-1/3)*1", {}, 1, "(.3333)", 0, "negative style 1 from the same cut"},

      // Exponent texts: the value written back reads as itself.
      {"123456789012*1000000", {}, 0, "1.234567", 0, "1.23456789012D+17, cut"},
      {"123456789012*1000000/1000000", {}, 0, "12345678", 0, "on through a D exponent"},
      {"1/1000000000000000000", {}, 0, "1D-18", 0, "a tiny value"},
      {"1/1000000000000000000", {}, 1, "1D-18", 0, "an exponent's minus is no negative value"},
      {"(0-1)/1000000000000000000", {}, 0, "-1D-18", 0, "a negative value with an exponent"},
      {"1/1000000000000000000*1000000000000000000", {}, 0, "1", 0, "on through a negative exponent"},

      // What cannot be reduced ends where it stands.
      {"Total+1", kPriceQty, 0, "(Total+1", 0, "a name that is no field's"},
      {"price*Qty", kPriceQty, 0, "(price*4", 0, "names are compared with their case"},
      {"Unit_Price*2", {{"Unit_Price", "3"}}, 0, "(UnitPri", 0, "a name's other character is dropped"},
      {"Price*2", {{"Price", "12kg"}}, 0, "(12kg*2)", 0, "a value with letters"},
      {"(2+3", {}, 0, "(5", 1, "a missing )"},
      {"2+3)", {}, 0, "5)", 1, "a ) with no ( before it"},
      {"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1", {}, 0, "(1+1+1+1", 0,
       "31 operands: more than the tables hold"},
      {"1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1", {}, 0, "30", 0, "30 operands fit"},
  };
  RuntimeRig r;
  for (const Case& c : cases) {
    const int beeps = r.m().sound.BeepCount();
    EXPECT_EQ(Evaluate(r, c.formula, c.fields, c.style), c.result) << c.formula << ": " << c.why;
    EXPECT_EQ(r.m().sound.BeepCount() - beeps, c.beeps) << c.formula << ": " << c.why;
  }
}

// Fields whose values bring names back: each evaluation still ends.
TEST(Calcfunc, NamesThatComeBackEnd) {
  const Case cases[] = {
      {"A+1", {{"A", "B"}, {"B", "A"}}, 0, "(A+1)", 0, "two names for each other"},
      {"A+1", {{"A", "A+A"}}, 0, "", 0, "a value that doubles the group"},
      {"A+1", {{"A", "(A)"}}, 0, "", 0, "a value that brings its own group"},
      {"A*B", {{"A", "B+1"}, {"B", "A+1"}}, 0, "", 0, "a chain that grows"},
  };
  RuntimeRig r;
  for (const Case& c : cases) {
    const std::string result = Evaluate(r, c.formula, c.fields);
    if (*c.result) {
      EXPECT_EQ(result, c.result) << c.why;
    }
    EXPECT_LE(result.size(), 8u) << c.why;
  }
}

// NOOP slots and records without a name are no fields.
TEST(Calcfunc, OnlyNamedFieldsMatch) {
  RuntimeRig r;
  PanelRuntime& rt = r.rt();
  SetFields(rt, {{"", "7"}, {"Qty", "2"}});
  rt.fields[4] = "NOOP";
  rt.field_values[4] = "9";
  rt.field_count = 5;
  std::string f = "+Qty*3";
  CALCFUNC(rt, f, 0);
  EXPECT_EQ(f, "6") << "the empty first operand stays empty";
  f = "NOOP+1";
  CALCFUNC(rt, f, 0);
  EXPECT_EQ(f, "(NOOP+1)");
}

// Well-formed formulas of numbers, names, groups and negative operands,
// against an ordinary evaluation with * before + and -.
class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  std::string Expression(int depth, int64_t& value) {
    const int operands = Pick(1, 3);
    std::vector<int64_t> terms;  // sums of products, left to right
    std::vector<char> signs;
    std::string text = Operand(depth, value);
    int64_t product = value;
    char sign = '+';
    for (int i = 1; i < operands; ++i) {
      const char op = "+-*"[Pick(0, 2)];
      int64_t v = 0;
      text += op + Operand(depth, v);
      if (op == '*') {
        product *= v;
      } else {
        terms.push_back(product);
        signs.push_back(sign);
        product = v;
        sign = op;
      }
    }
    terms.push_back(product);
    signs.push_back(sign);
    value = 0;
    for (size_t i = 0; i < terms.size(); ++i) value += signs[i] == '+' ? terms[i] : -terms[i];
    return text;
  }

  std::vector<Field> fields;

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  std::string Operand(int depth, int64_t& value) {
    switch (Pick(0, depth > 0 ? 4 : 3)) {
      case 0:
      case 1:
        value = Pick(0, 20);
        return std::to_string(value);
      case 2:
        value = -Pick(1, 20);  // "(-0)" stays as it is written: "-0"
        return "(-" + std::to_string(-value) + ")";
      case 3: {
        const int v = Pick(-20, 20);
        const std::string name = "F" + std::to_string(fields.size()) + "x";
        fields.push_back({name, std::to_string(v)});
        const bool negative = v != 0 && Pick(0, 1) == 1;
        value = negative ? -v : v;
        return negative ? "(-" + name + ")" : name;
      }
      default:
        return "(" + Expression(depth - 1, value) + ")";
    }
  }

  std::mt19937 rng_;
};

// The groups that wrap the whole formula and hold more than a negative
// operand: "((1-2))" has two, "(-2)" none.
int WrappingGroups(std::string_view formula) {
  int groups = 0;
  while (formula.size() > 2 && formula.front() == '(' && formula.back() == ')' && formula[1] != '-') {
    int depth = 0;
    size_t i = 0;
    for (; i < formula.size(); ++i) {
      depth += formula[i] == '(' ? 1 : formula[i] == ')' ? -1 : 0;
      if (depth == 0) break;
    }
    if (i != formula.size() - 1) break;  // the first "(" closes before the end
    formula = formula.substr(1, formula.size() - 2);
    ++groups;
  }
  return groups;
}

// A negative result as the cut leaves it: its text stands in the pair the
// formula is enclosed in, the pairs that wrap the formula and its own, and
// the 8 characters taken may end before its last digits.
std::string CutNegative(int64_t value, int wrapping) {
  const std::string parens(size_t(wrapping + 1), '(');
  std::string cut = (parens + "(-" + std::to_string(-value) + ")" + std::string(parens.size(), ')')).substr(0, 8);
  std::erase(cut, '(');
  std::erase(cut, ')');
  return cut;
}

TEST(Calcfunc, WellFormedFormulasAtRandom) {
  RuntimeRig r;
  int checked = 0;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    Generator g(seed);
    int64_t value = 0;
    const std::string formula = g.Expression(3, value);
    if (std::llabs(value) >= 100000 || g.fields.size() > 98) continue;  // the cut would take digits
    const std::string expected = value < 0 ? CutNegative(value, WrappingGroups(formula)) : std::to_string(value);
    ASSERT_EQ(Evaluate(r, formula, g.fields), expected) << formula << " (seed " << seed << ")";
    ++checked;
  }
  EXPECT_GT(checked, 2500);
}

}  // namespace
}  // namespace qvx
