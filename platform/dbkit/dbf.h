#pragma once
// dBASE III data files (.DBF) as the kit reads and writes them.
//
//   0   1   version: 03h (dBASE III, no memo file)
//   1   3   date of the last update: year - 1900, month, day
//   4   4   number of records
//   8   2   header length: 32 + 32 x fields + 1
//   10  2   record length: 1 (the delete flag) + the field lengths
//   12  20  zero
//   32  32 x fields   field descriptors:
//           0 name (up to 10 characters, zero-filled to 11), 11 type,
//           12 four zero bytes, 16 length, 17 decimal count, 18 14 zeros
//   then 0Dh, the records (delete flag ' ' or '*', then the fields as
//   text), and 1Ah after the last record.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbkit/kit_file.h"

namespace qvx {

struct DbfField {
  std::string name;  // as stored, up to 10 characters
  char type = 'C';
  uint8_t length = 0;
  uint8_t decimals = 0;
  uint16_t offset = 0;  // in the record: the first field lies at 1, after the delete flag
};

struct DbfDate {
  int year = 1994, month = 1, day = 1;
};

struct DbfLayout {
  static constexpr uint8_t kVersion = 0x03;
  static constexpr size_t kMaxFields = 255;
  static constexpr uint16_t kMaxRecordLength = 4000;  // dBASE III's own limit

  DbfDate date;
  uint32_t count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  std::vector<DbfField> fields;

  // The field of that name (any case), or nullptr.
  const DbfField* Find(std::string_view name) const;
};

// Reads the header at the start of `bytes` (as much of the file as there is,
// at least the header) of a file `file_length` long. 0 or the kit's status:
// kNotDbase for another version, a memo file or a field type dBASE III does
// not have; kDamagedData for a header whose lengths and counts do not fit
// one another or the file.
uint16_t ParseDbfHeader(std::span<const uint8_t> bytes, uint32_t file_length, DbfLayout& out);
// The header a new file of these fields starts with (count 0, offsets and
// lengths filled in), or kBadFieldList in `status` when dBASE III cannot hold them.
std::vector<uint8_t> BuildDbfHeader(std::vector<DbfField> fields, const DbfDate& date, uint16_t& status,
                                    DbfLayout* layout = nullptr);
// The 32-byte descriptor of one field, and back.
void EncodeDbfField(const DbfField& field, std::span<uint8_t, 32> out);
DbfField DecodeDbfField(std::span<const uint8_t, 32> in);

class DataFile {
 public:
  static constexpr uint8_t kEndMarker = 0x1A;

  DataFile(Dos& dos, uint16_t handle, uint32_t length, bool writable)
      : file_(dos, handle, length), writable_(writable) {}

  // Reads and checks the header; 0 or ParseDbfHeader's status.
  uint16_t Load();

  const DbfLayout& layout() const { return layout_; }
  uint32_t count() const { return layout_.count; }
  bool writable() const { return writable_; }
  KitFile& file() { return file_; }

  // Record `number` (1-based) with its delete flag: record_length bytes.
  uint16_t ReadRecord(uint32_t number, std::span<uint8_t> out);
  // A new record at the end (and the end marker after it).
  uint16_t Append(std::span<const uint8_t> record, uint32_t& number);
  uint16_t Rewrite(uint32_t number, std::span<const uint8_t> record);
  uint16_t SetDeleted(uint32_t number, bool deleted);
  // The records, then the header's date and count.
  uint16_t Flush(const DbfDate& today);
  bool Dirty() const { return file_.Dirty() || header_dirty_; }

  // One record function's changes, taken back by Restore (kit_file.h).
  void Mark();
  void Keep() { file_.Keep(); }
  void Restore();
  // After a commit (dbkit.cpp): it went through; it was undone on the disk,
  // so the file is as the last commit left it; or it may be half on the
  // disk, so everything goes out again.
  void Committed() { committed_ = {layout_.count, layout_.date}; }
  void Revert();
  void Unsure();

 private:
  struct Counted {
    uint32_t count = 0;
    DbfDate date;
  };
  KitFile file_;
  bool writable_ = false;
  bool header_dirty_ = false;
  DbfLayout layout_;
  Counted committed_;
  struct {
    uint32_t count = 0;
    bool header_dirty = false;
  } mark_;
};

}  // namespace qvx
