#pragma once
// The compiler run-time's file statements, by file number (1-255), over the
// DOS handle services. Every statement returns 0 or the run-time error
// number (rt_error) that an ON ERROR trap would see in ERR; the caller
// checks it, as the programs' own traps do.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/memimage.h"

namespace qvx {

class Dos;

enum class FileMode : uint8_t { kInput, kOutput, kAppend, kRandom, kBinary };

class FileStatements {
 public:
  static constexpr int kMaxFileNumber = 255;
  static constexpr uint32_t kNextRecord = 0;  // GET #n,,var: the record after the last one

  explicit FileStatements(Dos& dos) : dos_(dos) {}
  ~FileStatements();
  FileStatements(const FileStatements&) = delete;
  FileStatements& operator=(const FileStatements&) = delete;

  // OPEN name FOR mode AS #number [LEN = record_length].
  //   INPUT   the file must exist (53)
  //   OUTPUT  created or emptied
  //   APPEND  created when missing, written at its end
  //   RANDOM  created when missing, never emptied; records of record_length
  //   BINARY  as RANDOM, positions in bytes
  // Without an access clause read/write is tried first, then read only.
  uint16_t Open(int number, std::string_view name, FileMode mode, uint16_t record_length = 128);
  uint16_t Close(int number);
  void CloseAll();  // CLOSE without numbers
  int FreeFile() const;  // FREEFILE; 0 when all numbers are taken

  // LINE INPUT #: up to CR LF, LF or CR; a Ctrl-Z ends the file. 62 at the end.
  uint16_t LineInput(int number, std::string& line);
  // PRINT # text [;]: CR LF after the text unless `newline` is false.
  uint16_t Print(int number, std::string_view text, bool newline = true);
  // INPUT$(count, #number): INPUT and BINARY files. 62 when fewer remain.
  uint16_t InputBytes(int number, uint32_t count, std::string& out);

  // GET/PUT #number, record, buffer. RANDOM: record from 1 (kNextRecord for
  // the next), the buffer at most the record length (59 otherwise); a
  // record past the end reads as zero bytes and sets EOF; PUT pads the
  // record with zero bytes. BINARY: byte position from 1, any length.
  uint16_t Get(int number, uint32_t record, std::span<uint8_t> buffer);
  uint16_t Put(int number, uint32_t record, std::span<const uint8_t> buffer);

  uint16_t Lof(int number, uint32_t& length);
  uint16_t Eof(int number, bool& at_end);
  // SEEK #number, position: a record number in RANDOM files, else a byte from 1.
  uint16_t Seek(int number, uint32_t position);
  uint16_t Loc(int number, uint32_t& position);

  uint16_t Kill(std::string_view mask);                          // wildcards; 53 when none
  uint16_t Name(std::string_view from, std::string_view to);     // 58 when `to` exists
  uint16_t Files(std::string_view mask, std::vector<std::string>& names);  // normal files, by name

  // BLOAD name into `dest`: the image goes to the start of `dest`, which the
  // caller chose (its buffer, or the place the header names). A bad mark or
  // an image larger than `dest` is refused with 54, a file shorter than its
  // header says with 62; a refused load leaves `dest` as it was.
  uint16_t Bload(std::string_view name, std::span<uint8_t> dest, MemoryImageHeader* header = nullptr);
  // BSAVE name, segment, offset, bytes: at most 65535 bytes (5 otherwise).
  uint16_t Bsave(std::string_view name, uint16_t segment, uint16_t offset, std::span<const uint8_t> bytes);

  // The run-time error for a DOS error code.
  static uint16_t FromDosError(uint16_t dos_error);

 private:
  struct OpenFile {
    bool open = false;
    FileMode mode = FileMode::kInput;
    uint16_t handle = 0;
    uint16_t record_length = 128;
    bool writable = false;
    uint32_t last_record = 0;  // RANDOM: the record of the last GET/PUT/SEEK
    bool past_end = false;     // the last GET ran past the end
    std::vector<uint8_t> in_buf;  // INPUT: bytes read ahead
    size_t in_pos = 0;
    bool ctrl_z = false;
  };

  OpenFile* Number(int number, uint16_t& error);
  // Where record `number` (from 1) starts, in bytes: past 4 GiB for a
  // record no DOS file reaches.
  static uint64_t RecordStart(const OpenFile& f, uint32_t number) { return uint64_t(number - 1) * f.record_length; }
  // RANDOM GET and PUT of `bytes`: the record meant (kNextRecord: the one
  // after the last) and where it starts; 59 for more bytes than a record
  // holds, 63 when the whole record would not lie within the 4 GiB a DOS
  // file reaches.
  static uint16_t RandomRecord(const OpenFile& f, uint32_t record, size_t bytes, uint32_t& number,
                               uint32_t& offset);
  uint16_t GetRecord(OpenFile& f, uint32_t record, std::span<uint8_t> buffer);
  uint16_t PutRecord(OpenFile& f, uint32_t record, std::span<const uint8_t> buffer);
  uint16_t NameError(std::string_view name, bool allow_wildcards) const;
  // INPUT files: the next byte without taking it; false at the end.
  bool Peek(OpenFile& f, uint8_t& byte, uint16_t& error);
  uint16_t ReadAt(OpenFile& f, uint32_t offset, std::span<uint8_t> buffer, uint32_t& got);
  uint16_t WriteAt(OpenFile& f, uint32_t offset, std::span<const uint8_t> buffer);

  Dos& dos_;
  std::array<OpenFile, kMaxFileNumber + 1> files_{};
};

}  // namespace qvx
