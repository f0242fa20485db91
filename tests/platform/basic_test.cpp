// The compiler run-time's string and number functions, with BASIC's edge rules.
#include <gtest/gtest.h>

#include "platform/basic/inkey.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"

namespace qvx {
namespace {

TEST(Basic, StringFunctions) {
  struct Case {
    const char* label;
    // The values are strings with a length, not C strings, so a zero byte inside one takes part in
    // the comparison.
    std::string got, want;
  };
  // A literal passed directly ends at its first zero byte, so the case with "\0  " really trims "
  // A B"; keeping a zero byte needs the string built with its length. STR$ puts a blank where a
  // minus sign would stand, drops the zero before a decimal point, and changes to D notation when
  // a whole number needs more than 16 digits.
  const Case cases[] = {
      {"MID$ from 2 for 3", MID("ABCDEF", 2, 3), "BCD"},
      {"MID$ to the end", MID("ABCDEF", 4), "DEF"},
      {"MID$ length past the end", MID("ABCDEF", 5, 9), "EF"},
      {"MID$ start at the last character", MID("ABCDEF", 6), "F"},
      {"MID$ start past the end", MID("ABCDEF", 7, 2), ""},
      {"MID$ start 0 counts as 1", MID("ABCDEF", 0, 2), "AB"},
      {"MID$ negative length", MID("ABCDEF", 2, -1), ""},
      {"MID$ length 0", MID("ABCDEF", 2, 0), ""},
      {"LEFT$", LEFT("ABCDEF", 2), "AB"},
      {"LEFT$ past the length", LEFT("AB", 5), "AB"},
      {"LEFT$ 0", LEFT("AB", 0), ""},
      {"LEFT$ negative", LEFT("AB", -3), ""},
      {"RIGHT$", RIGHT("ABCDEF", 2), "EF"},
      {"RIGHT$ past the length", RIGHT("AB", 5), "AB"},
      {"RIGHT$ negative", RIGHT("AB", -1), ""},
      {"LTRIM$ blanks only", LTRIM("  \tA B "), "\tA B "},
      {"RTRIM$ blanks only", RTRIM(" A B\0  "), " A B"},
      {"RTRIM$ keeps a zero byte", RTRIM(std::string("A\0 ", 3)), std::string("A\0", 2)},
      {"TRIM both ends", TRIM("  A B  "), "A B"},
      {"RTRIM$ of blanks", RTRIM("   "), ""},
      {"UCASE$ letters only", UCASE("az{}`@09é"), "AZ{}`@09é"},
      {"STR$ positive", STR(42), " 42"},
      {"STR$ zero", STR(0), " 0"},
      {"STR$ negative", STR(-7), "-7"},
      {"STR$ -32768", STR(int32_t(-32768)), "-32768"},
      {"STR$ half", STR(0.5), " .5"},
      {"STR$ negative fraction", STR(-0.25), "-.25"},
      {"STR$ mixed", STR(12.75), " 12.75"},
      {"STR$ whole double", STR(100.0), " 100"},
      {"STR$ 16 digits", STR(1234567890123456.0), " 1234567890123456"},
      {"STR$ 17 digits goes to D", STR(12345678901234567.0), " 1.234567890123457D+16"},
      {"STR$ small stays plain", STR(0.001), " .001"},
      {"STR$ very small", STR(1.25e-18), " 1.25D-18"},
      {"STR$ a third", STR(1.0 / 3), " .3333333333333333"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.label;
}

// Positions count from 1 in the whole string, wherever the search starts: from 3 in "A,B,C" the
// comma is found at 4, not at 2. 0 means no match, also for an empty pattern whose start lies past
// the end.
TEST(Basic, Instr) {
  struct Case {
    const char* label;
    int start;
    const char *s, *pattern;
    int want;
  };
  const Case cases[] = {
      {"first match", 1, "A,B,C", ",", 2},
      {"from a later start", 3, "A,B,C", ",", 4},
      {"start on the match", 4, "A,B,C", ",", 4},
      {"no more matches", 5, "A,B,C", ",", 0},
      {"start past the end", 9, "A,B,C", ",", 0},
      {"start below 1 counts as 1", -5, "A,B", ",", 2},
      {"empty pattern matches at the start", 3, "ABCD", "", 3},
      {"empty pattern, start past the end", 5, "ABCD", "", 0},
      {"empty string", 1, "", "", 0},
      {"longer pattern", 1, "CALL SMLPANEL(", "PANEL", 9},
  };
  for (const Case& c : cases) EXPECT_EQ(INSTR(c.start, c.s, c.pattern), c.want) << c.label;
}

// VAL skips blanks even between digits and takes D as well as E for the exponent. IntVal rounds a
// half to the even neighbour, 2.5 to 2 and 3.5 to 4, and stops at the 16-bit limits instead of
// wrapping round.
TEST(Basic, ValAndCint) {
  struct Case {
    const char* text;
    double val;
    int16_t cint;
  };
  const Case cases[] = {
      {"", 0, 0},           {"  12", 12, 12},       {"1 2 3", 123, 123},     {"-7x", -7, -7},
      {"2.5", 2.5, 2},      {"3.5", 3.5, 4},        {".5", 0.5, 0},          {"1E3", 1000, 1000},
      {"1d2", 100, 100},    {"+4", 4, 4},           {"abc", 0, 0},           {"99999", 99999, 32767},
      {"-99999", -99999, -32768}, {"007", 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(VAL(c.text), c.val) << c.text;
    EXPECT_EQ(IntVal(c.text), c.cint) << c.text;
  }
  // The long form: seconds since midnight do not fit 16 bits.
  EXPECT_EQ(CLNG(36002.5), 36002);
  EXPECT_EQ(CLNG(36003.5), 36004);
  // Halves go to the even number below zero too, so -1.5 becomes -2.
  EXPECT_EQ(CLNG(-1.5), -2);
  // A value too large for 32 bits is held at the largest one.
  EXPECT_EQ(CLNG(1e12), 2147483647);
}

// These keys are two bytes, a zero and a code, so the expected strings need their length given. F1
// to F10 run on from ';' to 'D', but F11 and F12 have codes of their own, 0x85 and 0x86, and
// cannot be reached by counting on from F10.
TEST(Basic, KeyStrings) {
  EXPECT_EQ(inkey::kUp, std::string("\0H", 2));
  EXPECT_EQ(inkey::kDelete, std::string("\0S", 2));
  EXPECT_EQ(inkey::kShiftTab, std::string("\0\x0F", 2));
  EXPECT_EQ(inkey::FunctionKey(1), std::string("\0;", 2));
  EXPECT_EQ(inkey::FunctionKey(10), std::string("\0D", 2));
  EXPECT_EQ(inkey::FunctionKey(11), std::string("\0\x85", 2));
  EXPECT_EQ(inkey::FunctionKey(12), std::string("\0\x86", 2));
}

}  // namespace
}  // namespace qvx
