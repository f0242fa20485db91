/*
 * Answers database calls that a program makes through a parameter pack: a function number picks
 * the operation, arguments come from the pack and the memory it points to, and results and status
 * go back the same way. Open data files and indexes sit in two tables by DOS handle, and an index
 * remembers the handle of its data file. Calls that write records go through Target for both
 * files, make their changes under a Change that takes them back unless kept, and end in Settle,
 * which bounds the buffers. Commit writes a data file and its changed indexes as one group under a
 * journal.
 */
#include "platform/dbkit/dbkit.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/basic/strings.h"
#include "platform/dbkit/pack.h"
#include "platform/dos/dos.h"

namespace qvx {

namespace {

constexpr size_t kNameLimit = 80;         // a DOS path with its zero byte, and then some
constexpr size_t kExpressionLimit = 104;  // the key expression buffer

namespace pack_at {
// Byte offsets within the pack of a record function. The record and key entries are four-byte far
// pointers, so the last one ends at 18, the size Target asks for.
constexpr size_t kHandle = 4;
constexpr size_t kRecordNumber = 6;
constexpr size_t kRecord = 10;
constexpr size_t kKey = 14;
constexpr size_t kAccessEnd = 18;
}  // namespace pack_at

// A record function's changes to the two files: taken back unless kept.
class Change {
 public:
  // The marks are taken here, so the object has to exist before the first write; an early return
  // after that undoes both files through the destructor.
  Change(DataFile& data, IndexFile& index) : data_(data), index_(index) {
    data_.Mark();
    index_.Mark();
  }
  ~Change() {
    if (kept_) return;
    index_.Restore();
    data_.Restore();
  }
  // A second copy would restore the same marks again, perhaps after the first was kept.
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  void Keep() {
    kept_ = true;
    data_.Keep();
    index_.Keep();
  }

 private:
  DataFile& data_;
  IndexFile& index_;
  bool kept_ = false;
};

}  // namespace

DbKit::DbKit(Dos& dos) : dos_(dos) {}

// Walking the data files is enough: an index can be opened only against an open data file, and
// CloseGroup takes that file's indexes with it. A failed commit has nobody to report to here.
DbKit::~DbKit() {
  // Whatever is still open reaches the disk, each data file before its indexes.
  for (size_t h = 0; h < data_.size(); ++h)
    if (data_[h]) CloseGroup(uint16_t(h));
}

int DbKit::open_files() const {
  int n = 0;
  for (size_t h = 0; h < data_.size(); ++h) n += (data_[h] ? 1 : 0) + (index_[h] ? 1 : 0);
  return n;
}

// The status is both returned and stored in the pack, except when the pack is too short to hold
// one; then the return value is the sole answer.
uint16_t DbKit::Call(std::span<uint8_t> pack_bytes) {
  CallPack pack(pack_bytes);
  if (!pack.Fits(4)) return kit_status::kPackTooShort;  // no room even for the status
  namespace fn = kit_function;
  const uint16_t function = pack.Function();
  // Stays in force for a number the switch does not know, since its default case changes nothing.
  uint16_t status = kit_status::kUnknownFunction;
  // The two ranges rely on the order of the function constants, so a number added inside one falls
  // under the start-up check as well. Before Init, an unknown number within a range gives
  // kNotInitialised instead of kUnknownFunction.
  const bool record_function = (function >= fn::kCreateData && function <= fn::kFlushIndex) ||
                               (function >= fn::kFirst && function <= fn::kUpdate) || function == fn::kDeleteKey ||
                               function == fn::kLock || function == fn::kUnlock || function == fn::kDriveRemote;
  if (record_function && !initialised_) {
    status = kit_status::kNotInitialised;
  } else {
    switch (function) {
      case fn::kInit: status = Init(pack); break;
      case fn::kExit: status = RegisterExit(pack); break;
      case fn::kMemory: status = MemoryQuery(pack); break;
      case fn::kCreateData: status = CreateData(pack); break;
      case fn::kOpenData: status = OpenData(pack); break;
      case fn::kCloseData: status = CloseData(pack); break;
      case fn::kFlushData: status = FlushData(pack); break;
      case fn::kCreateIndex: status = CreateIndex(pack); break;
      case fn::kOpenIndex: status = OpenIndex(pack); break;
      case fn::kCloseIndex: status = CloseIndex(pack); break;
      case fn::kFlushIndex: status = FlushIndex(pack); break;
      case fn::kDeleteKey: status = DeleteKey(pack); break;
      case fn::kFirst:
      case fn::kEqual:
      case fn::kNext:
      case fn::kPrevious:
      case fn::kLast: status = Read(pack, function); break;
      case fn::kInsert: status = Insert(pack); break;
      case fn::kUpdate: status = Update(pack); break;
      case fn::kLock:
      case fn::kUnlock:
        // One program on one machine: a lock always succeeds and holds nothing.
        status = !pack.Fits(6) ? kit_status::kPackTooShort
                 : Index(pack.Word(pack_at::kHandle)) ? kit_status::kOk
                                                       : kit_status::kBadHandle;
        break;
      case fn::kDriveRemote: status = DriveRemote(pack); break;
      default: break;
    }
  }
  pack.SetStatus(status);
  return status;
}

// ---------------------------------------------------------------- start-up

uint16_t DbKit::MemoryQuery(CallPack& pack) {
  // The answer is in bytes, while DOS counts paragraphs of 16: 1,000 free paragraphs give 16,000.
  // The product is taken in 32 bits because 4,096 paragraphs already exceed 16.
  if (!pack.Fits(8)) return kit_status::kPackTooShort;
  // The kit takes its buffers from DOS, so what it may use is DOS's largest
  // free block.
  pack.SetLong(4, uint32_t(dos_.LargestFreeBlock()) * 16);
  return kit_status::kOk;
}

uint16_t DbKit::Init(CallPack& pack) {
  if (!pack.Fits(14)) return kit_status::kPackTooShort;
  pack.SetWord(6, kVersion);
  pack.SetWord(8, 0x1606);  // DOS 6.22, major in the low byte as function 30h gives it
  pack.SetWord(10, Dos::kMaxHandles);
  pack.SetWord(12, 0);
  // Set only once the pack has proved long enough. A repeated Init gives the same answers and
  // leaves open files alone.
  initialised_ = true;
  return kit_status::kOk;
}

uint16_t DbKit::RegisterExit(CallPack&) {
  // Makes the start-up check itself and does not count on the one in Call.
  if (!initialised_) return kit_status::kNotInitialised;
  exit_registered_ = true;
  return kit_status::kOk;
}

// ---------------------------------------------------------------- helpers

DataFile* DbKit::Data(uint16_t handle) { return handle < data_.size() ? data_[handle].get() : nullptr; }
// A handle past the table and an empty slot both give nullptr, so callers need a single test. The
// separate tables also keep a data file's handle from passing as an index.
IndexFile* DbKit::Index(uint16_t handle) { return handle < index_.size() ? index_[handle].get() : nullptr; }

// Callers go by the size of the span they get, not by the length they asked for: some refuse a
// shorter one, the others copy just what is there.
std::span<uint8_t> DbKit::Buffer(CallPack& pack, size_t at, size_t length) {
  return dos_.memory().Window(pack.FarLinear(at), uint32_t(length));
}

// The zero byte must lie within the limit, so a limit of 80 allows 79 characters. Without one the
// result is false and the output string keeps its old value; an empty string is accepted.
bool DbKit::ReadString(CallPack& pack, size_t at, size_t limit, std::string& out) const {
  const std::span<const uint8_t> bytes = std::as_const(dos_.memory()).Window(pack.FarLinear(at), uint32_t(limit));
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
  if (end == bytes.end()) return false;
  out.assign(bytes.begin(), end);
  return true;
}

uint16_t DbKit::Commit(uint16_t data_handle) {
  DataFile* data = Data(data_handle);
  if (!data) return kit_status::kBadHandle;
  std::array<IndexFile*, kMaxFiles> changed{};
  size_t count = 0;
  // Collects the indexes of this data file that have something to write. Clean ones stay out of
  // the journal and of the state changes at the end.
  for (const auto& index : index_)
    if (index && index->data_handle() == data_handle && index->Dirty()) changed[count++] = index.get();
  const std::span<IndexFile*> indexes(changed.data(), count);
  if (!data->Dirty() && indexes.empty()) return 0;

  // The files join the journal before the first write below, so that Undo covers the whole group.
  DiskJournal journal;
  data->file().Begin(journal);
  for (IndexFile* index : indexes) index->file().Begin(journal);
  uint16_t e = 0;
  // The order matters: the indexes are marked as changing, then the records and their count go
  // out, then the index contents. Stopping part way thus leaves the indexes marked against data
  // they may not match. The first error skips the remaining steps.
  for (IndexFile* index : indexes)
    if (!e) e = index->MarkChanging();
  if (!e) e = data->Flush(Today());
  for (IndexFile* index : indexes)
    if (!e) e = index->Flush();
  // Undo is tried only after an error, and while the journal is still attached to the files; End
  // follows in both cases.
  const bool undone = e && journal.Undo() == 0;
  data->file().End(e == 0);
  for (IndexFile* index : indexes) index->file().End(e == 0);
  // Three outcomes for the state in memory: written, put back to the last commit, or uncertain.
  // The caller gets the original error even when the undo worked.
  if (!e) {
    data->Committed();
    for (IndexFile* index : indexes) index->Committed();
  } else if (undone) {
    data->Revert();
    for (IndexFile* index : indexes) index->Revert();
  } else {
    // The disk took neither the change nor its undoing: the change stays
    // for the next flush, and an index left marked is built again at its
    // next open.
    data->Unsure();
    for (IndexFile* index : indexes) index->Unsure();
  }
  return e;
}

uint16_t DbKit::CloseGroup(uint16_t data_handle) {
  // The handle must already be checked, since the table is indexed directly below. Closing goes on
  // after a failed commit, so the handles are gone either way and the status alone tells of the
  // failure.
  const uint16_t status = Commit(data_handle);
  // An index cannot outlive its data file.
  for (size_t h = 0; h < index_.size(); ++h)
    if (index_[h] && index_[h]->data_handle() == data_handle) {
      dos_.Close(uint16_t(h));
      index_[h].reset();
    }
  dos_.Close(data_handle);
  data_[data_handle].reset();
  return status;
}

// Goes in steps from cheap to costly. Dropping clean buffers may be enough; if not, a commit turns
// the changed ones clean so that the second drop can release them too. That commit covers the data
// file's other indexes as well.
uint16_t DbKit::Settle(IndexFile& index) {
  DataFile* data = Data(index.data_handle());
  auto over = [&] { return index.file().OverBudget() || (data && data->file().OverBudget()); };
  if (!over()) return 0;
  index.file().DropClean();
  if (data) data->file().DropClean();
  if (!over()) return 0;
  if (uint16_t e = Commit(index.data_handle())) return e;
  index.file().DropClean();
  if (data) data->file().DropClean();
  return 0;
}

uint16_t DbKit::Target(CallPack& pack, bool writing, IndexFile*& index, DataFile*& data) {
  if (!pack.Fits(pack_at::kAccessEnd)) return kit_status::kPackTooShort;
  index = Index(pack.Word(pack_at::kHandle));
  data = index ? Data(index->data_handle()) : nullptr;
  if (!index || !data) return kit_status::kBadHandle;
  // A record function that writes changes both files, so one opened read-only is enough to refuse
  // it before anything is touched.
  if (writing && (!data->writable() || !index->writable())) return dos_error::kAccessDenied;
  return 0;
}

uint16_t DbKit::Deliver(CallPack& pack, IndexFile& index, DataFile& data, const DbxEntry& e) {
  // The number came from an index entry, so one outside the data file is blamed on the index and
  // not on the caller.
  if (e.record < 1 || e.record > data.count()) return kit_status::kDamagedIndex;
  // Read into a buffer of its own first, so a failed read leaves the program's record area
  // unchanged.
  std::vector<uint8_t> record(data.layout().record_length);
  if (uint16_t s = data.ReadRecord(e.record, record)) return s;
  std::span<uint8_t> out = Buffer(pack, pack_at::kRecord, record.size());
  std::copy_n(record.begin(), out.size(), out.begin());
  // One byte beyond the key width for a closing zero: a width of 12 fills 13 bytes.
  std::span<uint8_t> key = Buffer(pack, pack_at::kKey, size_t(index.width()) + 1);
  for (size_t i = 0; i < key.size(); ++i) key[i] = i < size_t(index.width()) ? e.slot[i] : 0;
  pack.SetLong(pack_at::kRecordNumber, e.record);
  return 0;
}

// ---------------------------------------------------------------- data files

uint16_t DbKit::Absent(const std::string& name) {
  // Tries to open the file for reading. Success means the name is taken, and the handle is given
  // back at once; only kFileNotFound counts as absent, and another error, such as a bad path, is
  // passed on.
  uint16_t handle = 0;
  const uint16_t found = dos_.Open(name, dos_access::kRead, handle);
  if (found == 0) {
    dos_.Close(handle);
    return dos_error::kFileExists;
  }
  return found == dos_error::kFileNotFound ? 0 : found;
}

uint16_t DbKit::CreateData(CallPack& pack) {
  if (!pack.Fits(16)) return kit_status::kPackTooShort;
  std::string name;
  if (!ReadString(pack, 4, kNameLimit, name)) return kit_status::kBadName;
  const uint16_t count = pack.Word(8);
  if (count == 0 || count > DbfLayout::kMaxFields) return kit_status::kBadFieldList;
  // Only the low byte of the word is compared.
  if (uint8_t(pack.Word(14)) != DbfLayout::kVersion) return kit_status::kNotDbase;  // no memo files
  const std::span<uint8_t> descriptors = Buffer(pack, 10, size_t(count) * 32);
  if (descriptors.size() < size_t(count) * 32) return kit_status::kBadFieldList;
  std::vector<DbfField> fields;
  for (size_t i = 0; i < count; ++i)
    fields.push_back(DecodeDbfField(std::span<const uint8_t, 32>(&descriptors[i * 32], 32)));
  uint16_t status = 0;
  std::vector<uint8_t> bytes = BuildDbfHeader(std::move(fields), Today(), status);
  if (status) return status;
  // An empty data file is its header and the marker: 65 + 1 = 66 bytes for one field. The program
  // gets no handle and has to open the file with a call of its own.
  bytes.push_back(DataFile::kEndMarker);

  if (uint16_t e = Absent(name)) return e;  // never over a file that is there: the caller opens first
  uint16_t handle = 0;
  if (uint16_t e = dos_.Create(name, 0, handle)) return e;
  uint32_t put = 0;
  uint16_t e = dos_.Write(handle, bytes, put);
  // DOS reports a full disk as a short write without an error, so the byte count has to be
  // compared as well.
  if (!e && put < bytes.size()) e = kit_status::kDiskFull;
  dos_.Close(handle);
  if (e) dos_.Delete(name);  // half a header is no data file
  return e;
}

// On success the DOS handle stays open and belongs to the caller, which must close it if its own
// checks fail afterwards.
uint16_t DbKit::OpenFile(CallPack& pack, uint16_t& handle, uint32_t& length, bool& writable) {
  std::string name;
  if (!ReadString(pack, 6, kNameLimit, name)) return kit_status::kBadName;
  // An access byte of 42h is thus taken as 2, read and write. Write-only is refused, as a data
  // file's header has to be read first.
  const uint8_t access = uint8_t(pack.Word(10) & 7);  // the sharing bits ask nothing of one machine
  if (access != dos_access::kRead && access != dos_access::kReadWrite) return dos_error::kInvalidAccess;
  if (uint16_t e = dos_.Open(name, access, handle)) return e;
  dos_.FileLength(handle, length);
  // The handle serves as the table index, so one that DOS gave beyond the table is closed again.
  if (handle >= kMaxFiles) {
    dos_.Close(handle);
    return kit_status::kTooManyFiles;
  }
  writable = access == dos_access::kReadWrite;
  return 0;
}

uint16_t DbKit::OpenData(CallPack& pack) {
  if (!pack.Fits(12)) return kit_status::kPackTooShort;
  uint16_t handle = 0;
  uint32_t length = 0;
  bool writable = false;
  if (uint16_t e = OpenFile(pack, handle, length, writable)) return e;
  auto data = std::make_unique<DataFile>(dos_, handle, length, writable);
  if (uint16_t e = data->Load()) {
    dos_.Close(handle);
    return e;
  }
  // Entered in the table only after Load accepted the header, so a handle found there has a valid
  // layout.
  data_[handle] = std::move(data);
  pack.SetWord(pack_at::kHandle, handle);
  return 0;
}

uint16_t DbKit::CloseData(CallPack& pack) {
  if (!pack.Fits(6)) return kit_status::kPackTooShort;
  const uint16_t handle = pack.Word(pack_at::kHandle);
  // Checked here because CloseGroup uses the handle as an index without a test.
  if (!Data(handle)) return kit_status::kBadHandle;
  return CloseGroup(handle);
}

uint16_t DbKit::FlushData(CallPack& pack) {
  if (!pack.Fits(6)) return kit_status::kPackTooShort;
  // Needs no handle check of its own: Commit refuses a handle with no data file. The changed
  // indexes are written along with it.
  return Commit(pack.Word(pack_at::kHandle));
}

// ---------------------------------------------------------------- index files

uint16_t DbKit::CreateIndex(CallPack& pack) {
  if (!pack.Fits(24)) return kit_status::kPackTooShort;
  std::string name, expression;
  if (!ReadString(pack, 4, kNameLimit, name)) return kit_status::kBadName;
  if (!ReadString(pack, 8, kExpressionLimit, expression)) return kit_status::kBadKeyExpression;
  const uint16_t data_handle = pack.Word(12);
  DataFile* data = Data(data_handle);
  if (!data) return kit_status::kBadHandle;
  // The key expression has to name one field. Blanks around it and its case do not matter, so "
  // name " finds NAME.
  expression = UCASE(TRIM(expression));
  const DbfField* field = data->layout().Find(expression);
  // The sum is made in int, so a length of 254 gives 256 and not 0, and it is held to the limit
  // before the narrowing below.
  if (!field || field->length + 2 > DbxHeader::kMaxKeyLength) return kit_status::kBadKeyExpression;

  DbxHeader header;
  header.key_length = uint8_t(field->length + 2);
  header.per_node = DbxHeader::PerNode(header.key_length);
  header.flags = uint16_t(pack.Word(14) | DbxHeader::kCollate);
  // FFFFh in the pack asks for the DOS default, here and for the country.
  header.code_page = pack.Word(16) == 0xFFFF ? Dos::kCodePage : pack.Word(16);
  header.country = pack.Word(18) == 0xFFFF ? Dos::kCountry : pack.Word(18);
  header.expression = expression;
  // A null pointer selects the DOS collating table; otherwise the program must supply all 256
  // bytes, which are copied into the header.
  if (pack.FarNull(20)) {
    header.collate = Dos::CollatingTable();
  } else {
    const std::span<uint8_t> table = Buffer(pack, 20, 256);
    if (table.size() < 256) return kit_status::kBadKeyExpression;
    std::copy(table.begin(), table.end(), header.collate.begin());
  }

  if (uint16_t e = Absent(name)) return e;
  uint16_t handle = 0;
  // The records the new index names must be on the disk before it.
  if (uint16_t e = Commit(data_handle)) return e;
  if (uint16_t e = dos_.Create(name, 0, handle)) return e;
  uint16_t e = 0;
  {
    // A temporary object that does not enter the table; the inner block ends it before the handle
    // is closed and the file perhaps deleted. As with data files, the program opens the index
    // separately.
    IndexFile index(dos_, handle, 0, true, data_handle);
    e = index.Initialise(header, *data);
    if (!e) e = index.Flush();
  }
  dos_.Close(handle);
  if (e) dos_.Delete(name);  // an index that could not be built is none
  return e;
}

uint16_t DbKit::OpenIndex(CallPack& pack) {
  if (!pack.Fits(14)) return kit_status::kPackTooShort;
  const uint16_t data_handle = pack.Word(12);
  // Looked up before the index file is opened, so a bad data handle leaves no DOS handle to give
  // back.
  DataFile* data = Data(data_handle);
  if (!data) return kit_status::kBadHandle;
  uint16_t handle = 0;
  uint32_t length = 0;
  bool writable = false;
  if (uint16_t e = OpenFile(pack, handle, length, writable)) return e;
  auto index = std::make_unique<IndexFile>(dos_, handle, length, writable, data_handle);
  if (uint16_t e = index->Load(*data)) {
    dos_.Close(handle);
    return e;
  }
  // As with data files, an index that did not load never gets a table entry.
  index_[handle] = std::move(index);
  pack.SetWord(pack_at::kHandle, handle);
  return 0;
}

uint16_t DbKit::CloseIndex(CallPack& pack) {
  if (!pack.Fits(6)) return kit_status::kPackTooShort;
  const uint16_t handle = pack.Word(pack_at::kHandle);
  IndexFile* index = Index(handle);
  if (!index) return kit_status::kBadHandle;
  // Commits the whole group, not just this index, because the records and their keys have to reach
  // the disk together. The data file remains open afterwards.
  const uint16_t status = Commit(index->data_handle());
  dos_.Close(handle);
  index_[handle].reset();
  return status;
}

uint16_t DbKit::FlushIndex(CallPack& pack) {
  if (!pack.Fits(6)) return kit_status::kPackTooShort;
  IndexFile* index = Index(pack.Word(pack_at::kHandle));
  // The same work as flushing the data file, reached through one of its indexes.
  return index ? Commit(index->data_handle()) : kit_status::kBadHandle;
}

// ---------------------------------------------------------------- records and keys

uint16_t DbKit::Read(CallPack& pack, uint16_t function) {
  IndexFile* index = nullptr;
  DataFile* data = nullptr;
  if (uint16_t e = Target(pack, false, index, data)) return e;
  DbxEntry e;
  uint16_t status = 0;
  switch (function) {
    case kit_function::kFirst: status = index->First(e); break;
    case kit_function::kLast: status = index->Last(e); break;
    case kit_function::kNext: status = index->Next(e); break;
    case kit_function::kPrevious: status = index->Previous(e); break;
    // Call sends just five functions here, so what remains is kEqual, the one that takes a key
    // from the program.
    default: {
      std::array<uint8_t, DbxHeader::kMaxKeyLength> value{};
      // Blanks stand in for whatever the program's key area does not supply, up to the full key
      // width.
      std::fill(value.begin(), value.end(), ' ');
      const std::span<uint8_t> key = Buffer(pack, pack_at::kKey, size_t(index->width()));
      std::copy(key.begin(), key.end(), value.begin());
      status = index->Equal(value.data(), e);
      // A failed search clears the record number, so the program cannot mistake an earlier one for
      // a match.
      if (status) pack.SetLong(pack_at::kRecordNumber, 0);
      break;
    }
  }
  if (status) return status;
  const uint16_t delivered = Deliver(pack, *index, *data, e);
  // Runs even if the delivery failed, since reading may have filled buffers too; the delivery's
  // error is reported first.
  const uint16_t settled = Settle(*index);
  return delivered ? delivered : settled;
}

uint16_t DbKit::Insert(CallPack& pack) {
  IndexFile* index = nullptr;
  DataFile* data = nullptr;
  if (uint16_t e = Target(pack, true, index, data)) return e;
  // Starts out blank, so a record area cut short by the end of memory gives blank fields.
  std::vector<uint8_t> record(data->layout().record_length, ' ');
  const std::span<uint8_t> in = Buffer(pack, pack_at::kRecord, record.size());
  std::copy(in.begin(), in.end(), record.begin());
  record[0] = ' ';  // a record that goes in is not deleted
  std::array<uint8_t, DbxHeader::kMaxKeyLength> value{};
  // The key is taken from the record itself; the program's key area is only written to, once the
  // insert is done.
  index->ValueOf(record, value.data());
  if (index->header().flags & DbxHeader::kUnique) {  // refused before anything is written
    DbxEntry there;
    const uint16_t s = index->Equal(value.data(), there);
    if (s == 0) return kit_status::kKeyExists;
    if (s != kit_status::kKeyNotFound) return s;
  }
  // Opened after the refusals above and before the first write. With 7 records in the file, the
  // append makes number 8; if the key then cannot go in, leaving the function puts the count back
  // to 7.
  Change change(*data, *index);
  uint32_t number = 0;
  if (uint16_t e = data->Append(record, number)) return e;
  DbxEntry added;
  if (uint16_t e = index->Insert(value.data(), number, added)) return e;  // a record without its key is no record
  // From here on the change stands, which is why it comes after both the record and its key.
  change.Keep();
  std::span<uint8_t> key = Buffer(pack, pack_at::kKey, size_t(index->width()) + 1);
  for (size_t i = 0; i < key.size(); ++i) key[i] = i < size_t(index->width()) ? value[i] : 0;
  pack.SetLong(pack_at::kRecordNumber, number);
  return Settle(*index);
}

uint16_t DbKit::Update(CallPack& pack) {
  IndexFile* index = nullptr;
  DataFile* data = nullptr;
  if (uint16_t e = Target(pack, true, index, data)) return e;
  // The record is named by number in the pack and need not be the one the index stands on.
  const uint32_t number = pack.Long(pack_at::kRecordNumber);
  if (number < 1 || number > data->count()) return kit_status::kBadRecordNumber;
  const size_t length = data->layout().record_length;
  std::vector<uint8_t> record(length, ' '), old(length);
  const std::span<uint8_t> in = Buffer(pack, pack_at::kRecord, length);
  std::copy(in.begin(), in.end(), record.begin());
  record[0] = ' ';
  // The old contents are needed to work out the key under which the index holds this record.
  if (uint16_t e = data->ReadRecord(number, old)) return e;
  std::array<uint8_t, DbxHeader::kMaxKeyLength> value{}, old_value{};
  index->ValueOf(record, value.data());
  index->ValueOf(old, old_value.data());
  const size_t width = size_t(index->width());
  DbxEntry kept;
  bool had = false;
  // DeleteKey removes the key of a record it marks deleted, so none is looked for here. The update
  // clears the flag and inserts a key, which brings the record back.
  if (old[0] != '*') {
    const uint16_t found = index->FindRecord(old_value.data(), number, kept);
    if (found != 0 && found != kit_status::kKeyNotFound) return found;  // a damaged index
    had = found == 0;
  }
  // Only the first width bytes belong to the key. A record whose entry was not found does not
  // count as the same even with equal values, so that it gains an entry below.
  const bool same = had && std::equal(value.begin(), value.begin() + long(width), old_value.begin());
  if (!same && (index->header().flags & DbxHeader::kUnique)) {
    DbxEntry there;
    const uint16_t s = index->Equal(value.data(), there);
    // An equal key that belongs to this very record is no conflict.
    if (s == 0 && there.record != number) return kit_status::kKeyExists;
    if (s != 0 && s != kit_status::kKeyNotFound) return s;
  }
  Change change(*data, *index);
  if (uint16_t e = data->Rewrite(number, record)) return e;
  if (same) {
    // With the key unchanged no entry is removed or inserted; the index is just placed on the
    // record's entry.
    index->Position(kept);
  } else {
    // When record 5 goes from ADAMS to BAKER, its ADAMS entry is removed and a BAKER entry added.
    // If the second step fails, the Change puts back the old entry and the old record.
    DbxEntry gone, added;
    if (had)
      if (uint16_t e = index->Remove(old_value.data(), number, gone)) return e;
    if (uint16_t e = index->Insert(value.data(), number, added)) return e;
  }
  change.Keep();
  std::span<uint8_t> key = Buffer(pack, pack_at::kKey, width + 1);
  for (size_t i = 0; i < key.size(); ++i) key[i] = i < width ? value[i] : 0;
  return Settle(*index);
}

uint16_t DbKit::DeleteKey(CallPack& pack) {
  IndexFile* index = nullptr;
  DataFile* data = nullptr;
  if (uint16_t e = Target(pack, true, index, data)) return e;
  std::array<uint8_t, DbxHeader::kMaxKeyLength> value{};
  std::fill(value.begin(), value.end(), ' ');
  const std::span<uint8_t> key = Buffer(pack, pack_at::kKey, size_t(index->width()));
  std::copy(key.begin(), key.end(), value.begin());
  // Covers the index entry and the delete flag together: if the flag cannot be written, the key
  // comes back.
  Change change(*data, *index);
  DbxEntry gone;
  if (uint16_t e = index->Remove(value.data(), pack.Long(pack_at::kRecordNumber), gone)) return e;
  // The record stays in the data file, marked deleted as dBASE marks it, so
  // that the file and an index built anew from it agree.
  if (gone.record >= 1 && gone.record <= data->count())
    if (uint16_t e = data->SetDeleted(gone.record, true)) return e;
  change.Keep();
  // Reports the record of the entry actually removed, as the index gave it.
  pack.SetLong(pack_at::kRecordNumber, gone.record);
  return Settle(*index);
}

uint16_t DbKit::DriveRemote(CallPack& pack) {
  if (!pack.Fits(12)) return kit_status::kPackTooShort;
  const uint16_t drive = pack.Word(4);
  // Drive 0 means the current one and 1 is A:, while DOS counts the current drive from 0. With C:
  // current, CurrentDrive gives 2 and the program may pass 0 or 3.
  if (drive != 0 && drive != dos_.CurrentDrive() + 1) return dos_error::kInvalidDrive;
  pack.SetWord(10, 0);  // the suite's one drive is local
  return 0;
}

}  // namespace qvx
