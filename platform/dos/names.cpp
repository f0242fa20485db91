#include "platform/dos/names.h"
#include "platform/basic/strings.h"

#include <cstring>

namespace qvx {

namespace {

bool ValidNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}


// Fills one part (name or extension) of the directory form. Returns false
// on a character DOS refuses; sets `wild` when the part holds a wildcard.
bool FillPart(std::string_view part, char* out, size_t width, bool& wild) {
  size_t n = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '*') {
      wild = true;
      while (n < width) out[n++] = '?';
      return true;  // DOS ignores what follows a star inside its part
    }
    if (c == '?') {
      wild = true;
    } else if (!ValidNameChar(c)) {
      return false;
    }
    if (n < width) out[n++] = UCASE(c);
  }
  return true;
}

bool IsDevice(const FcbName& f) {
  std::string base(f.data(), 8);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr const char* kDevices[] = {"CON", "NUL", "PRN", "AUX", "CLOCK$"};
  for (const char* d : kDevices)
    if (base == d) return true;
  if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
    const std::string stem = base.substr(0, 3);
    if (stem == "COM" || stem == "LPT") return true;
  }
  return false;
}

}  // namespace

NameFault ParseDosName(std::string_view text, char current_drive, bool allow_wildcards, FcbName& out) {
  out.fill(' ');
  if (text.empty()) return NameFault::kEmpty;
  if (text.size() >= 2 && text[1] == ':') {
    const char drive = UCASE(text[0]);
    if (drive < 'A' || drive > 'Z') return NameFault::kPath;
    if (drive != UCASE(current_drive)) return NameFault::kDrive;
    text.remove_prefix(2);
  }
  if (text.find_first_of("\\/") != std::string_view::npos) return NameFault::kPath;
  if (text == "." || text == "..") return NameFault::kPath;
  if (text.empty()) return NameFault::kEmpty;
  const size_t dot = text.find('.');
  // The directory form pads both parts with blanks, so blanks that end a
  // part are that padding: "LOGO    .ICO" is LOGO.ICO, as DOS takes it.
  auto unpadded = [](std::string_view part) {
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return part;
  };
  const std::string_view base = unpadded(text.substr(0, dot));
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : unpadded(text.substr(dot + 1));
  if (ext.find('.') != std::string_view::npos) return NameFault::kBadChar;
  if (base.empty()) return NameFault::kBadChar;
  bool wild = false;
  if (!FillPart(base, out.data(), 8, wild) || !FillPart(ext, out.data() + 8, 3, wild)) {
    out.fill(' ');
    return NameFault::kBadChar;
  }
  if (wild && !allow_wildcards) return NameFault::kWildcard;
  if (!wild && IsDevice(out)) return NameFault::kDevice;
  return NameFault::kNone;
}

std::string FcbToText(const FcbName& name) {
  std::string s(name.data(), 8);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::string ext(name.data() + 8, 3);
  while (!ext.empty() && ext.back() == ' ') ext.pop_back();
  if (!ext.empty()) s += "." + ext;
  return s;
}

bool FcbMatches(const FcbName& pattern, const FcbName& name) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

bool HostNameToFcb(std::string_view host_name, FcbName& out) {
  if (host_name.size() > 12) return false;
  if (ParseDosName(host_name, 'A', false, out) != NameFault::kNone) return false;
  // Only names that come back unchanged: nothing cut, no trailing point.
  const std::string text = FcbToText(out);
  if (text.size() != host_name.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != UCASE(host_name[i])) return false;
  return true;
}

}  // namespace qvx
