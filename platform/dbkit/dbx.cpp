/*
 * Keeps a sorted tree of one field's values over a data file, in nodes addressed by number, with
 * the header standing where node 0 would. Searches go through Seek and SeekFrom down to ReadNode;
 * changes go through InsertSlot or RemoveSlot to WriteNode, and both rely on the root and counts
 * held in header_. Load or Initialise has to run first, since they set header_ and the field's
 * place in the record. The cursor remembers a key and not a node, so it outlives splits and
 * deletions. Flushing writes a changing mark, then the nodes, then the finished header, and an
 * index found with the mark still set is built again from its data file.
 */
#include "platform/dbkit/dbx.h"

#include <algorithm>
#include <cstring>

#include "platform/basic/strings.h"
#include "platform/bytes.h"
#include "platform/dbkit/status.h"
#include "platform/dos/dos_errors.h"

namespace qvx {

namespace {

// The part of the header that changes with the index.
constexpr size_t kLiveHeaderBytes = 24;
// Far more nodes than a tree over 4 GiB of records needs.
constexpr uint32_t kMaxNodes = 0x7FFFFF;

}  // namespace

// Checks a header before anything is believed, and fills `out` only when all checks pass, so a
// refused header leaves the caller's copy as it was.
uint16_t ParseDbxHeader(std::span<const uint8_t, 512> b, uint32_t file_length, DbxHeader& out) {
  DbxHeader h;
  if (b[0] != DbxHeader::kFileId || b[1] > 1) return kit_status::kDamagedIndex;
  h.state = b[1];
  // The node count is split: its low word is at 8 and its high word at 2. A count of 0x12345 is
  // stored as 0x2345 at 8 and 0x0001 at 2.
  h.nodes = Le16(&b[8]) | (uint32_t(Le16(&b[2])) << 16);
  h.root = Le32(&b[4]);
  h.key_length = b[10];
  h.per_node = b[11];
  h.code_page = Le16(&b[12]);
  h.country = Le16(&b[14]);
  h.keys = Le32(&b[16]);
  h.flags = Le16(&b[22]);
  if (h.key_length < 3 || h.key_length > DbxHeader::kMaxKeyLength) return kit_status::kDamagedIndex;
  if (h.per_node != DbxHeader::PerNode(h.key_length)) return kit_status::kDamagedIndex;
  size_t end = 24;
  while (end < 24 + DbxHeader::kExpressionBytes && b[end] != 0) ++end;
  // An empty expression is refused, and so is one with no zero byte inside its field.
  if (end == 24 || end == 24 + DbxHeader::kExpressionBytes) return kit_status::kDamagedIndex;
  h.expression.assign(reinterpret_cast<const char*>(&b[24]), end - 24);
  if (h.flags & DbxHeader::kCollate) {
    if (Le16(&b[254]) != 256) return kit_status::kDamagedIndex;
    std::copy(b.begin() + 256, b.end(), h.collate.begin());
  } else {
    // Without a collating table each byte weighs its own value, so CompareValues can look bytes up
    // in the table without a separate case.
    for (int c = 0; c < 256; ++c) h.collate[size_t(c)] = uint8_t(c);
  }
  // The counts only hold once the last change is complete.
  if (h.state == 0) {
    // The count includes the header as node 0, so an empty index has 1. The product is taken in 64
    // bits so that a large count can't wrap round and pass the length check.
    if (h.nodes < 1 || h.nodes > kMaxNodes || uint64_t(h.nodes) * DbxHeader::kNodeBytes > file_length)
      return kit_status::kDamagedIndex;
    // Root 0 means an empty tree, because node 0 is the header. It must go together with a key
    // count of 0; RemoveSlot resets both to keep this true.
    if (h.root >= h.nodes || (h.root == 0) != (h.keys == 0)) return kit_status::kDamagedIndex;
  }
  out = std::move(h);
  return kit_status::kOk;
}

std::array<uint8_t, 512> BuildDbxHeader(const DbxHeader& h) {
  std::array<uint8_t, 512> b{};
  b[0] = DbxHeader::kFileId;
  b[1] = h.state;
  PutLe16(&b[2], uint16_t(h.nodes >> 16));
  PutLe32(&b[4], h.root);
  PutLe16(&b[8], uint16_t(h.nodes));
  b[10] = h.key_length;
  b[11] = h.per_node;
  PutLe16(&b[12], h.code_page);
  PutLe16(&b[14], h.country);
  PutLe32(&b[16], h.keys);
  PutLe16(&b[22], h.flags);
  const std::string e = UCASE(h.expression);
  // At most one byte less than the field is copied into the zeroed block, so a zero byte always
  // ends the expression and ParseDbxHeader finds it.
  std::memcpy(&b[24], e.data(), std::min(e.size(), DbxHeader::kExpressionBytes - 1));
  if (h.flags & DbxHeader::kCollate) {
    PutLe16(&b[254], 256);
    std::copy(h.collate.begin(), h.collate.end(), b.begin() + 256);
  }
  return b;
}

// ---------------------------------------------------------------- keys and nodes

void IndexFile::ValueOf(std::span<const uint8_t> record, uint8_t* value) const {
  const size_t w = size_t(width());
  for (size_t i = 0; i < w; ++i) {
    const size_t at = key_offset_ + i;
    // Bytes past the end of the record count as spaces, so the value always has its full width.
    value[i] = at < record.size() ? record[at] : ' ';
  }
}

// Orders values by their weights in the collating table, so two values with different bytes are
// equal when their weights are.
int IndexFile::CompareValues(const uint8_t* a, const uint8_t* b) const {
  const int w = width();
  for (int i = 0; i < w; ++i) {
    const uint8_t ca = header_.collate[a[i]], cb = header_.collate[b[i]];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// Equal values are told apart by the two enumerator bytes after them, high byte first: 01 02 is
// 258. They bypass the collating table, which would spoil their order.
int IndexFile::Compare(const uint8_t* a, const uint8_t* b) const {
  if (int c = CompareValues(a, b)) return c;
  const int w = width();
  const int ea = (a[w] << 8) | a[w + 1], eb = (b[w] << 8) | b[w + 1];
  return ea < eb ? -1 : ea > eb ? 1 : 0;
}

void IndexFile::SetCount(Node& n, uint16_t c) const { PutLe16(&n.b[1], c); }
// The number behind a key is a record number in a leaf and a child's node number in a branch.
uint32_t IndexFile::Number(const Node& n, int i) const { return Le32(Slot(n, i) + header_.key_length); }
void IndexFile::SetNumber(Node& n, int i, uint32_t v) const { PutLe32(Slot(n, i) + header_.key_length, v); }

uint16_t IndexFile::ReadNode(uint32_t number, Node& node) {
  // Each node read uses up one visit of the allowance that StartVisits gives, so a damaged tree
  // whose branches lead back to themselves ends in an error and not in an endless walk.
  if (visits_left_ == 0) return kit_status::kDamagedIndex;
  --visits_left_;
  if (number == 0 || number >= header_.nodes) return kit_status::kDamagedIndex;
  if (file_.length() < uint64_t(number + 1) * DbxHeader::kNodeBytes) return kit_status::kDamagedIndex;
  if (uint16_t e = file_.Read(number * DbxHeader::kNodeBytes, node.b)) return e;
  const uint16_t count = Count(node);
  // A leaf may hold no keys, since RemoveSlot leaves emptied leaves in place. A branch needs at
  // least one child, or ChildFor would name an entry that isn't there.
  if (node.b[0] == kLeaf) return count <= header_.per_node ? 0 : kit_status::kDamagedIndex;
  if (node.b[0] == kBranch) return count >= 1 && count <= header_.per_node ? 0 : kit_status::kDamagedIndex;
  return kit_status::kDamagedIndex;
}

uint16_t IndexFile::WriteNode(uint32_t number, const Node& node) {
  return file_.Write(number * DbxHeader::kNodeBytes, node.b);
}

// Only hands out the next number; the caller must write the node itself before anything points to
// it.
uint16_t IndexFile::NewNode(uint32_t& number) {
  if (header_.nodes >= kMaxNodes) return kit_status::kDiskFull;
  number = header_.nodes++;
  header_dirty_ = true;
  return 0;
}

// Binary search for the number of keys below the slot, or below and equal when `with_equal` is
// set. Among 10, 20, 30 the slot 20 gives 1 without it and 2 with it.
int IndexFile::Rank(const Node& leaf, const uint8_t* slot, bool with_equal) const {
  int lo = 0, hi = Count(leaf);
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = Compare(Slot(leaf, mid), slot);
    if (c < 0 || (with_equal && c == 0))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int IndexFile::ChildFor(const Node& branch, const uint8_t* slot) const {
  // The last entry from 1 on whose key is at most the slot; entry 0 takes
  // everything below entry 1.
  int lo = 1, hi = Count(branch);
  // With keys 10, 20, 30 in entries 1 to 3, slot 25 ends with lo at 3 and picks child 2, while
  // slot 5 ends with lo at 1 and picks child 0. The key of entry 0 is not compared.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (Compare(Slot(branch, mid), slot) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo - 1;
}

// ---------------------------------------------------------------- seeking

uint16_t IndexFile::SeekFrom(bool up, uint32_t number, const uint8_t* slot, bool strict, int depth, DbxEntry& out,
                             bool& found) {
  // The depth limit bounds the recursion when a damaged branch points back up the tree.
  if (depth > kMaxDepth) return kit_status::kDamagedIndex;
  Node n;
  if (uint16_t e = ReadNode(number, n)) return e;
  const int count = Count(n);
  if (n.b[0] == kLeaf) {
    // Up: the first key above (strict) or from the slot; down: the last
    // key below or up to it.
    const int at = up ? (slot ? Rank(n, slot, strict) : 0) : (slot ? Rank(n, slot, !strict) : count) - 1;
    // `at` is -1 or `count` when this leaf has nothing on the wanted side. `found` then stays
    // false and the branch above tries the next child.
    if (at >= 0 && at < count) {
      std::memcpy(out.slot.data(), Slot(n, at), header_.key_length);
      out.record = Number(n, at);
      found = true;
    }
    return 0;
  }
  // The children past the first one searched lie wholly beyond the slot.
  const int first = slot ? ChildFor(n, slot) : up ? 0 : count - 1;
  // Going on to the neighbours matters because a leaf can be empty or have its keys all on the
  // wrong side. Only the first child is given the slot; the others are entered from their near
  // end.
  for (int i = first; i >= 0 && i < count; i += up ? 1 : -1) {
    if (uint16_t e = SeekFrom(up, Number(n, i), i == first ? slot : nullptr, strict, depth + 1, out, found))
      return e;
    if (found) return 0;
  }
  return 0;
}

uint16_t IndexFile::Seek(bool up, const uint8_t* slot, bool strict, DbxEntry& out, bool& found) {
  found = false;
  if (header_.root == 0) return 0;
  return SeekFrom(up, header_.root, slot, strict, 0, out, found);
}

// Only the key is kept, so a next or previous seeks afresh from the root and works even when that
// key has since been removed.
void IndexFile::Place(const DbxEntry& at) {
  cursor_ = Cursor::kAt;
  std::memcpy(cursor_slot_.data(), at.slot.data(), header_.key_length);
}

// The strict seek skips the key the cursor stands on. A miss moves the cursor to `on_miss` and
// answers `none`; a read error leaves the cursor where it was.
uint16_t IndexFile::Move(bool up, const uint8_t* from, Cursor on_miss, uint16_t none, DbxEntry& out) {
  StartVisits();
  DbxEntry e;
  bool found = false;
  const uint16_t s = Seek(up, from, true, e, found);
  if (s) return s;
  if (!found) {
    cursor_ = on_miss;
    return none;
  }
  out = e;
  Place(e);
  return 0;
}

uint16_t IndexFile::First(DbxEntry& out) { return Move(true, nullptr, Cursor::kNone, kit_status::kNoRecord, out); }
uint16_t IndexFile::Last(DbxEntry& out) { return Move(false, nullptr, Cursor::kNone, kit_status::kNoRecord, out); }

// With no position, or standing before the first key, this gives the first key. Once past the last
// it keeps answering kPastLast until the cursor is moved elsewhere.
uint16_t IndexFile::Next(DbxEntry& out) {
  if (cursor_ == Cursor::kEnd) return kit_status::kPastLast;
  return Move(true, cursor_ == Cursor::kAt ? cursor_slot_.data() : nullptr, Cursor::kEnd, kit_status::kPastLast, out);
}

// The mirror of Next: from no position or from past the end it gives the last key.
uint16_t IndexFile::Previous(DbxEntry& out) {
  if (cursor_ == Cursor::kBegin) return kit_status::kBeforeFirst;
  return Move(false, cursor_ == Cursor::kAt ? cursor_slot_.data() : nullptr, Cursor::kBegin,
              kit_status::kBeforeFirst, out);
}

uint16_t IndexFile::Equal(const uint8_t* value, DbxEntry& out) {
  StartVisits();
  DbxEntry probe;
  std::memcpy(probe.slot.data(), value, size_t(width()));  // enumerator 0: the first of equal values
  DbxEntry e;
  bool found = false;
  const uint16_t s = Seek(true, probe.slot.data(), false, e, found);
  if (s) return s;
  // The seek returns the first key at or above the probe, which may belong to a higher value, so
  // the value is compared again.
  if (found && CompareValues(e.slot.data(), value) == 0) {
    out = e;
    Place(e);
    return 0;
  }
  Place(probe);  // a next or previous goes on from where the value would stand
  return kit_status::kKeyNotFound;
}

// Walks the keys of one value in enumerator order until one carries the record number, and leaves
// the cursor alone. If a value's keys name records 7, 3 and 9, finding 9 takes three seeks.
uint16_t IndexFile::FindRecord(const uint8_t* value, uint32_t record, DbxEntry& out) {
  StartVisits();
  DbxEntry probe;
  std::memcpy(probe.slot.data(), value, size_t(width()));
  bool strict = false;
  for (;;) {
    DbxEntry e;
    bool found = false;
    if (uint16_t s = Seek(true, probe.slot.data(), strict, e, found)) return s;
    if (!found || CompareValues(e.slot.data(), value) != 0) return kit_status::kKeyNotFound;
    if (e.record == record) {
      out = e;
      return 0;
    }
    probe = e;
    // From now on the search is strict; otherwise it would find the same key again for ever.
    strict = true;
  }
}

// ---------------------------------------------------------------- changes

uint16_t IndexFile::InsertInto(uint32_t number, const uint8_t* slot, uint32_t record, int depth, Split& split) {
  if (depth > kMaxDepth) return kit_status::kDamagedIndex;
  Node n;
  if (uint16_t e = ReadNode(number, n)) return e;
  const int count = Count(n);
  int pos = 0;
  uint32_t value = record;
  std::array<uint8_t, DbxHeader::kMaxKeyLength> key{};
  std::memcpy(key.data(), slot, header_.key_length);
  if (n.b[0] == kLeaf) {
    const int lo = Rank(n, slot, false);
    // Slots are unique in the tree. Insert picks a free enumerator, so this catches only a slot
    // that is already there.
    if (lo < count && Compare(Slot(n, lo), slot) == 0) return kit_status::kKeyExists;
    pos = lo;
  } else {
    const int child = ChildFor(n, slot);
    Split below;
    if (uint16_t e = InsertInto(Number(n, child), slot, record, depth + 1, below)) return e;
    // A child that didn't split has taken the key by itself, and this branch needs no change.
    if (!below.happened) return 0;
    // The new node holds the upper half of the child's keys, so its entry belongs directly behind
    // the child's.
    pos = child + 1;
    key = below.slot;
    value = below.node;
  }
  // Entry `pos` := (key, value), the others moved up.
  const size_t eb = EntryBytes();
  // The entries are put in order outside the node, because a full node has no room for one more.
  std::vector<uint8_t> entries(size_t(count + 1) * eb, 0);
  std::memcpy(entries.data(), Slot(n, 0), size_t(pos) * eb);
  std::memcpy(entries.data() + size_t(pos + 1) * eb, Slot(n, pos), size_t(count - pos) * eb);
  uint8_t* put = entries.data() + size_t(pos) * eb;
  std::memcpy(put, key.data(), header_.key_length);
  PutLe32(put + header_.key_length, value);
  if (count < header_.per_node) {
    std::memcpy(Slot(n, 0), entries.data(), entries.size());
    SetCount(n, uint16_t(count + 1));
    return WriteNode(number, n);
  }
  // Full: the upper half goes to a new node, whose first key the parent takes.
  const int left = (count + 1) / 2, right = count + 1 - left;
  // With 4 entries in a full node there are 5 to share out: 2 stay and 3 go to the new node.
  uint32_t sibling = 0;
  if (uint16_t e = NewNode(sibling)) return e;
  Node r;
  r.b[0] = n.b[0];
  SetCount(r, uint16_t(right));
  std::memcpy(Slot(r, 0), entries.data() + size_t(left) * eb, size_t(right) * eb);
  // Clears the old entries first, so that none of those moved away remain behind the new count.
  std::memset(Slot(n, 0), 0, size_t(count) * eb);
  std::memcpy(Slot(n, 0), entries.data(), size_t(left) * eb);
  SetCount(n, uint16_t(left));
  if (uint16_t e = WriteNode(number, n)) return e;
  if (uint16_t e = WriteNode(sibling, r)) return e;
  split.happened = true;
  // The key is copied up, not moved: a leaf keeps it, as the leaves hold the full set of keys.
  std::memcpy(split.slot.data(), Slot(r, 0), header_.key_length);
  split.node = sibling;
  return 0;
}

uint16_t IndexFile::InsertSlot(const uint8_t* slot, uint32_t record) {
  if (header_.root == 0) {
    uint32_t leaf = 0;
    if (uint16_t e = NewNode(leaf)) return e;
    Node n;
    n.b[0] = kLeaf;
    SetCount(n, 1);
    std::memcpy(Slot(n, 0), slot, header_.key_length);
    SetNumber(n, 0, record);
    if (uint16_t e = WriteNode(leaf, n)) return e;
    header_.root = leaf;
  } else {
    Split split;
    if (uint16_t e = InsertInto(header_.root, slot, record, 0, split)) return e;
    if (split.happened) {
      uint32_t top = 0;
      if (uint16_t e = NewNode(top)) return e;
      Node n;
      n.b[0] = kBranch;
      SetCount(n, 2);
      // The tree grows at the top. The old root becomes entry 0, whose key can stay unset because
      // ChildFor doesn't look at it.
      SetNumber(n, 0, header_.root);
      std::memcpy(Slot(n, 1), split.slot.data(), header_.key_length);
      SetNumber(n, 1, split.node);
      if (uint16_t e = WriteNode(top, n)) return e;
      header_.root = top;
    }
  }
  ++header_.keys;
  header_dirty_ = true;
  return 0;
}

uint16_t IndexFile::RemoveSlot(const uint8_t* slot) {
  // Leaves are not merged: a leaf may stay empty, and the keys of the
  // branches above it stay valid bounds.
  uint32_t number = header_.root;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) return kit_status::kDamagedIndex;
    Node n;
    if (uint16_t e = ReadNode(number, n)) return e;
    if (n.b[0] == kBranch) {
      number = Number(n, ChildFor(n, slot));
      continue;
    }
    const int count = Count(n);
    for (int i = 0; i < count; ++i) {
      if (Compare(Slot(n, i), slot) != 0) continue;
      const size_t eb = EntryBytes();
      // Closes the gap, and the line after it clears the last entry, which would otherwise be left
      // there twice.
      std::memmove(Slot(n, i), Slot(n, i + 1), size_t(count - 1 - i) * eb);
      std::memset(Slot(n, count - 1), 0, eb);
      SetCount(n, uint16_t(count - 1));
      if (uint16_t e = WriteNode(number, n)) return e;
      if (header_.keys > 0) --header_.keys;
      if (header_.keys == 0) {  // empty again: the nodes are left for the next keys to overwrite
        header_.root = 0;
        header_.nodes = 1;
      }
      header_dirty_ = true;
      return 0;
    }
    return kit_status::kDamagedIndex;  // the key was found by a search but is not where it belongs
  }
}

uint16_t IndexFile::Insert(const uint8_t* value, uint32_t record, DbxEntry& out) {
  if (!writable_) return dos_error::kAccessDenied;
  StartVisits();
  const int w = width();
  DbxEntry e;
  std::memcpy(e.slot.data(), value, size_t(w));
  e.record = record;
  // The enumerator: one above the last key of an equal value.
  DbxEntry probe = e, last;
  // Enumerator 0xFFFF is the highest there is, so seeking down from it, itself included, lands on
  // the last key of this value if there is one.
  probe.slot[size_t(w)] = probe.slot[size_t(w) + 1] = 0xFF;
  bool found = false;
  if (uint16_t s = Seek(false, probe.slot.data(), false, last, found)) return s;
  uint32_t enumerator = 0;
  if (found && CompareValues(last.slot.data(), value) == 0) {
    if (header_.flags & DbxHeader::kUnique) return kit_status::kKeyExists;
    // New keys go behind the existing ones, so equal values stay in the order they were added. A
    // last enumerator of 00 FF gives 256, stored as 01 00; one of FF FF gives 65536, which doesn't
    // fit and is refused.
    enumerator = ((uint32_t(last.slot[size_t(w)]) << 8) | last.slot[size_t(w) + 1]) + 1;
    if (enumerator > 0xFFFF) return kit_status::kKeyExists;
  }
  e.slot[size_t(w)] = uint8_t(enumerator >> 8);
  e.slot[size_t(w) + 1] = uint8_t(enumerator);
  // The seek above has used some of the visits; the descent that inserts starts with a full
  // allowance.
  StartVisits();
  if (uint16_t s = InsertSlot(e.slot.data(), record)) return s;
  out = e;
  Place(e);
  return 0;
}

uint16_t IndexFile::Remove(const uint8_t* value, uint32_t record, DbxEntry& removed) {
  if (!writable_) return dos_error::kAccessDenied;
  DbxEntry target;
  if (FindRecord(value, record, target) != 0) {
    // No key of that value belongs to the record: the first of the value.
    if (uint16_t s = Equal(value, target)) return s;
  }
  StartVisits();
  if (uint16_t s = RemoveSlot(target.slot.data())) return s;
  // The caller learns which key went, since its record can differ from the one asked for when the
  // first of the value was taken.
  removed = target;
  // The cursor stays on the removed key, so a next gives the key that followed it.
  Place(target);
  return 0;
}

// ---------------------------------------------------------------- the file

uint16_t IndexFile::Build(DataFile& data) {
  std::vector<uint8_t> record(data.layout().record_length);
  std::vector<uint8_t> value(static_cast<size_t>(width()));
  for (uint32_t n = 1; n <= data.count(); ++n) {
    if (uint16_t e = data.ReadRecord(n, record)) return e;
    // Records flagged as deleted get no key.
    if (record[0] == '*') continue;
    ValueOf(record, value.data());
    DbxEntry added;
    // Equal values get their enumerators in record order. In a unique index a second record with
    // the same value ends the build with kKeyExists.
    if (uint16_t e = Insert(value.data(), n, added)) return e;
    // A big file goes to the disk as it is built, still marked as changing.
    if (file_.OverBudget()) {
      if (uint16_t e = FlushNodes()) return e;
      file_.DropClean();
    }
    // The data file is only read here, so dropping clean blocks is enough and nothing has to be
    // written.
    if (data.file().OverBudget()) data.file().DropClean();
  }
  // Each Insert has moved the cursor, so it is cleared to make a first next start at the
  // beginning.
  cursor_ = Cursor::kNone;
  return 0;
}

// Keeps the key's definition from header_ and makes everything else anew. When Load calls this,
// the disk still has the mark, which goes only with the last write of Flush, so an interrupted
// rebuild is simply started again at the next open.
uint16_t IndexFile::Rebuild(DataFile& data) {
  if (!writable_) return kit_status::kDamagedIndex;
  header_.nodes = 1;
  header_.root = 0;
  header_.keys = 0;
  header_dirty_ = true;
  if (uint16_t e = file_.Truncate(DbxHeader::kNodeBytes)) return e;
  if (uint16_t e = Build(data)) return e;
  return Flush();
}

uint16_t IndexFile::Load(DataFile& data) {
  if (file_.length() < DbxHeader::kNodeBytes) return kit_status::kDamagedIndex;
  std::array<uint8_t, 512> bytes{};
  if (uint16_t e = file_.Read(0, bytes)) return e;
  if (uint16_t e = ParseDbxHeader(bytes, file_.length(), header_)) return e;
  const DbfField* field = data.layout().Find(header_.expression);
  // A key is the field's value and two enumerator bytes: a field of 10 bytes needs a key length of
  // 12. A mismatch means that the index doesn't fit this data file.
  if (!field || field->length + 2 != header_.key_length) return kit_status::kDamagedIndex;
  key_offset_ = field->offset;
  cursor_ = Cursor::kNone;
  if (header_.state != 0)  // the last change never finished
    if (uint16_t e = Rebuild(data)) return e;
  // Makes the counts just loaded or rebuilt the ones that Revert goes back to.
  Committed();
  return 0;
}

uint16_t IndexFile::Initialise(const DbxHeader& header, DataFile& data) {
  header_ = header;
  header_.state = 0;
  header_.nodes = 1;
  header_.root = 0;
  header_.keys = 0;
  const DbfField* field = data.layout().Find(header_.expression);
  if (!field || field->length + 2 != header_.key_length) return kit_status::kBadKeyExpression;
  key_offset_ = field->offset;
  // The whole header is written here, after the field has been checked, because later flushes
  // write only its first 24 bytes and leave the expression and collating table alone. Nodes that
  // Build makes may still be unwritten on return, so the caller has to flush.
  if (uint16_t e = file_.WriteThrough(0, BuildDbxHeader(header_))) return e;
  return Build(data);
}

// Must reach the disk before any changed node does. `marked_` makes repeated calls cheap, and is
// set only after the write succeeds, so a failed call can be tried again.
uint16_t IndexFile::MarkChanging() {
  if (marked_) return 0;
  if (!writable_) return dos_error::kAccessDenied;
  // A reader that finds the mark builds the index again from the data file
  // instead of trusting half-written nodes.
  header_.state = 1;
  const std::array<uint8_t, 512> head = BuildDbxHeader(header_);
  if (uint16_t e = file_.WriteThrough(0, std::span<const uint8_t>(head.data(), kLiveHeaderBytes))) return e;
  marked_ = true;
  return 0;
}

// Writes the nodes but leaves the mark standing, so Build can call it many times before the index
// is complete.
uint16_t IndexFile::FlushNodes() {
  if (!Dirty()) return 0;
  if (uint16_t e = MarkChanging()) return e;
  return file_.Flush();
}

uint16_t IndexFile::Flush() {
  // An index with nothing left to write may still carry the mark from FlushNodes, and then has to
  // go on to clear it.
  if (!Dirty() && !marked_) return 0;
  if (uint16_t e = FlushNodes()) return e;
  header_.state = 0;
  const std::array<uint8_t, 512> head = BuildDbxHeader(header_);
  // This write declares the index whole, so it comes last. If anything before it fails, the disk
  // keeps state 1.
  if (uint16_t e = file_.WriteThrough(0, std::span<const uint8_t>(head.data(), kLiveHeaderBytes))) return e;
  header_dirty_ = false;
  marked_ = false;
  return 0;
}

// Takes the one snapshot that Restore returns to; a second call replaces the first.
void IndexFile::Mark() {
  mark_.counts = Now();
  mark_.header_dirty = header_dirty_;
  mark_.cursor = cursor_;
  mark_.cursor_slot = cursor_slot_;
  file_.Mark();
}

void IndexFile::Restore() {
  // Nodes and counts go back together, since a root or node count from one moment doesn't fit the
  // nodes of another. `marked_` is not restored because it tells what is on the disk.
  file_.Restore();
  Set(mark_.counts);
  header_dirty_ = mark_.header_dirty;
  cursor_ = mark_.cursor;
  cursor_slot_ = mark_.cursor_slot;
}

// To be called once the changes are on the disk for good; Flush doesn't do it.
void IndexFile::Committed() { committed_ = Now(); }

// Goes back to the last committed counts, further than Restore. The cursor isn't touched, as its
// key is still a valid place to seek from.
void IndexFile::Revert() {
  file_.Forget();
  Set(committed_);
  header_.state = 0;
  header_dirty_ = false;
  marked_ = false;
}

void IndexFile::Unsure() {
  file_.Unsure();
  header_.state = 0;
  // The header counts as changed even if no key did, so that the next flush writes it again.
  header_dirty_ = true;
  marked_ = false;  // marked again before the next commit writes a node
}

}  // namespace qvx
