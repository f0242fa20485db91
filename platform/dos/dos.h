#pragma once
// DOS as the suite sees it: the interrupt 21h services over the one host
// folder that is the current directory, the memory arena, the critical-error
// answer, the command interpreter stand-in and the start of a program.
//
// Two layers: this class holds the handle-based services with DOS's error
// codes (and Int21 for code written against the registers); `files` holds
// the compiler run-time's file statements by file number on top of them.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cpu.h"
#include "platform/dos/arena.h"
#include "platform/dos/dos_config.h"
#include "platform/dos/dos_errors.h"
#include "platform/dos/file_statements.h"
#include "platform/dos/names.h"
#include "platform/memory.h"

namespace qvx {

struct FarPtr {
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The suite's own programs by the names they start one another with; each
// is the installed executable of the same name in lower case.
inline constexpr std::array<std::string_view, 4> kSuitePrograms = {"TARSTOUR.EXE", "GLYFORGE.EXE", "PIXSMITH.EXE",
                                                                   "ARROWKIT.EXE"};
// The executable's name for one of them (any case), or "".
std::string SuiteProgram(std::string_view name);

enum class SeekOrigin : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };

// The interrupt 24h handler's answer (AL on return).
enum class CriticalAction : uint8_t { kIgnore = 0, kRetry = 1, kAbort = 2, kFail = 3 };
using CriticalHandler = std::function<CriticalAction(uint8_t code)>;

// Function 59h.
struct ExtendedError {
  uint16_t code = 0;
  uint8_t error_class = 0;
  uint8_t action = 0;
  uint8_t locus = 0;
};

// One directory entry as a search finds it.
struct DirEntry {
  FcbName name{};
  std::string host_name;
  uint8_t attribute = 0;
  uint32_t size = 0;
  uint16_t time = 0;  // bits 0-4 seconds/2, 5-10 minutes, 11-15 hours
  uint16_t date = 0;  // bits 0-4 day, 5-8 month, 9-15 year - 1980
};

// Disk transfer area as functions 4Eh/4Fh fill it.
//   0   21  search state: 0 drive (1 = A), 1-11 template, 12 attribute,
//           13-14 next entry index (15-16 its high word), 17-20 the key of
//           the search's host-side snapshot (0: none)
//   21  1   attribute
//   22  2   time
//   24  2   date
//   26  4   size
//   30  13  name "NAME.EXT" and a zero byte
namespace dta {
constexpr uint16_t kAttribute = 21;
constexpr uint16_t kTime = 22;
constexpr uint16_t kDate = 24;
constexpr uint16_t kSize = 26;
constexpr uint16_t kName = 30;
constexpr uint16_t kLength = 43;
}  // namespace dta

class Dos {
 public:
  // Segment where the arena (the program's block, then DOS's free memory)
  // begins; it reaches at most up to video memory at A000h.
  static constexpr uint16_t kArenaSegment = 0x1000;
  static constexpr uint16_t kPspSegment = 0x0FF0;  // the default DTA lies at PSP:80h
  static constexpr uint32_t kMinFarHeapBytes = 4096;
  static constexpr int kMaxHandles = 20;  // FILES=20; 0-4 are the standard devices

  Dos(Memory& memory, const DosConfig& config);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  Memory& memory() { return memory_; }
  const DosConfig& config() const { return config_; }

  // Interrupt 21h for code written against the registers: functions 19h,
  // 1Ah, 2Fh, 30h, 3Bh-42h, 47h-4Ah, 4Eh, 4Fh, 56h, 59h. Strings and buffers
  // are read from and written to Memory at DS:DX (DS:SI, ES:DI, ES:BX).
  // Carry set and AX = error code on failure.
  void Int21(Regs& r);

  // --- Drive and directory
  uint8_t CurrentDrive() const;  // function 19h: 0 = A
  // Function 47h: drive 0 = the current one, 1 = A. Path without drive and
  // without the leading backslash ("SUITE", or "" at the root).
  uint16_t CurrentDirectory(uint8_t drive, std::string& path) const;
  // "C:\SUITE", or "C:\" at the root.
  std::string CurrentPath() const;
  // Function 3Bh. Moves only inside the tree whose root is the configured
  // DOS directory (= the host directory): its own subdirectories, "." and
  // ".." down to that root; error 3 for anything else, 15 for another drive.
  uint16_t ChangeDirectory(std::string_view path);
  // The host folder that is the current directory now.
  std::string HostDirectory() const;

  // --- Names: the fault a name has in this directory, and its DOS error.
  NameFault CheckName(std::string_view name, bool allow_wildcards) const;
  static uint16_t NameFaultError(NameFault fault);

  // --- Files by handle (functions 3Ch-42h, 41h, 56h). All return 0 or the
  // DOS error code, which LastError() then reports.
  uint16_t Create(std::string_view name, uint8_t attribute, uint16_t& handle);  // truncates
  uint16_t Open(std::string_view name, uint8_t access, uint16_t& handle);       // dos_access
  uint16_t Close(uint16_t handle);
  uint16_t Read(uint16_t handle, std::span<uint8_t> buffer, uint32_t& count);
  // A zero-length write cuts the file at the current position, as DOS does.
  // A full disk (or the host's file-size limit) writes fewer bytes without an
  // error.
  uint16_t Write(uint16_t handle, std::span<const uint8_t> buffer, uint32_t& count);
  uint16_t Seek(uint16_t handle, SeekOrigin origin, int32_t offset, uint32_t& position);
  uint16_t FileLength(uint16_t handle, uint32_t& length);  // position kept
  uint16_t Delete(std::string_view name);                  // one file, no wildcards
  // DEL and KILL: every normal file matching the mask; error 2 when none.
  uint16_t DeleteMatching(std::string_view mask, uint16_t& deleted);
  uint16_t Rename(std::string_view from, std::string_view to);  // error 5 when `to` exists

  // --- Directory search. The order is by name, so it is the same on every
  // host. Attribute rules as DOS's: normal files always, hidden, system and
  // directories only when asked for.
  //
  // Find first reads the folder once and keeps the names it found, in
  // order, as the search's snapshot, keyed from the DTA; find next takes the
  // next of them, its attribute, size and stamp read fresh, skipping one
  // that has gone since. A file that appears during a search is in the next
  // one. The DTA holds the search state as DOS's does, so a search goes on
  // from a copy of its DTA too; one whose snapshot is gone (at most
  // kMaxSearches are kept, the least recently used dropped) goes on from
  // the folder as it is then, by its entry index.
  static constexpr size_t kMaxSearches = 16;
  void SetDta(uint16_t segment, uint16_t offset);  // function 1Ah
  FarPtr Dta() const { return dta_; }             // function 2Fh
  uint16_t FindFirst(std::string_view mask, uint16_t attribute);  // 4Eh; error 18 when none
  uint16_t FindNext();                                            // 4Fh; from the DTA's state
  uint16_t Search(std::string_view mask, uint16_t attribute, std::vector<DirEntry>& found) const;
  size_t SearchesHeld() const { return searches_.size(); }  // snapshots kept

  // --- Memory blocks (functions 48h, 49h, 4Ah), in paragraphs.
  uint16_t Allocate(uint16_t paragraphs, uint16_t& segment);
  uint16_t Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest);
  uint16_t Free(uint16_t segment);
  uint16_t Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
  uint16_t LargestFreeBlock() const { return arena_.LargestFree(); }
  // The compiler's SETMEM: a negative delta gives far-heap bytes back to DOS
  // (keeping kMinFarHeapBytes), a positive one takes back what DOS has free
  // right above the program's block. Returns the far heap size in bytes.
  uint32_t SetMem(int32_t delta);
  uint32_t FarHeapBytes() const { return uint32_t(arena_.ProgramParagraphs()) * 16; }

  // --- Errors
  ExtendedError LastError() const;  // function 59h
  // A program's interrupt 24h routine: returns the entry address it lives
  // at; putting that into vector 24h installs it. While vector 24h points
  // anywhere else, DOS's own answer is "fail".
  FarPtr RegisterCriticalHandler(CriticalHandler handler);
  void UnregisterCriticalHandler(FarPtr entry);
  // The next `count` host transfers fail as if the disk reported `code`,
  // after `after` more have gone through.
  void SimulateDiskError(uint8_t code, int count = 1, int after = 0);

  // --- Country information (function 65h): code page 437, country 001.
  static constexpr uint16_t kCodePage = 437;
  static constexpr uint16_t kCountry = 1;
  // Subfunction 06h's collating table: the sort weight of every code.
  static const std::array<uint8_t, 256>& CollatingTable();

  // --- Command interpreter stand-in: exactly "DEL <name> >nul",
  // "CD <dir> >nul" and "DIR <mask> > <file>" (the listing in MS-DOS 6's
  // format). Returns 0 when the command ran, else its DOS error; anything
  // else is refused with error 1 and nothing reaches a host shell.
  uint16_t Shell(std::string_view command);

  // --- Program start: the host executable that starting `name` runs. The
  // suite's own programs come from the installation directory, QVCONFIG.EXE
  // from its setting. 0, or DOS error 2.
  uint16_t ResolveProgram(std::string_view name, std::string& host_path) const;

  // The compiler run-time's file statements.
  FileStatements files;

 private:
  struct HandleEntry {
    int fd = -1;
    uint8_t access = 0;
  };
  struct Slot {
    CriticalHandler handler;
  };
  static constexpr uint16_t kCriticalStubOffset = 0xE110;
  static constexpr int kCriticalSlots = 16;

  // --- Directory services' host side (find.cpp).
  // One DOS name of a folder and the host entry it stands for.
  struct HostEntry {
    FcbName name{};
    bool directory = false;
    std::string host_name;
  };
  struct FcbHash {
    size_t operator()(const FcbName& name) const;
  };
  // The folder's own status when its names were read. Every change of its
  // entries changes it (once the clock has moved past its time stamps).
  struct FolderStamp {
    uint64_t device = 0, inode = 0, size = 0, links = 0;
    int64_t mtime_ns = 0, ctime_ns = 0;
    bool operator==(const FolderStamp&) const = default;
  };
  // The DOS names of one folder, as of `stamp`. `settled`: the stamp's
  // times lay before the reading began by more than the clock's and the
  // file system's granularity, so a later change cannot leave it as it is.
  struct NameIndex {
    std::string dir;
    FolderStamp stamp;
    bool valid = false;
    bool settled = false;
    std::unordered_map<FcbName, HostEntry, FcbHash> names;
  };
  // A search's snapshot: what find first found, in order.
  struct SearchState {
    uint32_t key = 0;
    uint64_t used = 0;  // for dropping the least recently used
    std::string dir;
    FcbName pattern{};
    uint8_t attribute = 0;
    std::vector<HostEntry> entries;
  };

  uint16_t Fail(uint16_t code) const;
  HandleEntry* Entry(uint16_t handle);
  // Looks a parsed name up in the current directory: its host name, or empty.
  std::string FindHost(const FcbName& name, uint8_t& attribute) const;
  // The same with the entry's attribute, size and stamp, read fresh.
  bool Lookup(const FcbName& name, DirEntry& entry) const;
  std::string HostPath(const std::string& host_name) const;
  // The attribute, size and stamp of the host entry at `path`; false when it
  // is no plain file or directory (a link is not followed).
  static bool StatEntry(const std::string& path, DirEntry& e);
  // Reads `dir` and makes the name index anew; with `listing`, returns
  // every DOS name in the search order, one host entry each.
  std::vector<HostEntry> ScanNames(const std::string& dir, bool listing) const;
  // The name index of `dir`, read again when the folder changed.
  const NameIndex& Index(const std::string& dir, bool reread) const;
  // The entries of the current directory a search with `pattern` and
  // `attribute` lists, in order.
  std::vector<HostEntry> Matching(const FcbName& pattern, uint16_t attribute) const;
  // Our own create, delete or rename changed the current directory's names.
  void NamesChanged() { index_.valid = false; }
  // From `entries[from]` on, the first one still there that the attribute
  // lets through goes into the DTA. 0, or error 18.
  uint16_t FindFrom(const std::vector<HostEntry>& entries, size_t from, const FcbName& pattern, uint8_t attribute,
                    uint32_t key);
  SearchState* HeldSearch(uint32_t key);
  uint32_t HoldSearch(std::vector<HostEntry> entries, const FcbName& pattern, uint8_t attribute);
  void DropSearch(uint32_t key);
  uint16_t OpenHost(const std::string& path, int flags, uint8_t access, uint16_t& handle);
  // Runs one host transfer; on an I/O fault asks the interrupt 24h handler.
  uint16_t Transfer(bool writing, const std::function<long()>& op, long& result);
  CriticalAction AskCritical(uint8_t code);
  void WriteDta(const DirEntry& e, const FcbName& pattern, uint8_t attribute, uint32_t next_index, uint32_t key);
  std::string ReadString(uint16_t segment, uint16_t offset) const;
  uint16_t DirCommand(std::string_view mask, std::string_view output);

  Memory& memory_;
  DosConfig config_;
  MemoryArena arena_;
  char drive_ = 'C';
  std::vector<std::string> root_parts_;  // DOS path of the tree's root
  std::vector<std::string> cwd_host_;    // host subdirectories below the root
  std::vector<std::string> cwd_dos_;     // their DOS names
  std::array<HandleEntry, kMaxHandles> handles_{};
  FarPtr dta_{kPspSegment, 0x80};
  std::array<Slot, kCriticalSlots> critical_{};
  mutable uint16_t last_error_ = 0;
  mutable NameIndex index_;
  std::vector<SearchState> searches_;  // at most kMaxSearches
  uint32_t next_search_key_ = 1;
  uint64_t search_clock_ = 0;
  uint8_t simulated_code_ = 0;
  int simulated_count_ = 0;
  int simulated_after_ = 0;
};

}  // namespace qvx
