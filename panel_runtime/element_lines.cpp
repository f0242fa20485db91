/*
 * Translates panel element lines to Element records and back. ReadElementLine tests the start of a
 * line and hands it to a helper, which takes the values either from fixed columns or from the
 * positions of commas, quotes and parentheses. WriteElementLine goes the other way, but only into
 * the coded form, building each column with NumberField, NameField or OriginField. FitsElementLine
 * holds the same column widths as a table, so a change to a column has to be made in reader,
 * writer and table alike. No state is kept between calls.
 */
#include "panel_runtime/element_lines.h"

#include <algorithm>

#include "platform/basic/strings.h"
#include "platform/basic/val.h"

namespace qvx {

namespace {

// Values not given stay 0, so the defaulted comparison of two elements does not depend on slots
// their kind leaves unused.
Element Make(ElementKind kind, bool source_form = false, std::array<int16_t, 7> v = {}) {
  Element e;
  e.kind = kind;
  e.source_form = source_form;
  e.v = v;
  return e;
}

// A line shorter than the keyword compares unequal, since substr stops at the end of the line.
bool Begins(std::string_view s, std::string_view keyword) { return s.substr(0, keyword.size()) == keyword; }

// A fixed column field of a coded line.
int16_t Field(std::string_view s, int column, int width) { return IntVal(MID(s, column, width)); }

constexpr std::string_view kQuote = "\"";
constexpr std::string_view kTextEnd = "\xBA";  // CHR$(186) ends the text of a code-12 line

// The values of a CALL form: the first from the first blank found from 6
// characters before the first comma, then one after each following comma
// for `after_commas` commas. Returns the position of the next comma.
int CallValues(std::string_view s, int after_commas, Element& e) {
  int comma = INSTR(1, s, ",");
  // Starting 6 characters before the comma passes over the blank behind CALL. In "CALL SMLPANEL(
  // 10, 20," the comma is at 18, the search starts at 12 and finds the blank at 15, which gives
  // 10.
  e.v[0] = IntVal(MID(s, INSTR(comma - 6, s, " ")));
  for (int k = 1; k <= after_commas; ++k) {
    // The whole rest of the line is passed on; the number ends at the next character that cannot
    // belong to it.
    e.v[size_t(k)] = IntVal(MID(s, comma + 1));
    comma = INSTR(comma + 1, s, ",");
  }
  return comma;
}

// `values` counts all values of the call. The first and the last are read apart, hence the 2 taken
// off: with 7, CallValues fills v[0] to v[5] and the line below it fills v[6].
Element Panel(std::string_view s, ElementKind kind, int values) {
  Element e = Make(kind, true);
  const int last = CallValues(s, values - 2, e);
  e.v[size_t(values - 1)] = IntVal(MID(s, last + 1, 3));  // the 3 characters after the last comma
  return e;
}

// In "PAINT (100,50),4" the first comma is at 11, so the parenthesis is looked for from 6 and
// found at 7, giving 100. The colour starts 2 behind the closing parenthesis, past the comma.
Element SourcePaint(std::string_view s) {
  Element e = Make(ElementKind::kPaint, true);
  const int comma = INSTR(1, s, ",");
  e.v[0] = IntVal(MID(s, INSTR(comma - 5, s, "(") + 1));
  e.v[1] = IntVal(MID(s, comma + 1));
  e.v[2] = IntVal(MID(s, INSTR(comma, s, ")") + 2, 3));
  return e;
}

Element SourceText(std::string_view s) {
  Element e = Make(ElementKind::kText, true);
  const int open = INSTR(1, s, kQuote);
  // Starting 2 behind the opening quote takes the text to hold at least one character. The numbers
  // are looked for only behind the closing quote, so commas and parentheses inside the text do no
  // harm.
  const int close = INSTR(open + 2, s, kQuote);
  e.name = std::string(MID(s, open + 1, close - open - 1));
  const int from = close + 2;  // behind the quote and its comma
  const int c1 = INSTR(from, s, ",");
  e.v[0] = IntVal(MID(s, from, c1 - from));
  const int c2 = INSTR(c1 + 1, s, ",");
  e.v[1] = IntVal(MID(s, c1 + 1, c2 - c1 - 1));
  const int paren = INSTR(c2 + 1, s, ")");
  e.v[2] = IntVal(MID(s, c2 + 1, paren - c2 - 1));
  return e;
}

// Each search starts behind the previous find, so the order of the steps matters. "LINE
// (10,20)-(110,220),7" has its first closing parenthesis at 12; 3 further on starts 110, and 2
// behind the second one, at 22, starts the colour 7.
Element SourceLine(std::string_view s) {
  Element e = Make(ElementKind::kLine, true);
  const int c1 = INSTR(1, s, ",");
  e.v[0] = IntVal(MID(s, INSTR(c1 - 6, s, "(") + 1));
  e.v[1] = IntVal(MID(s, c1 + 1));
  const int p1 = INSTR(c1 + 1, s, ")");  // behind it ")-("
  e.v[2] = IntVal(MID(s, p1 + 3));
  const int c2 = INSTR(p1 + 1, s, ",");
  e.v[3] = IntVal(MID(s, c2 + 1));
  const int p2 = INSTR(c2 + 1, s, ")");  // behind it "),"
  e.v[4] = IntVal(MID(s, p2 + 2));
  return e;
}

Element SourceCircle(std::string_view s) {
  Element e = Make(ElementKind::kCircle, true);
  e.v[0] = IntVal(MID(s, INSTR(1, s, "(") + 1));
  e.v[1] = IntVal(MID(s, INSTR(1, s, ",") + 1));
  const int close = INSTR(1, s, "),");
  e.v[2] = IntVal(MID(s, close + 2));
  // The colour is read 2 behind its comma, so one filler character has to stand between them:
  // "Circle (50,60),30, 4" gives 4.
  e.v[3] = IntVal(MID(s, INSTR(close + 2, s, ",") + 2));
  return e;
}

// Codes 02 to 05 share columns 3-17. "020100201102200071508" reads as 10, 20, 110, 220, 7, 15, 8;
// without `colours` the last two slots stay 0.
Element CodedPanel(std::string_view s, ElementKind kind, bool colours) {
  Element e = Make(kind);
  e.v = {Field(s, 3, 3), Field(s, 6, 3), Field(s, 9, 3), Field(s, 12, 3), Field(s, 15, 3), 0, 0};
  if (colours) {
    e.v[5] = Field(s, 18, 2);
    e.v[6] = Field(s, 20, 2);
  }
  return e;
}

Element CodedPicture(std::string_view s, ElementKind kind) {
  Element e = Make(kind);
  e.name = RTRIM(MID(s, 3, 8));
  // The origins are 4 columns wide because the sign is part of the number: "-012" reads as -12.
  e.v = {Field(s, 11, 3), Field(s, 14, 3), Field(s, 17, 3), Field(s, 20, 3),
         Field(s, 23, 4), Field(s, 27, 4), Field(s, 31, 1)};
  return e;
}

}  // namespace

// Keywords must stand at the very start and in the same letter case, so a line with a leading
// blank falls through to kNothing, as does an empty one.
Element ReadElementLine(std::string_view s) {
  const std::string_view code = s.substr(0, 2);
  if (Begins(s, "NOOP")) return Make(ElementKind::kNoop);
  if (Begins(s, "SET SPARKLER(")) return Make(ElementKind::kSparkler);
  if (Begins(s, "PAINT")) return SourcePaint(s);
  if (code == "01") return Make(ElementKind::kPaint, false, {Field(s, 3, 3), Field(s, 6, 3), Field(s, 9, 2)});
  if (Begins(s, "CALL SMLPANEL")) return Panel(s, ElementKind::kSmallPanel, 7);
  if (code == "02") return CodedPanel(s, ElementKind::kSmallPanel, true);
  if (Begins(s, "CALL BIGPANEL")) {
    Element e = Make(ElementKind::kFramedPanel, true);
    CallValues(s, 5, e);
    e.v[6] = IntVal(RIGHT(s, 2));  // a single digit and the closing parenthesis
    return e;
  }
  if (code == "03") return CodedPanel(s, ElementKind::kFramedPanel, true);
  if (Begins(s, "CALL SHADPANL")) return Panel(s, ElementKind::kShadowPanel, 5);
  if (code == "04") return CodedPanel(s, ElementKind::kShadowPanel, false);
  if (Begins(s, "CALL BEVLPANL")) return Panel(s, ElementKind::kBevelPanel, 5);
  if (code == "05") return CodedPanel(s, ElementKind::kBevelPanel, false);
  // The outline and zone boxes are small panels with the colour code taken
  // from the last 3 characters; their borders are 1 and 1, or the code itself.
  // The nine-letter "CALL ZONEPANEL" of the requester tokens is not among them.
  const bool outline = Begins(s, "CALL OUTPANEL");
  if (outline || Begins(s, "CALL ZONEPANL")) {
    Element e = Make(ElementKind::kSmallPanel, true);
    CallValues(s, 3, e);
    // These 3 characters include the closing parenthesis: "14)" gives 14 and " 7)" gives 7, so a
    // single digit needs a blank before it.
    const int16_t colour = IntVal(RIGHT(s, 3));
    e.v[4] = colour;
    e.v[5] = e.v[6] = outline ? int16_t(1) : colour;
    return e;
  }
  if (code == "08") {
    Element e = Make(ElementKind::kIcon);
    e.name = RTRIM(MID(s, 3, 8));
    // The line holds y before x, while the element holds x first; WriteElementLine swaps them
    // back.
    e.v[0] = Field(s, 14, 3);
    e.v[1] = Field(s, 11, 3);
    return e;
  }
  if (code == "09") return CodedPicture(s, ElementKind::kPcxPicture);
  if (code == "10") return CodedPicture(s, ElementKind::kGifPicture);
  if (code == "11") {
    Element e = Make(ElementKind::kMusic);
    e.name = RTRIM(MID(s, 3, 8));
    e.v[0] = Field(s, 11, 1);
    e.v[1] = Field(s, 12, 1);
    e.v[2] = Field(s, 13, 1);
    return e;
  }
  if (Begins(s, "CALL PUTTXT")) return SourceText(s);
  if (code == "12") {
    // Without its end mark the text has no place to be drawn at.
    const int end = INSTR(3, s, kTextEnd);
    if (end == 0) return Make(ElementKind::kNothing);
    Element e = Make(ElementKind::kText);
    e.name = std::string(MID(s, 3, end - 3));
    // The columns move with the length of the text. With "Hi" the end mark is at 5, so x is at
    // 6-8, y at 9-11 and the colour at 12-13. Blanks in the text are kept.
    e.v[0] = Field(s, end + 1, 3);
    e.v[1] = Field(s, end + 4, 3);
    e.v[2] = Field(s, end + 7, 2);
    return e;
  }
  if (Begins(s, "LINE")) return SourceLine(s);
  if (code == "13")
    return Make(ElementKind::kLine, false, {Field(s, 3, 3), Field(s, 6, 3), Field(s, 9, 3), Field(s, 12, 3), Field(s, 15, 2)});
  if (Begins(s, "Circle (")) return SourceCircle(s);
  if (code == "14")
    return Make(ElementKind::kCircle, false, {Field(s, 3, 3), Field(s, 6, 3), Field(s, 9, 3), Field(s, 12, 2)});
  return Make(ElementKind::kNothing);
}

// 7 in width 3 gives "007". 1234 in width 3 stays "1234" and shifts every column behind it, which
// is what FitsElementLine lets a caller rule out.
std::string NumberField(int value, int width) {
  std::string s = std::to_string(value < 0 ? 0 : value);
  PADFIELD(s, "0", 0, int16_t(width));
  return s;
}

// PADFIELD trims both ends, so leading blanks of a name are lost as well. An empty name becomes
// all blanks, which keeps the columns behind it in place.
std::string NameField(std::string_view name, int width) {
  std::string s(name);
  PADFIELD(s, " ", 1, int16_t(width));
  return s;
}

namespace {

std::string OriginField(int value) {
  value = std::clamp(value, -999, 999);
  // The sign is written apart and the value negated first, because NumberField would turn a
  // negative number into 0. -12 gives "-012" and 0 gives "+000".
  return (value < 0 ? "-" : "+") + NumberField(value < 0 ? -value : value, 3);
}

// Takes in v[4] too, the fifth number, so it fills columns 3-17.
std::string Corners(const Element& e) {
  return NumberField(e.v[0], 3) + NumberField(e.v[1], 3) + NumberField(e.v[2], 3) + NumberField(e.v[3], 3) +
         NumberField(e.v[4], 3);
}

}  // namespace

// source_form is not looked at: an element read from a CALL line comes out coded, and an outline
// or zone box comes out as code 02. Reading that back gives source_form false, so it does not
// compare equal to the source element.
std::string WriteElementLine(const Element& e) {
  const auto& v = e.v;
  switch (e.kind) {
    case ElementKind::kPaint: return "01" + NumberField(v[0], 3) + NumberField(v[1], 3) + NumberField(v[2], 2);
    case ElementKind::kSmallPanel: return "02" + Corners(e) + NumberField(v[5], 2) + NumberField(v[6], 2);
    case ElementKind::kFramedPanel: return "03" + Corners(e) + NumberField(v[5], 2) + NumberField(v[6], 2);
    case ElementKind::kShadowPanel: return "04" + Corners(e);
    case ElementKind::kBevelPanel: return "05" + Corners(e);
    case ElementKind::kIcon: return "08" + NameField(e.name) + NumberField(v[1], 3) + NumberField(v[0], 3);
    case ElementKind::kPcxPicture:
    case ElementKind::kGifPicture:
      return (e.kind == ElementKind::kPcxPicture ? "09" : "10") + NameField(e.name) + NumberField(v[0], 3) +
             NumberField(v[1], 3) + NumberField(v[2], 3) + NumberField(v[3], 3) + OriginField(v[4]) +
             OriginField(v[5]) + NumberField(v[6], 1);
    case ElementKind::kMusic:
      return "11" + NameField(e.name) + NumberField(v[0], 1) + NumberField(v[1], 1) + NumberField(v[2], 1);
    case ElementKind::kText:
      return "12" + e.name + std::string(kTextEnd) + NumberField(v[0], 3) + NumberField(v[1], 3) +
             NumberField(v[2], 2);
    case ElementKind::kLine:
      return "13" + NumberField(v[0], 3) + NumberField(v[1], 3) + NumberField(v[2], 3) + NumberField(v[3], 3) +
             NumberField(v[4], 2);
    case ElementKind::kCircle:
      return "14" + NumberField(v[0], 3) + NumberField(v[1], 3) + NumberField(v[2], 3) + NumberField(v[3], 2);
    case ElementKind::kNothing:
    case ElementKind::kNoop:
    case ElementKind::kSparkler: break;
  }
  return {};
}

bool FitsElementLine(const Element& e) {
  // The digits of v[0], v[1], ... in the coded line; 0 where the line has
  // no such column, -4 for a signed origin.
  using Widths = std::array<int, 7>;
  Widths w{};
  bool named = false;
  switch (e.kind) {
    case ElementKind::kPaint: w = {3, 3, 2}; break;
    case ElementKind::kSmallPanel:
    case ElementKind::kFramedPanel: w = {3, 3, 3, 3, 3, 2, 2}; break;
    case ElementKind::kShadowPanel:
    case ElementKind::kBevelPanel: w = {3, 3, 3, 3, 3}; break;
    case ElementKind::kIcon: w = {3, 3}, named = true; break;
    case ElementKind::kPcxPicture:
    case ElementKind::kGifPicture: w = {3, 3, 3, 3, -4, -4, 1}, named = true; break;
    case ElementKind::kMusic: w = {1, 1, 1}, named = true; break;
    case ElementKind::kText:
      // Reading stops at the first end mark, so one inside the text would cut it short and shift
      // its numbers.
      if (e.name.find(kTextEnd) != std::string::npos) return false;
      w = {3, 3, 2};
      break;
    case ElementKind::kLine: w = {3, 3, 3, 3, 2}; break;
    case ElementKind::kCircle: w = {3, 3, 3, 2}; break;
    case ElementKind::kNothing:
    case ElementKind::kNoop:
    case ElementKind::kSparkler: return false;
  }
  // A text is exempt from the limit because its columns are counted from the end mark, not from
  // the line start.
  if (named && e.name.size() > 8) return false;
  for (size_t i = 0; i < w.size(); ++i) {
    const int v = e.v[i];
    // Width 1 admits 0 to 9, width 2 up to 99 and width 3 up to 999. Slots of width 0 pass
    // unchecked.
    if (w[i] == -4 ? (v < -999 || v > 999) : w[i] > 0 && (v < 0 || v >= (w[i] == 1 ? 10 : w[i] == 2 ? 100 : 1000)))
      return false;
  }
  return true;
}

std::string SparklerLine(int16_t x, int16_t y) { return "SET SPARKLER(" + STR(x) + "," + STR(y) + ")"; }

void PADFIELD(std::string& text, const std::string& fill, int16_t side, int16_t width) {
  // Only blanks are trimmed, and that happens before the checks below, so it takes effect even
  // when no padding follows.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
  } else {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, first);
  }
  // These checks must come before the subtraction: a negative width or a text already longer than
  // the width would wrap around to a huge unsigned count.
  if (fill.empty() || (side != 0 && side != 1) || width <= 0 || text.size() >= size_t(width)) return;
  const std::string pad(size_t(width) - text.size(), fill[0]);
  text = side == 1 ? text + pad : pad + text;
}

}  // namespace qvx
