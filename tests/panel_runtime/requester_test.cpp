// Requester files: the line coder with its tokens, the definition lines'
// columns, the loader (limits, damaged files, capacities), the
// file-not-found notice and the installed title splash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "panel_runtime/render.h"
#include "panel_runtime/requester.h"
#include "platform/frontend/png.h"
#include "runtime_rig.h"

namespace qvx {
namespace {

using test::RuntimeRig;

// Worked out from the key, 256 mod 604 = 256 and 256 / 8 = 32. It is written out here so that
// hand-coded lines do not depend on KeyOffset, which has its own test.
constexpr int kOffset = 32;  // of the normal key

// A coded line built by hand, independent of the encoder: the first
// character carries the offset, every pair has the lead character `lead`.
std::string HandCoded(std::string_view plain, int offset = kOffset, int lead = 240) {
  // With the defaults, "CA" becomes three bytes: 'C' is 67 + 32 = 99, and 'A' is the pair 240, 240
  // - 65 = 175. The decoder takes the second byte of a pair from the first, so any lead no smaller
  // than the character works. `plain` must hold at least one character, and n characters give 2n -
  // 1 bytes.
  std::string coded(1, char(uint8_t(plain[0]) + offset));
  for (size_t i = 1; i < plain.size(); ++i) {
    coded.push_back(char(lead));
    coded.push_back(char(lead - uint8_t(plain[i])));
  }
  return coded;
}

// CODELINE rewrites both its line and its mode. The copies taken here keep the caller's text
// intact, and `mode_out` receives the result: 0 for success or an empty line, 99 for a line that
// cannot be coded. Modes 1 and 2 encode with and without tokens, 3 decodes and expands, 4 only
// decodes. The seed matters for encoding, where it picks the lead characters.
std::string Code(int16_t mode, std::string line, std::string_view key = kNormalRequesterKey, int16_t* mode_out = nullptr,
                uint32_t seed = 1) {
  CODELINE(mode, line, key, seed);
  if (mode_out) *mode_out = mode;
  return line;
}
// Mode 3 on hand-coded text, so a fault in the encoder cannot hide one in the decoder.
std::string Decoded(std::string_view plain) { return Code(3, HandCoded(plain)); }

// Encodes with tokens, as the requester encoder does.
std::string Coded(std::string_view plain, std::string_view key = kNormalRequesterKey, uint32_t seed = 7) {
  // Starts at 0 and is overwritten with CODELINE's result. A failed encoding is reported with the
  // plain text but does not end the test, as gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  int16_t mode = 0;
  std::string coded = Code(1, std::string(plain), key, &mode, seed);
  EXPECT_EQ(mode, 0) << plain;
  return coded;
}

// The offset is 256 mod the sum of the key's bytes, divided by the key's length and rounded, with
// halves going to the even neighbour. "AB" sums to 131, so 256 mod 131 = 125 and 62.5 becomes 62;
// "A@" sums to 129, so 127 / 2 = 63.5 becomes 64. A sum of zero would make the modulus impossible,
// so such keys give 0.
TEST(LineCoder, KeyOffsets) {
  struct Case {
    const char* label;
    std::string key;
    int offset;
  } cases[] = {
      {"normal key: 256 mod 604 = 256, / 8", std::string(kNormalRequesterKey), 32},
      {"alternative key: 256 / 6 = 42.67", std::string(kGoodbyeRequesterKey), 43},
      {"AB: 125 / 2 = 62.5, halves to even", "AB", 62},
      {"A@: 127 / 2 = 63.5, halves to even", "A@", 64},
      {"a single A: 256 mod 65", "A", 61},
      {"sum 256: 256 mod 256 = 0", "\x80\x80", 0},
      {"empty key: no division", "", 0},
      {"key of NULs: no division", std::string(3, '\0'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(KeyOffset(c.key), c.offset);
  }
  // The key is chosen by an exact, case-sensitive comparison of the panel name, although the file
  // itself is found in any case. The loader test for GOODBYE relies on this difference.
  EXPECT_EQ(RequesterKey("GOODBYE"), kGoodbyeRequesterKey);
  EXPECT_EQ(RequesterKey("goodbye"), kNormalRequesterKey) << "exactly the upper-case name";
  EXPECT_EQ(RequesterKey("ribbon"), kNormalRequesterKey);
}

// The expected texts include the odd results of malformed tokens, which follow from fixed copy
// positions. After a one-digit token the copy starts at the fifth character, and after 10 and 11
// at the sixth. "|C12|( 1, 2)" is unknown, so its copy starts at the fifth, the closing bar. That
// bar then opens a blank run: "( 1" counts as 0, the comma is passed over, and " 2)" remains.
TEST(LineCoder, DecodesAndExpandsTokens) {
  // A run takes up to three characters as its number and then passes over one more, normally the
  // closing bar. In "x|1234z" the number is 123 and the 4 is what gets passed over.
  const std::string blanks12(12, ' ');
  struct Case {
    const char* label;
    std::string plain, expanded;
  } cases[] = {
      {"token 4 and its text", "|C4|( 10, 20, 100, 300, 9, 7, 0)", "CALL BIGPANEL( 10, 20, 100, 300, 9, 7, 0)"},
      {"token 10 copies one later", "|C10|(\"tune\", 1, 0, 0)", "CALL PLAYMOD(\"tune\", 1, 0, 0)"},
      {"token 11", "|C11|(x)", "CALL LOADGIF(x)"},
      {"token 7 is the nine-letter name", "|C7|( 1)", "CALL ZONEPANEL( 1)"},
      {"unknown number: SMLPANEL", "|C0|( 1)", "CALL SMLPANEL( 1)"},
      {"two-digit unknown number: the copy starts at its closing bar", "|C12|( 1, 2)", "CALL SMLPANEL 2)"},
      {"no closing bar: no number", "|C( 1, 2)", "CALL SMLPANEL1, 2)"},
      {"paint", "|P|(320, 200), 4", "PAINT (320, 200), 4"},
      {"run of 12 inside a text", "CALL PUTTXT(\"a|12|b\", 1, 2, 3)", "CALL PUTTXT(\"a" + blanks12 + "b\", 1, 2, 3)"},
      {"run of 0", "ab|0|cd", "abcd"},
      {"run of 999", "a|999|", "a" + std::string(999, ' ')},
      {"unclosed run of 4 digits passes over the 4th", "x|1234z", "x" + std::string(123, ' ') + "z"},
      {"run cut by the line's end", "abc|5", "abc" + std::string(5, ' ')},
      {"a bar pair is no blanks", "a||b", "ab"},
      {"negative run gives nothing", "a|-3|b", "ab"},
      {"|C only at the start", "DEFFLD (|C1|x", "DEFFLD (x"},
      {"no tokens", "1330024629024614", "1330024629024614"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int16_t mode = -1;
    // The same coded line goes through three modes: 3 must expand it, 4 must return the tokens
    // untouched, and 7 shows that an unlisted mode falls back to decoding with expansion.
    EXPECT_EQ(Code(3, HandCoded(c.plain), kNormalRequesterKey, &mode), c.expanded);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Code(4, HandCoded(c.plain)), c.plain) << "mode 4 decodes only";
    EXPECT_EQ(Code(7, HandCoded(c.plain)), c.expanded) << "other modes act as 3";
  }
  // Ties every token number to its entry in the name table, so reordering the table would change
  // what existing requester files mean. Numbers 10 and 11 also cover the later copy position of
  // two-digit tokens.
  for (size_t n = 1; n <= 11; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Decoded("|C" + std::to_string(n) + "|(1)"), "CALL " + std::string(kRequesterCallNames[n]) + "(1)");
  }
}

// An empty result is ambiguous by itself, so the mode tells the cases apart: 0 for a line with
// nothing in it, 99 for one that cannot be decoded. In the bad pair "AB" the difference is 65 - 66
// = -1, and "\x10" gives 16 - 32 = -16. The good "CALL" before the bad pair is dropped as well.
TEST(LineCoder, BadAndEmptyLines) {
  struct Case {
    const char* label;
    std::string coded;
    int16_t mode;
  } cases[] = {
      {"empty", "", 0},
      {"end-of-file mark first", "\x1A" "abcdef", 0},
      {"a pair whose first code is below its second", HandCoded("CALL") + "AB", 99},
      {"first code below the offset", "\x10" "aa", 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    for (const int16_t mode_in : {1, 2, 3, 4}) {
      int16_t mode = mode_in;
      // Bytes that are faulty as coded text are still ordinary plain text to the encoder, so the
      // 99 cases are tried with modes 3 and 4 alone.
      if (mode_in <= 2 && c.mode == 99) continue;  // decoding cases
      EXPECT_EQ(Code(mode, c.coded, kNormalRequesterKey, &mode), "");
      EXPECT_EQ(mode, c.mode);
    }
  }
  // "NOOP" codes to one byte and three pairs, so the added x is an eighth byte with no partner.
  EXPECT_EQ(Code(3, HandCoded("NOOP") + "x"), "NOOP") << "a last unpaired character is ignored";
}

// Pairs are differences within themselves, so the key never enters into them. The first byte is
// '|' + 32 = 156, and taking off 61 gives 95, which is 29 below '|'. A wrong key therefore gives a
// wrong first character and not necessarily an error. Mode 4 is used so that token expansion does
// not blur the comparison.
TEST(LineCoder, AnotherKeyChangesOnlyTheFirstCharacter) {
  const std::string coded = Coded("CALL SMLPANEL( 1, 2, 3, 4, 8, 7, 0)");
  const std::string other = Code(4, coded, "A");  // offset 61: 29 more than the normal key's
  EXPECT_EQ(other[0], char('|' - 29));
  EXPECT_EQ(other.substr(1), "C1|( 1, 2, 3, 4, 8, 7, 0)");
}

// Mode 4 shows the tokens the encoder really wrote. Runs of seven or more blanks become a token,
// six stay as they are. A run of 1003 gives one token of 999, and the four blanks left over are
// too few for another.
TEST(LineCoder, TokenisesStatementsAndLongBlankRuns) {
  struct Case {
    const char* label;
    std::string plain, tokens;
  } cases[] = {
      {"CALL ZONEPANEL gives token 7", "CALL ZONEPANEL( 1, 2)", "|C7|( 1, 2)"},
      {"CALL PLAYMOD gives token 10", "CALL PLAYMOD(\"t\")", "|C10|(\"t\")"},
      {"a name outside the table is dropped", "CALL ZONEPANL( 1, 2)", "( 1, 2)"},
      {"CALL without a parenthesis stays whole", "CALL SMLPANEL", "CALL SMLPANEL"},
      {"paint", "PAINT (320, 200), 4", "|P|(320, 200), 4"},
      {"ten blanks", "a          b", "a|10|b"},
      {"six blanks stay", "a      b", "a      b"},
      {"seven blanks at the end", "ab       ", "ab|7|"},
      {"a run longer than three digits hold", "a" + std::string(1003, ' ') + "b", "a|999|    b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string coded = Coded(c.plain);
    EXPECT_EQ(Code(4, coded), c.tokens);
    // One byte for the first character and two for each later one: the 6 characters of "a|10|b"
    // take 11 bytes.
    EXPECT_EQ(coded.size(), 2 * c.tokens.size() - 1);
    // Values of 33 and above exclude CR, LF and Ctrl-Z, which would otherwise cut the line short
    // when the file is read.
    for (size_t i = 1; i < coded.size(); ++i) ASSERT_GE(uint8_t(coded[i]), 33) << "printable after the first, at " << i;
  }
  EXPECT_EQ(Code(4, Code(2, "CALL SMLPANEL(          )")), "CALL SMLPANEL(          )") << "mode 2 keeps tokens out";
}

// The second byte of a pair is kept at 33 or more, so code 216 needs a lead of at least 249 and
// 217 one of at least 250. The first character has a different limit: it is not paired, but its
// sum with the key offset must fit in a byte.
TEST(LineCoder, CodesThatDoNotFit) {
  int16_t mode = 0;
  EXPECT_EQ(Code(2, "a\xD9", kNormalRequesterKey, &mode), "") << "217 has no lead character";
  EXPECT_EQ(mode, 99);
  EXPECT_EQ(Code(2, "a\xD8", kNormalRequesterKey, &mode).size(), 3u) << "216 has one";
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(Code(2, "\xE0" "a", kNormalRequesterKey, &mode), "") << "224 + 32 is beyond 255";
  EXPECT_EQ(mode, 99);
}

// Covers call and paint tokens, statements with nothing to shorten, blank runs, and bytes from NUL
// up to 216, the highest code that can be paired. Each line makes the trip with both keys through
// modes 1 and 3, and with the normal key through 2 and 4, which leave tokens out on both sides.
TEST(LineCoder, EncodingThenDecodingGivesTheLineBack) {
  const std::vector<std::string> lines = {
      "CALL SMLPANEL( 34, 5, 342, 635, 8, 7, 0)", "CALL PUTTXT(\"Quorvex Panel Editor\", 231, 74, 15)",
      "CALL EDITPCX(1)", "CALL BIGPANEL( 62, 112, 288, 528, 9, 7, 0)", "CALL PUTICON(1)", "CALL OUTPANEL( 1, 2, 3, 4, 14)",
      "CALL ZONEPANEL( 1)", "CALL BEVLPANL( 1, 2, 3, 4, 2)", "CALL SHADPANL( 1, 2, 3, 4, 4)", "CALL PLAYMOD(1)",
      "CALL LOADGIF(1)", "PAINT (320, 246), 14", "Circle (320, 246), 14, 14", "LINE (1, 2)-(3, 4), 7",
      "021843902144500060700", "12Hello\xBA" "10002015",
      "DEFBTN (Accept                    00001 ACCEPT                    100 060 200 020 03",
      std::string("x") + std::string(40, ' ') + "y" + std::string(7, ' '), std::string(1, '\0') + "\x01\xD8 ~",
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    for (const uint32_t seed : {1u, 2u, 86399u}) {
      EXPECT_EQ(Code(3, Coded(line, kNormalRequesterKey, seed)), line);
      EXPECT_EQ(Code(3, Coded(line, kGoodbyeRequesterKey, seed), kGoodbyeRequesterKey), line);
      EXPECT_EQ(Code(4, Code(2, line, kNormalRequesterKey, nullptr, seed)), line);
    }
    // Two seeds must give different bytes for the same text, while the loop above shows that both
    // decode alike. Coded files therefore cannot be compared byte for byte unless the seed is the
    // same.
    EXPECT_NE(Coded(line, kNormalRequesterKey, 1), Coded(line, kNormalRequesterKey, 2)) << "the lead characters are drawn";
  }
}

// A definition line with values placed at their columns (1-based).
std::string At(std::string line, size_t column, std::string_view value) {
  // Grows the line only when the value would run past its end, then overwrites in place.
  // At("DEFBTN (", 9, "Accept") pads the 8 characters to 14 and fills positions 9 to 14. Columns
  // start at 1.
  if (line.size() < column - 1 + value.size()) line.resize(column - 1 + value.size(), ' ');
  line.replace(column - 1, value.size(), value);
  return line;
}

// Most values sit at fixed columns from the left, but a field's options are counted from the right
// end of the line. Changing the length of the tail thus moves the options, while the numbers stay
// put.
TEST(RequesterDefinitions, ColumnsOfTheThreeKinds) {
  std::string field = "DEFFLD (";
  field = At(field, 39, "002");
  field = At(field, 43, "012");
  field = At(field, 47, "150");
  field = At(field, 51, "064");
  field = At(field, 55, "015");
  // The 12 characters at columns 60 to 71 and the 13 dots make the last 25 of an 84-character
  // line, so the options begin exactly at column 60.
  field = At(field, 60, "OPTIONSXXXYZ") + std::string(13, '.');  // the 12 from the 25th last
  const RequesterField f = ReadRequesterField(field);
  EXPECT_EQ(f.mode, 2);
  EXPECT_EQ(f.length, 12);
  EXPECT_EQ(f.x, 150);
  EXPECT_EQ(f.y, 64);
  EXPECT_EQ(f.colour, 15);
  EXPECT_EQ(f.options, "OPTIONSXXXYZ");

  std::string swc = At(At(At("DEFSWC (", 35, "301"), 39, "088"), 43, "014");
  const RequesterSwitch s = ReadRequesterSwitch(swc);
  EXPECT_EQ(s.x, 301);
  EXPECT_EQ(s.y, 88);
  EXPECT_EQ(s.colour, 14);

  std::string btn = "DEFBTN (";
  // Label and command are 25 columns wide and padded with blanks, which the reader removes: the
  // expected values are the bare words.
  btn = At(btn, 9, "Accept                   ");
  btn = At(btn, 35, "00003");
  btn = At(btn, 41, "ACCEPT                   ");
  btn = At(btn, 67, "100");
  btn = At(btn, 71, "060");
  btn = At(btn, 75, "200");
  btn = At(btn, 79, "020");
  btn = At(btn, 83, "03");
  const RequesterButton b = ReadRequesterButton(btn + "999");
  EXPECT_EQ(b.label, "Accept");
  EXPECT_EQ(b.number, 3);
  EXPECT_EQ(b.command, "ACCEPT");
  EXPECT_EQ(b.x, 100);
  EXPECT_EQ(b.width, 60);
  EXPECT_EQ(b.y, 200);
  EXPECT_EQ(b.height, 20);
  EXPECT_EQ(b.colour, 3) << "two digits: the 999 after them is not read";
}

// Lines cut short must read as zeros and empty strings, never past their end. Of 50 x's, the label
// takes columns 9 to 33, the command gets the 10 left from column 41, and the options are the
// first 12 of the last 25. A line under 25 characters gives its options from its very start.
TEST(RequesterDefinitions, ShortLinesReadAsZeroAndEmpty) {
  struct Case {
    std::string line, label, command, options;
  } cases[] = {
      {"", "", "", ""},
      {"DEFFLD (", "", "", "DEFFLD ("},
      {"DEFBTN (Go", "Go", "", "DEFBTN (Go"},
      {std::string(50, 'x'), std::string(25, 'x'), std::string(10, 'x'), std::string(12, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RequesterField f = ReadRequesterField(c.line);
    EXPECT_EQ(f.length, 0);
    EXPECT_EQ(f.options, c.options);
    EXPECT_EQ(ReadRequesterSwitch(c.line).colour, 0);
    const RequesterButton b = ReadRequesterButton(c.line);
    EXPECT_EQ(b.label, c.label);
    EXPECT_EQ(b.command, c.command);
    EXPECT_EQ(b.colour, 0);
  }
}

// A requester file from decoded lines, coded with the encoder.
std::string RequesterFile(const std::vector<std::string>& lines, std::string_view key = kNormalRequesterKey) {
  std::string file;
  // An empty line is written as a bare CR LF, because it has no first character to carry the key
  // offset.
  for (const auto& line : lines) file += (line.empty() ? line : Coded(line, key)) + "\r\n";
  return file;
}

// The number makes each line distinct, so a test can tell which one landed in a slot.
std::string FieldLine(int i) { return "DEFFLD (" + std::to_string(i) + std::string(60, '.'); }

// The element count is one more than the number of elements stored, as slot 0 is not used and the
// count names the next free slot. Three element lines therefore give 4.
TEST(Loadreq, SortsTheLinesByKind) {
  RuntimeRig r;
  // A load writes the definition slots it has lines for and leaves the others alone, so old text
  // may stay behind the last new definition.
  r.rt().req_fields[2] = "kept from the last user";
  r.Write("fielddef.REQ", RequesterFile({
                              "|C4|( 10, 20, 100, 300, 9, 7, 0)",  // a token written by hand
                              "CALL SMLPANEL( 1, 2, 3, 4, 8, 7, 0)",
                              "DEFFLD (" + std::string(100, ' ') + "long",
                              "DEFSWC ( 1",
                              "DEFBTN (Go",
                              "NOOP",   // four characters: ignored
                              "",       // empty
                              "deffld (lower case is an element line",
                              "DEFBTN (Stop",
                          }) +
                              HandCoded("CALL") + "AB\r\n");  // a bad line: ignored
  r.rt().tb.field.current_panel_name = "fielddef";
  LOADREQ(r.rt());
  EXPECT_EQ(r.rt().requester_error, 0);
  ASSERT_EQ(r.rt().requester_element_count, 4);
  EXPECT_EQ(r.rt().requester_elements[1], "CALL BIGPANEL( 10, 20, 100, 300, 9, 7, 0)");
  EXPECT_EQ(r.rt().requester_elements[2], "CALL SMLPANEL( 1, 2, 3, 4, 8, 7, 0)");
  EXPECT_EQ(r.rt().requester_elements[3], "deffld (lower case is an element line");
  EXPECT_EQ(r.rt().req_fields[1], "DEFFLD (" + std::string(100, ' ') + "long") << "never an element, even when long";
  EXPECT_EQ(r.rt().req_fields[2], "kept from the last user");
  EXPECT_EQ(r.rt().req_switches[1], "DEFSWC ( 1");
  EXPECT_EQ(r.rt().req_buttons[1], "DEFBTN (Go");
  EXPECT_EQ(r.rt().req_buttons[2], "DEFBTN (Stop");
  EXPECT_EQ(r.rt().req_buttons[3], "");
}

// Lines too short to be stored still use up the limit: 199 of them leave room for just one more,
// which lands in slot 1.
TEST(Loadreq, ReadsTheFirst200LinesOnly) {
  RuntimeRig r;
  std::vector<std::string> lines(199, "abc");  // ignored, but counted
  lines.push_back("line 200 is read");
  lines.push_back("line 201 is not");
  r.Write("big.REQ", RequesterFile(lines));
  r.rt().tb.field.current_panel_name = "big";
  LOADREQ(r.rt());
  ASSERT_EQ(r.rt().requester_element_count, 2);
  EXPECT_EQ(r.rt().requester_elements[1], "line 200 is read");
}

// The file has 130 + 45 + 25 = 200 lines, exactly the reading limit, so only the arrays' sizes can
// cut anything off. The surplus elements must be passed over without ending the load, since the
// switches and buttons come after them.
TEST(Loadreq, StopsAtTheArraysRoom) {
  RuntimeRig r;
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) lines.push_back("element " + std::to_string(i));
  for (int i = 1; i <= 45; ++i) lines.push_back("DEFSWC (" + std::to_string(i));
  for (int i = 1; i <= 25; ++i) lines.push_back("DEFBTN (" + std::to_string(i));
  r.Write("full.REQ", RequesterFile(lines));
  r.rt().tb.field.current_panel_name = "full";
  LOADREQ(r.rt());
  EXPECT_EQ(r.rt().requester_element_count, 121);
  // The last slot must hold the line that first filled it, which shows that surplus lines do not
  // overwrite it.
  EXPECT_EQ(r.rt().requester_elements[120], "element 120");
  EXPECT_EQ(r.rt().req_switches[40], "DEFSWC (40");
  EXPECT_EQ(r.rt().req_buttons[20], "DEFBTN (20");

  std::vector<std::string> fields;
  for (int i = 1; i <= 110; ++i) fields.push_back(FieldLine(i));
  // Replaces the file under the same name and loads it into the same rig, which still holds the
  // 120 elements of the first load.
  r.Write("full.REQ", RequesterFile(fields));
  LOADREQ(r.rt());
  EXPECT_EQ(r.rt().requester_element_count, 1) << "each load starts the element list again";
  EXPECT_EQ(r.rt().req_fields[100], FieldLine(100));
}

// `count` is again the number of elements plus one. Damage inside a file is not a load error: what
// can be read is kept and the error stays 0. The NUL line gives nothing, as its first byte 0 lies
// below the offset 32.
TEST(Loadreq, DamagedAndMissingFiles) {
  struct Case {
    const char* label;
    std::string bytes;
    int16_t count;
  } cases[] = {
      {"empty file", "", 1},
      {"no CR LF after the last line", Coded("the last line"), 2},
      {"LF alone ends a line", Coded("first line") + "\n" + Coded("second line"), 3},
      {"Ctrl-Z ends the file", Coded("first line") + "\r\n\x1A" + Coded("second line"), 2},
      {"NUL bytes and high codes", std::string("\0\0\0\xFF\xFF\xFF\x01", 7), 1},
      {"a line of 40000 bytes", Coded("x|999|") + std::string(39990, '\xFA'), 2},
      {"a long line of blank runs stops at the longest string",
       std::string(1, char('a' + kOffset)) + [] {
         std::string pairs;
         for (int i = 0; i < 4000; ++i) pairs += std::string("\xF0\x8C\xF0\xBF\xF0\xBF\xF0\xBF\xF0\x8C");  // |999|
         return pairs;
       }(),
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RuntimeRig r;
    r.Write("damaged.REQ", c.bytes);
    r.rt().tb.field.current_panel_name = "DAMAGED";  // DOS names match in any case
    LOADREQ(r.rt());
    EXPECT_EQ(r.rt().requester_error, 0);
    EXPECT_EQ(r.rt().requester_element_count, c.count);
    for (int i = 1; i < r.rt().requester_element_count; ++i)
      EXPECT_LE(r.rt().requester_elements[size_t(i)].size(), kCodedLineMax);
  }
  // A name that cannot be opened must set the error and also reset the count from 9 to 1. Mode 1
  // of SHOWPANL stops before the count, so it then draws nothing rather than the previous
  // requester.
  for (const char* name : {"absent", "../escape", "a*b", ""}) {
    SCOPED_TRACE(name);
    RuntimeRig r;
    r.rt().requester_element_count = 9;
    r.rt().tb.field.current_panel_name = name;
    LOADREQ(r.rt());
    EXPECT_NE(r.rt().requester_error, 0);
    EXPECT_EQ(r.rt().requester_element_count, 1);
    // File numbers are handed out from 1, so getting 1 shows that the failed load kept none.
    EXPECT_EQ(r.m().dos.files.FreeFile(), 1) << "no file left open";
  }
}

// One file is loaded under two spellings of its name. The upper-case one selects the alternative
// key and restores the line; the other finds the same file but decodes it with the normal key.
TEST(Loadreq, GoodbyeUsesTheAlternativeKey) {
  RuntimeRig r;
  r.Write("goodbye.REQ", RequesterFile({"CALL SMLPANEL( 1, 2, 3, 4, 8, 7, 0)"}, kGoodbyeRequesterKey));
  r.rt().tb.field.current_panel_name = "GOODBYE";
  LOADREQ(r.rt());
  ASSERT_EQ(r.rt().requester_element_count, 2);
  EXPECT_EQ(r.rt().requester_elements[1], "CALL SMLPANEL( 1, 2, 3, 4, 8, 7, 0)");
  r.rt().tb.field.current_panel_name = "goodbye";  // the same file, the normal key
  LOADREQ(r.rt());
  ASSERT_EQ(r.rt().requester_element_count, 2);
  // Coding added 43 and decoding took off 32, so '|' (124) comes out as 135. The line no longer
  // starts with a call token and its name is not restored.
  EXPECT_EQ(r.rt().requester_elements[1][0], char('|' + 43 - 32)) << "only the first character differs";
}

// The splash as the build coded it from data/requesters/ribbon.txt.
std::vector<std::string> RibbonSource() {
  // Found relative to this source file, so the test needs the source tree present when it runs.
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../../data/requesters/ribbon.txt";
  std::vector<std::string> lines;
  std::string text = test::ReadFile(path.string()), line;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    // A last line without a line feed runs to the end of the text, and the next position then ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines and lines starting with an apostrophe are left out, as they have no counterpart
    // in the coded file.
    if (!line.empty() && line[0] != '\'') lines.push_back(line);
  }
  return lines;
}

TEST(InstalledRibbon, LoadsItsSourceLinesAndDrawsTheSplash) {
  const std::string file = test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/ribbon.REQ");
  ASSERT_FALSE(file.empty());
  RuntimeRig r;
  r.Write("RIBBON.REQ", file);
  r.rt().tb.field.current_panel_name = "ribbon";
  LOADREQ(r.rt());
  ASSERT_EQ(r.rt().requester_error, 0);
  const std::vector<std::string> source = RibbonSource();
  // Must hold before the loop below, which indexes the loaded elements by the number of source
  // lines.
  ASSERT_EQ(size_t(r.rt().requester_element_count), source.size() + 1);
  for (size_t i = 0; i < source.size(); ++i) EXPECT_EQ(r.rt().requester_elements[i + 1], source[i]);
  EXPECT_NE(file.find("\r\n"), std::string::npos);

  // Mode 1 paints no background of its own, so the clearing is what lets the probe outside the
  // frame expect 0.
  r.m().gfx.Cls();
  SHOWPANL(r.rt(), 1);
  const std::string shot = r.Path("ribbon.png");
  // Written before the probes, so a picture exists to look at when one of them fails.
  ASSERT_TRUE(WritePng(shot, r.m().video, r.m().mouse));
  test::KeepShot(shot);
  struct Probe {
    const char* label;
    int x, y;
    uint8_t colour;
  } probes[] = {
      {"outside the frame", 20, 20, 0},
      {"the framed panel's face", 300, 180, 9},
      {"the inset field", 140, 160, 8},
      {"the shadow box", 170, 200, 4},
      {"the sun, painted", 320, 246, 14},
  };
  for (const auto& p : probes) {
    SCOPED_TRACE(p.label);
    EXPECT_EQ(r.Px(p.x, p.y), p.colour);
  }
  // Counts colour 15 in an area of 160 x 8 = 1280 pixels. The low bound shows that the title was
  // drawn without fixing the shape of its letters.
  int white = 0;  // the title's glyphs
  for (int y = 74; y < 82; ++y)
    for (int x = 240; x < 400; ++x) white += r.Px(x, y) == 15;
  EXPECT_GT(white, 100);
}

}  // namespace
}  // namespace qvx
