// The command interpreter stand-in: the three commands the suite hands it,
// carried out in-process. Nothing here reaches a host shell.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"

namespace qvx {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// 54,645: DOS 6 groups the digits of sizes by thousands.
std::string Grouped(uint64_t v) {
  std::string digits = std::to_string(v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Right(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string Left(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// One entry line as MS-DOS 6 lists it:
//   cols 1-8 name, 10-12 extension, 13-26 size (or <DIR>), 28-35 mm-dd-yy,
//   38-43 time as "hh:mmx".
std::string ListingLine(const DirEntry& e) {
  std::string name(e.name.data(), 8), ext(e.name.data() + 8, 3);
  std::string line = name + " " + ext;
  if (e.attribute & dos_attr::kDirectory)
    line += Left(" <DIR>", 14);
  else
    line += Right(Grouped(e.size), 14);
  const int day = e.date & 31, month = (e.date >> 5) & 15, year = 1980 + (e.date >> 9);
  const int hour = e.time >> 11, minute = (e.time >> 5) & 63;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, " %02d-%02d-%02d  %2d:%02d%c", month, day, year % 100,
                hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? 'a' : 'p');
  return line + stamp;
}

}  // namespace

uint16_t Dos::Shell(std::string_view command) {
  command = Trim(command);
  const size_t redirect = command.find('>');
  if (redirect == std::string_view::npos) return Fail(dos_error::kInvalidFunction);
  const std::string_view words = Trim(command.substr(0, redirect));
  const std::string_view target = Trim(command.substr(redirect + 1));
  if (target.empty() || target.find('>') != std::string_view::npos) return Fail(dos_error::kInvalidFunction);
  const size_t gap = words.find_first_of(" \t");
  if (gap == std::string_view::npos) return Fail(dos_error::kInvalidFunction);
  const std::string_view verb = words.substr(0, gap);
  const std::string_view argument = Trim(words.substr(gap));
  if (argument.empty() || argument.find_first_of(" \t") != std::string_view::npos)
    return Fail(dos_error::kInvalidFunction);

  if (SameWord(verb, "DEL") && SameWord(target, "NUL")) {
    uint16_t deleted = 0;
    return DeleteMatching(argument, deleted);
  }
  if (SameWord(verb, "CD") && SameWord(target, "NUL")) return ChangeDirectory(argument);
  if (SameWord(verb, "DIR")) return DirCommand(argument, target);
  return Fail(dos_error::kInvalidFunction);
}

uint16_t Dos::DirCommand(std::string_view mask_text, std::string_view output) {
  // DIR NAME lists NAME.*, as DOS's DIR reads a mask without a point.
  std::string mask(mask_text);
  if (mask.find('.') == std::string::npos) mask += ".*";
  if (NameFault f = CheckName(mask, true); f != NameFault::kNone) return Fail(NameFaultError(f));
  // The interpreter opens the redirection first, so the output file can
  // appear in its own listing, as under DOS.
  uint16_t handle = 0;
  if (uint16_t e = Create(output, 0, handle)) return e;
  std::vector<DirEntry> found;
  Search(mask, dos_attr::kDirectory, found);

  std::string text = " Volume in drive " + std::string(1, drive_) + " has no label\r\n";
  text += " Volume Serial Number is 1994-0615\r\n";
  text += " Directory of " + CurrentPath() + "\r\n\r\n";
  uint64_t bytes = 0;
  for (const DirEntry& e : found) {
    text += ListingLine(e) + "\r\n";
    bytes += e.size;
  }
  // "File not found" for an empty listing goes to the console, not the file:
  // every line a reader takes as an entry names a file.
  if (!found.empty()) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(HostDirectory(), ec);
    const uint64_t free_bytes = ec ? 0 : std::min<uint64_t>(space.available, 0x7FFFFFFFu);
    text += Right(std::to_string(found.size()), 9) + " file(s)" + Right(Grouped(bytes), 15) + " bytes\r\n";
    text += std::string(17, ' ') + Right(Grouped(free_bytes), 15) + " bytes free\r\n";
  }
  uint32_t written = 0;
  const uint16_t e = Write(handle, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, written);
  Close(handle);
  return e;
}

}  // namespace qvx
