/*
 * Turns a PSF byte buffer into a PsfFont, or an error with the font left empty. ReadPsf picks the
 * version by magic, the version's header reader fills in the geometry, and ReadBody, common to
 * both, checks it, copies the bitmaps and hands the rest of the buffer to that version's table
 * reader. The table readers feed each glyph's entry through an EntryBuilder, which writes straight
 * into the font's vectors. Errors travel back up as return values, and ReadPsf alone discards what
 * was half filled.
 */
#include "tools/psf2cp437/psf.h"

namespace qvx {
namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};

constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeHasSeq = 0x04;
constexpr uint16_t kPsf1Separator = 0xFFFF;
constexpr uint16_t kPsf1StartSeq = 0xFFFE;

constexpr uint32_t kPsf2HeaderSize = 32;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSeq = 0xFE;

// The caller must have checked that four bytes exist at `at`. Each byte is widened to unsigned
// before shifting, so a top byte of 80h or more does not shift into a sign bit.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

bool IsValidCodePoint(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// One glyph's table entry: code points until the first start-of-sequence
// mark, then sequences separated by further marks.
class EntryBuilder {
 public:
  // Keeps references into the font's outer vectors, so those must already have their final size
  // while a builder lives.
  EntryBuilder(std::vector<char32_t>& singles, std::vector<std::u32string>& sequences)
      : singles_(singles), sequences_(sequences) {}
  void StartSequence() {
    // Closes the sequence before this mark. At the first mark nothing is pending, so the singles
    // stay as they are.
    Flush();
    in_sequence_ = true;
  }
  void Add(char32_t c) {
    if (in_sequence_) {
      current_.push_back(c);
    } else {
      singles_.push_back(c);
    }
  }
  // Must also be called at the end of an entry: nothing else stores the last sequence.
  void Flush() {
    // A mark with nothing after it adds no sequence.
    if (in_sequence_ && !current_.empty()) sequences_.push_back(current_);
    current_.clear();
  }

 private:
  std::vector<char32_t>& singles_;
  std::vector<std::u32string>& sequences_;
  std::u32string current_;
  bool in_sequence_ = false;
};

// For example, 41 00 FE FF 41 00 01 03 FF FF gives the single U+0041 and the sequence U+0041
// U+0301.
PsfError ReadPsf1Table(std::span<const uint8_t> table, PsfFont& font) {
  size_t at = 0;
  for (uint32_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    EntryBuilder entry(font.code_points[glyph], font.sequences[glyph]);
    for (;;) {
      // `at` never passes the table's size, so the subtraction cannot wrap.
      if (table.size() - at < 2) return PsfError::kTruncatedTable;
      const uint16_t value = static_cast<uint16_t>(table[at] | table[at + 1] << 8);
      at += 2;
      // Both marks must be tested before the validity check, which would accept FFFFh and FFFEh as
      // code points.
      if (value == kPsf1Separator) break;
      if (value == kPsf1StartSeq) {
        entry.StartSequence();
        continue;
      }
      if (!IsValidCodePoint(value)) return PsfError::kBadCodePoint;
      entry.Add(value);
    }
    entry.Flush();
  }
  return PsfError::kNone;
}

// Decodes one UTF-8 character at `at`; refuses overlong forms, surrogates
// and values past 10FFFFh.
PsfError DecodeUtf8(std::span<const uint8_t> s, size_t& at, char32_t& out) {
  // The caller guarantees that `at` is inside the buffer. `at` and `out` change only on success.
  const uint8_t lead = s[at];
  size_t extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    ++at;
    return PsfError::kNone;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return PsfError::kBadUtf8;
  }
  if (s.size() - at - 1 < extra) return PsfError::kBadUtf8;
  for (size_t i = 1; i <= extra; ++i) {
    const uint8_t next = s[at + i];
    if ((next & 0xC0) != 0x80) return PsfError::kBadUtf8;
    // Each continuation byte adds six bits: E2 94 80 goes 2h, 94h, 2500h.
    value = value << 6 | (next & 0x3F);
  }
  // The smallest value that needs this length exposes overlong forms: C0 80 decodes to 0, below
  // 80h.
  if (value < minimum) return PsfError::kBadUtf8;
  if (!IsValidCodePoint(value)) return PsfError::kBadCodePoint;
  at += 1 + extra;
  out = value;
  return PsfError::kNone;
}

PsfError ReadPsf2Table(std::span<const uint8_t> table, PsfFont& font) {
  size_t at = 0;
  for (uint32_t glyph = 0; glyph < font.glyph_count; ++glyph) {
    EntryBuilder entry(font.code_points[glyph], font.sequences[glyph]);
    for (;;) {
      if (at >= table.size()) return PsfError::kTruncatedTable;
      const uint8_t byte = table[at];
      // FFh and FEh never occur in UTF-8, so testing them first cannot cut a character short.
      if (byte == kPsf2Separator) {
        ++at;
        break;
      }
      if (byte == kPsf2StartSeq) {
        ++at;
        entry.StartSequence();
        continue;
      }
      char32_t c = 0;
      if (PsfError e = DecodeUtf8(table, at, c); e != PsfError::kNone) return e;
      entry.Add(c);
    }
    entry.Flush();
  }
  return PsfError::kNone;
}

// Checks the geometry, copies the bitmaps and reads the table; shared by
// both versions once their headers are decoded.
PsfError ReadBody(std::span<const uint8_t> bytes, size_t glyph_offset, PsfFont& font) {
  if (font.glyph_count == 0 || font.glyph_count > kPsfMaxGlyphs) return PsfError::kBadGlyphCount;
  if (font.width == 0 || font.height == 0 || font.width > kPsfMaxDimension || font.height > kPsfMaxDimension)
    return PsfError::kBadGlyphSize;
  font.bytes_per_row = (font.width + 7) / 8;
  // The limits above keep this product at 256 * 32 or less, so it cannot overflow. A width of 9
  // takes 2 bytes a row, so 16 rows need 32 bytes.
  if (font.bytes_per_glyph != font.height * font.bytes_per_row) return PsfError::kBadGlyphSize;
  // At most 65536 x 256 x 32 bytes: no overflow in 64 bits.
  const uint64_t glyph_bytes = uint64_t{font.glyph_count} * font.bytes_per_glyph;
  // The offset is compared first so that the subtraction cannot wrap.
  if (glyph_offset > bytes.size() || glyph_bytes > bytes.size() - glyph_offset) return PsfError::kTruncatedGlyphs;

  const auto glyphs = bytes.subspan(glyph_offset, static_cast<size_t>(glyph_bytes));
  font.bitmaps.assign(glyphs.begin(), glyphs.end());
  // Without a table, `code_points` and `sequences` stay empty, so they must not be indexed by
  // glyph.
  if (!font.has_unicode_table) return PsfError::kNone;

  // Each glyph's entry needs at least one byte (PSF2) or two (PSF1), so the
  // table's size bounds how many entries we can be asked to hold.
  const auto table = bytes.subspan(glyph_offset + static_cast<size_t>(glyph_bytes));
  const size_t min_entry = font.version == 1 ? 2 : 1;
  if (table.size() / min_entry < font.glyph_count) return PsfError::kTruncatedTable;
  font.code_points.resize(font.glyph_count);
  font.sequences.resize(font.glyph_count);
  return font.version == 1 ? ReadPsf1Table(table, font) : ReadPsf2Table(table, font);
}

PsfError ReadPsf1(std::span<const uint8_t> bytes, PsfFont& font) {
  if (bytes.size() < 4) return PsfError::kTooShort;
  const uint8_t mode = bytes[2];
  // Any bit from 08h up is refused.
  if (mode & ~(kPsf1Mode512 | kPsf1ModeHasTable | kPsf1ModeHasSeq)) return PsfError::kBadMode;
  font.version = 1;
  font.width = 8;
  // A height of 0 is caught later, in ReadBody.
  font.height = bytes[3];
  font.bytes_per_glyph = bytes[3];
  font.glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
  // The sequence bit implies a table; old writers set it alone.
  font.has_unicode_table = (mode & (kPsf1ModeHasTable | kPsf1ModeHasSeq)) != 0;
  return ReadBody(bytes, 4, font);
}

PsfError ReadPsf2(std::span<const uint8_t> bytes, PsfFont& font) {
  if (bytes.size() < kPsf2HeaderSize) return PsfError::kTooShort;
  if (Le32(bytes, 4) != 0) return PsfError::kBadVersion;
  const uint32_t header_size = Le32(bytes, 8);
  // A header longer than 32 bytes is accepted and its extra bytes are skipped, since the glyphs
  // start at `header_size`.
  if (header_size < kPsf2HeaderSize || header_size > bytes.size()) return PsfError::kBadHeaderSize;
  const uint32_t flags = Le32(bytes, 12);
  if (flags & ~kPsf2HasTable) return PsfError::kBadFlags;
  font.version = 2;
  font.has_unicode_table = (flags & kPsf2HasTable) != 0;
  font.glyph_count = Le32(bytes, 16);
  font.bytes_per_glyph = Le32(bytes, 20);
  font.height = Le32(bytes, 24);
  font.width = Le32(bytes, 28);
  return ReadBody(bytes, header_size, font);
}

}  // namespace

const char* PsfErrorName(PsfError error) {
  switch (error) {
    case PsfError::kNone: return "no error";
    case PsfError::kTooShort: return "file shorter than its header";
    case PsfError::kBadMagic: return "not a PSF1 or PSF2 font";
    case PsfError::kBadMode: return "PSF1 mode byte has unknown bits";
    case PsfError::kBadVersion: return "unknown PSF2 version";
    case PsfError::kBadHeaderSize: return "PSF2 header size out of range";
    case PsfError::kBadFlags: return "PSF2 flags have unknown bits";
    case PsfError::kBadGlyphCount: return "glyph count out of range";
    case PsfError::kBadGlyphSize: return "glyph size disagrees with width and height";
    case PsfError::kTruncatedGlyphs: return "glyph bitmaps run past the end of the file";
    case PsfError::kTruncatedTable: return "unicode table ends early";
    case PsfError::kBadUtf8: return "malformed UTF-8 in the unicode table";
    case PsfError::kBadCodePoint: return "invalid code point in the unicode table";
  }
  return "unknown error";
}

PsfError ReadPsf(std::span<const uint8_t> bytes, PsfFont& font) {
  // Clears results of an earlier call; `bytes` must therefore not point into this font's own
  // bitmaps.
  font = PsfFont{};
  PsfError result = PsfError::kBadMagic;
  if (bytes.size() < 2) {
    result = PsfError::kTooShort;
  } else if (bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    result = ReadPsf1(bytes, font);
  } else if (bytes.size() >= 4 && bytes[0] == kPsf2Magic[0] && bytes[1] == kPsf2Magic[1] &&
             bytes[2] == kPsf2Magic[2] && bytes[3] == kPsf2Magic[3]) {
    result = ReadPsf2(bytes, font);
  }
  // A failure in the table comes after the bitmaps are copied, so the partial font is dropped
  // here.
  if (result != PsfError::kNone) font = PsfFont{};
  return result;
}

}  // namespace qvx
