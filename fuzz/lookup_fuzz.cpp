// The look-up list reader on hostile files: the table keeps at most its
// 120 entries, and every entry's key number and part of a row (the last
// line of the input) stay within the row; the table written again from its
// entries reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_rig.h"
#include "panel_runtime/definition_records.h"
#include "panel_runtime/lookup_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = fuzz::Lines(data, size);
  const qvx::LookupTable table = qvx::ReadLookupLines(lines);
  if (table.entries.size() > qvx::kLookupEntries) std::abort();
  const std::string row = lines.empty() ? std::string() : lines.back();
  std::vector<qvx::LookupEntry> entries;
  for (const std::string& e : table.entries) {
    const qvx::FieldRecord r = qvx::FieldRecord::Parse(e);
    const int16_t key = table.KeyNumber(r.name, -1);
    if (key < -1 || key > int16_t(table.entries.size())) std::abort();
    if (table.Part(r.name, row).size() > row.size()) std::abort();
    if (!table.Holds(r.name) && !table.Part(r.name, row).empty()) std::abort();
    entries.push_back({r.name, r.width, r.key});
  }
  const qvx::LookupTable again = qvx::ReadLookupLines(qvx::LookupListLines(entries));
  if (again.entries.size() != entries.size()) std::abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    const qvx::FieldRecord r = qvx::FieldRecord::Parse(again.entries[i]);
    if (r.key != entries[i].key) std::abort();
  }
  return 0;
}
