// DIRLIST: the list of pointer files, from the command interpreter's
// directory listing.
#include <cstdio>

#include "platform/basic/strings.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

constexpr int kWidth = 31;  // display characters of a list line
constexpr int kListing = 19, kList = 20;  // file numbers

// Columns 14-18 of a listing line hold "<DIR>" for a directory.
bool IsDirectory(const std::string& line) { return MID(line, 14, 5) == "<DIR>"; }

}  // namespace

std::string DirListEntry(const std::string& line) {
  if (line.empty() || line[0] == ' ' || IsDirectory(line)) return {};
  std::string entry = LEFT(line, kWidth);
  entry.resize(kWidth, ' ');
  return entry + "00000000";
}

void DIRLIST(Toolbox& t, const std::string& mask) {
  MOUSEPTR(t, 3);
  FileStatements& f = t.m.dos.files;
  // A listing that cannot be made leaves an empty one: the list then has
  // only its header.
  t.m.dos.Shell("DIR " + mask + " > TEMPLIST.$$$");

  std::vector<std::string> entries;
  if (f.Open(kListing, "templist.$$$", FileMode::kInput) == 0) {
    std::string line;
    while (f.LineInput(kListing, line) == 0) {
      std::string entry = DirListEntry(line);
      if (!entry.empty()) entries.push_back(std::move(entry));
    }
    f.Close(kListing);
  }

  if (f.Open(kList, "newtemp.$$$", FileMode::kOutput) == 0) {
    char count[16];
    std::snprintf(count, sizeof count, "%08d", int(entries.size()) + 1);
    f.Print(kList, std::string(count) + "01" + std::string(29, ' '));
    for (const std::string& entry : entries) f.Print(kList, entry);
    f.Close(kList);
  }
  f.Kill("templist.$$$");
}

}  // namespace qvx
