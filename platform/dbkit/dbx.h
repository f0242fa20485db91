#pragma once
// The kit's index files (.DBX): a B+tree of 512-byte nodes over the values
// of one field of a data file. README.md beside this file gives the layout.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/dbkit/dbf.h"
#include "platform/dbkit/kit_file.h"

namespace qvx {

struct DbxHeader {
  static constexpr uint8_t kFileId = 20;
  static constexpr uint32_t kNodeBytes = 512;
  static constexpr uint8_t kMaxKeyLength = 64;
  static constexpr uint16_t kUnique = 0x0001;    // key flag: no two records with one key
  static constexpr uint16_t kCollate = 0x4000;   // the header holds a collating table
  static constexpr size_t kExpressionBytes = 230;  // bytes 24-253, the zero byte included

  uint8_t state = 0;       // 1 while a change is being written
  uint32_t nodes = 1;      // nodes in the file, the header counted
  uint32_t root = 0;       // 0: no key yet
  uint8_t key_length = 0;  // the field's width + 2 (an enumerator that tells equal values apart)
  uint8_t per_node = 0;    // 509 div (key length + 5)
  uint16_t code_page = 0;
  uint16_t country = 0;
  uint32_t keys = 0;
  uint16_t flags = 0;
  std::string expression;  // upper case
  std::array<uint8_t, 256> collate{};

  static uint8_t PerNode(uint8_t key_length) { return uint8_t(509 / (key_length + 5)); }
};

// The header and back. Parse checks the header on its own and against the
// file's length: 0 or kDamagedIndex.
uint16_t ParseDbxHeader(std::span<const uint8_t, 512> bytes, uint32_t file_length, DbxHeader& out);
std::array<uint8_t, 512> BuildDbxHeader(const DbxHeader& header);

// One key in the index: its slot (the value, then the enumerator, big-endian)
// and its record number.
struct DbxEntry {
  std::array<uint8_t, DbxHeader::kMaxKeyLength> slot{};
  uint32_t record = 0;
};

class IndexFile {
 public:
  IndexFile(Dos& dos, uint16_t handle, uint32_t length, bool writable, uint16_t data_handle)
      : dos_(dos), file_(dos, handle, length), writable_(writable), data_handle_(data_handle) {}

  // Reads the header and checks it against the data file's fields; an
  // index whose last change never finished is built again from the data.
  uint16_t Load(DataFile& data);
  // Writes the header of a new, empty index and fills it from the data
  // file's records that are not deleted.
  uint16_t Initialise(const DbxHeader& header, DataFile& data);

  const DbxHeader& header() const { return header_; }
  uint16_t data_handle() const { return data_handle_; }
  bool writable() const { return writable_; }
  KitFile& file() { return file_; }
  int width() const { return header_.key_length - 2; }  // of the value
  uint16_t key_offset() const { return key_offset_; }   // in a record, delete flag at 0

  // The value of a record's key field (record with its delete flag).
  void ValueOf(std::span<const uint8_t> record, uint8_t* value) const;
  // 0 when two values (width bytes) sort alike.
  int CompareValues(const uint8_t* a, const uint8_t* b) const;

  // Navigation; each leaves the cursor on what it found. First and Last give
  // kNoRecord on an empty index, Next kPastLast, Previous kBeforeFirst,
  // Equal kKeyNotFound (the cursor then stands where the value would be).
  uint16_t First(DbxEntry& out);
  uint16_t Last(DbxEntry& out);
  uint16_t Next(DbxEntry& out);
  uint16_t Previous(DbxEntry& out);
  uint16_t Equal(const uint8_t* value, DbxEntry& out);

  // Adds record `record` under `value`; kKeyExists for a unique index that
  // has it. The cursor stands on the new key.
  uint16_t Insert(const uint8_t* value, uint32_t record, DbxEntry& out);
  // Takes away the key `value` of record `record` (or, when no key of that
  // value belongs to it, the first key of the value). kKeyNotFound when none.
  uint16_t Remove(const uint8_t* value, uint32_t record, DbxEntry& removed);
  // The cursor onto a key found.
  void Position(const DbxEntry& at) { Place(at); }
  // Finds the key of `value` that belongs to `record`.
  uint16_t FindRecord(const uint8_t* value, uint32_t record, DbxEntry& out);

  // The nodes, with the header marked as changing until they are all out.
  uint16_t Flush();
  // The nodes alone, the header left marked as changing.
  uint16_t FlushNodes();
  // Marks the header on the disk as changing (once until the next Flush):
  // done before the data file's changes go out, so that a failure at any
  // point leaves an index that the next open builds again.
  uint16_t MarkChanging();
  bool Dirty() const { return file_.Dirty() || header_dirty_; }

  // One record function's changes, taken back by Restore (kit_file.h).
  void Mark();
  void Keep() { file_.Keep(); }
  void Restore();
  // After a commit, as DataFile's.
  void Committed();
  void Revert();
  void Unsure();

 private:
  struct Node {
    std::array<uint8_t, 512> b{};
  };
  enum class Cursor : uint8_t { kNone, kAt, kBegin, kEnd };
  static constexpr uint8_t kLeaf = 1;
  static constexpr uint8_t kBranch = 2;
  static constexpr int kMaxDepth = 24;

  int Compare(const uint8_t* a, const uint8_t* b) const;  // two slots
  size_t EntryBytes() const { return size_t(header_.key_length) + 5; }
  uint16_t Count(const Node& n) const { return uint16_t(n.b[1] | (n.b[2] << 8)); }
  void SetCount(Node& n, uint16_t c) const;
  uint8_t* Slot(Node& n, int i) const { return &n.b[3 + size_t(i) * EntryBytes()]; }
  const uint8_t* Slot(const Node& n, int i) const { return &n.b[3 + size_t(i) * EntryBytes()]; }
  uint32_t Number(const Node& n, int i) const;
  void SetNumber(Node& n, int i, uint32_t v) const;

  uint16_t ReadNode(uint32_t number, Node& node);
  uint16_t WriteNode(uint32_t number, const Node& node);
  uint16_t NewNode(uint32_t& number);
  // The number of a leaf's keys below `slot` (with_equal: up to it).
  int Rank(const Node& leaf, const uint8_t* slot, bool with_equal) const;
  // The child of a branch whose keys `slot` falls among.
  int ChildFor(const Node& branch, const uint8_t* slot) const;

  // Up: the first key above (strict) or from `slot` (nullptr: the first
  // key); down: the last key below or up to it (nullptr: the last key).
  uint16_t Seek(bool up, const uint8_t* slot, bool strict, DbxEntry& out, bool& found);
  uint16_t SeekFrom(bool up, uint32_t node, const uint8_t* slot, bool strict, int depth, DbxEntry& out,
                    bool& found);

  struct Split {
    bool happened = false;
    std::array<uint8_t, DbxHeader::kMaxKeyLength> slot{};
    uint32_t node = 0;
  };
  uint16_t InsertInto(uint32_t node, const uint8_t* slot, uint32_t record, int depth, Split& split);
  uint16_t InsertSlot(const uint8_t* slot, uint32_t record);
  uint16_t RemoveSlot(const uint8_t* slot);
  // Adds the keys of the data file's records that are not deleted.
  uint16_t Build(DataFile& data);
  uint16_t Rebuild(DataFile& data);
  void Place(const DbxEntry& at);
  // The key after (up) or before `from` (nullptr: the first or the last);
  // when there is none the cursor goes to `on_miss` and `none` comes back.
  uint16_t Move(bool up, const uint8_t* from, Cursor on_miss, uint16_t none, DbxEntry& out);
  // A fresh allowance of node reads for one operation.
  void StartVisits() { visits_left_ = uint64_t(header_.nodes) * 2 + 64; }

  Dos& dos_;
  KitFile file_;
  bool writable_ = false;
  uint16_t data_handle_ = 0;
  uint16_t key_offset_ = 0;
  DbxHeader header_;
  bool header_dirty_ = false;
  bool marked_ = false;  // the disk holds the header marked as changing
  // The header's counts as the last commit left them, and as they stood at
  // the record function's start.
  struct Counts {
    uint32_t nodes = 1, root = 0, keys = 0;
  };
  Counts Now() const { return {header_.nodes, header_.root, header_.keys}; }
  void Set(const Counts& c) { header_.nodes = c.nodes, header_.root = c.root, header_.keys = c.keys; }
  Counts committed_;
  struct {
    Counts counts;
    bool header_dirty = false;
    Cursor cursor = Cursor::kNone;
    std::array<uint8_t, DbxHeader::kMaxKeyLength> cursor_slot{};
  } mark_;
  Cursor cursor_ = Cursor::kNone;
  std::array<uint8_t, DbxHeader::kMaxKeyLength> cursor_slot_{};
  // Node reads left in the current operation: a damaged tree whose links
  // loop runs out of them instead of running forever.
  uint64_t visits_left_ = 0;
};

}  // namespace qvx
