// The compiler run-time's file statements over the DOS handle services.
#include "platform/dos/file_statements.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace qvx {

namespace {

// Ends an input file early: Peek stops at this byte, while Get and InputBytes on a binary file
// read it as ordinary data.
constexpr uint8_t kCtrlZ = 0x1A;
// Input mode reads ahead in blocks of this size, so the DOS file position runs in front of what
// the program has consumed. Loc corrects for that and Seek throws the block away.
constexpr size_t kReadAhead = 512;
constexpr size_t kMaxLine = 32767;  // the longest string the language holds

}  // namespace

FileStatements::~FileStatements() { CloseAll(); }

// Translates the DOS code of a handle service into the number an ON ERROR trap sees. Codes without
// a case of their own, access denied among them, become 75; 0 stays 0, so callers can pass a
// result straight through.
uint16_t FileStatements::FromDosError(uint16_t e) {
  switch (e) {
    case 0: return 0;
    case dos_error::kFileNotFound:
    case dos_error::kNoMoreFiles: return rt_error::kFileNotFound;
    case dos_error::kPathNotFound:
    case dos_error::kInvalidDrive: return rt_error::kPathNotFound;
    case dos_error::kTooManyOpenFiles: return rt_error::kTooManyFiles;
    case dos_error::kInvalidHandle: return rt_error::kBadFileNumber;
    case dos_error::kFileExists: return rt_error::kFileAlreadyExists;
    case dos_error::kFailOnInt24: return rt_error::kDeviceIoError;
    default: return rt_error::kPathFileAccess;
  }
}

// Checks a name before DOS is asked to act on it, so that a malformed name gives 64 instead of a
// less exact translated DOS error. A wildcard counts as a fault unless the caller allows it, as
// Kill and Files do.
uint16_t FileStatements::NameError(std::string_view name, bool allow_wildcards) const {
  switch (dos_.CheckName(name, allow_wildcards)) {
    case NameFault::kNone: return 0;
    case NameFault::kEmpty:
    case NameFault::kBadChar:
    case NameFault::kWildcard: return rt_error::kBadFileName;
    case NameFault::kPath:
    case NameFault::kDrive: return rt_error::kPathNotFound;
    case NameFault::kDevice: return rt_error::kPathFileAccess;
  }
  // Reached only by a value that matches none of the cases above, since each of them returns.
  return rt_error::kBadFileName;
}

// The common gate of the numbered statements: it returns the open file, or null with error 52 in
// `error`. The range test has to come first, because it guards the array index after it.
FileStatements::OpenFile* FileStatements::Number(int number, uint16_t& error) {
  error = 0;
  if (number < 1 || number > kMaxFileNumber || !files_[size_t(number)].open) {
    error = rt_error::kBadFileNumber;
    return nullptr;
  }
  return &files_[size_t(number)];
}

// Builds the new entry in a local and stores it only when every step has succeeded, so a failed
// open leaves the number free. Number, mode and name are checked before DOS is called, which
// matters for output mode, where Create truncates an existing file.
uint16_t FileStatements::Open(int number, std::string_view name, FileMode mode, uint16_t record_length) {
  if (number < 1 || number > kMaxFileNumber) return rt_error::kBadFileNumber;
  if (files_[size_t(number)].open) return rt_error::kFileAlreadyOpen;
  if (mode == FileMode::kRandom && record_length == 0) return rt_error::kBadRecordLength;
  if (uint16_t e = NameError(name, false)) return e;
  OpenFile f;
  f.mode = mode;
  // The caller's record length counts in random mode only; the other modes work with units of one
  // byte.
  f.record_length = mode == FileMode::kRandom ? record_length : 1;
  uint16_t e = 0;
  switch (mode) {
    case FileMode::kInput:
      e = dos_.Open(name, dos_access::kRead, f.handle);
      break;
    case FileMode::kOutput:
      e = dos_.Create(name, 0, f.handle);
      f.writable = true;
      break;
    case FileMode::kAppend:
    case FileMode::kRandom:
    case FileMode::kBinary: {
      e = dos_.Open(name, dos_access::kReadWrite, f.handle);
      // Stays false when the read-only fallback below is taken. Reading then works, and WriteAt
      // and Put answer 75 without calling DOS.
      f.writable = e == 0;
      if (e == dos_error::kFileNotFound) {
        e = dos_.Create(name, 0, f.handle);  // a missing file is created empty
        f.writable = e == 0;
      } else if (e == dos_error::kAccessDenied && mode != FileMode::kAppend) {
        e = dos_.Open(name, dos_access::kRead, f.handle);  // read/write, then read only
      }
      // DOS opens at the start of the file, so without this seek the first Print would overwrite
      // existing text.
      if (!e && mode == FileMode::kAppend) {
        uint32_t at = 0;
        e = dos_.Seek(f.handle, SeekOrigin::kEnd, 0, at);
      }
      break;
    }
  }
  if (e) return FromDosError(e);
  f.open = true;
  files_[size_t(number)] = std::move(f);
  return 0;
}

uint16_t FileStatements::Close(int number) {
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  dos_.Close(f->handle);
  *f = OpenFile{};
  return 0;
}

void FileStatements::CloseAll() {
  for (int n = 1; n <= kMaxFileNumber; ++n)
    if (files_[size_t(n)].open) Close(n);
}

// Returns the lowest unused number. File numbers begin at 1, so 0 can mean that all are taken.
int FileStatements::FreeFile() const {
  for (int n = 1; n <= kMaxFileNumber; ++n)
    if (!files_[size_t(n)].open) return n;
  return 0;
}

// Shows the next byte of an input file without consuming it; the caller advances in_pos to take
// it. False with error 0 means the end of the data, false with an error means that the read
// failed, so callers must look at both.
bool FileStatements::Peek(OpenFile& f, uint8_t& byte, uint16_t& error) {
  error = 0;
  // Once the end mark has been met, the file stays at its end until Seek clears the flag or the
  // number is opened anew.
  if (f.ctrl_z) return false;
  if (f.in_pos >= f.in_buf.size()) {
    f.in_buf.resize(kReadAhead);
    uint32_t got = 0;
    if (uint16_t e = dos_.Read(f.handle, f.in_buf, got)) {
      error = FromDosError(e);
      f.in_buf.clear();
      f.in_pos = 0;
      return false;
    }
    f.in_buf.resize(got);
    f.in_pos = 0;
    // An empty read sets no flag, so the next call asks DOS again.
    if (got == 0) return false;
  }
  byte = f.in_buf[f.in_pos];
  if (byte == kCtrlZ) {
    f.ctrl_z = true;  // the end of a text file as DOS editors mark it
    return false;
  }
  return true;
}

// Takes one line, ended by CR, LF, CR LF or the end of the data, and leaves the line end out. From
// "AB", CR, LF, "CD" the calls give "AB", then "CD", then error 62.
uint16_t FileStatements::LineInput(int number, std::string& line) {
  line.clear();
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode != FileMode::kInput) return rt_error::kBadFileMode;
  uint8_t c = 0;
  // This look ahead tells the end of the file, which is an error, from an empty line, which is a
  // valid result.
  if (!Peek(*f, c, e)) return e ? e : rt_error::kInputPastEnd;
  while (Peek(*f, c, e)) {
    ++f->in_pos;
    if (c == '\n') break;
    if (c == '\r') {
      // The LF of a pair may lie in the next block, so it is fetched through Peek, which refills
      // the buffer. If it were left there, the next call would return an extra empty line.
      if (Peek(*f, c, e) && c == '\n') ++f->in_pos;
      break;
    }
    // Bytes beyond the limit are dropped but still consumed, so the next call begins at the next
    // line.
    if (line.size() < kMaxLine) line += char(c);
  }
  return e;
}

uint16_t FileStatements::Print(int number, std::string_view text, bool newline) {
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode != FileMode::kOutput && f->mode != FileMode::kAppend) return rt_error::kBadFileMode;
  std::string out(text);
  if (newline) out += "\r\n";
  uint32_t written = 0;
  if (uint16_t de = dos_.Write(f->handle, {reinterpret_cast<const uint8_t*>(out.data()), out.size()}, written))
    return FromDosError(de);
  // DOS reports a full disk as a short count and not as an error, so the count has to be compared
  // here.
  return written < out.size() ? rt_error::kDiskFull : 0;
}

// Reads exactly `count` bytes or answers 62, with `out` holding the bytes that were there. Input
// mode goes through Peek and shares its buffer with LineInput; binary mode reads directly from the
// handle.
uint16_t FileStatements::InputBytes(int number, uint32_t count, std::string& out) {
  out.clear();
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode == FileMode::kInput) {
    uint8_t c = 0;
    while (out.size() < count && Peek(*f, c, e)) {
      ++f->in_pos;
      out += char(c);
    }
    if (e) return e;
    return out.size() < count ? rt_error::kInputPastEnd : 0;
  }
  if (f->mode != FileMode::kBinary) return rt_error::kBadFileMode;
  std::vector<uint8_t> buf(count);
  uint32_t got = 0;
  if (uint16_t de = dos_.Read(f->handle, buf, got)) return FromDosError(de);
  out.assign(buf.begin(), buf.begin() + got);
  return got < count ? rt_error::kInputPastEnd : 0;
}

uint16_t FileStatements::ReadAt(OpenFile& f, uint32_t offset, std::span<uint8_t> buffer, uint32_t& got) {
  got = 0;
  uint32_t at = 0;
  if (uint16_t e = dos_.Seek(f.handle, SeekOrigin::kStart, int32_t(offset), at)) return FromDosError(e);
  if (uint16_t e = dos_.Read(f.handle, buffer, got)) return FromDosError(e);
  std::fill(buffer.begin() + got, buffer.end(), uint8_t(0));  // past the end: zero bytes
  return 0;
}

uint16_t FileStatements::WriteAt(OpenFile& f, uint32_t offset, std::span<const uint8_t> buffer) {
  if (!f.writable) return rt_error::kPathFileAccess;
  uint32_t at = 0, written = 0;
  if (uint16_t e = dos_.Seek(f.handle, SeekOrigin::kStart, int32_t(offset), at)) return FromDosError(e);
  if (uint16_t e = dos_.Write(f.handle, buffer, written)) return FromDosError(e);
  return written < buffer.size() ? rt_error::kDiskFull : 0;
}

// Turns a record number into a byte offset for GetRecord and PutRecord. Data longer than the
// record is refused with 59. kNextRecord means the one after last_record: after record 4 it gives
// 5.
uint16_t FileStatements::RandomRecord(const OpenFile& f, uint32_t record, size_t bytes, uint32_t& number,
                                      uint32_t& offset) {
  if (bytes > f.record_length) return rt_error::kBadRecordLength;
  number = record == kNextRecord ? f.last_record + 1 : record;
  const uint64_t start = RecordStart(f, number);
  // The sum is kept in 64 bits, and the whole record must end within the 32-bit range. With
  // 128-byte records the highest start accepted is 4294967167.
  if (start > 0xFFFFFFFFu - f.record_length) return rt_error::kBadRecordNumber;
  offset = uint32_t(start);
  return 0;
}

uint16_t FileStatements::GetRecord(OpenFile& f, uint32_t record, std::span<uint8_t> buffer) {
  uint32_t r = 0, offset = 0, got = 0;
  if (uint16_t e = RandomRecord(f, record, buffer.size(), r, offset)) return e;
  if (uint16_t e = ReadAt(f, offset, buffer, got)) return e;
  // Updated only after a successful read, so a failed Get does not move the place of the next
  // record.
  f.last_record = r;
  // EOF tells whether the whole record was there.
  uint32_t length = 0;
  dos_.FileLength(f.handle, length);
  // Judged by the full record even when the buffer is shorter. In a 300-byte file with 128-byte
  // records, the record at offset 256 would end at 384, so EOF becomes true although 44 bytes were
  // read.
  f.past_end = uint64_t(offset) + f.record_length > length;
  return 0;
}

uint16_t FileStatements::PutRecord(OpenFile& f, uint32_t record, std::span<const uint8_t> buffer) {
  uint32_t r = 0, offset = 0;
  if (uint16_t e = RandomRecord(f, record, buffer.size(), r, offset)) return e;
  // A whole record is written each time: 10 bytes put into a 128-byte record are followed by 118
  // zero bytes, which replace what the record held there.
  std::vector<uint8_t> whole(f.record_length, 0);
  std::copy(buffer.begin(), buffer.end(), whole.begin());
  if (uint16_t e = WriteAt(f, offset, whole)) return e;
  f.last_record = r;
  return 0;
}

uint16_t FileStatements::Get(int number, uint32_t record, std::span<uint8_t> buffer) {
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode == FileMode::kRandom) return GetRecord(*f, record, buffer);
  if (f->mode != FileMode::kBinary) return rt_error::kBadFileMode;
  uint32_t at = 0;
  // In binary mode `record` is a byte position counted from 1, so 1 seeks to offset 0. kNextRecord
  // goes on from the current DOS position.
  if (record != kNextRecord) {
    if (uint16_t se = dos_.Seek(f->handle, SeekOrigin::kStart, int32_t(record - 1), at)) return FromDosError(se);
  }
  uint32_t got = 0;
  if (uint16_t de = dos_.Read(f->handle, buffer, got)) return FromDosError(de);
  std::fill(buffer.begin() + got, buffer.end(), uint8_t(0));
  f->past_end = got < buffer.size();
  return 0;
}

uint16_t FileStatements::Put(int number, uint32_t record, std::span<const uint8_t> buffer) {
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode == FileMode::kRandom) return PutRecord(*f, record, buffer);
  if (f->mode != FileMode::kBinary) return rt_error::kBadFileMode;
  if (!f->writable) return rt_error::kPathFileAccess;
  uint32_t at = 0, written = 0;
  if (record != kNextRecord) {
    if (uint16_t se = dos_.Seek(f->handle, SeekOrigin::kStart, int32_t(record - 1), at)) return FromDosError(se);
  }
  if (uint16_t de = dos_.Write(f->handle, buffer, written)) return FromDosError(de);
  return written < buffer.size() ? rt_error::kDiskFull : 0;
}

uint16_t FileStatements::Lof(int number, uint32_t& length) {
  length = 0;
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  return FromDosError(dos_.FileLength(f->handle, length));
}

// The answer depends on the mode. Input looks for another byte, which may read from disk; random
// repeats the outcome of the last GetRecord; binary compares position and length, or reports a Get
// that fell short. Output and append files keep the preset true.
uint16_t FileStatements::Eof(int number, bool& at_end) {
  at_end = true;
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  switch (f->mode) {
    case FileMode::kInput: {
      uint8_t c = 0;
      at_end = !Peek(*f, c, e);
      return e;
    }
    case FileMode::kRandom:
      at_end = f->past_end;
      return 0;
    case FileMode::kBinary: {
      uint32_t at = 0, length = 0;
      dos_.Seek(f->handle, SeekOrigin::kCurrent, 0, at);
      dos_.FileLength(f->handle, length);
      at_end = f->past_end || at >= length;
      return 0;
    }
    default:
      return 0;
  }
}

uint16_t FileStatements::Seek(int number, uint32_t position) {
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (position == 0) return rt_error::kBadRecordNumber;
  const uint64_t offset = RecordStart(*f, position);
  if (offset > 0xFFFFFFFFu) return rt_error::kBadRecordNumber;
  uint32_t at = 0;
  if (uint16_t de = dos_.Seek(f->handle, SeekOrigin::kStart, int32_t(uint32_t(offset)), at)) return FromDosError(de);
  // The record before the target counts as the last one used, so that kNextRecord lands on the
  // target: Seek to 5 stores 4.
  if (f->mode == FileMode::kRandom) f->last_record = position - 1;
  // Bytes read ahead belong to the old position; if they were kept, Peek would deliver them before
  // reading from the new one.
  f->in_buf.clear();
  f->in_pos = 0;
  f->ctrl_z = false;
  f->past_end = false;
  return 0;
}

uint16_t FileStatements::Loc(int number, uint32_t& position) {
  position = 0;
  uint16_t e = 0;
  OpenFile* f = Number(number, e);
  if (!f) return e;
  if (f->mode == FileMode::kRandom) {
    position = f->last_record;
    return 0;
  }
  uint32_t at = 0;
  dos_.Seek(f->handle, SeekOrigin::kCurrent, 0, at);
  // Takes off the bytes read ahead but not yet consumed. After one 512-byte block with 300 bytes
  // used, 512 - 212 gives 300, and the division below reports 2.
  if (f->mode == FileMode::kInput) at -= uint32_t(f->in_buf.size() - f->in_pos);
  position = f->mode == FileMode::kBinary ? at : at / 128;
  return 0;
}

uint16_t FileStatements::Kill(std::string_view mask) {
  if (uint16_t e = NameError(mask, true)) return e;
  uint16_t deleted = 0;
  return FromDosError(dos_.DeleteMatching(mask, deleted));
}

uint16_t FileStatements::Name(std::string_view from, std::string_view to) {
  if (uint16_t e = NameError(from, false)) return e;
  if (uint16_t e = NameError(to, false)) return e;
  std::vector<DirEntry> found;
  // Looks for the target first because Rename answers an existing one with DOS error 5, which
  // would translate to 75 instead of 58. The attributes make directories, hidden and system files
  // count as well.
  if (dos_.Search(to, dos_attr::kDirectory | dos_attr::kHidden | dos_attr::kSystem, found) == 0)
    return rt_error::kFileAlreadyExists;
  return FromDosError(dos_.Rename(from, to));
}

uint16_t FileStatements::Files(std::string_view mask, std::vector<std::string>& names) {
  names.clear();
  if (uint16_t e = NameError(mask, true)) return e;
  std::vector<DirEntry> found;
  // Attribute 0 limits the list to normal files, leaving out directories, hidden and system
  // entries.
  if (uint16_t e = dos_.Search(mask, 0, found)) return FromDosError(e);
  for (const DirEntry& d : found) names.push_back(FcbToText(d.name));
  return 0;
}

uint16_t FileStatements::Bload(std::string_view name, std::span<uint8_t> dest, MemoryImageHeader* header) {
  if (uint16_t e = NameError(name, false)) return e;
  uint16_t handle = 0;
  if (uint16_t e = dos_.Open(name, dos_access::kRead, handle)) return FromDosError(e);
  // The longest image a header can describe; anything after it is ignored.
  std::vector<uint8_t> file(kMemoryImageHeaderSize + 0xFFFF);
  uint32_t total = 0;
  uint16_t e = 0;
  // A read may return less than asked for, so reading goes on until the buffer is full, nothing
  // more comes or an error occurs. The handle is closed before any of these outcomes is examined.
  while (total < file.size()) {
    uint32_t got = 0;
    e = dos_.Read(handle, std::span<uint8_t>(file).subspan(total), got);
    if (e || got == 0) break;
    total += got;
  }
  dos_.Close(handle);
  if (e) return FromDosError(e);
  file.resize(total);
  MemoryImageHeader h;
  switch (ReadMemoryImage(file, dest, h)) {
    case MemoryImageFault::kNone:
      if (header) *header = h;
      return 0;
    case MemoryImageFault::kTruncated:
      return rt_error::kInputPastEnd;
    default:
      return rt_error::kBadFileMode;
  }
}

// Writes header and bytes as one image that Bload can read back. Size and name are checked before
// Create, since Create would already have emptied an existing file of that name.
uint16_t FileStatements::Bsave(std::string_view name, uint16_t segment, uint16_t offset,
                               std::span<const uint8_t> bytes) {
  if (bytes.size() > 0xFFFF) return rt_error::kIllegalFunctionCall;
  if (uint16_t e = NameError(name, false)) return e;
  uint16_t handle = 0;
  if (uint16_t e = dos_.Create(name, 0, handle)) return FromDosError(e);
  const std::vector<uint8_t> image = WriteMemoryImage(segment, offset, bytes);
  uint32_t written = 0;
  const uint16_t e = dos_.Write(handle, image, written);
  dos_.Close(handle);
  if (e) return FromDosError(e);
  return written < image.size() ? rt_error::kDiskFull : 0;
}

}  // namespace qvx
