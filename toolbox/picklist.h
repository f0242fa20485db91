#pragma once
// The scrolling pick list: a list file in a framed, modal window with a
// highlight bar, a scroll bar, a close box and a help box.
//
// A list file is a text file of lines of one length, each ended by CR LF,
// so that it reads as a random-access file of records of that length:
//
//   record 1     count (records, this one included) as 8 digits, the
//                format ("01" plain, "02" linked), blanks
//   record 2..   W display characters, then 8 more characters
//
// Geometry from top T, left L, the wished bottom and the list's width W:
//   right R = 8W + L + 30      rows N = (bottom - T - 27) div 11
//   bottom B = 11N + T + 24    row k's text at x L - 2, y T + 11k + 11
//   list area T+18..B-1 x L+2..R-23      scroll track T+36..B-19 x R-20..R-2
//   up button T+18..T+33, down button B-16..B-1, both x R-20..R-3
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/toolbox.h"

namespace qvx {

// Runs the window until an entry is chosen or it is closed. In: `list`
// names the list file (".IDX" added when it has no point); `mode` "PCOPY"
// keeps the background on display page 1. Out: `bottom` := B; `list` := the
// entry's first W characters, "ABORT" (Esc, close box) or "HELP" (help
// box, "?", a count of 0, a missing or damaged list); `mode` := the
// entry's last 8 characters when one was chosen. The caller deletes the
// list file. The later copy (toolbox/profile.h) adds Page Up and Down, a
// draggable thumb, a save block for the background, and "BAIL!" when the
// pointer goes above row 32 over a list named QVXLIBMS.
void PICKLIST(Toolbox& t, int16_t top, int16_t left, int16_t& bottom, int16_t style, int16_t list_colour,
              int16_t highlight_colour, std::string& list, std::string& mode, const std::string& title);

// The file list the programs show, and where an empty list goes when a
// list cannot be made afresh.
inline constexpr char kFileListName[] = "newtemp.$$$";
inline constexpr char kSpareListName[] = "templist.$$$";

// The header line of a list of `entries` entries of `width` display
// characters: the count (entries + 1) as 8 digits, "01", blanks.
std::string ListHeader(int32_t entries, int width);
// Writes the list file `name` (the header, then the entries, each `width`
// display characters and 8 more) whole or not at all: false, and nothing
// of it left, when DOS refuses the name, the file or a line.
bool WriteListFile(Toolbox& t, const std::string& name, int width, const std::vector<std::string>& entries);

// The list file as the pick list reads it: the first line for the width
// and the header, then records of W + 10 bytes by random access.
enum class ListFault { kNone, kMissing, kDamaged };

class ListReader {
 public:
  // The most entries a linked list is unfolded into.
  static constexpr int32_t kMaxLinkedEntries = 32767;
  // The longest record a random-access file takes.
  static constexpr int32_t kMaxRecordBytes = 32767;

  explicit ListReader(Toolbox& t) : t_(t) {}
  ~ListReader() { Close(); }
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  // Reads the header and keeps the file open. kMissing: it cannot be
  // opened or is empty; kDamaged: its first line is shorter than the
  // count and the format, or longer than a record can be.
  ListFault Open(const std::string& name);
  void Close();

  int32_t Width() const { return width_; }    // W
  int16_t Format() const { return format_; }  // 1 plain, 2 linked
  // The count as the header gives it, held to the records the file has.
  int32_t Count() const { return count_; }
  // Entries shown one after the other (count - 1 in a plain list).
  int32_t Entries() const;
  // The entries the scroll thumb counts.
  int32_t ThumbEntries() const { return format_ == 2 ? thumb_entries_ : Entries(); }
  // The record of entry `index` (from 0): W + 8 characters; zero bytes for
  // an index outside the list.
  std::string Entry(int32_t index);
  // A record as read: zero bytes past the end of the file.
  std::string Record(int32_t number);
  // Its second character a zero byte, as a record beyond the end reads.
  static bool Empty(const std::string& record);

 private:
  void UnfoldLinked();

  Toolbox& t_;
  int file_ = 0;
  int32_t width_ = 0;
  int16_t format_ = 1;
  int32_t count_ = 0;
  int32_t records_ = 0;  // in the file, a short last one included
  std::vector<int32_t> linked_;  // linked lists: the record of each entry
  int32_t thumb_entries_ = 0;
};

}  // namespace qvx
