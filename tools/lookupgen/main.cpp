// lookupgen: a look-up list file and its index lists from a text source.
//
//   lookupgen SOURCE NAME OUTDIR
//
// SOURCE holds, one a line ("'" starts a comment):
//   ENTRY name width key      an entry (key 1: a key entry with its own index list)
//   ROW value|value|...       a row, one value per entry in entry order
// Writes OUTDIR/NAME.PAN and, for the k-th key entry, OUTDIR/<index list
// name>.IDX with the rows sorted by that entry's values.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "panel_runtime/lookup_list.h"

namespace {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << "\r\n";
  return bool(out);
}

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qvx;
  if (argc != 4) {
    std::fprintf(stderr, "usage: lookupgen SOURCE NAME OUTDIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "lookupgen: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<LookupEntry> entries;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\'') continue;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "ENTRY") {
      LookupEntry e;
      int width = 0, key = 0;
      if (!(words >> e.name >> width >> key) || e.name.size() > 15 || width < 1 || width > 99) {
        std::fprintf(stderr, "%s:%d: ENTRY name (up to 15) width (1-99) key (0 or 1)\n", argv[1], n);
        return 1;
      }
      e.width = int16_t(width);
      e.key = key == 1;
      entries.push_back(e);
    } else if (kind == "ROW") {
      std::vector<std::string> values = Split(line.substr(4), '|');
      if (values.size() != entries.size()) {
        std::fprintf(stderr, "%s:%d: %zu values for %zu entries\n", argv[1], n, values.size(), entries.size());
        return 1;
      }
      for (size_t i = 0; i < values.size(); ++i)
        if (values[i].size() > size_t(entries[i].width)) {
          std::fprintf(stderr, "%s:%d: \"%s\" is wider than its entry\n", argv[1], n, values[i].c_str());
          return 1;
        }
      rows.push_back(values);
    } else {
      std::fprintf(stderr, "%s:%d: ENTRY or ROW expected\n", argv[1], n);
      return 1;
    }
  }
  const std::string name = argv[2], dir = argv[3];
  if (!WriteLines(dir + "/" + name + ".PAN", LookupListLines(entries))) {
    std::fprintf(stderr, "lookupgen: cannot write %s.PAN\n", name.c_str());
    return 1;
  }
  int width = 0;
  for (const LookupEntry& e : entries) width += e.width;
  int16_t key = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].key) continue;
    ++key;
    std::vector<std::vector<std::string>> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [i](const auto& a, const auto& b) { return a[i] < b[i]; });
    std::vector<std::string> lines;
    for (const auto& values : sorted) lines.push_back(LookupRow(entries, values));
    const std::string index = IndexListName(name, key) + ".IDX";
    if (!WriteLines(dir + "/" + index, IndexListLines(lines, width))) {
      std::fprintf(stderr, "lookupgen: cannot write %s\n", index.c_str());
      return 1;
    }
  }
  return 0;
}
