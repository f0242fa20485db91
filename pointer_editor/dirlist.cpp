// DIRLIST: the list of pointer files, from the command interpreter's
// directory listing.
#include <cctype>
#include <utility>
#include <vector>

#include "platform/basic/strings.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/filelist.h"
#include "toolbox/pointer.h"

namespace qvx {

namespace {

constexpr int kWidth = 31;  // display characters of a list line
constexpr int kName = 8;    // the name that Load takes from an entry
constexpr int kListing = 19;  // the listing's file number

// Columns 14-18 of a listing line hold "<DIR>" for a directory.
bool IsDirectory(const std::string& line) { return MID(line, 14, 5) == "<DIR>"; }

// The words of a text, split at blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + ' ') {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A file's line of the listing (name 1-8, extension 10-12, then the size
// with its thousands separators, the date mm-dd-yy and the time) in the
// file list's columns; "" when the line has another shape.
std::string ListedFile(const std::string& line) {
  const std::vector<std::string> words = Words(MID(line, 13));
  if (words.size() < 2) return {};
  std::string size;
  for (char c : words[0])
    if (c != ',') size += c;
  const std::string& date = words[1];
  if (!AllDigits(size) || size.size() > 9 || date.size() != 8 || date[2] != '-' || date[5] != '-' ||
      !AllDigits(date.substr(0, 2) + date.substr(3, 2) + date.substr(6, 2)))
    return {};
  return FileListColumns(RTRIM(LEFT(line, 8)), RTRIM(MID(line, 10, 3)), uint32_t(std::stoul(size)),
                         std::stoi(date.substr(0, 2)), std::stoi(date.substr(3, 2)), std::stoi(date.substr(6, 2)));
}

// As much of the text as fits the width in whole words; the name always.
std::string WholeWords(const std::string& text) {
  if (text.size() <= size_t(kWidth) || text[kWidth] == ' ') return LEFT(text, kWidth);
  const size_t blank = LEFT(text, kWidth).find_last_of(' ');
  return LEFT(text, blank == std::string::npos || blank < size_t(kName) ? kName : int(blank));
}

// The listing's entries, or false when it cannot be read.
bool ReadListing(FileStatements& f, std::vector<std::string>& entries) {
  if (f.Open(kListing, "templist.$$$", FileMode::kInput) != 0) return false;
  std::string line;
  while (f.LineInput(kListing, line) == 0) {
    std::string entry = DirListEntry(line);
    if (!entry.empty()) entries.push_back(std::move(entry));
  }
  f.Close(kListing);
  return true;
}

}  // namespace

std::string DirListEntry(const std::string& line) {
  if (line.empty() || line[0] == ' ' || IsDirectory(line)) return {};
  const std::string listed = ListedFile(line);
  std::string entry = WholeWords(listed.empty() ? line : listed);
  entry.resize(size_t(kWidth), ' ');
  return entry + "00000000";
}

std::string DIRLIST(Toolbox& t, const std::string& mask) {
  MOUSEPTR(t, 3);
  FileStatements& f = t.m.dos.files;
  // Only a listing made now is shown: a read-only TEMPLIST.$$$ left behind
  // refuses the command and still holds an older one.
  std::vector<std::string> entries;
  const bool fresh = t.m.dos.Shell("DIR " + mask + " > TEMPLIST.$$$") == 0 && ReadListing(f, entries);
  f.Kill("templist.$$$");
  return ShownListFile(t, "newtemp.$$$", kWidth, std::move(entries), fresh);
}

}  // namespace qvx
