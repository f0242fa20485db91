#include "tools/psf2cp437/cp437.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace qvx {

const std::array<char32_t, 256> kCp437CodePoints = {
    // 00h-1Fh: the graphic forms the adapter shows for the control codes.
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // _ ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // ↑ ↓ → ← ∟ ↔ ▲ ▼
    // 20h-7Eh: ASCII.
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    0x2302,                                                          // ⌂
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // ° ∙ · √ ⁿ ² ■ NBSP
};

namespace {

// ---------------------------------------------------------------------------
// Hand-drawn glyphs for what the VGA console fonts leave out. Our own
// drawings, in the fonts' manner: strokes two pixels wide where the font's
// are, column 7 mostly clear.

template <size_t H>
struct Drawing {
  char32_t code_point;
  std::array<std::string_view, H> rows;
};

// The 8-row VGA console fonts hold copies of other characters' bitmaps in
// most of their Greek cells (their Sigma is a box corner, their pi the
// identity sign), so for these our drawing wins over what the font has.
constexpr Drawing<8> kRedrawn8[] = {
    {0x03B1, {"........",  // α alpha
              "........",
              ".###.##.",
              "##.###..",
              "##..##..",
              "##.###..",
              ".###.##.",
              "........"}},
    {0x0393, {"#######.",  // Γ Gamma
              ".##...#.",
              ".##.....",
              ".##.....",
              ".##.....",
              ".##.....",
              "####....",
              "........"}},
    {0x03C0, {"........",  // π pi
              "#######.",
              ".##.##..",
              ".##.##..",
              ".##.##..",
              ".##.##..",
              ".##.##..",
              "........"}},
    {0x03A3, {"#######.",  // Σ Sigma
              "##...##.",
              ".##.....",
              "..##....",
              ".##.....",
              "##...##.",
              "#######.",
              "........"}},
    {0x03C3, {"........",  // σ sigma
              "........",
              ".######.",
              "##.##...",
              "##..##..",
              "##..##..",
              ".####...",
              "........"}},
    {0x03C4, {"........",  // τ tau
              "........",
              ".######.",
              "##.##...",
              "...##...",
              "...##...",
              "....##..",
              "........"}},
    {0x03A6, {"######..",  // Φ Phi
              "..##....",
              ".####...",
              "##..##..",
              ".####...",
              "..##....",
              "######..",
              "........"}},
    {0x0398, {"..###...",  // Θ Theta
              ".##.##..",
              "##...##.",
              "#######.",
              "##...##.",
              ".##.##..",
              "..###...",
              "........"}},
    {0x03A9, {"..###...",  // Ω Omega
              ".##.##..",
              "##...##.",
              "##...##.",
              ".##.##..",
              ".##.##..",
              "###.###.",
              "........"}},
    {0x03B4, {"..####..",  // δ delta
              ".##.....",
              "..##....",
              ".#####..",
              "##..##..",
              "##..##..",
              ".####...",
              "........"}},
    {0x03C6, {"........",  // φ phi
              ".....##.",
              ".#####..",
              "##.#.##.",
              "##.#.##.",
              ".#####..",
              ".##.....",
              "........"}},
    {0x03B5, {"........",  // ε epsilon
              "........",
              "..####..",
              ".##.....",
              ".####...",
              ".##.....",
              "..####..",
              "........"}},
};

constexpr Drawing<8> kDrawn8[] = {
    {0x25BA, {"#.......",  // ► black right-pointing pointer
              "###.....",
              "#####...",
              "#######.",
              "#####...",
              "###.....",
              "#.......",
              "........"}},
    {0x25C4, {"......#.",  // ◄ black left-pointing pointer
              "....###.",
              "..#####.",
              "#######.",
              "..#####.",
              "....###.",
              "......#.",
              "........"}},
    {0x25B2, {"........",  // ▲ black up-pointing triangle
              "...#....",
              "..###...",
              ".#####..",
              "#######.",
              "#######.",
              "........",
              "........"}},
    {0x25BC, {"........",  // ▼ black down-pointing triangle
              "#######.",
              "#######.",
              ".#####..",
              "..###...",
              "...#....",
              "........",
              "........"}},
    {0x20A7, {"###.....",  // ₧ peseta sign
              "#..#.#..",
              "#..####.",
              "###..#..",
              "#....#..",
              "#....#..",
              "#.....##",
              "........"}},
    {0x2310, {"........",  // ⌐ reversed not sign
              "........",
              "........",
              "#######.",
              "##......",
              "##......",
              "........",
              "........"}},
    {0x221E, {"........",  // ∞ infinity
              "........",
              ".##.##..",
              "#..#..#.",
              "#..#..#.",
              ".##.##..",
              "........",
              "........"}},
    {0x2229, {"........",  // ∩ intersection
              "..###...",
              ".##.##..",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "........"}},
    {0x2261, {"........",  // ≡ identical to
              ".######.",
              "........",
              ".######.",
              "........",
              ".######.",
              "........",
              "........"}},
    {0x207F, {"##.##...",  // ⁿ superscript n
              ".##.##..",
              ".##.##..",
              ".##.##..",
              "........",
              "........",
              "........",
              "........"}},
};

constexpr Drawing<14> kDrawn14[] = {
    {0x25BA, {"........",  // ►
              "........",
              "........",
              "#.......",
              "##......",
              "####....",
              "#####...",
              "#######.",
              "#####...",
              "####....",
              "##......",
              "#.......",
              "........",
              "........"}},
    {0x25C4, {"........",  // ◄
              "........",
              "........",
              "......#.",
              ".....##.",
              "...####.",
              "..#####.",
              "#######.",
              "..#####.",
              "...####.",
              ".....##.",
              "......#.",
              "........",
              "........"}},
    {0x25B2, {"........",  // ▲
              "........",
              "........",
              "........",
              "...#....",
              "..###...",
              "..###...",
              ".#####..",
              "#######.",
              "#######.",
              "........",
              "........",
              "........",
              "........"}},
    {0x25BC, {"........",  // ▼
              "........",
              "........",
              "........",
              "#######.",
              "#######.",
              ".#####..",
              "..###...",
              "..###...",
              "...#....",
              "........",
              "........",
              "........",
              "........"}},
    {0x20A7, {"........",  // ₧
              "........",
              "####....",
              "##.##...",
              "##.##.#.",
              "##.##.#.",
              "####.###",
              "##....#.",
              "##....#.",
              "##....#.",
              "##....#.",
              "##.....#",
              "........",
              "........"}},
    {0x2310, {"........",  // ⌐
              "........",
              "........",
              "........",
              "........",
              "........",
              "........",
              "#######.",
              "##......",
              "##......",
              "##......",
              "........",
              "........",
              "........"}},
    {0x221E, {"........",  // ∞
              "........",
              "........",
              "........",
              "........",
              ".##.##..",
              "#..#..#.",
              "#..#..#.",
              "#..#..#.",
              ".##.##..",
              "........",
              "........",
              "........",
              "........"}},
    {0x2229, {"........",  // ∩
              "........",
              "........",
              "..###...",
              ".##.##..",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "........",
              "........"}},
    {0x2261, {"........",  // ≡
              "........",
              "........",
              "........",
              ".######.",
              "........",
              "........",
              ".######.",
              "........",
              "........",
              ".######.",
              "........",
              "........",
              "........"}},
    {0x00B6, {"........",  // ¶ pilcrow (the 8x14 console font has an empty cell)
              "........",
              ".#######",
              "##.##.##",
              "##.##.##",
              "##.##.##",
              ".####.##",
              "...##.##",
              "...##.##",
              "...##.##",
              "...##.##",
              "...##.##",
              "........",
              "........"}},
    {0x207F, {"........",  // ⁿ
              "##.##...",
              ".##.##..",
              ".##.##..",
              ".##.##..",
              ".##.##..",
              "........",
              "........",
              "........",
              "........",
              "........",
              "........",
              "........",
              "........"}},
};

template <size_t H, size_t N>
constexpr bool WellFormed(const Drawing<H> (&drawings)[N]) {
  for (const auto& d : drawings)
    for (std::string_view row : d.rows) {
      if (row.size() != 8) return false;
      for (char c : row)
        if (c != '#' && c != '.') return false;
    }
  return true;
}
static_assert(WellFormed(kDrawn8) && WellFormed(kRedrawn8), "every 8x8 drawing row is 8 of '#' or '.'");
static_assert(WellFormed(kDrawn14), "every 8x14 drawing row is 8 of '#' or '.'");

template <size_t H, size_t N>
bool Render(const Drawing<H> (&drawings)[N], char32_t code_point, uint8_t* out) {
  for (const auto& d : drawings) {
    if (d.code_point != code_point) continue;
    for (size_t r = 0; r < H; ++r) {
      uint8_t bits = 0;
      for (size_t c = 0; c < 8; ++c)
        if (d.rows[r][c] == '#') bits |= 0x80 >> c;
      out[r] = bits;
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Box composer. Each code B3h..DAh is four arms (up, down, left, right), each
// none, single or double; an axis never mixes single and double.
//
//   single vertical   columns 3-4        single horizontal  the middle row m
//   double vertical   columns 2-3, 5-6   double horizontal  rows m-1, m+1
//
// A glyph is painted as solid bands (a double arm covers both strokes and the
// gap between them), then the gaps of the double arms are cut out. Where a
// gap stops decides the joints: double meeting double cuts to the centre
// point, giving the inner and outer corners; a single line crossing a double
// one, or capping a double that ends there, keeps its pixels in the gap.

enum Arm : uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };
struct Arms {
  uint8_t up, down, left, right;
};

constexpr Arms kBoxArms[0xDA - 0xB3 + 1] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0},  // B3 │ ┤ ╡ ╢
    {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},  // B7 ╖ ╕ ╣ ║
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // BB ╗ ╝ ╜ ╛
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},  // BF ┐ └ ┴ ┬
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // C3 ├ ─ ┼ ╞
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // C7 ╟ ╚ ╔ ╩
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},  // CB ╦ ╠ ═ ╬
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},  // CF ╧ ╨ ╤ ╥
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // D3 ╙ ╘ ╒ ╓
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // D7 ╫ ╪ ┘ ┌
};

struct Span {
  int lo, hi;  // inclusive; empty when lo > hi
};

class Cell {
 public:
  Cell(uint32_t height, uint8_t* out) : height_(static_cast<int>(height)), out_(out) {
    std::fill(out, out + height, uint8_t{0});
  }
  void Fill(Span cols, Span rows, bool on) {
    for (int r = std::max(rows.lo, 0); r <= std::min(rows.hi, height_ - 1); ++r)
      for (int c = std::max(cols.lo, 0); c <= std::min(cols.hi, 7); ++c) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> c);
        out_[r] = on ? (out_[r] | bit) : (out_[r] & ~bit);
      }
  }

 private:
  int height_;
  uint8_t* out_;
};

}  // namespace

const char* Cp437ErrorName(Cp437Error error) {
  switch (error) {
    case Cp437Error::kNone: return "no error";
    case Cp437Error::kNotEightWide: return "font is not 8 pixels wide";
    case Cp437Error::kNoUnicodeTable: return "font has no unicode table";
    case Cp437Error::kTooFewRows: return "font has fewer than 3 rows";
  }
  return "unknown error";
}

bool DrawnGlyph(char32_t code_point, uint32_t height, uint8_t* out) {
  if (height == 8) return Render(kDrawn8, code_point, out) || Render(kRedrawn8, code_point, out);
  if (height == 14) return Render(kDrawn14, code_point, out);
  return false;
}

bool ComposeBoxGlyph(uint8_t code, uint32_t height, uint32_t middle_row, uint8_t* out) {
  if (code < 0xB3 || code > 0xDA || height < 3 || middle_row < 1 || middle_row + 1 >= height) return false;
  const Arms a = kBoxArms[code - 0xB3];
  const int last_row = static_cast<int>(height) - 1;
  const int m = static_cast<int>(middle_row);
  const uint8_t vertical = std::max(a.up, a.down);
  const uint8_t horizontal = std::max(a.left, a.right);
  const bool vertical_through = a.up && a.down;
  const bool horizontal_through = a.left && a.right;

  const Span vband = vertical == kDouble ? Span{2, 6} : Span{3, 4};
  const Span hband = horizontal == kDouble ? Span{m - 1, m + 1} : Span{m, m};
  constexpr int kGapCol = 4;

  Cell cell(height, out);
  cell.Fill(vband, hband, true);
  if (a.up) cell.Fill(vband, {0, hband.lo - 1}, true);
  if (a.down) cell.Fill(vband, {hband.hi + 1, last_row}, true);
  if (a.left) cell.Fill({0, vband.lo - 1}, hband, true);
  if (a.right) cell.Fill({vband.hi + 1, 7}, hband, true);

  // How far into the centre a double arm's gap is cut: to the centre point,
  // or only to the edge of a single line that keeps the gap filled.
  const auto cut_to_centre = [](uint8_t across, bool through, bool across_through) {
    return across != kSingle || (through && !across_through);
  };
  if (vertical == kDouble) {
    const bool to_centre = cut_to_centre(horizontal, vertical_through, horizontal_through);
    if (a.up) cell.Fill({kGapCol, kGapCol}, {0, to_centre ? m : hband.lo - 1}, false);
    if (a.down) cell.Fill({kGapCol, kGapCol}, {to_centre ? m : hband.hi + 1, last_row}, false);
  }
  if (horizontal == kDouble) {
    const bool to_centre = cut_to_centre(vertical, horizontal_through, vertical_through);
    if (a.left) cell.Fill({0, to_centre ? kGapCol : vband.lo - 1}, {m, m}, false);
    if (a.right) cell.Fill({to_centre ? kGapCol : vband.hi + 1, 7}, {m, m}, false);
  }
  return true;
}

Cp437Error MapToCp437(const PsfFont& font, Cp437Font& out) {
  out = Cp437Font{};
  if (font.width != 8) return Cp437Error::kNotEightWide;
  if (!font.has_unicode_table || font.code_points.size() != font.glyph_count) return Cp437Error::kNoUnicodeTable;
  if (font.height < 3) return Cp437Error::kTooFewRows;
  const uint32_t h = font.height;
  out.height = h;
  out.bitmaps.assign(size_t{256} * h, 0);
  out.source.fill(GlyphSource::kMissing);

  // Where each code's character first appears: glyph and place in its entry.
  struct Hit {
    uint32_t glyph = 0;
    size_t position = 0;
    bool found = false;
  };
  std::array<Hit, 256> hits{};
  std::unordered_map<char32_t, int> wanted;
  for (int code = 1; code < 255; ++code)
    if (code != 0x20) wanted.emplace(kCp437CodePoints[code], code);
  for (uint32_t g = 0; g < font.glyph_count; ++g) {
    const auto& entry = font.code_points[g];
    for (size_t p = 0; p < entry.size(); ++p) {
      const auto it = wanted.find(entry[p]);
      if (it != wanted.end() && !hits[it->second].found) hits[it->second] = {g, p, true};
    }
  }
  // A glyph shared by several codes belongs to the one listed first.
  std::unordered_map<uint32_t, size_t> owner_position;
  for (const Hit& hit : hits) {
    if (!hit.found) continue;
    auto [it, inserted] = owner_position.emplace(hit.glyph, hit.position);
    if (!inserted) it->second = std::min(it->second, hit.position);
  }

  for (int code = 0; code < 256; ++code) {
    uint8_t* dst = &out.bitmaps[size_t(code) * h];
    if (code == 0 || code == 0x20 || code == 0xFF) {
      out.source[code] = GlyphSource::kBlank;
      continue;
    }
    if (h == 8 && Render(kRedrawn8, kCp437CodePoints[code], dst)) {
      out.source[code] = GlyphSource::kRedrawn;
      continue;
    }
    const Hit& hit = hits[code];
    if (hit.found && owner_position[hit.glyph] == hit.position) {
      // An empty cell for a visible character is a hole in the font.
      const auto glyph = font.Glyph(hit.glyph);
      if (std::any_of(glyph.begin(), glyph.end(), [](uint8_t row) { return row != 0; })) {
        std::copy(glyph.begin(), glyph.end(), dst);
        out.source[code] = GlyphSource::kFont;
        continue;
      }
    }
    if (DrawnGlyph(kCp437CodePoints[code], h, dst)) {
      out.source[code] = GlyphSource::kDrawn;
    }
  }

  // The composer follows the font's own single line where it has one.
  uint32_t middle_row = h / 2;
  if (out.source[0xC4] == GlyphSource::kFont) {
    const uint8_t* line = &out.bitmaps[size_t{0xC4} * h];
    const auto full = std::find(line, line + h, uint8_t{0xFF});
    const uint32_t row = static_cast<uint32_t>(full - line);
    if (row >= 1 && row + 1 < h && std::count(line, line + h, uint8_t{0}) == static_cast<long>(h - 1))
      middle_row = row;
  }
  for (int code = 0xB3; code <= 0xDA; ++code) {
    if (out.source[code] != GlyphSource::kMissing) continue;
    if (ComposeBoxGlyph(static_cast<uint8_t>(code), h, middle_row, &out.bitmaps[size_t(code) * h]))
      out.source[code] = GlyphSource::kComposed;
  }
  return Cp437Error::kNone;
}

}  // namespace qvx
