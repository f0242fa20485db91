#pragma once
// File lists, directory access and the help facility.
//
// A list file is a text file of lines of one length, each ended by CR LF,
// so that it reads as a random-access file of records of that length:
//
//   record 1     count (records, this one included) as 8 digits, the
//                format ("01" plain, "02" linked), blanks
//   record 2..   W display characters, then 8 more characters
//
// The file list (newtemp.$$$, W = 31):
//   1-9 name before the point, padded   10-12 extension   13 blank
//   14-21 size right-aligned            22-23 blanks      24-31 mm-dd-yy
//   32-39 "00000000"
// The help list (<panel>.TMP, W = 40): the help line cut or padded to 40,
// then 8 blanks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "toolbox/toolbox.h"

namespace qvx {

// The directory entry record (23 bytes) that DTACOPY fills:
//   0  13  name "NAME.EXT", a zero byte, then what the buffer held there
//   13  4  size    17  2  DOS date    19  2  DOS time    21  2  attribute
struct DirRecord {
  std::array<char, 13> name{};
  uint32_t size = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint16_t attribute = 0;

  // The name up to its zero byte.
  std::string Name() const;
  bool operator==(const DirRecord&) const = default;
};

// Where the toolbox keeps its DOS buffers: in the program's data, at the
// start of its own memory block (which never shrinks below 4 KiB).
namespace dos_buffer {
constexpr FarPtr kSearch{Dos::kArenaSegment, 0x0100};  // the search DTA, 43 bytes
constexpr FarPtr kMask{Dos::kArenaSegment, 0x0140};    // a mask and its zero byte
constexpr uint16_t kMaskBytes = 128;
constexpr FarPtr kPath{Dos::kArenaSegment, 0x01C0};  // function 47h's 64 bytes
}  // namespace dos_buffer

// Interrupt 21h function 1Ah with DS:DX = buffer.
void SETDTA(Toolbox& t, FarPtr buffer);
// Function 4Eh with CX = attribute and the mask (plus a zero byte) at
// DS:DX. 0 and the entry copied, or DOS's error code and the entry left as
// it was. A mask longer than DOS takes (127 characters) gives error 3.
int16_t FINDFRST(Toolbox& t, int16_t attribute, std::string_view mask, DirRecord& entry, FarPtr buffer);
// Blanks the buffer's name field, then function 4Fh; results as FINDFRST.
int16_t FINDNEXT(Toolbox& t, DirRecord& entry, FarPtr buffer);
void DTACOPY(Toolbox& t, DirRecord& entry, FarPtr buffer);

// "C:\" at the root, else "C:\PANELS" (no trailing backslash).
void CURDIR(Toolbox& t, std::string& directory);

// The mask with the directory the file list puts in front of it.
std::string ListMask(const Toolbox& t, const std::string& mask);
// The file list's columns of a file (name before the point, extension,
// size, date; year in any century), not yet cut to the list's width.
std::string FileListColumns(std::string base, std::string extension, uint32_t size, int month, int day, int year);
// One entry line of the file list (39 characters).
std::string FileListLine(const DirRecord& entry);
// One record of the help list without its CR LF (48 characters).
std::string HelpListLine(std::string_view help_line);

// The header line of a list of `entries` entries of `width` display
// characters: the count (entries + 1) as 8 digits, "01", blanks.
std::string ListHeader(int32_t entries, int width);
// Writes the list file `name` (the header, then the entries, each `width`
// display characters and 8 more) whole or not at all: false, and nothing
// of it left, when DOS refuses the name, the file or a line.
bool WriteListFile(Toolbox& t, const std::string& name, int width, const std::vector<std::string>& entries);
// The list file a pick list shows: the entries in `name`. A list that
// cannot be made afresh is empty, never an older one: when `name` cannot
// be written (a read-only file of that name still holds the last list) or
// the entries could not be gathered (`gathered` false), one beep and an
// empty list in templist.$$$. The file's name for the pick list and its
// caller to delete, or "" (after the beep) when no list could be written.
std::string ShownListFile(Toolbox& t, const std::string& name, int width, std::vector<std::string> entries,
                          bool gathered = true);

// The list file of the normal files that match the mask, newtemp.$$$ (or
// ShownListFile's empty one), and its name; "" when none could be written.
std::string FILELIST(Toolbox& t, const std::string& mask);
// The busy pointer, the music stopped (not in the icon editor), FILELIST.
std::string MASKLIST(Toolbox& t, const std::string& mask);

// SHOWHELP's first steps: <panel directory><name>.HLP into the help list
// <name>.TMP. False (and no list left behind) when there is no help file,
// DOS refuses the name or the list cannot be written.
bool WriteHelpList(Toolbox& t, const std::string& name);
// Shows <panel directory><current panel name>.HLP in the pick list through
// the help list <current panel name>.TMP, deleted afterwards. A panel
// without a help file (or with a name DOS refuses) gets one beep and no
// window.
void SHOWHELP(Toolbox& t);

}  // namespace qvx
