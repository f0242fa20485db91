// Directory scans and the find-first/find-next search through the DTA.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "platform/dos/dos.h"

namespace qvx {

namespace {

void DosStamp(time_t t, uint16_t& date, uint16_t& time) {
  struct tm tm {};
  localtime_r(&t, &tm);
  int year = tm.tm_year + 1900;
  if (year < 1980) {  // before DOS's epoch
    date = (1 << 5) | 1;
    time = 0;
    return;
  }
  year = std::min(year, 2107);
  date = uint16_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

// Whether a search with `attribute` finds an entry with `entry_attr`:
// normal files always; hidden, system and directories only when asked.
bool AttributeFits(uint8_t entry_attr, uint16_t attribute) {
  const uint8_t special = entry_attr & (dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory);
  return (special & ~attribute) == 0;
}

// DTA search state in the reserved bytes:
//   0  drive (1 = A)   1-11 template   12 attribute   13-14 next index
constexpr uint16_t kStateDrive = 0, kStateTemplate = 1, kStateAttr = 12, kStateNext = 13;

}  // namespace

std::vector<DirEntry> Dos::Scan() const {
  std::vector<DirEntry> out;
  const std::string dir = HostDirectory();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  const int dfd = ::dirfd(d);
  while (const dirent* ent = ::readdir(d)) {
    DirEntry e;
    if (!HostNameToFcb(ent->d_name, e.name)) continue;
    struct stat st {};
    // Symbolic links are not followed: they could lead out of the directory.
    if (::fstatat(dfd, ent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      e.attribute = dos_attr::kDirectory;
    } else if (S_ISREG(st.st_mode)) {
      e.attribute = dos_attr::kArchive | ((st.st_mode & S_IWUSR) ? 0 : dos_attr::kReadOnly);
      e.size = uint32_t(std::min<off_t>(st.st_size, off_t(0xFFFFFFFFu)));
    } else {
      continue;
    }
    e.host_name = ent->d_name;
    DosStamp(st.st_mtime, e.date, e.time);
    out.push_back(std::move(e));
  }
  ::closedir(d);
  // One entry per DOS name: the host name already in upper case wins, then
  // the smallest, so the choice is the same on every run.
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
    if (a.name != b.name) return FcbToText(a.name) < FcbToText(b.name);
    const bool a_upper = FcbToText(a.name) == a.host_name, b_upper = FcbToText(b.name) == b.host_name;
    if (a_upper != b_upper) return a_upper;
    return a.host_name < b.host_name;
  });
  out.erase(std::unique(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name == b.name; }),
            out.end());
  return out;
}

std::string Dos::FindHost(const FcbName& name, uint8_t& attribute) const {
  attribute = 0;
  for (const DirEntry& e : Scan()) {
    if (e.name != name) continue;
    attribute = e.attribute;
    return e.host_name;
  }
  return {};
}

uint16_t Dos::Search(std::string_view mask, uint16_t attribute, std::vector<DirEntry>& found) const {
  found.clear();
  FcbName pattern;
  const NameFault fault = ParseDosName(mask, drive_, true, pattern);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  if (attribute == dos_attr::kVolume) return Fail(dos_error::kNoMoreFiles);  // no volume label
  for (DirEntry& e : Scan())
    if (FcbMatches(pattern, e.name) && AttributeFits(e.attribute, attribute)) found.push_back(std::move(e));
  return found.empty() ? Fail(dos_error::kNoMoreFiles) : 0;
}

void Dos::SetDta(uint16_t segment, uint16_t offset) { dta_ = {segment, offset}; }

uint16_t Dos::WriteDta(const DirEntry& e, const FcbName& pattern, uint8_t attribute, uint16_t next_index) {
  const uint32_t base = Linear(dta_.segment, dta_.offset);
  auto put8 = [&](uint16_t at, uint8_t v) { memory_.Write8(base + at, v); };
  auto put16 = [&](uint16_t at, uint16_t v) { memory_.Write16(base + at, v); };
  put8(kStateDrive, uint8_t(CurrentDrive() + 1));
  for (int i = 0; i < 11; ++i) put8(uint16_t(kStateTemplate + i), uint8_t(pattern[size_t(i)]));
  put8(kStateAttr, attribute);
  put16(kStateNext, next_index);
  for (uint16_t i = kStateNext + 2; i < dta::kAttribute; ++i) put8(i, 0);
  put8(dta::kAttribute, e.attribute);
  put16(dta::kTime, e.time);
  put16(dta::kDate, e.date);
  memory_.Write32(base + dta::kSize, e.size);
  // The name and its zero byte; the rest of the field keeps what it held.
  const std::string text = FcbToText(e.name);
  for (size_t i = 0; i < text.size(); ++i) put8(uint16_t(dta::kName + i), uint8_t(text[i]));
  put8(uint16_t(dta::kName + text.size()), 0);
  return 0;
}

uint16_t Dos::FindFirst(std::string_view mask, uint16_t attribute) {
  std::vector<DirEntry> found;
  if (uint16_t e = Search(mask, attribute, found)) return e;
  FcbName pattern;
  ParseDosName(mask, drive_, true, pattern);
  return WriteDta(found.front(), pattern, uint8_t(attribute), 1);
}

uint16_t Dos::FindNext() {
  const uint32_t base = Linear(dta_.segment, dta_.offset);
  if (memory_.Read8(base + kStateDrive) != CurrentDrive() + 1) return Fail(dos_error::kNoMoreFiles);
  FcbName pattern;
  for (int i = 0; i < 11; ++i) pattern[size_t(i)] = char(memory_.Read8(base + kStateTemplate + uint32_t(i)));
  const uint8_t attribute = memory_.Read8(base + kStateAttr);
  const uint16_t next = memory_.Read16(base + kStateNext);
  size_t index = 0;
  for (const DirEntry& e : Scan()) {
    if (!FcbMatches(pattern, e.name) || !AttributeFits(e.attribute, attribute)) continue;
    if (index++ == next) return WriteDta(e, pattern, attribute, uint16_t(next + 1));
  }
  return Fail(dos_error::kNoMoreFiles);
}

}  // namespace qvx
