// The generated ROM glyph tables, and the PSF reader and code page 437
// mapping that the font converter builds them with.
#include "platform/fonts/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tools/psf2cp437/cp437.h"
#include "tools/psf2cp437/psf.h"

namespace qvx {
namespace {

struct Table {
  const char* label;
  const uint8_t* bytes;
  int height;
  std::span<const uint8_t> Glyph(int code) const { return {bytes + code * height, size_t(height)}; }
};
const Table kTables[] = {{"8x8", kBiosFont8x8, 8}, {"8x14", kTextFont8x14, 14}};

bool Pixel(std::span<const uint8_t> g, int row, int col) { return g[row] & (0x80 >> col); }
int PixelsInRow(std::span<const uint8_t> g, int row) { return __builtin_popcount(g[row]); }

// Runs of set pixels along one edge of a cell: 1 where a single line leaves
// the cell, 2 where a double line does.
enum class Edge { kTop, kBottom, kLeft, kRight };
std::vector<int> EdgePixels(std::span<const uint8_t> g, Edge edge) {
  const int h = static_cast<int>(g.size());
  std::vector<int> on;
  if (edge == Edge::kTop || edge == Edge::kBottom) {
    const int row = edge == Edge::kTop ? 0 : h - 1;
    for (int c = 0; c < 8; ++c) on.push_back(Pixel(g, row, c));
  } else {
    const int col = edge == Edge::kLeft ? 0 : 7;
    for (int r = 0; r < h; ++r) on.push_back(Pixel(g, r, col));
  }
  return on;
}
int Runs(const std::vector<int>& on) {
  int runs = 0;
  for (size_t i = 0; i < on.size(); ++i)
    if (on[i] && (i == 0 || !on[i - 1])) ++runs;
  return runs;
}

TEST(Fonts, BlankCodesAreEmptyAndFullBlockIsFull) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    for (int code : {0x00, 0x20, 0xFF}) {
      SCOPED_TRACE(code);
      for (uint8_t row : t.Glyph(code)) EXPECT_EQ(row, 0);
    }
    for (uint8_t row : t.Glyph(0xDB)) EXPECT_EQ(row, 0xFF);
  }
}

TEST(Fonts, EveryVisibleCodeHasItsOwnNonEmptyGlyph) {
  // Catches holes in the font and stand-ins such as a single-line corner
  // for a double one, or an arrow for a triangle.
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    std::set<std::vector<uint8_t>> seen;
    for (int code = 1; code < 0xFF; ++code) {
      if (code == 0x20) continue;
      SCOPED_TRACE(code);
      const auto g = t.Glyph(code);
      std::vector<uint8_t> bits(g.begin(), g.end());
      EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](uint8_t b) { return b != 0; }));
      EXPECT_TRUE(seen.insert(bits).second) << "same bitmap as an earlier code";
    }
  }
}

TEST(Fonts, LettersHaveTheirShape) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    const auto a = t.Glyph('A');
    int top = 0;
    while (a[top] == 0) ++top;
    EXPECT_LE(PixelsInRow(a, top), 3) << "A comes to a point";
    EXPECT_EQ(a[t.height - 1], 0) << "A stands on the baseline, not the cell's last row";
    bool crossbar = false;
    for (int r = top + 2; r < t.height; ++r) crossbar |= PixelsInRow(a, r) >= 5;
    EXPECT_TRUE(crossbar);
    // Both legs reach the bottom of the letter.
    int bottom = t.height - 1;
    while (a[bottom] == 0) --bottom;
    EXPECT_TRUE(Pixel(a, bottom, 0) || Pixel(a, bottom, 1));
    EXPECT_TRUE(Pixel(a, bottom, 5) || Pixel(a, bottom, 6));

    // '?' is a hook, a blank row, then the dot.
    const auto q = t.Glyph('?');
    int last = t.height - 1;
    while (q[last] == 0) --last;
    int gap = last;
    while (gap > 0 && q[gap] != 0) --gap;
    EXPECT_GT(gap, 0);
    EXPECT_NE(q[gap - 1], 0) << "the hook sits right above the gap";
    EXPECT_LE(PixelsInRow(q, last), 2) << "the dot is small";
    EXPECT_GE(PixelsInRow(q, 0) + PixelsInRow(q, 1) + PixelsInRow(q, 2), 4) << "the hook is at the top";
  }
}

TEST(Fonts, BoxDrawingLinesLeaveTheCellWhereTheyShould) {
  // Arms of each code B3h..DAh: up, down, left, right; 0 none, 1 single, 2 double.
  static const char* const kArms[] = {
      "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // │┤╡╢╖╕╣║
      "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // ╗╝╜╛┐└┴┬
      "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // ├─┼╞╟╚╔╩
      "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // ╦╠═╬╧╨╤╥
      "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // ╙╘╒╓╫╪┘┌
  };
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    for (int code = 0xB3; code <= 0xDA; ++code) {
      SCOPED_TRACE(code);
      const char* arms = kArms[code - 0xB3];
      const auto g = t.Glyph(code);
      EXPECT_EQ(Runs(EdgePixels(g, Edge::kTop)), arms[0] - '0');
      EXPECT_EQ(Runs(EdgePixels(g, Edge::kBottom)), arms[1] - '0');
      EXPECT_EQ(Runs(EdgePixels(g, Edge::kLeft)), arms[2] - '0');
      EXPECT_EQ(Runs(EdgePixels(g, Edge::kRight)), arms[3] - '0');
    }
  }
}

TEST(Fonts, FramePiecesJoinWithoutSteps) {
  // The double frame with a single divider: each pair must meet pixel for
  // pixel across the shared edge.
  struct Join {
    uint8_t first, second;
    bool side_by_side;
  } joins[] = {
      {0xC9, 0xCD, true},  {0xCD, 0xCD, true},  {0xCD, 0xBB, true},  {0xC8, 0xCD, true},
      {0xCD, 0xBC, true},  {0xC7, 0xC4, true},  {0xC4, 0xC4, true},  {0xC4, 0xB6, true},
      {0xC9, 0xBA, false}, {0xBA, 0xBA, false}, {0xBA, 0xC7, false}, {0xC7, 0xBA, false},
      {0xBA, 0xC8, false}, {0xBB, 0xBA, false}, {0xBA, 0xB6, false}, {0xB6, 0xBA, false},
      {0xBA, 0xBC, false}, {0xDA, 0xB3, false}, {0xDA, 0xC4, true},
  };
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    for (const Join& j : joins) {
      SCOPED_TRACE(testing::Message() << std::hex << int(j.first) << " then " << int(j.second));
      const auto a = EdgePixels(t.Glyph(j.first), j.side_by_side ? Edge::kRight : Edge::kBottom);
      const auto b = EdgePixels(t.Glyph(j.second), j.side_by_side ? Edge::kLeft : Edge::kTop);
      EXPECT_GT(Runs(a), 0);
      EXPECT_EQ(a, b);
    }
  }
}

TEST(Fonts, DoubleCornerHasInnerAndOuterStroke) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.label);
    const auto g = t.Glyph(0xC9);  // ╔
    int outer = 0;
    while (g[outer] == 0) ++outer;
    // The outer stroke turns first and runs to the right edge; the inner one
    // starts further right, two rows lower.
    EXPECT_TRUE(Pixel(g, outer, 7));
    EXPECT_TRUE(Pixel(g, outer + 2, 7));
    EXPECT_EQ(g[outer + 1] & 0x0F, 0) << "gap between the two horizontal strokes";
    EXPECT_FALSE(Pixel(g, outer + 2, 4)) << "the inner corner leaves the gap column open";
  }
}

// ---------------------------------------------------------------------------
// PSF reader on tiny hand-built files.

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutUtf8(std::vector<uint8_t>& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// PSF1, 256 glyphs of 2 rows; glyph g's rows are g and ~g. Table: glyph g
// shows code point g, glyph 41h also 391h (Alpha) and the sequence A + 301h.
std::vector<uint8_t> TinyPsf1() {
  std::vector<uint8_t> b = {0x36, 0x04, 0x06, 2};  // magic, mode table+seq, 2 rows
  for (int g = 0; g < 256; ++g) {
    b.push_back(uint8_t(g));
    b.push_back(uint8_t(~g));
  }
  for (int g = 0; g < 256; ++g) {
    Put16(b, g == 0 ? 0x263A : g);  // nothing maps to NUL
    if (g == 0x41) {
      Put16(b, 0x391);
      Put16(b, 0xFFFE);
      Put16(b, 0x41);
      Put16(b, 0x301);
    }
    Put16(b, 0xFFFF);
  }
  return b;
}

// PSF2, 3 glyphs 10 x 2 (2 bytes a row), header padded to 36 bytes.
std::vector<uint8_t> TinyPsf2() {
  std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
  Put32(b, 0);   // version
  Put32(b, 36);  // header size
  Put32(b, 1);   // flags: unicode table
  Put32(b, 3);   // glyphs
  Put32(b, 4);   // bytes per glyph
  Put32(b, 2);   // height
  Put32(b, 10);  // width
  Put32(b, 0xDEADBEEF);  // padding the header size skips
  for (int i = 0; i < 12; ++i) b.push_back(uint8_t(0x10 + i));
  PutUtf8(b, "A\xE2\x95\x94");  // A ╔
  b.push_back(0xFF);
  b.push_back(0xFF);  // glyph 1: no entry
  PutUtf8(b, "\xF0\x9F\x99\x82");  // U+1F642
  b.push_back(0xFE);
  PutUtf8(b, "e\xCC\x81");  // e + 301h
  b.push_back(0xFE);
  PutUtf8(b, "i\xCC\x81");
  b.push_back(0xFF);
  return b;
}

TEST(Fonts, ReadsPsf1WithTableAndSequence) {
  PsfFont font;
  ASSERT_EQ(ReadPsf(TinyPsf1(), font), PsfError::kNone);
  EXPECT_EQ(font.version, 1);
  EXPECT_EQ(font.width, 8u);
  EXPECT_EQ(font.height, 2u);
  EXPECT_EQ(font.glyph_count, 256u);
  ASSERT_EQ(font.bitmaps.size(), 512u);
  EXPECT_EQ(font.Glyph(0x41)[0], 0x41);
  EXPECT_EQ(font.Glyph(0x41)[1], 0xBE);
  EXPECT_EQ(font.code_points[0x41], (std::vector<char32_t>{0x41, 0x391}));
  ASSERT_EQ(font.sequences[0x41].size(), 1u);
  EXPECT_EQ(font.sequences[0x41][0], U"A\u0301");
  EXPECT_EQ(font.code_points[0xFF], (std::vector<char32_t>{0xFF}));
}

TEST(Fonts, ReadsPsf2WithPaddedHeaderAndUtf8Table) {
  PsfFont font;
  ASSERT_EQ(ReadPsf(TinyPsf2(), font), PsfError::kNone);
  EXPECT_EQ(font.version, 2);
  EXPECT_EQ(font.width, 10u);
  EXPECT_EQ(font.bytes_per_row, 2u);
  EXPECT_EQ(font.glyph_count, 3u);
  EXPECT_EQ(font.Glyph(2)[0], 0x18);
  EXPECT_EQ(font.code_points[0], (std::vector<char32_t>{U'A', 0x2554}));
  EXPECT_TRUE(font.code_points[1].empty());
  EXPECT_EQ(font.code_points[2], (std::vector<char32_t>{0x1F642}));
  EXPECT_EQ(font.sequences[2], (std::vector<std::u32string>{U"e\u0301", U"i\u0301"}));
}

TEST(Fonts, EveryTruncationIsRefused) {
  // The converter reads whole files; a cut anywhere must be an error, never
  // a read past the end (the sanitizer build watches).
  for (const auto& whole : {TinyPsf1(), TinyPsf2()}) {
    for (size_t n = 0; n < whole.size(); ++n) {
      SCOPED_TRACE(n);
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
      PsfFont font;
      EXPECT_NE(ReadPsf(cut, font), PsfError::kNone);
      EXPECT_TRUE(font.bitmaps.empty());
      EXPECT_TRUE(font.code_points.empty());
    }
  }
}

TEST(Fonts, HostileHeadersAndTablesGetNamedErrors) {
  const auto psf1 = [](uint8_t mode, uint8_t rows) {
    std::vector<uint8_t> b = {0x36, 0x04, mode, rows};
    b.resize(4 + 256 * size_t{rows});
    return b;
  };
  const auto psf2 = [](uint32_t header, uint32_t flags, uint32_t count, uint32_t per_glyph, uint32_t h, uint32_t w,
                       uint32_t version = 0) {
    std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t v : {version, header, flags, count, per_glyph, h, w}) Put32(b, v);
    b.resize(64);  // a little body
    return b;
  };
  auto psf1_table = [](std::initializer_list<uint16_t> entries) {
    std::vector<uint8_t> b = {0x36, 0x04, 0x02, 1};
    b.resize(4 + 256);
    for (int g = 0; g < 255; ++g) Put16(b, 0xFFFF);
    for (uint16_t e : entries) Put16(b, e);
    return b;
  };
  auto psf2_table = [](const char* entry) {
    std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86};
    for (uint32_t v : {0u, 32u, 1u, 1u, 1u, 1u, 8u}) Put32(b, v);
    b.push_back(0x81);  // the one glyph
    PutUtf8(b, entry);
    return b;
  };
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    PsfError expected;
  } cases[] = {
      {"empty", {}, PsfError::kTooShort},
      {"one byte", {0x36}, PsfError::kTooShort},
      {"PSF1 header cut", {0x36, 0x04, 0x00}, PsfError::kTooShort},
      {"not a font", {'P', 'K', 3, 4, 0, 0}, PsfError::kBadMagic},
      {"PSF1 unknown mode bits", psf1(0x08, 8), PsfError::kBadMode},
      {"PSF1 zero rows", psf1(0x00, 0), PsfError::kBadGlyphSize},
      {"PSF1 512 glyphs claimed, 256 present", psf1(0x01, 8), PsfError::kTruncatedGlyphs},
      {"PSF1 table flag, no table", psf1(0x02, 8), PsfError::kTruncatedTable},
      {"PSF1 table one separator short", psf1_table({}), PsfError::kTruncatedTable},
      {"PSF1 table odd byte", [&] { auto b = psf1_table({}); b.push_back(0xFF); return b; }(),
       PsfError::kTruncatedTable},
      {"PSF1 surrogate", psf1_table({0xD800, 0xFFFF}), PsfError::kBadCodePoint},
      {"PSF2 header cut", std::vector<uint8_t>{0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0}, PsfError::kTooShort},
      {"PSF2 version 1", psf2(32, 0, 1, 8, 8, 8, 1), PsfError::kBadVersion},
      {"PSF2 header size 16", psf2(16, 0, 1, 8, 8, 8), PsfError::kBadHeaderSize},
      {"PSF2 header size past the end", psf2(0xFFFFFFFF, 0, 1, 8, 8, 8), PsfError::kBadHeaderSize},
      {"PSF2 unknown flags", psf2(32, 2, 1, 8, 8, 8), PsfError::kBadFlags},
      {"PSF2 no glyphs", psf2(32, 0, 0, 8, 8, 8), PsfError::kBadGlyphCount},
      {"PSF2 four billion glyphs", psf2(32, 0, 0xFFFFFFFF, 8, 8, 8), PsfError::kBadGlyphCount},
      {"PSF2 zero width", psf2(32, 0, 1, 8, 8, 0), PsfError::kBadGlyphSize},
      {"PSF2 huge height", psf2(32, 0, 1, 0x10000000, 0x10000000, 8), PsfError::kBadGlyphSize},
      {"PSF2 glyph size disagrees", psf2(32, 0, 1, 9, 8, 8), PsfError::kBadGlyphSize},
      {"PSF2 512 MiB of glyphs claimed", psf2(32, 0, 65536, 256 * 32, 256, 256), PsfError::kTruncatedGlyphs},
      {"PSF2 table without terminator", psf2_table("A"), PsfError::kTruncatedTable},
      {"PSF2 overlong UTF-8", psf2_table("\xC0\x81\xFF"), PsfError::kBadUtf8},
      {"PSF2 stray continuation byte", psf2_table("\x80\xFF"), PsfError::kBadUtf8},
      {"PSF2 UTF-8 cut at the end", psf2_table("\xE2\x95"), PsfError::kBadUtf8},
      {"PSF2 UTF-8 cut by separator", psf2_table("\xE2\xFF"), PsfError::kBadUtf8},
      {"PSF2 UTF-8 surrogate", psf2_table("\xED\xA0\x80\xFF"), PsfError::kBadCodePoint},
      {"PSF2 UTF-8 past 10FFFFh", psf2_table("\xF4\x90\x80\x80\xFF"), PsfError::kBadCodePoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PsfFont font;
    EXPECT_EQ(ReadPsf(c.bytes, font), c.expected) << PsfErrorName(ReadPsf(c.bytes, font));
    EXPECT_TRUE(font.bitmaps.empty());
  }
}

// ---------------------------------------------------------------------------
// Mapping to code page 437.

// An 8 x h font whose glyph g is filled with byte g+1, mapping glyph i to
// code page 437's code i, with the given entries replacing some.
PsfFont Cp437Font8(uint32_t h) {
  PsfFont font;
  font.version = 2;
  font.width = 8;
  font.height = h;
  font.bytes_per_row = 1;
  font.bytes_per_glyph = h;
  font.glyph_count = 256;
  font.has_unicode_table = true;
  font.code_points.resize(256);
  font.sequences.resize(256);
  for (uint32_t g = 0; g < 256; ++g) {
    font.bitmaps.insert(font.bitmaps.end(), h, uint8_t(g + 1));
    font.code_points[g] = {kCp437CodePoints[g]};
  }
  return font;
}

TEST(Fonts, MappingTakesGenuineGlyphsAndFillsTheRest) {
  PsfFont font = Cp437Font8(14);
  // Glyph 18h (up arrow) also lists the triangle: a stand-in we must not take.
  font.code_points[0x18] = {0x2191, 0x25B2};
  font.code_points[0x1E] = {0x1234};
  // The double corner only as a later entry of the single one.
  font.code_points[0xDA] = {0x250C, 0x2554};
  font.code_points[0xC9] = {};
  // An empty cell for the pilcrow.
  std::fill_n(&font.bitmaps[0x14 * 14], 14, 0);
  // Infinity nowhere.
  font.code_points[0xEC] = {};

  Cp437Font out;
  ASSERT_EQ(MapToCp437(font, out), Cp437Error::kNone);
  ASSERT_EQ(out.bitmaps.size(), 256u * 14);
  EXPECT_EQ(out.source[0x00], GlyphSource::kBlank);
  EXPECT_EQ(out.source[0x20], GlyphSource::kBlank);
  EXPECT_EQ(out.source[0xFF], GlyphSource::kBlank);
  EXPECT_EQ(out.bitmaps[0x20 * 14], 0) << "space is blank even where the font's cell is not";
  EXPECT_EQ(out.source['A'], GlyphSource::kFont);
  EXPECT_EQ(out.bitmaps['A' * 14], 'A' + 1);
  EXPECT_EQ(out.source[0x18], GlyphSource::kFont);
  EXPECT_EQ(out.source[0x1E], GlyphSource::kDrawn);
  EXPECT_EQ(out.source[0xDA], GlyphSource::kFont);
  EXPECT_EQ(out.source[0xC9], GlyphSource::kComposed);
  EXPECT_EQ(out.source[0x14], GlyphSource::kDrawn);
  EXPECT_EQ(out.source[0xEC], GlyphSource::kDrawn);
  EXPECT_EQ(out.source[0xE4], GlyphSource::kFont) << "only 8-row Greek is redrawn";
}

TEST(Fonts, MappingReportsWhatItCannotFill) {
  PsfFont font = Cp437Font8(10);  // no drawings at this size
  font.code_points[0x10] = {};
  font.code_points[0xCD] = {};
  Cp437Font out;
  ASSERT_EQ(MapToCp437(font, out), Cp437Error::kNone);
  EXPECT_EQ(out.source[0x10], GlyphSource::kMissing);
  EXPECT_EQ(out.source[0xCD], GlyphSource::kComposed) << "the composer works at any size";

  PsfFont wide = Cp437Font8(8);
  wide.width = 9;
  EXPECT_EQ(MapToCp437(wide, out), Cp437Error::kNotEightWide);
  PsfFont bare = Cp437Font8(8);
  bare.has_unicode_table = false;
  EXPECT_EQ(MapToCp437(bare, out), Cp437Error::kNoUnicodeTable);
  EXPECT_EQ(MapToCp437(Cp437Font8(2), out), Cp437Error::kTooFewRows);
}

TEST(Fonts, ComposerFollowsTheFontsSingleLine) {
  PsfFont font = Cp437Font8(8);
  std::fill_n(&font.bitmaps[0xC4 * 8], 8, 0);
  font.bitmaps[0xC4 * 8 + 2] = 0xFF;  // this font's ─ is on row 2
  font.code_points[0xCD] = {};
  Cp437Font out;
  ASSERT_EQ(MapToCp437(font, out), Cp437Error::kNone);
  const std::array<uint8_t, 8> expected = {0, 0xFF, 0, 0xFF, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), &out.bitmaps[0xCD * 8]));
}

}  // namespace
}  // namespace qvx
