// Directory scans, name look-ups and the find-first/find-next search through
// the DTA.
//
// What each costs, for a folder of n entries: find first reads the folder
// once (names and, from the directory itself, their types) and sorts it;
// find next stats one entry. A name look-up stats the upper-case host name,
// which wins whenever it is there; only when it is not does it need the name
// index, which is read again only when the folder's status changed since it
// was made (or DOS itself changed the folder's names).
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

bool Wild(const FcbName& pattern) { return std::find(pattern.begin(), pattern.end(), '?') != pattern.end(); }

// DTA search state in the reserved bytes (see dta in dos.h).
constexpr uint16_t kStateDrive = 0, kStateTemplate = 1, kStateAttr = 12, kStateNext = 13, kStateNextHigh = 15,
                   kStateKey = 17;

// The type of a directory entry as DOS can show it: a plain file, a
// directory, or nothing (links, devices, pipes). Symbolic links are not
// followed: they could lead out of the directory.
enum class HostType { kNone, kFile, kDirectory };
HostType TypeOf(int dfd, const dirent* ent) {
  switch (ent->d_type) {
    case DT_REG: return HostType::kFile;
    case DT_DIR: return HostType::kDirectory;
    case DT_UNKNOWN: break;  // the file system does not say: ask the entry
    default: return HostType::kNone;
  }
  struct stat st {};
  if (::fstatat(dfd, ent->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return HostType::kNone;
  return S_ISREG(st.st_mode) ? HostType::kFile : S_ISDIR(st.st_mode) ? HostType::kDirectory : HostType::kNone;
}

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

template <class Stamp>
Stamp StampOf(const struct stat& st) {
  Stamp s;
  s.device = uint64_t(st.st_dev);
  s.inode = uint64_t(st.st_ino);
  s.size = uint64_t(st.st_size);
  s.links = uint64_t(st.st_nlink);
  s.mtime_ns = Nanoseconds(st.st_mtim);
  s.ctime_ns = Nanoseconds(st.st_ctim);
  return s;
}

// Whether a folder whose status is `st`, read after `began`, can still
// change without its time stamps changing: a change gets the time of the
// kernel's coarse clock, cut to the file system's granularity, so one made
// within the same tick as the last keeps the stamp as it is. Once the stamps
// lie further back than that, any change moves them. A stamp without a
// fraction of a second comes from a file system that keeps whole seconds
// (two on FAT).
bool Settled(const struct stat& st, const timespec& began) {
  auto old_enough = [&](const timespec& t) {
    const int64_t grain = t.tv_nsec == 0 ? 2000000000 : 20000000;
    return Nanoseconds(t) + grain < Nanoseconds(began);
  };
  return old_enough(st.st_mtim) && old_enough(st.st_ctim);
}

timespec Now() {
  timespec t{};
#ifdef CLOCK_REALTIME_COARSE
  ::clock_gettime(CLOCK_REALTIME_COARSE, &t);  // the clock the kernel stamps files with
#else
  ::clock_gettime(CLOCK_REALTIME, &t);
#endif
  return t;
}

}  // namespace

size_t Dos::FcbHash::operator()(const FcbName& name) const {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : name) h = (h ^ uint8_t(c)) * 1099511628211ull;
  return size_t(h);
}

bool Dos::StatEntry(const std::string& path, DirEntry& e) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;  // a link is not followed
  if (S_ISDIR(st.st_mode)) {
    e.attribute = dos_attr::kDirectory;
    e.size = 0;
  } else if (S_ISREG(st.st_mode)) {
    e.attribute = dos_attr::kArchive | ((st.st_mode & S_IWUSR) ? 0 : dos_attr::kReadOnly);
    e.size = uint32_t(std::min<off_t>(st.st_size, off_t(0xFFFFFFFFu)));
  } else {
    return false;
  }
  DosStamp(st.st_mtime, e.date, e.time);
  return true;
}

std::vector<Dos::HostEntry> Dos::ScanNames(const std::string& dir, bool listing) const {
  index_.valid = false;
  index_.names.clear();
  std::vector<HostEntry> all;
  const timespec began = Now();
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  const int dfd = ::dirfd(d);
  struct stat st {};
  const bool stamped = ::fstat(dfd, &st) == 0;
  while (const dirent* ent = ::readdir(d)) {
    HostEntry e;
    if (!HostNameToFcb(ent->d_name, e.name)) continue;
    const HostType type = TypeOf(dfd, ent);
    if (type == HostType::kNone) continue;
    e.directory = type == HostType::kDirectory;
    e.host_name = ent->d_name;
    all.push_back(std::move(e));
  }
  ::closedir(d);
  index_.dir = dir;
  index_.stamp = StampOf<FolderStamp>(st);
  index_.valid = stamped;
  index_.settled = stamped && Settled(st, began);
  index_.names.reserve(all.size());
  if (!listing) {  // the index alone: the same winner of each DOS name, without sorting
    for (HostEntry& e : all) {
      auto [it, fresh] = index_.names.try_emplace(e.name, e);
      if (fresh) continue;
      const std::string text = FcbToText(e.name);
      const std::string& held = it->second.host_name;
      const bool upper = e.host_name == text, held_upper = held == text;
      if (upper != held_upper ? upper : e.host_name < held) it->second = std::move(e);
    }
    return {};
  }

  // By name as text ("NAME.EXT"); then one entry per DOS name: the host name
  // already in upper case wins, then the smallest, so the choice is the
  // same on every run. The text, at most 12 characters and none of them
  // zero, is compared as two numbers: the zeros after its end sort a shorter
  // text first, as strings sort. Two names have the same text only when
  // they are the same name.
  struct Key {
    uint64_t high = 0;
    uint32_t low = 0;
    bool lower = false;  // the host name is not the text itself
    uint32_t at = 0;
  };
  std::vector<Key> keys(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string text = FcbToText(all[i].name);
    uint8_t t[12] = {};
    for (size_t j = 0; j < text.size() && j < 12; ++j) t[j] = uint8_t(text[j]);
    Key& k = keys[i];
    for (int j = 0; j < 8; ++j) k.high = (k.high << 8) | t[j];
    for (int j = 8; j < 12; ++j) k.low = (k.low << 8) | t[j];
    k.lower = all[i].host_name != text;
    k.at = uint32_t(i);
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    if (a.lower != b.lower) return b.lower;
    return all[a.at].host_name < all[b.at].host_name;
  });
  std::vector<HostEntry> out;
  out.reserve(all.size());
  for (const Key& k : keys)
    if (out.empty() || out.back().name != all[k.at].name) out.push_back(std::move(all[k.at]));
  for (const HostEntry& e : out) index_.names.emplace(e.name, e);
  return out;
}

const Dos::NameIndex& Dos::Index(const std::string& dir, bool reread) const {
  if (!reread && index_.valid && index_.settled && index_.dir == dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && StampOf<FolderStamp>(st) == index_.stamp) return index_;
  }
  ScanNames(dir, false);
  return index_;
}

bool Dos::Lookup(const FcbName& name, DirEntry& entry) const {
  entry = {};
  const std::string dir = HostDirectory();
  // The host name in upper case, when it is there, is the DOS file (and
  // every file DOS creates has one), whatever else the folder holds.
  const std::string text = FcbToText(name);
  if (StatEntry(dir + "/" + text, entry)) {
    entry.name = name;
    entry.host_name = text;
    return true;
  }
  for (const bool reread : {false, true}) {
    const NameIndex& index = Index(dir, reread);
    const auto it = index.names.find(name);
    if (it == index.names.end()) return false;
    const std::string& host = it->second.host_name;
    if (host != text && StatEntry(dir + "/" + host, entry)) {
      entry.name = name;
      entry.host_name = host;
      return true;
    }
    // The index names an entry that has gone: it is behind the folder
    // (changed within one tick of the clock); read the folder once more.
  }
  entry = {};
  return false;
}

std::string Dos::FindHost(const FcbName& name, uint8_t& attribute) const {
  DirEntry e;
  attribute = 0;
  if (!Lookup(name, e)) return {};
  attribute = e.attribute;
  return e.host_name;
}

std::vector<Dos::HostEntry> Dos::Matching(const FcbName& pattern, uint16_t attribute) const {
  std::vector<HostEntry> out;
  if (!Wild(pattern)) {  // one name: looked up, not listed
    DirEntry e;
    if (Lookup(pattern, e) && AttributeFits(e.attribute, attribute))
      out.push_back({pattern, (e.attribute & dos_attr::kDirectory) != 0, e.host_name});
    return out;
  }
  for (HostEntry& h : ScanNames(HostDirectory(), true))
    if (FcbMatches(pattern, h.name) && AttributeFits(h.directory ? dos_attr::kDirectory : 0, attribute))
      out.push_back(std::move(h));
  return out;
}

uint16_t Dos::Search(std::string_view mask, uint16_t attribute, std::vector<DirEntry>& found) const {
  found.clear();
  FcbName pattern;
  const NameFault fault = ParseDosName(mask, drive_, true, pattern);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  if (attribute == dos_attr::kVolume) return Fail(dos_error::kNoMoreFiles);  // no volume label
  const std::string dir = HostDirectory();
  for (const HostEntry& h : Matching(pattern, attribute)) {
    DirEntry e;
    if (!StatEntry(dir + "/" + h.host_name, e) || !AttributeFits(e.attribute, attribute)) continue;
    e.name = h.name;
    e.host_name = h.host_name;
    found.push_back(std::move(e));
  }
  return found.empty() ? Fail(dos_error::kNoMoreFiles) : 0;
}

void Dos::SetDta(uint16_t segment, uint16_t offset) { dta_ = {segment, offset}; }

void Dos::WriteDta(const DirEntry& e, const FcbName& pattern, uint8_t attribute, uint32_t next_index, uint32_t key) {
  const uint32_t base = Linear(dta_.segment, dta_.offset);
  auto put8 = [&](uint16_t at, uint8_t v) { memory_.Write8(base + at, v); };
  auto put16 = [&](uint16_t at, uint16_t v) { memory_.Write16(base + at, v); };
  put8(kStateDrive, uint8_t(CurrentDrive() + 1));
  for (int i = 0; i < 11; ++i) put8(uint16_t(kStateTemplate + i), uint8_t(pattern[size_t(i)]));
  put8(kStateAttr, attribute);
  put16(kStateNext, uint16_t(next_index));
  put16(kStateNextHigh, uint16_t(next_index >> 16));
  memory_.Write32(base + kStateKey, key);
  put8(dta::kAttribute, e.attribute);
  put16(dta::kTime, e.time);
  put16(dta::kDate, e.date);
  memory_.Write32(base + dta::kSize, e.size);
  // The name and its zero byte; the rest of the field keeps what it held.
  const std::string text = FcbToText(e.name);
  for (size_t i = 0; i < text.size(); ++i) put8(uint16_t(dta::kName + i), uint8_t(text[i]));
  put8(uint16_t(dta::kName + text.size()), 0);
}

uint16_t Dos::FindFrom(const std::vector<HostEntry>& entries, size_t from, const FcbName& pattern, uint8_t attribute,
                       uint32_t key) {
  const std::string dir = HostDirectory();
  for (size_t i = from; i < entries.size(); ++i) {
    DirEntry e;
    if (!StatEntry(dir + "/" + entries[i].host_name, e) || !AttributeFits(e.attribute, attribute)) continue;
    e.name = entries[i].name;
    e.host_name = entries[i].host_name;
    WriteDta(e, pattern, attribute, uint32_t(i + 1), key);
    return 0;
  }
  return dos_error::kNoMoreFiles;
}

Dos::SearchState* Dos::HeldSearch(uint32_t key) {
  if (key == 0) return nullptr;
  for (SearchState& s : searches_)
    if (s.key == key) return &s;
  return nullptr;
}

uint32_t Dos::HoldSearch(std::vector<HostEntry> entries, const FcbName& pattern, uint8_t attribute) {
  if (searches_.size() >= kMaxSearches) {
    searches_.erase(std::min_element(searches_.begin(), searches_.end(),
                                     [](const SearchState& a, const SearchState& b) { return a.used < b.used; }));
  }
  SearchState s;
  do {  // never 0 (no search), never one still held
    s.key = next_search_key_++;
  } while (s.key == 0 || HeldSearch(s.key));
  s.used = ++search_clock_;
  s.dir = HostDirectory();
  s.pattern = pattern;
  s.attribute = attribute;
  s.entries = std::move(entries);
  searches_.push_back(std::move(s));
  return searches_.back().key;
}

void Dos::DropSearch(uint32_t key) {
  if (key == 0) return;
  searches_.erase(std::remove_if(searches_.begin(), searches_.end(), [&](const SearchState& s) { return s.key == key; }),
                  searches_.end());
}

uint16_t Dos::FindFirst(std::string_view mask, uint16_t attribute) {
  FcbName pattern;
  const NameFault fault = ParseDosName(mask, drive_, true, pattern);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  if (attribute == dos_attr::kVolume) return Fail(dos_error::kNoMoreFiles);  // no volume label
  const uint32_t earlier = memory_.Read32(Linear(dta_.segment, dta_.offset) + kStateKey);
  std::vector<HostEntry> matches = Matching(pattern, attribute);
  // A search by one name needs no snapshot: find next looks it up again.
  uint32_t key = 0;
  const std::vector<HostEntry>* entries = &matches;
  if (Wild(pattern) && !matches.empty()) {
    key = HoldSearch(std::move(matches), pattern, uint8_t(attribute));
    entries = &HeldSearch(key)->entries;
  }
  if (FindFrom(*entries, 0, pattern, uint8_t(attribute), key) != 0) {
    DropSearch(key);
    return Fail(dos_error::kNoMoreFiles);  // the DTA keeps what it held
  }
  if (earlier != key) DropSearch(earlier);  // the search this DTA held ends here
  return 0;
}

uint16_t Dos::FindNext() {
  const uint32_t base = Linear(dta_.segment, dta_.offset);
  if (memory_.Read8(base + kStateDrive) != CurrentDrive() + 1) return Fail(dos_error::kNoMoreFiles);
  FcbName pattern;
  for (int i = 0; i < 11; ++i) pattern[size_t(i)] = char(memory_.Read8(base + kStateTemplate + uint32_t(i)));
  const uint8_t attribute = memory_.Read8(base + kStateAttr);
  const uint32_t next = memory_.Read16(base + kStateNext) | (uint32_t(memory_.Read16(base + kStateNextHigh)) << 16);
  const uint32_t key = memory_.Read32(base + kStateKey);
  // The snapshot the key names, when the rest of the DTA's state is the
  // one it was made for.
  if (SearchState* s = HeldSearch(key);
      s && s->pattern == pattern && s->attribute == attribute && next <= s->entries.size() && s->dir == HostDirectory()) {
    s->used = ++search_clock_;
    if (FindFrom(s->entries, next, pattern, attribute, key) == 0) return 0;
    DropSearch(key);  // the search is over
    return Fail(dos_error::kNoMoreFiles);
  }
  // None: the folder as it is now, from the DTA's entry index on; the rest
  // of the search goes on from a snapshot of this reading.
  std::vector<HostEntry> matches = Matching(pattern, attribute);
  if (next >= matches.size()) return Fail(dos_error::kNoMoreFiles);
  uint32_t new_key = 0;
  const std::vector<HostEntry>* entries = &matches;
  if (Wild(pattern)) {
    new_key = HoldSearch(std::move(matches), pattern, attribute);
    entries = &HeldSearch(new_key)->entries;
  }
  if (FindFrom(*entries, next, pattern, attribute, new_key) == 0) return 0;
  DropSearch(new_key);
  return Fail(dos_error::kNoMoreFiles);
}

}  // namespace qvx
