#include "panel_runtime/dbaccess.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include "panel_runtime/definition_records.h"
#include "platform/basic/strings.h"
#include "platform/basic/val.h"
#include "platform/dbkit/packs.h"

namespace qvx {

namespace {

namespace fn = kit_function;

constexpr uint16_t kOpenMode = 0x42;  // read and write, others may share
constexpr uint16_t kKeyFlags = 2;
constexpr const char* kNotFound = "Not Found...";

// One field of the data record as the definition records give it.
struct Column {
  std::string name;
  int width = 0;
  bool key = false;
};

std::vector<Column> RecordColumns(const PanelRuntime& rt) {
  std::vector<Column> columns;
  for (int i = 2; i < rt.field_count && size_t(i) < rt.fields.size(); ++i) {
    const std::string& r = rt.fields[size_t(i)];
    if (IsEmptySlot(r)) continue;
    const FieldRecord f = FieldRecord::Parse(r);
    columns.push_back({TRIM(LEFT(f.name, 10)), f.width, f.key});
  }
  for (int i = 2; i < rt.switch_count && size_t(i) < rt.switches.size(); ++i) {
    const std::string& r = rt.switches[size_t(i)];
    if (!IsEmptySlot(r)) columns.push_back({TRIM(LEFT(SwitchRecord::Parse(r).name, 10)), 1, false});
  }
  return columns;
}

// The first flagged field: its name, its width and where its value lies in
// the record buffer (the delete flag is character 1).
struct KeyField {
  std::string name;
  int width = 0;
  int position = 2;
};

// The record buffer's 1,024 bytes, or more for a longer record: the delete
// flag and the fields, as far as the room goes.
uint16_t RecordBytes(const std::vector<Column>& columns) {
  size_t bytes = 1;
  for (const Column& c : columns) bytes += size_t(std::max(c.width, 0));
  return uint16_t(std::clamp<size_t>(bytes, db_buffer::kRecordBytes, db_buffer::kRecordRoom));
}

KeyField FindKey(const std::vector<Column>& columns) {
  KeyField k;
  int position = 2;
  for (const Column& c : columns) {
    if (c.key) {
      k.name = c.name;
      k.width = c.width;
      k.position = position;
      return k;
    }
    position += c.width;
  }
  return k;
}

uint32_t Address(FarPtr p, uint16_t at = 0) { return Linear(p.segment, uint16_t(p.offset + at)); }

// A buffer's bytes, never past the end of its segment (ours all end before it).
std::span<uint8_t> Bytes(Memory& mem, FarPtr p, uint16_t length) {
  return mem.Window(Address(p), std::min<uint32_t>(length, 0x10000u - p.offset));
}

void Fill(Memory& mem, FarPtr p, uint8_t value, uint16_t length) {
  const std::span<uint8_t> b = Bytes(mem, p, length);
  std::fill(b.begin(), b.end(), value);
}

// `text` cut to `room` bytes, the rest of the room filled with `pad`.
void Put(Memory& mem, FarPtr p, const std::string& text, uint16_t room, uint8_t pad) {
  const std::span<uint8_t> b = Bytes(mem, p, room);
  const size_t n = std::min(text.size(), b.size());
  std::copy_n(text.begin(), n, b.begin());
  std::fill(b.begin() + long(n), b.end(), pad);
}

std::string Get(Memory& mem, FarPtr p, uint16_t length) {
  const std::span<uint8_t> b = Bytes(mem, p, length);
  return std::string(b.begin(), b.end());
}

class Door {
 public:
  explicit Door(PanelRuntime& rt)
      : rt_(rt),
        mem_(rt.tb.m.memory),
        kit_(rt.tb.m.dbkit),
        columns_(RecordColumns(rt)),
        key_(FindKey(columns_)),
        record_bytes_(RecordBytes(columns_)) {}

  void Run(int16_t& op, std::string& record, const std::string& base);

 private:
  uint16_t Handle(uint16_t function, uint16_t handle) {
    std::vector<uint8_t> p = kit_pack::Handle(function, handle);
    return kit_.Call(p);
  }
  uint16_t Open(uint16_t function, FarPtr name, uint16_t data_handle, uint16_t& handle) {
    std::vector<uint8_t> p = kit_pack::Open(function, name, kOpenMode, data_handle);
    const uint16_t s = kit_.Call(p);
    handle = s == 0 ? kit_pack::OpenedHandle(p) : 0;
    return s;
  }
  // The access pack over the index, with the two buffers; the kit's
  // record number comes back in `number_`.
  uint16_t Access(uint16_t function, uint32_t number_in = 0) {
    std::vector<uint8_t> p =
        kit_pack::Access(function, rt_.db.index_handle, number_in, db_buffer::kRecord, db_buffer::kKey);
    const uint16_t s = kit_.Call(p);
    number_ = kit_pack::RecordNumber(p);
    return s;
  }
  uint16_t Remote(uint16_t function) {
    if (!rt_.db.remote) return 0;
    return Access(function);
  }

  // A record goes in and comes out as long as it is, not cut at 1,024
  // bytes; the kit takes as many bytes as the data file's records have, so
  // the rest of the room is blank: nothing of the last record read stays.
  std::string RecordOut() const {
    return MID(Get(mem_, db_buffer::kRecord, record_bytes_), 2, rt_.record_length);
  }
  void RecordIn(const std::string& record) {
    Put(mem_, db_buffer::kRecord, " " + record, db_buffer::kRecordRoom, ' ');
  }
  void BlankRecordBuffer() { Fill(mem_, db_buffer::kRecord, ' ', db_buffer::kRecordRoom); }
  // The key value cut to the key's width or filled up with blanks, and the
  // key buffer from it: the value, three zero bytes, blanks.
  void KeyFromArgument(std::string& record) {
    record = LEFT(record + std::string(size_t(std::max(key_.width, 0)), ' '), key_.width);
    std::string key = record + std::string(3, '\0');
    Put(mem_, db_buffer::kKey, key, db_buffer::kKeyBytes, ' ');
  }
  // The key buffer from the record buffer's key field, zero bytes after it.
  void KeyFromRecordBuffer() {
    const std::string buffer = Get(mem_, db_buffer::kRecord, record_bytes_);
    Put(mem_, db_buffer::kKey, MID(buffer, key_.position, key_.width), db_buffer::kKeyBytes, 0);
  }

  void OpenBase(int16_t& op, std::string& record, const std::string& base);
  uint16_t CreateData();
  uint16_t Insert(const std::string& record);
  uint16_t Find(std::string& record);
  void First(std::string& record);
  void Last(std::string& record);
  void Update(int16_t& op, std::string& record);

  PanelRuntime& rt_;
  Memory& mem_;
  DbKit& kit_;
  std::vector<Column> columns_;
  KeyField key_;
  uint16_t record_bytes_;  // the record buffer as the panel's records fill it
  uint32_t number_ = 0;
};

// The first status of a write's steps that is not 0: a failed insert is not
// hidden behind the flush that follows it.
uint16_t FirstFailure(std::initializer_list<uint16_t> statuses) {
  for (uint16_t s : statuses)
    if (s) return s;
  return 0;
}

uint16_t Door::CreateData() {
  if (columns_.size() > db_buffer::kDescriptorCount) return kit_status::kBadFieldList;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const FarPtr d{db_buffer::kSegment, uint16_t(db_buffer::kDescriptors.offset + 32 * i)};
    const Column& c = columns_[i];
    for (uint16_t j = 0; j < 10; ++j) mem_.Write8(Address(d, j), j < c.name.size() ? uint8_t(c.name[j]) : 0);
    mem_.Write8(Address(d, 11), 'C');
    mem_.Write8(Address(d, 16), uint8_t(std::clamp(c.width, 0, 255)));
  }
  std::vector<uint8_t> p = kit_pack::Create(db_buffer::kDataName, uint16_t(columns_.size()), db_buffer::kDescriptors);
  return kit_.Call(p);
}

void Door::OpenBase(int16_t& op, std::string& record, const std::string& base) {
  uint16_t handle = 0;
  uint16_t s = Open(fn::kOpenData, db_buffer::kDataName, 0, handle);
  if (s == kit_status::kFileNotFound) {
    if (const uint16_t made = CreateData()) {
      op = int16_t(made);  // the open ends: the kit would keep saying "not found"
      rt_.db.data_handle = rt_.db.index_handle = 0;
      return;
    }
    record.clear();
    BlankRecordBuffer();
    s = Open(fn::kOpenData, db_buffer::kDataName, 0, handle);
  }
  if (s) {
    op = int16_t(s);
    rt_.db.data_handle = rt_.db.index_handle = 0;
    return;
  }
  rt_.db.data_handle = handle;

  Put(mem_, db_buffer::kIndexName, base + ".DBX", db_buffer::kNameBytes, 0);
  Put(mem_, db_buffer::kKeyExpression, key_.name, 104, 0);
  s = Open(fn::kOpenIndex, db_buffer::kIndexName, rt_.db.data_handle, handle);
  if (s == kit_status::kFileNotFound) {
    std::vector<uint8_t> p =
        kit_pack::CreateIndex(db_buffer::kIndexName, db_buffer::kKeyExpression, rt_.db.data_handle, kKeyFlags);
    if (const uint16_t made = kit_.Call(p)) {
      op = int16_t(made);
      rt_.db.index_handle = 0;
      return;
    }
    s = Open(fn::kOpenIndex, db_buffer::kIndexName, rt_.db.data_handle, handle);
  }
  if (s) {
    op = int16_t(s);
    rt_.db.index_handle = 0;
    return;
  }
  rt_.db.index_handle = handle;
}

uint16_t Door::Insert(const std::string& record) {
  RecordIn(record);
  KeyFromRecordBuffer();
  if (const uint16_t locked = Remote(fn::kLock)) return locked;  // nothing written, nothing to unlock
  const uint16_t inserted = Access(fn::kInsert, 0);
  const uint16_t index_flushed = Handle(fn::kFlushIndex, rt_.db.index_handle);
  const uint16_t data_flushed = Handle(fn::kFlushData, rt_.db.data_handle);
  const uint16_t unlocked = Remote(fn::kUnlock);
  return FirstFailure({inserted, index_flushed, data_flushed, unlocked});
}

uint16_t Door::Find(std::string& record) {
  KeyFromArgument(record);
  const uint16_t s = Access(fn::kEqual);
  record = RecordOut();
  if (s == kit_status::kKeyNotFound) record = kNotFound;
  rt_.db.found_record = int32_t(number_);
  rt_.db.at_end = 0;
  return s;
}

void Door::First(std::string& record) {
  const uint16_t s = Access(fn::kFirst);
  record = RecordOut();
  if (s == kit_status::kNoRecord) {
    record.clear();
    BlankRecordBuffer();
  }
  rt_.db.at_end = 0;
}

void Door::Last(std::string& record) {
  if (Access(fn::kLast) == kit_status::kNoRecord) BlankRecordBuffer();
  rt_.db.at_end = 1;
  record.clear();
}

void Door::Update(int16_t& op, std::string& record) {
  const std::string kept = record;
  // Looked up by its key field's value, wherever the field lies in the record.
  std::string key = MID(" " + kept, key_.position, key_.width);
  const uint16_t found = Find(key);
  record = kept;
  if (found >= kit_status::kKeyNotFound) {
    op = int16_t(Insert(kept));
    return;
  }
  RecordIn(kept);
  KeyFromRecordBuffer();
  if (const uint16_t locked = Remote(fn::kLock)) {
    op = int16_t(locked);
    return;
  }
  const uint16_t updated = Access(fn::kUpdate, uint32_t(rt_.db.found_record));
  const uint16_t index_flushed = Handle(fn::kFlushIndex, rt_.db.index_handle);
  const uint16_t data_flushed = Handle(fn::kFlushData, rt_.db.data_handle);
  const uint16_t unlocked = Remote(fn::kUnlock);
  op = int16_t(FirstFailure({updated, index_flushed, data_flushed, unlocked}));
}

void Door::Run(int16_t& op, std::string& record, const std::string& base) {
  Fill(mem_, db_buffer::kDescriptors, 0, uint16_t(32 * db_buffer::kDescriptorCount));
  Put(mem_, db_buffer::kDataName, base + ".DBF", db_buffer::kNameBytes, 0);
  BlankRecordBuffer();
  std::vector<uint8_t> drive = kit_pack::DriveRemote();
  kit_.Call(drive);
  rt_.db.remote = kit_pack::RemoteAnswer(drive) != 0 ? 1 : 0;

  switch (op) {
    case db_op::kOpen: OpenBase(op, record, base); break;
    case db_op::kInsert: op = int16_t(Insert(record)); break;
    case db_op::kUpdate: Update(op, record); break;
    case db_op::kFind: Find(record); break;
    case db_op::kNext:
      if (rt_.db.at_end) {
        record.clear();
        break;
      }
      {
        const uint16_t s = Access(fn::kNext);
        record = RecordOut();
        rt_.db.at_end = 0;
        if (s == kit_status::kPastLast) {
          record.clear();
          rt_.db.at_end = 1;
        }
      }
      break;
    case db_op::kPrevious:
      if (rt_.db.at_end) {
        Access(fn::kLast);
        rt_.db.at_end = 0;
        record = RecordOut();
        break;
      }
      if (Access(fn::kPrevious) == kit_status::kBeforeFirst)
        First(record);
      else
        record = RecordOut();
      rt_.db.at_end = 0;
      break;
    case db_op::kFirst: First(record); break;
    case db_op::kLast: Last(record); break;
    case db_op::kDelete:
      KeyFromArgument(record);
      if (Access(fn::kDeleteKey) == 0) Last(record);
      break;
    case db_op::kClose:
      Handle(fn::kCloseIndex, rt_.db.index_handle);
      Handle(fn::kCloseData, rt_.db.data_handle);
      break;
    default: break;
  }
  if (RTRIM(record).empty()) record.clear();
}

}  // namespace

void DBACCESS(PanelRuntime& rt, int16_t& op, int16_t&, int16_t&, std::string& record, const std::string& base) {
  // A longer name would not fit its buffer with ".DBF", and a cut one could
  // name another file.
  if (base.size() > kDbBaseMax) return;
  Door(rt).Run(op, record, base);
}

}  // namespace qvx
