// Element lines: what each code and source form reads as, and that each is
// drawn by the routine it names; PADFIELD.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "panel_runtime/element_lines.h"
#include "panel_runtime/render.h"
#include "runtime_rig.h"
#include "toolbox/buttons.h"
#include "toolbox/fill.h"
#include "toolbox/text.h"

namespace qvx {

// GoogleTest calls this to show an element in a failed comparison. It finds the function through
// the argument's namespace, so it has to stay directly in qvx: moved into the unnamed namespace
// below, it would no longer be found and a failure would print something far less readable. The
// kind comes out as its number, to be looked up in ElementKind.
void PrintTo(const Element& e, std::ostream* os) {
  *os << "{kind " << int(e.kind) << (e.source_form ? " source" : " coded") << ", v";
  // The whole array is printed, unused slots included, so a value that was read into a slot too
  // far shows up in the message.
  for (int16_t v : e.v) *os << ' ' << v;
  *os << ", \"" << e.name << "\"}";
}

namespace {

using K = ElementKind;

// Builds the expected element for the tables below. Slots of `v` that are not given are zero:
// {100, 200, 4} stands for 100, 200, 4, 0, 0, 0, 0, and a short line such as "0210" can be written
// as just {10}. The values go in the order the drawing routine takes them, not the order of the
// columns: the icon line holds 183 before 480, but its element is {480, 183}.
Element E(K kind, bool source, std::array<int16_t, 7> v = {}, std::string name = {}) {
  Element e;
  e.kind = kind;
  // The form is part of what is expected. A coded line and a source line with the same values are
  // told apart by this flag alone.
  e.source_form = source;
  e.v = v;
  e.name = std::move(name);
  return e;
}

// Kept as a string of its own, because a hex escape takes in the hex digits that follow it:
// written as one literal with the "100" of the x column, it would no longer be the single byte BA.
const std::string kMark = "\xBA";  // the end of a code-12 text

// Pins the reader row by row, odd results included, so a change to how a line is cut shows here
// first. A coded line is cut by column: "01100200 4" is code 01, then 100, 200 and " 4". A line
// that is not recognised gives kNothing with no values, while NOOP and SET SPARKLER( have kinds of
// their own although they draw nothing either.
TEST(ElementLine, ReadsEveryCodeAndSourceForm) {
  struct Case {
    const char* label;
    // The pieces of a coded line stand as separate literals to show its columns; the compiler
    // joins them, so "02" "034" "005" reaches the reader as "02034005".
    std::string line;
    Element want;
  } cases[] = {
      // Paint fills.
      {"01", "01100200 4", E(K::kPaint, false, {100, 200, 4})},
      {"PAINT", "PAINT ( 100, 200), 4", E(K::kPaint, true, {100, 200, 4})},
      {"PAINT, two-digit colour, one-digit x", "PAINT ( 7, 200), 12", E(K::kPaint, true, {7, 200, 12})},
      // Panels: coded columns and the CALL forms found by commas.
      {"02", "02" "034" "005" "342" "635" "008" "07" "00", E(K::kSmallPanel, false, {34, 5, 342, 635, 8, 7, 0})},
      {"CALL SMLPANEL", "CALL SMLPANEL( 34, 5, 342, 635, 8, 7, 0)",
       E(K::kSmallPanel, true, {34, 5, 342, 635, 8, 7, 0})},
      {"CALL SMLPANEL, checker code", "CALL SMLPANEL( 100, 200, 300, 400, 153, 15, 0)",
       E(K::kSmallPanel, true, {100, 200, 300, 400, 153, 15, 0})},
      {"03", "03" "010" "010" "100" "200" "009" "07" "00", E(K::kFramedPanel, false, {10, 10, 100, 200, 9, 7, 0})},
      {"CALL BIGPANEL", "CALL BIGPANEL( 10, 10, 100, 200, 9, 7, 0)",
       E(K::kFramedPanel, true, {10, 10, 100, 200, 9, 7, 0})},
      // Its last value is the last two characters: "12)" gives 2.
      {"CALL BIGPANEL, two-digit c2", "CALL BIGPANEL( 10, 10, 100, 200, 9, 7, 12)",
       E(K::kFramedPanel, true, {10, 10, 100, 200, 9, 7, 2})},
      {"04", "04" "050" "060" "150" "260" "020", E(K::kShadowPanel, false, {50, 60, 150, 260, 20})},
      {"CALL SHADPANL", "CALL SHADPANL( 50, 60, 150, 260, 20)", E(K::kShadowPanel, true, {50, 60, 150, 260, 20})},
      // The three characters after the last comma: " 15" of " 153)".
      {"CALL SHADPANL, three-digit code", "CALL SHADPANL( 50, 60, 150, 260, 153)",
       E(K::kShadowPanel, true, {50, 60, 150, 260, 15})},
      {"05", "05" "050" "060" "150" "260" "003", E(K::kBevelPanel, false, {50, 60, 150, 260, 3})},
      {"CALL BEVLPANL", "CALL BEVLPANL( 50, 60, 150, 260, 3)", E(K::kBevelPanel, true, {50, 60, 150, 260, 3})},
      {"CALL OUTPANEL", "CALL OUTPANEL( 20, 30, 40, 50, 12)", E(K::kSmallPanel, true, {20, 30, 40, 50, 12, 1, 1})},
      {"CALL ZONEPANL", "CALL ZONEPANL( 20, 30, 40, 50, 4)", E(K::kSmallPanel, true, {20, 30, 40, 50, 4, 4, 4})},
      // Icons, pictures, music.
      {"08", "08" "KWZICON1" "183" "480", E(K::kIcon, false, {480, 183}, "KWZICON1")},
      {"08, short name", "08" "SUN     " "050" "100", E(K::kIcon, false, {100, 50}, "SUN")},
      {"09", "09" "PICTURE " "010" "020" "300" "200" "0005" "-012" "0",
       E(K::kPcxPicture, false, {10, 20, 300, 200, 5, -12, 0}, "PICTURE")},
      {"10", "10" "SKY     " "006" "035" "634" "341" "0000" "0035" "3",
       E(K::kGifPicture, false, {6, 35, 634, 341, 0, 35, 3}, "SKY")},
      {"11", "11" "QUORZONE" "010", E(K::kMusic, false, {0, 1, 0}, "QUORZONE")},
      // Texts.
      {"12", "12" "Hello" + kMark + "100" "050" "15", E(K::kText, false, {100, 50, 15}, "Hello")},
      {"12, blanks kept", "12" "  A B " + kMark + "007" "300" "04", E(K::kText, false, {7, 300, 4}, "  A B ")},
      {"12 without its mark", "12Hello100050", E(K::kNothing, false)},
      {"CALL PUTTXT", "CALL PUTTXT(\"Hello, world\", 100, 50, 15)",
       E(K::kText, true, {100, 50, 15}, "Hello, world")},
      {"CALL PUTTXT, one character", "CALL PUTTXT(\"A\", 10, 20, 3)", E(K::kText, true, {10, 20, 3}, "A")},
      // The closing quote is searched from 2 after the opening one: an empty
      // text finds none, and the values slide.
      {"CALL PUTTXT, empty text", "CALL PUTTXT(\"\", 10, 20, 3)", E(K::kText, true, {0, 10, 20}, "")},
      // Lines and circles.
      {"13", "13" "010" "020" "300" "200" "14", E(K::kLine, false, {10, 20, 300, 200, 14})},
      {"LINE", "LINE ( 10, 20)-( 300, 200), 14", E(K::kLine, true, {10, 20, 300, 200, 14})},
      {"LINE, negative x1", "LINE (-5, 20)-( 300, 200), 1", E(K::kLine, true, {-5, 20, 300, 200, 1})},
      {"14", "14" "320" "175" "050" "15", E(K::kCircle, false, {320, 175, 50, 15})},
      {"Circle (", "Circle ( 320, 175), 50, 15", E(K::kCircle, true, {320, 175, 50, 15})},
      // Lines that draw nothing.
      {"NOOP", "NOOP", E(K::kNoop, false)},
      {"SET SPARKLER(", "SET SPARKLER( 320, 200)", E(K::kSparkler, false)},
      {"CALL ZONEPANEL, nine letters", "CALL ZONEPANEL( 20, 30, 40, 50, 4)", E(K::kNothing, false)},
      {"CALL EDITPCX", "CALL EDITPCX(\"A.PCX\", 0, 0, 100, 100)", E(K::kNothing, false)},
      {"CALL PUTICON", "CALL PUTICON( 10, 10, \"SUN\")", E(K::kNothing, false)},
      {"CALL PLAYMOD", "CALL PLAYMOD(\"QUORZONE\", 1, 0, 0)", E(K::kNothing, false)},
      {"CALL LOADGIF", "CALL LOADGIF(\"SKY.GIF\")", E(K::kNothing, false)},
      {"circle in small letters", "circle ( 320, 175), 50, 15", E(K::kNothing, false)},
      {"CIRCLE in capitals", "CIRCLE ( 320, 175), 50, 15", E(K::kNothing, false)},
      {"code 06", "06100200 4", E(K::kNothing, false)},
      {"code 07", "07100200 4", E(K::kNothing, false)},
      {"empty", "", E(K::kNothing, false)},
      {"one character", "0", E(K::kNothing, false)},
      // The numeric fields: blanks skipped (inside the digits too), a sign,
      // nothing gives 0, halves to the even neighbour, short lines.
      {"blanks", "01 10 20 4", E(K::kPaint, false, {10, 20, 4})},
      {"blanks inside digits", "01" "1 2" "034" " 5", E(K::kPaint, false, {12, 34, 5})},
      {"no numbers", "01abcdefgh", E(K::kPaint, false, {0, 0, 0})},
      {"halves to even", "01" "2.5" "3.5" "-3", E(K::kPaint, false, {2, 4, -3})},
      {"short coded line", "0210", E(K::kSmallPanel, false, {10})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // EXPECT rather than ASSERT, so that one bad row does not hide the rows after it; the trace
    // label tells which row failed.
    EXPECT_EQ(ReadElementLine(c.line), c.want) << c.line;
  }
}

// A requester (render mode 1) draws each line exactly as the routine it names.
TEST(ElementLine, DrawsWithTheRoutineItNames) {
  // Both screens start with a white box outline, so that fills have a border.
  auto background = [](Toolbox& t) { t.m.gfx.Line(200, 100, 400, 200, 15, LineKind::kBox); };
  using Draw = std::function<void(Toolbox&)>;
  // Here the expected result is a drawing, not an element: `want` makes the direct call with the
  // values written out by hand, so a wrong value or a wrong routine shows up as a difference in
  // pixels.
  struct Case {
    const char* label;
    std::string line;
    // An empty function means the line must leave the background as it was. That covers ignored
    // lines and also paint lines that read properly but name colour 16 or 17.
    Draw want;
  } cases[] = {
      {"01: a plain flood fill", "01300150 4", [](Toolbox& t) { t.m.gfx.Paint(300, 150, 4, 4); }},
      {"PAINT", "PAINT ( 300, 150), 4", [](Toolbox& t) { t.m.gfx.Paint(300, 150, 4, 4); }},
      {"02", "02" "034" "005" "342" "635" "008" "07" "00", [](Toolbox& t) { SMLPANEL(t, 34, 5, 342, 635, 8, 7, 0); }},
      {"CALL SMLPANEL", "CALL SMLPANEL( 50, 60, 150, 260, 40, 15, 0)",
       [](Toolbox& t) { SMLPANEL(t, 50, 60, 150, 260, 40, 15, 0); }},
      {"03", "03" "010" "010" "100" "200" "009" "07" "00", [](Toolbox& t) { BIGPANEL(t, 10, 10, 100, 200, 9, 7, 0); }},
      {"CALL BIGPANEL", "CALL BIGPANEL( 10, 10, 100, 200, 9, 7, 0)",
       [](Toolbox& t) { BIGPANEL(t, 10, 10, 100, 200, 9, 7, 0); }},
      {"04", "04" "050" "060" "150" "260" "002", [](Toolbox& t) { SHADPANL(t, 50, 60, 150, 260, 2); }},
      {"CALL SHADPANL", "CALL SHADPANL( 50, 60, 150, 260, 2)", [](Toolbox& t) { SHADPANL(t, 50, 60, 150, 260, 2); }},
      {"05", "05" "050" "060" "150" "260" "003", [](Toolbox& t) { BEVLPANL(t, 50, 60, 150, 260, 3); }},
      {"CALL BEVLPANL", "CALL BEVLPANL( 50, 60, 150, 260, 3)", [](Toolbox& t) { BEVLPANL(t, 50, 60, 150, 260, 3); }},
      {"CALL OUTPANEL", "CALL OUTPANEL( 20, 30, 40, 50, 12)", [](Toolbox& t) { SMLPANEL(t, 20, 30, 40, 50, 12, 1, 1); }},
      {"CALL ZONEPANL", "CALL ZONEPANL( 20, 30, 40, 50, 4)", [](Toolbox& t) { SMLPANEL(t, 20, 30, 40, 50, 4, 4, 4); }},
      {"08", "08" "KWZICON1" "183" "480", [](Toolbox& t) { PUTICON(t, 480, 183, "KWZICON1"); }},
      {"12", "12" "Hello" + kMark + "100" "050" "15", [](Toolbox& t) { PUTTXT(t, "Hello", 100, 50, 15); }},
      {"CALL PUTTXT", "CALL PUTTXT(\"Hello\", 100, 50, 15)", [](Toolbox& t) { PUTTXT(t, "Hello", 100, 50, 15); }},
      {"13", "13" "010" "020" "300" "200" "14", [](Toolbox& t) { t.m.gfx.Line(10, 20, 300, 200, 14); }},
      {"LINE", "LINE ( 10, 20)-( 300, 200), 14", [](Toolbox& t) { t.m.gfx.Line(10, 20, 300, 200, 14); }},
      {"14", "14" "320" "175" "050" "13", [](Toolbox& t) { t.m.gfx.Circle(320, 175, 50, 13); }},
      {"Circle (", "Circle ( 320, 175), 50, 13", [](Toolbox& t) { t.m.gfx.Circle(320, 175, 50, 13); }},
      {"CALL ZONEPANEL: nothing", "CALL ZONEPANEL( 20, 30, 40, 50, 4)", [](Toolbox&) {}},
      {"CALL EDITPCX: nothing", "CALL EDITPCX(\"A.PCX\", 0, 0, 100, 100)", [](Toolbox&) {}},
      {"paint colour 16: nothing", "0130015016", [](Toolbox&) {}},
      {"PAINT colour 17: nothing", "PAINT ( 300, 150), 17", [](Toolbox&) {}},
  };
  // An icon for the code-08 line: colour 12 over its whole 50 x 40.
  std::string icon = std::string("\xFD\x00\xA0\x00\x00\x6B\x04", 7) + std::string("\x32\x00\x28\x00", 4);
  // A row of 50 pixels takes 7 bytes in one bit plane, so 28 bytes for the four planes. The first
  // two planes are clear and the last two set, which gives 4 + 8 = colour 12. The runs are built
  // by count because a plain literal would end at its first zero byte.
  for (int row = 0; row < 40; ++row) icon += std::string(14, '\0') + std::string(14, '\xFF');
  // With these 7 bytes the data is 4 bytes of size, 40 rows of 28 and 7 more, 1131 in all, which
  // is the 0x046B at the end of the header. A change to the icon's size has to change both.
  icon += std::string(7, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Two fresh rigs for each row, so nothing drawn by an earlier row is left on either screen.
    // `got` draws through the run-time, `want` by the direct call.
    test::RuntimeRig got, want;
    got.Write("KWZICON1.ICO", icon);
    // The reference needs the icon file too, since its PUTICON call also asks for the icon by
    // name.
    want.Write("KWZICON1.ICO", icon);
    // Both screens must get the same background before anything else is drawn; after that, a
    // difference can only come from the line under test.
    background(got.t());
    background(want.t());
    // The line has to be in the run-time's list before SHOWPANL runs, as SHOWPANL is given only
    // the run-time and the mode.
    got.RequesterElements({c.line});
    SHOWPANL(got.rt(), 1);
    c.want(want.t());
    // FirstDifference gives an empty text for equal screens. Comparing its text, not the screens
    // themselves, keeps a failure message down to the first place where they part.
    EXPECT_EQ(test::FirstDifference(got.Screen(), want.Screen()), "") << c.line;
  }
}

// Numbers are written with leading zeros to the width of their column, so {320, 200, 4} becomes
// 01, 320, 200, 04. Picture origins take 4 columns with the sign always written: -6 is "-006" and
// 35 is "+035". In a picture line they start at position 22, after 2 characters of code, 8 of name
// and four window values of 3, which is where the check of the range's edge below cuts.
TEST(ElementLine, WriterRoundTrips) {
  // Each coded line as the designer writes it: its exact text and length,
  // and the element it reads back as.
  struct Case {
    const char* label;
    // Both the writer's input and what the reader must give back, so it has to be a coded element
    // whose values fit their columns. The name stands without its padding: "MOON" is written as
    // "MOON    " and read as "MOON" again.
    Element e;
    std::string line;
  } cases[] = {
      {"paint", E(K::kPaint, false, {320, 200, 4}), "0132020004"},
      {"small panel", E(K::kSmallPanel, false, {34, 5, 342, 635, 8, 7, 0}), "020340053426350080700"},
      {"framed panel", E(K::kFramedPanel, false, {105, 106, 145, 194, 123, 0, 7}), "031051061451941230007"},
      {"shadow panel", E(K::kShadowPanel, false, {50, 60, 70, 80, 153}), "0405006007008015" "3"},
      {"bevel panel", E(K::kBevelPanel, false, {1, 2, 3, 4, 5}), "05001002003004005"},
      {"icon: y before x", E(K::kIcon, false, {100, 40}, "KWZICON1"), "08KWZICON1040100"},
      {"icon: short name padded", E(K::kIcon, false, {7, 8}, "MOON"), "08MOON    008007"},
      {"PCX with signed origins", E(K::kPcxPicture, false, {6, 35, 634, 341, -6, 35, 3}, "SUNSET"),
       "09SUNSET  006035634341-006+0353"},
      {"GIF", E(K::kGifPicture, false, {6, 35, 634, 341, 0, 35, 0}, "PLANET"), "10PLANET  006035634341+000+0350"},
      {"music", E(K::kMusic, false, {1, 0, 0}, "QUORZONE"), "11QUORZONE100"},
      {"text", E(K::kText, false, {45, 60, 15}, "Hello, board"), "12Hello, board" + kMark + "04506015"},
      {"line", E(K::kLine, false, {6, 35, 634, 341, 12}), "1300603563434112"},
      {"circle", E(K::kCircle, false, {320, 180, 50, 14}), "1432018005014"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(WriteElementLine(c.e), c.line);
    // Reads the line from the table, not the writer's output, so reader and writer are tested
    // apart and an error in one cannot cancel out an error in the other.
    EXPECT_EQ(ReadElementLine(c.line), c.e);
  }
  // Origins beyond what 4 columns hold stay at the edge of the range.
  EXPECT_EQ(WriteElementLine(E(K::kGifPicture, false, {0, 0, 0, 0, -1200, 1500, 0}, "X")).substr(22, 8), "-999+999");
  // Lines that have no coded form.
  EXPECT_EQ(WriteElementLine(E(K::kNoop, false)), "");
  // An empty text is the writer's answer for a kind without a coded form; the line for a sparkler
  // comes from SparklerLine instead.
  EXPECT_EQ(WriteElementLine(E(K::kSparkler, false)), "");
  EXPECT_EQ(SparklerLine(320, 200), "SET SPARKLER( 320, 200)");
  // Only the kind is compared: the reader's table above expects this line to give no values, so
  // 320 and 200 do not come back in `v`.
  EXPECT_EQ(ReadElementLine(SparklerLine(320, 200)).kind, K::kSparkler);
}

// What a writer checks before it writes a line whose values must not be
// clamped or shifted into the next columns.
TEST(ElementLine, FitsOnlyWhatItsColumnsHold) {
  // Each refused row breaks one limit: a name over 8 characters, a plain number below 0 or above
  // 999, an origin outside -999 to 999, a colour of 3 digits, a flag of 2, or a text that holds
  // its own end mark. The rows at the edges, such as 999 and -999, make sure that the limits
  // themselves are still accepted.
  struct Case {
    const char* label;
    Element e;
    bool fits;
  } cases[] = {
      {"picture at the edges", E(K::kPcxPicture, false, {0, 0, 999, 999, -999, 999, 3}, "ABCDEFGH"), true},
      {"origin below -999", E(K::kGifPicture, false, {6, 35, 634, 341, -1000, 0, 0}, "X"), false},
      {"origin above +999", E(K::kGifPicture, false, {6, 35, 634, 341, 0, 1000, 0}, "X"), false},
      {"name of 9", E(K::kPcxPicture, false, {6, 35, 634, 341, 0, 35, 3}, "ABCDEFGHI"), false},
      {"icon name of 9", E(K::kIcon, false, {6, 35}, "ABCDEFGHI"), false},
      {"icon x of 4 digits", E(K::kIcon, false, {1000, 35}, "A"), false},
      {"music flag 2 digits", E(K::kMusic, false, {10, 0, 0}, "T"), false},
      {"music flags", E(K::kMusic, false, {1, 1, 1}, "QUORZONE"), true},
      {"negative window", E(K::kPcxPicture, false, {-1, 35, 634, 341, 0, 35, 0}, "X"), false},
      {"colour of 3 digits", E(K::kLine, false, {1, 2, 3, 4, 100}), false},
      {"text with its end mark", E(K::kText, false, {1, 2, 3}, "a\xBA" "b"), false},
      {"text", E(K::kText, false, {1, 2, 15}, "ab"), true},
      {"no coded form", E(K::kNoop, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FitsElementLine(c.e), c.fits);
    // Only elements that fit are written and read back, since for these nothing may be lost on the
    // way. The others would not survive it: an origin of -1000, for one, would be held at -999.
    if (c.fits) {
      EXPECT_EQ(ReadElementLine(WriteElementLine(c.e)), c.e);
    }
  }
}

// PADFIELD trims the blanks at both ends first and measures the width afterwards: " 42 " becomes
// "42", lacks one character of 3 and ends as "042". Text that is already as long as the width or
// longer is never cut.
TEST(Padfield, TrimsThenPadsOnTheSideAsked) {
  struct Case {
    const char* label;
    std::string text, fill;
    // Side 0 pads on the left and 1 on the right; the row with side 2 gets no padding, only the
    // trimming. Swapping the two numbers would still compile, as both are int16_t.
    int16_t side, width;
    std::string want;
  } cases[] = {
      {"number between blanks", " 42 ", "0", 0, 3, "042"},
      {"name", "ab", " ", 1, 4, "ab  "},
      {"longer than the width stays", "12345", "0", 0, 3, "12345"},
      {"exactly the width", "007", "0", 0, 3, "007"},
      {"pad is the first character of fill", "7", "0x", 0, 3, "007"},
      {"pad on the right", "7", "*", 1, 3, "7**"},
      {"other side: trimming only", "  7  ", "0", 2, 5, "7"},
      {"inner blanks kept", " a b ", ".", 1, 6, "a b..."},
      {"blanks only", "    ", "0", 0, 3, "000"},
      {"empty fill: trimming only", " 7 ", "", 0, 3, "7"},
      {"width 0", " 7 ", "0", 0, 0, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // PADFIELD changes its argument in place, so it gets a copy; the table's rows are const here.
    std::string text = c.text;
    PADFIELD(text, c.fill, c.side, c.width);
    EXPECT_EQ(text, c.want);
  }
}

}  // namespace
}  // namespace qvx
