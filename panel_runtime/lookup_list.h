#pragma once
// Look-up lists: a test-run field with a look-up file offers the rows of a
// list to choose from, and the chosen row fills the fields it triggers.
//
// The look-up list file <name>.PAN: text lines, CR LF after each, every
// character code raised by the coding shift (kCodingShift, toolbox/buttons.h;
// UNSCRAM undoes it). A line that reads "1" + record once undone is an
// entry, the record laid out as a field record (definition_records.h): name
// in 1-15, width in 23-24, key flag 14th from its end. Other lines are
// skipped. At most 300 lines are read and 120 entries kept.
//
// The index lists <list name>.IDX, one per key entry k (counted from 1 in
// entry order): plain list files (toolbox/filelist.h) whose entries are the
// rows, sorted by key k; a row is the entries' values end to end in entry
// order, each as wide as its entry. The list name is the look-up file
// name's first 7 characters without the blanks that fill them, then k.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

inline constexpr int kLookupMaxLines = 300;
inline constexpr size_t kLookupEntries = 120;

struct LookupTable {
  // The entry records in file order, without their leading "1".
  std::vector<std::string> entries;

  // The key number a look-up of entry `entry` uses: the key entries counted
  // up to and including the entry of that name; `key` when none is so named.
  int16_t KeyNumber(std::string_view entry, int16_t key) const;
  // Whether an entry has that name (trailing blanks do not count).
  bool Holds(std::string_view entry) const;
  // The part of a chosen row that belongs to entry `entry`, trailing blanks
  // removed; "" when no entry has that name or the row stops short.
  std::string Part(std::string_view entry, std::string_view row) const;
};

// The table of a file's lines as stored (shifted).
LookupTable ReadLookupLines(const std::vector<std::string>& lines);

// Reads <file_name> through DOS into `table`; 0 or the run-time error of the
// open (53 when there is no such file, 64 for a name DOS refuses).
uint16_t LoadLookupList(Toolbox& t, std::string_view file_name, LookupTable& table);

// The name of the index list of key `key` for a field's look-up file column.
std::string IndexListName(std::string_view lookup_file, int16_t key);

// Writers. An entry of the file: name, width and key flag.
struct LookupEntry {
  std::string name;
  int16_t width = 0;
  bool key = false;
};
// The lines of a look-up list file, shifted, for `entries`.
std::vector<std::string> LookupListLines(const std::vector<LookupEntry>& entries);
// A row: each value cut or blank-filled to its entry's width.
std::string LookupRow(const std::vector<LookupEntry>& entries, const std::vector<std::string>& values);
// The lines of an index list of `rows`, `width` characters each.
std::vector<std::string> IndexListLines(const std::vector<std::string>& rows, int width);

}  // namespace qvx
