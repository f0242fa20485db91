#pragma once
// 8.3 names as DOS keeps them in a directory entry, and the rules by which a
// program's name is refused before it can reach the host.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx {

// Why a name cannot stand for a file in the current directory.
enum class NameFault : uint8_t {
  kNone,
  kEmpty,     // nothing left to name
  kBadChar,   // a character DOS does not allow, or a second point
  kWildcard,  // '*' or '?' where a single file is meant
  kPath,      // a path separator, "." or ".."
  kDrive,     // a drive other than the current one
  kDevice,    // CON, NUL, PRN, AUX, COMn, LPTn, CLOCK$ (with any extension)
};

// Directory form: 8 name and 3 extension characters, upper case, blank
// padded; a search template holds '?' where it matches any character.
using FcbName = std::array<char, 11>;

// Parses "name.ext", optionally with "X:" in front. Long parts are cut to
// 8 and 3 characters as DOS cuts them. '*' fills the rest of its part with
// '?'. Wildcards are a fault unless `allow_wildcards`.
NameFault ParseDosName(std::string_view text, char current_drive, bool allow_wildcards, FcbName& out);

// "NAME.EXT", or "NAME" when the extension is blank.
std::string FcbToText(const FcbName& name);

// True when a directory name matches a search template.
bool FcbMatches(const FcbName& pattern, const FcbName& name);

// The directory form of a host file name when DOS could show it as it is:
// a plain 8.3 name (not cut), no device, no wildcard. False otherwise.
bool HostNameToFcb(std::string_view host_name, FcbName& out);

}  // namespace qvx
