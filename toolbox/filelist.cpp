/*
 * Turns directory searches and help texts into list files for the pick list. A search runs through
 * one buffer in the program's memory: SETDTA names it first, FINDFRST and FINDNEXT have DOS fill
 * it, and DTACOPY moves the result into a DirRecord. FILELIST drives that loop and hands the
 * formatted lines to ShownListFile. Help goes from a text file through WriteHelpList, and SHOWHELP
 * deletes the list after showing it.
 */
#include "toolbox/filelist.h"

#include <algorithm>
#include <cstdio>

#include "toolbox/mod/background_music.h"
#include "toolbox/picklist.h"
#include "toolbox/pointer.h"
#include "platform/basic/strings.h"

namespace qvx {

namespace {

constexpr int kFileListWidth = 31;
constexpr int kHelpWidth = 40;
// The count field holds 8 digits, so a list holds at most this many entries.
constexpr int32_t kMaxEntries = 99999998;

// The sum is cut to 16 bits, so it wraps inside the segment as a DOS offset does.
uint32_t Address(FarPtr p, uint16_t at) { return Linear(p.segment, uint16_t(p.offset + at)); }

}  // namespace

std::string DirRecord::Name() const {
  const auto end = std::find(name.begin(), name.end(), '\0');
  return std::string(name.begin(), end);
}

// ---------------------------------------------------------------- directory search

void SETDTA(Toolbox& t, FarPtr buffer) {
  Regs r;
  r.ax = 0x1A00;
  r.ds = buffer.segment;
  r.dx = buffer.offset;
  t.m.dos.Int21(r);
}

void DTACOPY(Toolbox& t, DirRecord& entry, FarPtr buffer) {
  const Memory& mem = t.m.memory;
  // All 13 bytes are copied, those behind the zero byte too, and they count when two records are
  // compared.
  for (uint16_t i = 0; i < 13; ++i) entry.name[i] = char(mem.Read8(Address(buffer, uint16_t(dta::kName + i))));
  entry.size = mem.Read32(Address(buffer, dta::kSize));
  entry.date = mem.Read16(Address(buffer, dta::kDate));
  entry.time = mem.Read16(Address(buffer, dta::kTime));
  entry.attribute = mem.Read8(Address(buffer, dta::kAttribute));
}

int16_t FINDFRST(Toolbox& t, int16_t attribute, std::string_view mask, DirRecord& entry, FarPtr buffer) {
  // 127 characters and the zero byte fill the 128 bytes exactly; one more would run into kPath,
  // which starts at 0x0140 + 0x80 = 0x01C0.
  if (mask.size() >= dos_buffer::kMaskBytes) return int16_t(dos_error::kPathNotFound);
  for (size_t i = 0; i < mask.size(); ++i)
    t.m.memory.Write8(Address(dos_buffer::kMask, uint16_t(i)), uint8_t(mask[i]));
  t.m.memory.Write8(Address(dos_buffer::kMask, uint16_t(mask.size())), 0);
  Regs r;
  r.ax = 0x4E00;
  r.cx = uint16_t(attribute);
  r.ds = dos_buffer::kMask.segment;
  r.dx = dos_buffer::kMask.offset;
  t.m.dos.Int21(r);
  if (r.carry) return int16_t(r.ax);
  DTACOPY(t, entry, buffer);
  return 0;
}

// Passes DOS no buffer: the search goes on from the state DOS keeps in the current DTA, so
// `buffer` must be the one given to SETDTA, and its other fields must stay untouched between
// calls.
int16_t FINDNEXT(Toolbox& t, DirRecord& entry, FarPtr buffer) {
  // DOS writes only the name and its zero byte; blanks keep the rest tidy.
  for (uint16_t i = 0; i < 13; ++i) t.m.memory.Write8(Address(buffer, uint16_t(dta::kName + i)), ' ');
  Regs r;
  r.ax = 0x4F00;
  t.m.dos.Int21(r);
  if (r.carry) return int16_t(r.ax);
  DTACOPY(t, entry, buffer);
  return 0;
}

void CURDIR(Toolbox& t, std::string& directory) {
  Regs r;
  r.ax = 0x1900;
  t.m.dos.Int21(r);
  const char drive = char('A' + r.al());
  Regs p;
  p.ax = 0x4700;
  p.dx = 0;  // the current drive
  p.ds = dos_buffer::kPath.segment;
  p.si = dos_buffer::kPath.offset;
  t.m.dos.Int21(p);
  std::string path;
  // Function 47h leaves out the drive and the leading backslash, so both are added below. If it
  // fails, the path stays empty and the result reads as the root.
  if (!p.carry) {
    for (uint16_t i = 0; i < 64; ++i) {
      const uint8_t c = t.m.memory.Read8(Address(dos_buffer::kPath, i));
      if (c == 0) break;
      path.push_back(char(c));
    }
  }
  directory = std::string(1, drive) + ":\\" + path;
}

// ---------------------------------------------------------------- the file list

std::string ListMask(const Toolbox& t, const std::string& mask) {
  if (!t.profile.list_masks_in_dirs) return mask;
  if (mask == "*.PWK") return t.dirs.panel + mask;
  if (mask == "*.PCX" || mask == "*.GIF" || mask == "*.MOD") return t.dirs.media + mask;
  if (mask == "*.ICO" || mask == "*.PTR") return t.dirs.icon + mask;
  return mask;
}

std::string FileListColumns(std::string base, std::string extension, uint32_t size, int month, int day, int year) {
  base.resize(std::max<size_t>(base.size(), 9), ' ');
  // A short extension is padded so that the columns (and the records) stay in place.
  extension.resize(std::max<size_t>(extension.size(), 3), ' ');
  // The size as the run-time prints a number: a leading blank, then the digits.
  std::string digits = " " + std::to_string(size);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
  // 9 + 3 + 1 + 8 + 2 + 8 = 31 characters, the list's width, while the size has at most 7 digits.
  // A longer size moves the date right, and FileListLine cuts the end to keep the record length.
  return base + extension + " " + digits + "  " + Digits(month, 2) + "-" + Digits(day, 2) + "-" + Digits(year % 100, 2);
}

std::string FileListLine(const DirRecord& entry) {
  const std::string name = entry.Name();
  const size_t dot = name.find('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  // Date 0x1E71: bits 0 to 4 give day 17, bits 5 to 8 month 3, and the top seven 15 years after
  // 1980, shown as 03-17-95.
  std::string line = FileListColumns(base, ext, entry.size, (entry.date >> 5) & 15, entry.date & 31,
                                     1980 + (entry.date >> 9));
  line.resize(kFileListWidth, ' ');
  return line + "00000000";
}

std::string ShownListFile(Toolbox& t, const std::string& name, int width, std::vector<std::string> entries,
                          bool gathered) {
  if (!gathered) entries.clear();
  std::string shown = name;
  if (!WriteListFile(t, shown, width, entries)) {
    // Also makes the beep below sound, so a failed write and a failed gathering share one beep.
    gathered = false;
    shown = kSpareListName;
    if (!WriteListFile(t, shown, width, {})) shown.clear();
  }
  if (!gathered) t.m.Beep();
  return shown;
}

std::string FILELIST(Toolbox& t, const std::string& mask) {
  const std::string full = ListMask(t, mask);
  // Does for the bytes behind the first name what FINDNEXT does for the later ones.
  for (uint16_t i = 0; i < dta::kLength; ++i) t.m.memory.Write8(Address(dos_buffer::kSearch, i), ' ');
  SETDTA(t, dos_buffer::kSearch);
  DirRecord entry;
  std::vector<std::string> entries;
  // Any result but 0 ends the loop, so a mask that matches nothing gives a list with only its
  // header, not an error.
  for (int16_t found = FINDFRST(t, 0, full, entry, dos_buffer::kSearch);
       found == 0 && int32_t(entries.size()) < kMaxEntries; found = FINDNEXT(t, entry, dos_buffer::kSearch))
    entries.push_back(FileListLine(entry));
  return ShownListFile(t, kFileListName, kFileListWidth, std::move(entries));
}

std::string MASKLIST(Toolbox& t, const std::string& mask) {
  MOUSEPTR(t, 3);
  if (t.profile.masklist_stops_music) STOPMOD(t);
  return FILELIST(t, mask);
}

// ---------------------------------------------------------------- help

std::string HelpListLine(std::string_view help_line) {
  std::string line(help_line.substr(0, kHelpWidth));
  // A zero byte would make the entry read as a record past the end.
  std::replace(line.begin(), line.end(), '\0', ' ');
  line.resize(kHelpWidth, ' ');
  return line + std::string(8, ' ');
}

bool WriteHelpList(Toolbox& t, const std::string& name) {
  FileStatements& f = t.m.dos.files;
  const int in = f.FreeFile();
  // Nothing is opened for an empty name or without a free file number. The help text is read from
  // the panel directory, while the list's name below carries no directory.
  if (name.empty() || in == 0 || f.Open(in, t.dirs.panel + name + ".HLP", FileMode::kInput) != 0) return false;
  std::vector<std::string> lines;
  std::string line;
  while (int32_t(lines.size()) < kMaxEntries && f.LineInput(in, line) == 0) lines.push_back(HelpListLine(line));
  f.Close(in);
  return WriteListFile(t, name + ".TMP", kHelpWidth, lines);
}

void SHOWHELP(Toolbox& t) {
  MOUSEPTR(t, 3);
  const std::string name = RTRIM(t.field.current_panel_name);
  if (!WriteHelpList(t, name)) {
    t.m.Beep();
    MOUSEPTR(t, 2);
    return;
  }
  const std::string list = name + ".TMP";
  int16_t bottom = 264;
  std::string chosen = list, mode = "PCOPY";
  PICKLIST(t, 76, 146, bottom, 5, 1, 1, chosen, mode, "Tarsine Help Facility");
  // Uses `list` and not `chosen`, which was handed to PICKLIST and need not hold the same name any
  // more.
  t.m.dos.files.Kill(list);
}

}  // namespace qvx
