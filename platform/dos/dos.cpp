// DOS core: drive and directory, names, handles, memory, errors.
#include "platform/dos/dos.h"
#include "platform/basic/strings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qvx {

namespace {

// Splits "C:\SUITE\SUB" into the drive letter and the path's parts.
void ParseDosPath(std::string_view path, char& drive, std::vector<std::string>& parts) {
  // A path without a drive letter reports C, so a caller that needs the current drive must not
  // take it from here.
  drive = 'C';
  if (path.size() >= 2 && path[1] == ':') {
    drive = UCASE(path[0]);
    path.remove_prefix(2);
  }
  parts.clear();
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped, so leading, doubled and trailing separators vanish:
      // "C:\SUITE\\SUB\" gives SUITE and SUB. The parts alone therefore cannot tell an absolute
      // path from a relative one; ChangeDirectory looks at the first character for that.
      if (!part.empty()) parts.push_back(UCASE(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(UCASE(part));
}

// Function 59h's class, suggested action and locus for an error code.
ExtendedError Describe(uint16_t code) {
  ExtendedError e;
  e.code = code;
  switch (code) {
    case 0: return e;
    case dos_error::kFileNotFound:
    case dos_error::kPathNotFound:
    case dos_error::kNoMoreFiles:
      e.error_class = 8, e.action = 3, e.locus = 2;  // not found, ask the user, block device
      break;
    case dos_error::kTooManyOpenFiles:
      e.error_class = 1, e.action = 4, e.locus = 1;  // out of resource, abort
      break;
    case dos_error::kAccessDenied:
      e.error_class = 3, e.action = 3, e.locus = 2;  // authorisation
      break;
    case dos_error::kInsufficientMemory:
    case dos_error::kInvalidBlock:
      // The two memory errors share action and locus but not class: running out is class 1, a bad
      // block address is class 7.
      e.error_class = code == dos_error::kInsufficientMemory ? 1 : 7, e.action = 4, e.locus = 5;
      break;
    case dos_error::kInvalidDrive:
      e.error_class = 8, e.action = 3, e.locus = 2;
      break;
    case dos_error::kFileExists:
      e.error_class = 12, e.action = 3, e.locus = 2;  // already exists
      break;
    case dos_error::kFailOnInt24:
      e.error_class = 13, e.action = 4, e.locus = 2;  // unknown: the handler failed it
      break;
    default:
      e.error_class = 7, e.action = 4, e.locus = 1;  // application error
      break;
  }
  return e;
}

// Turns a host error into the nearest DOS code. Whatever is not listed becomes access denied,
// which includes the error for a symbolic link that OpenHost refuses to follow.
uint16_t ErrnoToDos(int err) {
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    default: return dos_error::kAccessDenied;
  }
}

}  // namespace

// The free memory is given in bytes and kept in paragraphs, so 65536 bytes become 4096. The cap
// ends the arena at segment A000h at the latest, the 640 KB line where conventional memory stops.
Dos::Dos(Memory& memory, const DosConfig& config)
    : files(*this),
      memory_(memory),
      config_(config),
      arena_(kArenaSegment,
             uint16_t(std::min<uint32_t>(config.free_memory_bytes / 16, 0xA000u - kArenaSegment))) {
  ParseDosPath(config_.dos_directory, drive_, root_parts_);
  // CurrentDrive subtracts 'A' from the letter, so anything outside A to Z has to be replaced
  // here.
  if (drive_ < 'A' || drive_ > 'Z') drive_ = 'C';
}

Dos::~Dos() {
  // The file functions close their files first, while the handle table is still intact; the loop
  // then closes the descriptors that remain.
  files.CloseAll();
  for (HandleEntry& h : handles_)
    if (h.fd >= 0) ::close(h.fd);
}

// Records the code for LastError and hands it back, so a caller can write `return Fail(code)`. The
// methods here return 0 without calling it, so a success leaves the earlier error in place.
uint16_t Dos::Fail(uint16_t code) const {
  last_error_ = code;
  return code;
}

// --- Drive and directory -------------------------------------------------

uint8_t Dos::CurrentDrive() const { return uint8_t(drive_ - 'A'); }

// Drive 0 means the current drive, 1 is A and 3 is C; any drive but the current one is refused.
// The path comes without drive letter or leading backslash, as in "SUITE\SUB", and is empty at the
// drive's root.
uint16_t Dos::CurrentDirectory(uint8_t drive, std::string& path) const {
  if (drive != 0 && drive != CurrentDrive() + 1) return Fail(dos_error::kInvalidDrive);
  path.clear();
  for (const std::string& p : root_parts_) path += (path.empty() ? "" : "\\") + p;
  for (const std::string& p : cwd_dos_) path += (path.empty() ? "" : "\\") + p;
  return 0;
}

std::string Dos::CurrentPath() const {
  std::string path;
  CurrentDirectory(0, path);
  return std::string(1, drive_) + ":\\" + path;
}

// Builds the path from the host's own spelling of each directory, since the host may tell upper
// from lower case. The list runs parallel to the DOS names, and ChangeDirectory must push and pop
// both together.
std::string Dos::HostDirectory() const {
  std::string dir = config_.host_directory.empty() ? "." : config_.host_directory;
  for (const std::string& p : cwd_host_) dir += "/" + p;
  return dir;
}

// Walks on copies of the two directory lists and stores them only after the last part is found, so
// a path that fails halfway leaves the current directory as it was.
uint16_t Dos::ChangeDirectory(std::string_view path) {
  if (path.empty()) return Fail(dos_error::kPathNotFound);
  if (path.size() >= 2 && path[1] == ':') {
    if (UCASE(path[0]) != drive_) return Fail(dos_error::kInvalidDrive);
    path.remove_prefix(2);
    if (path.empty()) return 0;  // "C:" names the current directory of C
  }
  std::vector<std::string> host = cwd_host_, dos = cwd_dos_;
  // The drive prefix is gone by now, so ParseDosPath would report its default C; the letter goes
  // here to keep drive_ unchanged.
  char unused = 0;
  std::vector<std::string> parts;
  ParseDosPath(path, unused, parts);
  size_t i = 0;
  if (path.front() == '\\' || path.front() == '/') {
    // Absolute: must lead through the tree's root.
    if (parts.size() < root_parts_.size() || !std::equal(root_parts_.begin(), root_parts_.end(), parts.begin()))
      return Fail(dos_error::kPathNotFound);
    host.clear();
    dos.clear();
    // The root's parts have no host names of their own, so the walk starts behind them: with root
    // SUITE, "\SUITE\SUB" starts at index 1 and looks up only SUB.
    i = root_parts_.size();
  }
  // Walk the rest, one existing subdirectory at a time.
  std::vector<std::string> saved_host = cwd_host_, saved_dos = cwd_dos_;
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (host.empty()) return Fail(dos_error::kPathNotFound);  // never above the root
      host.pop_back();
      dos.pop_back();
      continue;
    }
    FcbName fcb;
    if (ParseDosName(part, drive_, false, fcb) != NameFault::kNone) return Fail(dos_error::kPathNotFound);
    // FindHost searches the current directory, so that is moved for the one lookup and put back
    // before any return can happen.
    cwd_host_ = host;  // look the part up where the walk stands
    uint8_t attribute = 0;
    const std::string found = FindHost(fcb, attribute);
    cwd_host_ = saved_host;
    if (found.empty() || !(attribute & dos_attr::kDirectory)) return Fail(dos_error::kPathNotFound);
    host.push_back(found);
    dos.push_back(FcbToText(fcb));
  }
  cwd_host_ = host;
  cwd_dos_ = dos;
  return 0;
}

// --- Names -----------------------------------------------------------------

NameFault Dos::CheckName(std::string_view name, bool allow_wildcards) const {
  FcbName fcb;
  return ParseDosName(name, drive_, allow_wildcards, fcb);
}

uint16_t Dos::NameFaultError(NameFault fault) {
  switch (fault) {
    case NameFault::kNone: return 0;
    case NameFault::kEmpty:
    case NameFault::kWildcard: return dos_error::kFileNotFound;
    case NameFault::kBadChar:
    case NameFault::kPath: return dos_error::kPathNotFound;
    case NameFault::kDrive: return dos_error::kInvalidDrive;
    case NameFault::kDevice: return dos_error::kAccessDenied;
  }
  // Reached only by a value outside the enumerators above.
  return dos_error::kPathNotFound;
}

std::string Dos::HostPath(const std::string& host_name) const { return HostDirectory() + "/" + host_name; }

// --- Handles ---------------------------------------------------------------

Dos::HandleEntry* Dos::Entry(uint16_t handle) {
  // Handles 0 to 4 are DOS's standard devices and have no entry here. The range is tested before
  // the table is indexed, and a negative descriptor marks a free slot.
  if (handle < 5 || handle >= kMaxHandles || handles_[handle].fd < 0) return nullptr;
  return &handles_[handle];
}

// Takes the lowest free slot from 5 up. The slot is found before the host file is opened, so a
// full table fails without creating or truncating anything.
uint16_t Dos::OpenHost(const std::string& path, int flags, uint8_t access, uint16_t& handle) {
  int slot = -1;
  for (int i = 5; i < kMaxHandles; ++i)
    if (handles_[size_t(i)].fd < 0) {
      slot = i;
      break;
    }
  if (slot < 0) return Fail(dos_error::kTooManyOpenFiles);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Fail(ErrnoToDos(errno));
  handles_[size_t(slot)] = {fd, access};
  handle = uint16_t(slot);
  return 0;
}

uint16_t Dos::Create(std::string_view name, uint8_t attribute, uint16_t& handle) {
  FcbName fcb;
  const NameFault fault = ParseDosName(name, drive_, false, fcb);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  uint8_t attr = 0;
  std::string host = FindHost(fcb, attr);
  // A directory, or a file with the read-only attribute (no owner write bit).
  if (attr & (dos_attr::kDirectory | dos_attr::kReadOnly)) return Fail(dos_error::kAccessDenied);
  const bool fresh = host.empty();
  if (fresh) host = FcbToText(fcb);  // new files are stored upper case
  // An existing file is emptied and keeps its host spelling; only a fresh one gets the upper-case
  // name.
  if (uint16_t e = OpenHost(HostPath(host), O_RDWR | O_CREAT | O_TRUNC, dos_access::kReadWrite, handle)) return e;
  if (fresh) NamesChanged();
  // The mode is changed after opening, so this handle can still write while a later Open for
  // writing is refused.
  if (fresh && (attribute & dos_attr::kReadOnly)) ::fchmod(handles_[handle].fd, 0444);
  return 0;
}

uint16_t Dos::Open(std::string_view name, uint8_t access, uint16_t& handle) {
  // Only the low three bits hold the access mode; DOS keeps sharing and inheritance in the upper
  // ones. So 42h counts as 2, read and write.
  access &= 7;
  if (access > dos_access::kReadWrite) return Fail(dos_error::kInvalidAccess);
  FcbName fcb;
  const NameFault fault = ParseDosName(name, drive_, false, fcb);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  uint8_t attr = 0;
  const std::string host = FindHost(fcb, attr);
  if (host.empty()) return Fail(dos_error::kFileNotFound);
  if (attr & dos_attr::kDirectory) return Fail(dos_error::kAccessDenied);
  if ((attr & dos_attr::kReadOnly) && access != dos_access::kRead) return Fail(dos_error::kAccessDenied);
  const int flags = access == dos_access::kRead ? O_RDONLY : access == dos_access::kWrite ? O_WRONLY : O_RDWR;
  return OpenHost(HostPath(host), flags, access, handle);
}

uint16_t Dos::Close(uint16_t handle) {
  HandleEntry* h = Entry(handle);
  if (!h) return Fail(dos_error::kInvalidHandle);
  ::close(h->fd);
  *h = {};
  return 0;
}

// Runs one read or write and sorts out its failure. `op` returns a byte count, or a negative value
// with errno set. A return of 0 does not mean that all bytes moved: the caller must look at
// `result`.
uint16_t Dos::Transfer(bool writing, const std::function<long()>& op, long& result) {
  for (int attempt = 0;; ++attempt) {
    int err = 0;
    uint8_t code = writing ? critical_code::kWriteFault : critical_code::kReadFault;
    // A simulated failure takes the place of the operation, so no bytes move. With count 2 and
    // after 1, the first attempt is real, the next two fail and the fourth is real again; retries
    // count as attempts.
    if (simulated_count_ > 0 && simulated_after_ == 0) {
      --simulated_count_;
      err = EIO;
      code = simulated_code_;
    } else {
      if (simulated_count_ > 0) --simulated_after_;
      result = op();
      if (result >= 0) return 0;
      err = errno;
      if (err == EROFS) code = critical_code::kWriteProtect;
    }
    result = 0;
    if (err == EINTR) continue;
    // A full disk writes fewer bytes, without an error; so does a file
    // that would grow past the host's size limit.
    if (err == ENOSPC || err == EFBIG) return 0;
    if (err == EIO || err == EROFS || err == ENXIO) {
      switch (AskCritical(code)) {
        case CriticalAction::kIgnore:
          // Ignore reports success too, but with no bytes transferred.
          return 0;
        case CriticalAction::kRetry:
          // Retry is granted on attempts 0 and 1 only, so a handler that keeps answering retry
          // ends in an error instead of an endless loop. Interrupted calls raise the attempt
          // number as well.
          if (attempt < 2) continue;
          return Fail(dos_error::kFailOnInt24);
        default:  // abort is taken as fail: the suite's handlers never abort
          return Fail(dos_error::kFailOnInt24);
      }
    }
    return Fail(dos_error::kAccessDenied);
  }
}

uint16_t Dos::Read(uint16_t handle, std::span<uint8_t> buffer, uint32_t& count) {
  // Cleared before the checks, so a failed call reports no bytes.
  count = 0;
  HandleEntry* h = Entry(handle);
  if (!h) return Fail(dos_error::kInvalidHandle);
  if (h->access == dos_access::kWrite) return Fail(dos_error::kAccessDenied);
  const int fd = h->fd;
  long got = 0;
  if (uint16_t e = Transfer(false, [&] { return long(::read(fd, buffer.data(), buffer.size())); }, got)) return e;
  count = uint32_t(got);
  return 0;
}

uint16_t Dos::Write(uint16_t handle, std::span<const uint8_t> buffer, uint32_t& count) {
  count = 0;
  HandleEntry* h = Entry(handle);
  if (!h) return Fail(dos_error::kInvalidHandle);
  if (h->access == dos_access::kRead) return Fail(dos_error::kAccessDenied);
  const int fd = h->fd;
  // In DOS a write of no bytes sets the file's length to the current position: at 512 in a file of
  // 2000 bytes, 512 remain; past the end, the file grows. This path does not go through Transfer,
  // so the critical handler is not asked.
  if (buffer.empty()) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(fd, at) != 0) return Fail(dos_error::kAccessDenied);
    return 0;
  }
  long put = 0;
  if (uint16_t e = Transfer(true, [&] { return long(::write(fd, buffer.data(), buffer.size())); }, put)) return e;
  count = uint32_t(put);
  return 0;
}

uint16_t Dos::Seek(uint16_t handle, SeekOrigin origin, int32_t offset, uint32_t& position) {
  HandleEntry* h = Entry(handle);
  if (!h) return Fail(dos_error::kInvalidHandle);
  const int whence = origin == SeekOrigin::kStart ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
  // The line above takes an unknown origin as the end of the file, so it must be refused before
  // the seek.
  if (origin > SeekOrigin::kEnd) return Fail(dos_error::kInvalidFunction);
  // DOS positions are unsigned 32-bit: from the start the offset is taken so.
  const off_t off = origin == SeekOrigin::kStart ? off_t(uint32_t(offset)) : off_t(offset);
  const off_t at = ::lseek(h->fd, off, whence);
  if (at < 0 || at > off_t(0xFFFFFFFFu)) return Fail(dos_error::kSeekError);
  position = uint32_t(at);
  return 0;
}

uint16_t Dos::FileLength(uint16_t handle, uint32_t& length) {
  HandleEntry* h = Entry(handle);
  if (!h) return Fail(dos_error::kInvalidHandle);
  struct stat st {};
  if (::fstat(h->fd, &st) != 0) return Fail(dos_error::kAccessDenied);
  // A host file can be longer than 32 bits can tell; its length is held at the maximum instead of
  // wrapping to a small number.
  length = uint32_t(std::min<off_t>(st.st_size, off_t(0xFFFFFFFFu)));
  return 0;
}

uint16_t Dos::Delete(std::string_view name) {
  FcbName fcb;
  const NameFault fault = ParseDosName(name, drive_, false, fcb);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  DirEntry e;
  if (!Lookup(fcb, e)) return Fail(dos_error::kFileNotFound);
  if (e.attribute & (dos_attr::kDirectory | dos_attr::kReadOnly)) return Fail(dos_error::kAccessDenied);
  if (::unlink(HostPath(e.host_name).c_str()) != 0) return Fail(ErrnoToDos(errno));
  NamesChanged();
  return 0;
}

uint16_t Dos::DeleteMatching(std::string_view mask, uint16_t& deleted) {
  deleted = 0;
  FcbName pattern;
  const NameFault fault = ParseDosName(mask, drive_, true, pattern);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  bool refused = false;
  for (const HostEntry& h : Matching(pattern, 0)) {  // normal files only
    const std::string path = HostPath(h.host_name);
    DirEntry e;
    if (!StatEntry(path, e) || (e.attribute & dos_attr::kDirectory)) continue;
    // A file that cannot go is noted and skipped, and the loop carries on with the other matches.
    if ((e.attribute & dos_attr::kReadOnly) || ::unlink(path.c_str()) != 0) {
      refused = true;
      continue;
    }
    ++deleted;
  }
  if (deleted) NamesChanged();
  // One deleted file is enough for success: of three matches with one read-only, `deleted` is 2
  // and the result 0. Only when nothing was deleted does `refused` decide which error is given.
  if (deleted) return 0;
  return Fail(refused ? dos_error::kAccessDenied : dos_error::kFileNotFound);
}

uint16_t Dos::Rename(std::string_view from, std::string_view to) {
  FcbName old_name, new_name;
  NameFault fault = ParseDosName(from, drive_, false, old_name);
  if (fault == NameFault::kNone) fault = ParseDosName(to, drive_, false, new_name);
  if (fault != NameFault::kNone) return Fail(NameFaultError(fault));
  uint8_t attr = 0;
  const std::string old_host = FindHost(old_name, attr);
  if (old_host.empty()) return Fail(dos_error::kFileNotFound);
  // The host's rename would silently replace an existing target, so a taken name is refused first.
  // That also refuses renaming a file to its own name.
  if (!FindHost(new_name, attr).empty()) return Fail(dos_error::kAccessDenied);
  if (::rename(HostPath(old_host).c_str(), HostPath(FcbToText(new_name)).c_str()) != 0)
    return Fail(ErrnoToDos(errno));
  NamesChanged();
  return 0;
}

// --- Memory ----------------------------------------------------------------

uint16_t Dos::Allocate(uint16_t paragraphs, uint16_t& segment) {
  uint16_t largest = 0;
  return Allocate(paragraphs, segment, largest);
}

uint16_t Dos::Allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
  // The arena only returns its codes; passing them through Fail is what makes them visible to
  // LastError.
  if (uint16_t e = arena_.Allocate(paragraphs, segment, largest)) return Fail(e);
  return 0;
}

uint16_t Dos::Free(uint16_t segment) {
  if (uint16_t e = arena_.Free(segment)) return Fail(e);
  return 0;
}

uint16_t Dos::Resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
  if (uint16_t e = arena_.Resize(segment, paragraphs, largest)) return Fail(e);
  return 0;
}

// Changes the program's own block by `delta` bytes and returns the far heap's size afterwards; 0
// only asks. It calls the arena directly, so a request that is cut down leaves no last error.
uint32_t Dos::SetMem(int32_t delta) {
  const uint32_t now = arena_.ProgramParagraphs();
  const uint32_t floor = std::min<uint32_t>(kMinFarHeapBytes / 16, arena_.TotalParagraphs());
  // Rounds the size up to whole paragraphs: 1 and 16 bytes give 1, 17 give 2. The 64-bit step lets
  // the lowest 32-bit value be negated without overflow.
  const uint32_t step = uint32_t((int64_t(delta < 0 ? -int64_t(delta) : delta) + 15) / 16);
  uint32_t want = now;
  // Shrinking stops at the floor, and a block already below it stays as it is. With floor 100 and
  // step 450, a block of 500 becomes 100 and one of 80 stays 80.
  if (delta < 0) want = now > floor + step ? now - step : std::min(now, floor);
  if (delta > 0) want = now + step;
  uint16_t largest = 0;
  // The cap comes before the cast, or a large request would wrap to a small one and shrink the
  // block.
  if (arena_.Resize(arena_.ProgramSegment(), uint16_t(std::min<uint32_t>(want, 0xFFFF)), largest) != 0)
    arena_.Resize(arena_.ProgramSegment(), largest, largest);  // as much as lies free above it
  return FarHeapBytes();
}

// --- Errors ----------------------------------------------------------------

ExtendedError Dos::LastError() const { return Describe(last_error_); }

// Stores the handler in the first free slot and returns an address whose offset carries the slot
// number, which AskCritical turns back into an index. Interrupt vector 24h is not set here; the
// handler is asked only once that vector holds the returned address.
FarPtr Dos::RegisterCriticalHandler(CriticalHandler handler) {
  for (int i = 0; i < kCriticalSlots; ++i) {
    Slot& s = critical_[size_t(i)];
    if (s.handler) continue;
    s.handler = std::move(handler);
    const FarPtr entry{rom::kSegment, uint16_t(kCriticalStubOffset + i)};
    // CFh is the IRET instruction, so code that really calls the address returns at once.
    memory_.Write8(Linear(entry.segment, entry.offset), 0xCF);  // what a far call there would find
    return entry;
  }
  return {};  // no room: a vector of 0:0 gets DOS's own answer
}

// Addresses outside the slots are ignored. The vector is left alone, and if it still points at the
// emptied slot, AskCritical answers fail.
void Dos::UnregisterCriticalHandler(FarPtr entry) {
  if (entry.segment != rom::kSegment) return;
  const int i = int(entry.offset) - kCriticalStubOffset;
  if (i >= 0 && i < kCriticalSlots) critical_[size_t(i)].handler = nullptr;
}

// Lets `after` attempts run normally, then makes the next `count` fail with this critical code. A
// new call replaces what was left of the previous one.
void Dos::SimulateDiskError(uint8_t code, int count, int after) {
  simulated_code_ = code;
  simulated_count_ = count;
  simulated_after_ = after;
}

CriticalAction Dos::AskCritical(uint8_t code) {
  // The vector is read from memory at each error, so a program that swaps its handler takes effect
  // at once.
  const uint16_t seg = memory_.VectorSegment(0x24);
  const int i = int(memory_.VectorOffset(0x24)) - kCriticalStubOffset;
  if (seg == rom::kSegment && i >= 0 && i < kCriticalSlots && critical_[size_t(i)].handler)
    return critical_[size_t(i)].handler(code);
  return CriticalAction::kFail;  // DOS's own handler, answered "fail"
}

}  // namespace qvx
