/*
 * Reads and writes look-up lists and takes chosen rows apart. Loading goes from the DOS file
 * through ReadLookupLines, which undoes the coding and keeps the entry records; the table's
 * methods then find entries by name in those records. The writers go the other way. Rows carry no
 * separators, so LookupRow and Part must agree on entry order and widths.
 */
#include "panel_runtime/lookup_list.h"

#include <algorithm>

#include "panel_runtime/definition_records.h"
#include "panel_runtime/element_lines.h"
#include "platform/basic/strings.h"
#include "platform/dos/dos_errors.h"
#include "toolbox/buttons.h"

namespace qvx {

namespace {

std::string EntryName(std::string_view record) { return RTRIM(ColumnText(record, field_columns::kName)); }

int EntryWidth(std::string_view record) {
  return std::max<int>(ColumnNumber(record, field_columns::kWidth), 0);
}

}  // namespace

int16_t LookupTable::KeyNumber(std::string_view entry, int16_t key) const {
  const std::string wanted = RTRIM(entry);
  int16_t keys = 0;
  for (const std::string& e : entries) {
    if (FieldRecord::Parse(e).key) ++keys;
    // The count is taken after this entry's own flag. With A and C as keys and B between them, B
    // gives 1 and C gives 2. The loop runs on, so the last of several equal names decides.
    if (EntryName(e) == wanted) key = keys;
  }
  return key;
}

bool LookupTable::Holds(std::string_view entry) const {
  const std::string wanted = RTRIM(entry);
  for (const std::string& e : entries) {
    if (e.empty()) break;  // where Part() stops looking
    if (EntryName(e) == wanted) return true;
  }
  return false;
}

std::string LookupTable::Part(std::string_view entry, std::string_view row) const {
  const std::string wanted = RTRIM(entry);
  // Columns count from 1: with widths 5 and 3, the second entry's part starts at 6.
  int start = 1;
  for (const std::string& e : entries) {
    if (e.empty()) break;
    const int width = EntryWidth(e);
    if (EntryName(e) == wanted) return RTRIM(MID(row, start, width));
    start += width;
  }
  return {};
}

LookupTable ReadLookupLines(const std::vector<std::string>& lines) {
  LookupTable table;
  for (size_t n = 0; n < lines.size() && n < size_t(kLookupMaxLines); ++n) {
    std::string line = lines[n];
    // The coding must be undone before the leading "1" can be tested.
    UNSCRAM(line);
    // The table has room for so many entries; later ones are not offered.
    if (LEFT(line, 1) == "1" && table.entries.size() < kLookupEntries) table.entries.push_back(line.substr(1));
  }
  return table;
}

uint16_t LoadLookupList(Toolbox& t, std::string_view file_name, LookupTable& table) {
  // Cleared first, so a failed open leaves an empty table and not the previous list.
  table = {};
  FileStatements& files = t.m.dos.files;
  const int number = files.FreeFile();
  if (number == 0) return rt_error::kTooManyFiles;
  if (const uint16_t e = files.Open(number, file_name, FileMode::kInput)) return e;
  std::vector<std::string> lines;
  std::string line;
  while (int(lines.size()) < kLookupMaxLines && files.LineInput(number, line) == 0) lines.push_back(line);
  files.Close(number);
  table = ReadLookupLines(lines);
  return 0;
}

std::string IndexListName(std::string_view lookup_file, int16_t key) {
  // STR puts a blank before a positive number, which LTRIM removes: "CLIENT" and key 2 give
  // "CLIENT2".
  return RTRIM(LEFT(lookup_file, 7)) + LTRIM(STR(int32_t(key)));
}

std::vector<std::string> LookupListLines(const std::vector<LookupEntry>& entries) {
  std::vector<std::string> lines;
  for (const LookupEntry& e : entries) {
    FieldRecord r;
    r.name = e.name;
    r.width = e.width;
    r.key = e.key;
    std::string line = "1" + r.Format();
    SCRAM(line);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string LookupRow(const std::vector<LookupEntry>& entries, const std::vector<std::string>& values) {
  std::string row;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string v = i < values.size() ? values[i] : std::string();
    // A negative width counts as 0, so that entry adds nothing to the row.
    v.resize(size_t(std::max<int16_t>(entries[i].width, 0)), ' ');
    row += v;
  }
  return row;
}

std::vector<std::string> IndexListLines(const std::vector<std::string>& rows, int width) {
  std::vector<std::string> lines;
  width = std::max(width, 2);  // the header's count and format need 10 characters
  // The count field holds the rows plus one. Header and rows all end up width + 8 characters long:
  // width 20 gives lines of 28.
  std::string header = NumberField(int(rows.size()) + 1, 8) + "01";
  header.resize(size_t(width) + 8, ' ');
  lines.push_back(header);
  for (std::string row : rows) {
    row.resize(size_t(width), ' ');
    lines.push_back(row + std::string(8, ' '));
  }
  return lines;
}

}  // namespace qvx
