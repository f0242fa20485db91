#pragma once
// DBACCESS: the run-time's one door to a database, a dBASE III data file
// <base>.DBF with its index <base>.DBX, laid out after the panel's field
// and switch records, through the database kit's call packs. The op
// (db_op below) goes in; an insert, an update and an open that fails give
// the kit's status back in it.
//
// From a field record it reads the name (columns 1-10, trimmed), the width
// (columns 23-24) and the key flag (the character at LEN - 13, "1"); from a
// switch record the name (columns 1-10). Empty and "NOOP" slots are no
// fields. The record exchanged is the fields' values end to end without
// the delete flag; a record of blanks comes back empty.
#include <cstdint>
#include <string>

#include "panel_runtime/runtime.h"
#include "platform/dos/dos.h"

namespace qvx {

// DBACCESS's operations; any other code does nothing.
namespace db_op {
constexpr int16_t kOpen = 10;    // creating missing files
constexpr int16_t kInsert = 1;
constexpr int16_t kUpdate = 2;   // inserts an absent key
constexpr int16_t kFind = 3;     // by key
constexpr int16_t kNext = 4;
constexpr int16_t kPrevious = 5;
constexpr int16_t kFirst = 6;
constexpr int16_t kLast = 7;     // to the end
constexpr int16_t kDelete = 8;   // the key
constexpr int16_t kClose = 11;
}  // namespace db_op

// The work buffers, in the program's data segment (below the PSP, so that
// no SETMEM takes them). The record buffer has room for the longest record
// dBASE III allows, which the kit reads and writes whatever the record
// length says: a record longer than 1,023 characters uses that room.
namespace db_buffer {
constexpr uint16_t kSegment = 0x0C00;
constexpr FarPtr kDataName{kSegment, 0x0000};       // 64 bytes
constexpr FarPtr kIndexName{kSegment, 0x0040};      // 64 bytes
constexpr FarPtr kKeyExpression{kSegment, 0x0080};  // 104 bytes
constexpr FarPtr kKey{kSegment, 0x0100};            // 64 bytes
constexpr FarPtr kDescriptors{kSegment, 0x0140};    // 120 x 32 bytes
constexpr FarPtr kRecord{kSegment, 0x1100};         // 1,024 bytes at least, 4,001 room
constexpr uint16_t kNameBytes = 64;
constexpr uint16_t kKeyBytes = 64;
constexpr uint16_t kDescriptorCount = 120;
constexpr uint16_t kRecordBytes = 1024;
constexpr uint16_t kRecordRoom = 4001;  // the delete flag and dBASE III's longest record
}  // namespace db_buffer

// The base name's longest form: with ".DBF" and the zero byte it fills the
// name buffer.
inline constexpr size_t kDbBaseMax = 59;

void DBACCESS(PanelRuntime& rt, int16_t& op, int16_t& spare1, int16_t& spare2, std::string& record,
              const std::string& base);

}  // namespace qvx
