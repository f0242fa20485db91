/*
 * Parses and builds dBASE III headers, and keeps the record count of one open data file in step
 * with its records. Loading turns the header into a layout, and later record calls work out file
 * positions from that layout's header and record lengths. Record writes go to the file object
 * straight away, while the new count and date wait behind a dirty flag until a flush. Mark and
 * Restore bracket a single change; Committed, Revert and Unsure settle the state after a commit,
 * so the count in memory has to follow whatever the file object does.
 */
#include "platform/dbkit/dbf.h"

#include <algorithm>
#include <array>

#include "platform/basic/strings.h"
#include "platform/bytes.h"
#include "platform/dbkit/status.h"
#include "platform/dos/dos_errors.h"

namespace qvx {

namespace {

constexpr uint8_t kTerminator = 0x0D;

// The types dBASE III (and dBASE IV without memo) keeps in a record.
bool KnownType(char type) { return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L'; }

// Stores three single bytes, each clamped so that an odd date cannot wrap: 1994 becomes 94, and a
// year past 2155 stays at 255.
void PutDate(uint8_t* p, const DbfDate& d) {
  p[0] = uint8_t(std::clamp(d.year - 1900, 0, 255));
  p[1] = uint8_t(std::clamp(d.month, 1, 12));
  p[2] = uint8_t(std::clamp(d.day, 1, 31));
}

}  // namespace

// The pointer leads into the fields vector, so it lasts only as long as that vector is left
// unchanged.
const DbfField* DbfLayout::Find(std::string_view name) const {
  const std::string want = UCASE(name);
  for (const DbfField& f : fields)
    if (UCASE(f.name) == want) return &f;
  return nullptr;
}

// Bytes not set here stay zero, which also ends the name: at most 10 characters are copied, so
// byte 10 remains 0. The offset is not stored; the reader adds it up again from the field lengths.
void EncodeDbfField(const DbfField& field, std::span<uint8_t, 32> out) {
  std::fill(out.begin(), out.end(), 0);
  for (size_t i = 0; i < field.name.size() && i < 10; ++i) out[i] = uint8_t(field.name[i]);
  out[11] = uint8_t(field.type);
  out[16] = field.length;
  out[17] = field.decimals;
}

DbfField DecodeDbfField(std::span<const uint8_t, 32> in) {
  DbfField f;
  // Takes up to 11 bytes, one more than the encoder writes, so a name without its zero byte comes
  // back 11 long and BuildDbfHeader refuses it.
  for (size_t i = 0; i < 11 && in[i] != 0; ++i) f.name.push_back(char(in[i]));
  f.type = char(in[11]);
  f.length = in[16];
  f.decimals = in[17];
  return f;
}

// The layout is gathered in a local and moved to the caller's only when every check has passed, so
// a refused header leaves the old layout untouched.
uint16_t ParseDbfHeader(std::span<const uint8_t> bytes, uint32_t file_length, DbfLayout& out) {
  if (bytes.size() < 32 || file_length < 32) return kit_status::kDamagedData;
  if (bytes[0] != DbfLayout::kVersion) return kit_status::kNotDbase;
  DbfLayout l;
  l.date = {1900 + bytes[1], bytes[2], bytes[3]};
  l.count = Le32(&bytes[4]);
  l.header_length = Le16(&bytes[8]);
  l.record_length = Le16(&bytes[10]);
  // At least one descriptor and the terminator, all of it in the file.
  if (l.header_length < 32 + 32 + 1 || l.header_length > file_length || l.header_length > bytes.size())
    return kit_status::kDamagedData;
  // Offsets start at 1, behind the delete flag. Fields of 10 and 5 bytes get offsets 1 and 11, and
  // the header must then state a record length of 16.
  uint32_t offset = 1;
  size_t at = 32;
  for (;;) {
    if (at >= l.header_length) return kit_status::kDamagedData;  // no terminator
    if (bytes[at] == kTerminator) break;
    // A descriptor has to leave at least one more header byte for the terminator. The terminator
    // may come early: header bytes after it are ignored.
    if (at + 32 >= l.header_length) return kit_status::kDamagedData;
    DbfField f = DecodeDbfField(std::span<const uint8_t, 32>(&bytes[at], 32));
    if (f.name.empty() || f.length == 0) return kit_status::kDamagedData;
    if (!KnownType(f.type)) return kit_status::kNotDbase;
    if (l.fields.size() == DbfLayout::kMaxFields) return kit_status::kNotDbase;
    // The narrowing loses nothing: 255 fields of 255 bytes end at 65,026, within 16 bits.
    f.offset = uint16_t(offset);
    offset += f.length;
    l.fields.push_back(std::move(f));
    at += 32;
  }
  if (l.fields.empty() || offset != l.record_length) return kit_status::kDamagedData;
  if (l.record_length > DbfLayout::kMaxRecordLength) return kit_status::kNotDbase;
  // Summed in 64 bits because count times record length can pass 32. Extra bytes after the records
  // are accepted, and the end marker is not required.
  if (uint64_t(l.header_length) + uint64_t(l.count) * l.record_length > file_length)
    return kit_status::kDamagedData;
  out = std::move(l);
  return kit_status::kOk;
}

std::vector<uint8_t> BuildDbfHeader(std::vector<DbfField> fields, const DbfDate& date, uint16_t& status,
                                    DbfLayout* layout) {
  // Set before the checks so that each early return below already carries the refusal; only the
  // end of the function changes it to kOk.
  status = kit_status::kBadFieldList;
  if (fields.empty() || fields.size() > DbfLayout::kMaxFields) return {};
  uint32_t offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    DbfField& f = fields[i];
    f.name = UCASE(f.name);
    if (f.name.empty() || f.name.size() > 10 || f.name[0] == ' ') return {};
    for (char c : f.name)
      if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7E) return {};
    // Compares with the earlier fields only, whose names are already in upper case, so "Name" and
    // "NAME" count as duplicates.
    for (size_t j = 0; j < i; ++j)
      if (fields[j].name == f.name) return {};
    switch (f.type) {
      case 'C': if (f.length < 1 || f.length > 254 || f.decimals != 0) return {}; break;
      case 'N':
      case 'F': if (f.length < 1 || f.length > 20 || f.decimals >= f.length) return {}; break;
      case 'D': if (f.length != 8 || f.decimals != 0) return {}; break;
      case 'L': if (f.length != 1 || f.decimals != 0) return {}; break;
      default: return {};
    }
    f.offset = uint16_t(offset);
    offset += f.length;
  }
  if (offset > DbfLayout::kMaxRecordLength) return {};
  // At most 32 + 32 x 255 + 1 = 8,193, so the 16-bit header length holds it.
  const size_t header_length = 32 + 32 * fields.size() + 1;
  std::vector<uint8_t> bytes(header_length, 0);
  bytes[0] = DbfLayout::kVersion;
  PutDate(&bytes[1], date);
  PutLe32(&bytes[4], 0);
  PutLe16(&bytes[8], uint16_t(header_length));
  PutLe16(&bytes[10], uint16_t(offset));
  for (size_t i = 0; i < fields.size(); ++i)
    EncodeDbfField(fields[i], std::span<uint8_t, 32>(&bytes[32 + 32 * i], 32));
  bytes[header_length - 1] = kTerminator;
  if (layout) {
    layout->date = date;
    layout->count = 0;
    layout->header_length = uint16_t(header_length);
    layout->record_length = uint16_t(offset);
    layout->fields = std::move(fields);
  }
  status = kit_status::kOk;
  return bytes;
}

// ---------------------------------------------------------------- the open file

uint16_t DataFile::Load() {
  const uint32_t length = file_.length();
  // Two reads are needed: the fixed 32 bytes give the header length, which sizes the second read
  // of the whole header.
  std::array<uint8_t, 32> head{};
  if (length < head.size()) return kit_status::kDamagedData;
  if (uint16_t e = file_.Read(0, head)) return e;
  if (head[0] != DbfLayout::kVersion) return kit_status::kNotDbase;
  const uint16_t header_length = Le16(&head[8]);
  if (header_length < head.size() || header_length > length) return kit_status::kDamagedData;
  std::vector<uint8_t> bytes(header_length);
  if (uint16_t e = file_.Read(0, bytes)) return e;
  if (uint16_t e = ParseDbfHeader(bytes, length, layout_)) return e;
  // What was just read becomes the state that Revert returns to.
  Committed();
  return 0;
}

// With a header of 97 bytes and records of 16, record 3 starts at 97 + 2 x 16 = 129. The buffer
// must be exactly one record long.
uint16_t DataFile::ReadRecord(uint32_t number, std::span<uint8_t> out) {
  if (number < 1 || number > layout_.count || out.size() != layout_.record_length)
    return kit_status::kBadRecordNumber;
  return file_.Read(uint32_t(layout_.header_length + uint64_t(number - 1) * layout_.record_length), out);
}

uint16_t DataFile::Append(std::span<const uint8_t> record, uint32_t& number) {
  if (!writable_) return dos_error::kAccessDenied;
  if (record.size() != layout_.record_length) return kit_status::kBadRecordNumber;
  // This is where the old end marker lies; the new record overwrites it and brings its own marker
  // in the same write.
  const uint64_t at = layout_.header_length + uint64_t(layout_.count) * layout_.record_length;
  if (at + record.size() + 1 > 0xFFFFFFFFull) return kit_status::kDiskFull;
  std::vector<uint8_t> bytes(record.begin(), record.end());
  bytes.push_back(kEndMarker);
  if (uint16_t e = file_.Write(uint32_t(at), bytes)) return e;
  // Raised only after the write succeeded, so a failed append leaves the count as it was.
  number = ++layout_.count;
  header_dirty_ = true;
  return 0;
}

uint16_t DataFile::Rewrite(uint32_t number, std::span<const uint8_t> record) {
  if (!writable_) return dos_error::kAccessDenied;
  if (number < 1 || number > layout_.count || record.size() != layout_.record_length)
    return kit_status::kBadRecordNumber;
  header_dirty_ = true;  // the date of the last update
  return file_.Write(uint32_t(layout_.header_length + uint64_t(number - 1) * layout_.record_length), record);
}

uint16_t DataFile::SetDeleted(uint32_t number, bool deleted) {
  if (!writable_) return dos_error::kAccessDenied;
  if (number < 1 || number > layout_.count) return kit_status::kBadRecordNumber;
  const uint8_t flag = deleted ? '*' : ' ';
  header_dirty_ = true;
  // Writes the record's first byte alone, which is the delete flag; the fields keep their
  // contents.
  return file_.Write(uint32_t(layout_.header_length + uint64_t(number - 1) * layout_.record_length), {&flag, 1});
}

uint16_t DataFile::Flush(const DbfDate& today) {
  // The records first: until the count is written a reader sees the file
  // as it was, whatever part of them reached the disk.
  if (uint16_t e = file_.Flush()) return e;
  if (!header_dirty_) return 0;
  // Seven bytes from file offset 1: the three date bytes, then the count. The flag is cleared only
  // after they are written, so a failure leaves the header due for the next flush.
  std::array<uint8_t, 7> head{};
  PutDate(&head[0], today);
  PutLe32(&head[3], layout_.count);
  if (uint16_t e = file_.WriteThrough(1, head)) return e;
  layout_.date = today;
  header_dirty_ = false;
  return 0;
}

void DataFile::Mark() {
  // There is one mark, so changes cannot be nested: a second Mark replaces the first.
  mark_ = {layout_.count, header_dirty_};
  file_.Mark();
}

void DataFile::Restore() {
  file_.Restore();
  layout_.count = mark_.count;
  header_dirty_ = mark_.header_dirty;
}

void DataFile::Revert() {
  file_.Forget();
  // Records appended since the last commit drop out of the count, and nothing is left for the
  // header to say.
  layout_.count = committed_.count;
  layout_.date = committed_.date;
  header_dirty_ = false;
}

void DataFile::Unsure() {
  file_.Unsure();
  // Keeps the count in memory and makes Dirty() true, so the next commit does not skip this file.
  header_dirty_ = true;
}

}  // namespace qvx
