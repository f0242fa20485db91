#pragma once
// The database kit: one entry point that takes a call pack. Every pack
// starts with a 16-bit function code and a 16-bit status that the kit fills
// in; the function's fields follow. Call returns the status too. Far
// addresses (offset word, then segment word) point into the PC's memory.
//
// Packs (offsets in bytes):
//   3  memory query   4: 32-bit bytes free to the kit (DOS's largest block)
//   0  initialise     4: the value 3 (in); 6, 8, 10, 12: four words filled in
//                     (kit version, DOS version, DOS handles, 0)
//   2  exit routine   nothing after the status; needs function 0 first
//   handle pack        4 handle                                     12 15 22 25
//   create pack        4 far name, 8 fields, 10 far descriptors,
//                      14 file ID byte (3)                          10
//   create-index pack  4 far name, 8 far key expression, 12 data handle,
//                      14 key flags, 16 code page, 18 country
//                      (-1: DOS's), 20 far collating table (0: DOS's)  20
//   open pack          4 handle (out), 6 far name, 10 mode,
//                      12 data handle (an index only)               11 21
//   access pack        4 handle, 6 32-bit record number, 10 far record,
//                      14 far key, 18 far 0        46 60-66 80 81, index handle
//   drive pack         4 drive (0: current), 6 and 8 not used, 10 answer   86
//
// Handles are the DOS handles of the kit's files. Every record function
// reads and writes the record buffer as the data file's record (its delete
// flag first) and the key buffer as the key's value and a zero byte.
// Changes stay in the kit until a flush or a close writes them: a data file
// before any index over it, so an index never names a record the disk
// lacks. A record function that fails changes nothing, and a flush that
// fails leaves both files as the last flush did. README.md gives the
// formats and the statuses.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/dbkit/dbf.h"
#include "platform/dbkit/dbx.h"
#include "platform/dbkit/status.h"

namespace qvx {

class Dos;
class CallPack;

class DbKit {
 public:
  static constexpr uint16_t kVersion = 0x0200;
  static constexpr int kMaxFiles = 20;  // as many as DOS has handles

  explicit DbKit(Dos& dos);
  ~DbKit();
  DbKit(const DbKit&) = delete;
  DbKit& operator=(const DbKit&) = delete;

  uint16_t Call(std::span<uint8_t> pack);

  // The date a data file's header takes when it is written.
  void SetDateSource(std::function<DbfDate()> today) { today_ = std::move(today); }

  bool initialised() const { return initialised_; }
  bool exit_registered() const { return exit_registered_; }
  // Files the kit has open (data and index).
  int open_files() const;

 private:
  uint16_t MemoryQuery(CallPack& pack);
  uint16_t Init(CallPack& pack);
  uint16_t RegisterExit(CallPack& pack);

  uint16_t CreateData(CallPack& pack);
  uint16_t OpenData(CallPack& pack);
  uint16_t CloseData(CallPack& pack);
  uint16_t FlushData(CallPack& pack);
  uint16_t CreateIndex(CallPack& pack);
  uint16_t OpenIndex(CallPack& pack);
  uint16_t CloseIndex(CallPack& pack);
  uint16_t FlushIndex(CallPack& pack);
  uint16_t DeleteKey(CallPack& pack);
  uint16_t Read(CallPack& pack, uint16_t function);
  uint16_t Insert(CallPack& pack);
  uint16_t Update(CallPack& pack);
  uint16_t DriveRemote(CallPack& pack);

  // The file an open pack names (at 6, its mode at 10), opened through DOS.
  uint16_t OpenFile(CallPack& pack, uint16_t& handle, uint32_t& length, bool& writable);
  // 0 when no file has the name; error 80 when one has, else DOS's error.
  uint16_t Absent(const std::string& name);
  DataFile* Data(uint16_t handle);
  IndexFile* Index(uint16_t handle);
  // A data file's changes and those of every index over it go to the disk
  // as one: each changed index marked as changing, the data file, then the
  // indexes. When a write fails, the disk is put back as it was and the
  // kit forgets the changes, so that the failure is the whole answer.
  uint16_t Commit(uint16_t data_handle);
  // Commits, then closes the data file and every index over it.
  uint16_t CloseGroup(uint16_t data_handle);
  // After a record function: a cache over its budget drops its clean
  // blocks, and goes to the disk when that is not enough.
  uint16_t Settle(IndexFile& index);
  // A zero-ended string at a far address of the pack, at most `limit` bytes.
  bool ReadString(CallPack& pack, size_t at, size_t limit, std::string& out) const;
  std::span<uint8_t> Buffer(CallPack& pack, size_t at, size_t length);
  // The index an access pack names and its data file; `writing` wants
  // both open for writing.
  uint16_t Target(CallPack& pack, bool writing, IndexFile*& index, DataFile*& data);
  // An entry found: its record into the record buffer, its value into the
  // key buffer, its number into the pack.
  uint16_t Deliver(CallPack& pack, IndexFile& index, DataFile& data, const DbxEntry& e);
  DbfDate Today() const { return today_ ? today_() : DbfDate{1994, 6, 15}; }

  Dos& dos_;
  bool initialised_ = false;
  bool exit_registered_ = false;
  std::function<DbfDate()> today_;
  std::array<std::unique_ptr<DataFile>, kMaxFiles> data_{};
  std::array<std::unique_ptr<IndexFile>, kMaxFiles> index_{};
};

}  // namespace qvx
