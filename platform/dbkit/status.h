#pragma once
// The kit's function codes and statuses. DOS errors (1-89) pass through as
// themselves; 200 and above are the kit's own.
#include <cstdint>

namespace qvx {

namespace kit_status {
constexpr uint16_t kOk = 0;
constexpr uint16_t kFileNotFound = 2;  // DOS's
constexpr uint16_t kKeyNotFound = 200;
constexpr uint16_t kKeyExists = 201;   // a unique index holds the key already
constexpr uint16_t kPastLast = 202;
constexpr uint16_t kBeforeFirst = 203;
constexpr uint16_t kNoRecord = 224;    // the index holds no key
constexpr uint16_t kUnknownFunction = 240;
constexpr uint16_t kPackTooShort = 241;
constexpr uint16_t kNotInitialised = 242;
constexpr uint16_t kBadHandle = 243;         // not a file the kit has open (of that kind)
constexpr uint16_t kNotDbase = 244;          // another version, a memo file, field types dBASE III lacks
constexpr uint16_t kDamagedData = 245;       // a data file whose header does not fit its length
constexpr uint16_t kDamagedIndex = 246;      // an index file that is not ours or does not fit its data file
constexpr uint16_t kBadKeyExpression = 247;  // names no field of the data file, or too long a key
constexpr uint16_t kBadFieldList = 248;      // descriptors for a create that dBASE III cannot hold
constexpr uint16_t kDiskFull = 249;          // a write put fewer bytes than asked
constexpr uint16_t kBadRecordNumber = 250;   // no such record in the data file
constexpr uint16_t kBadName = 251;           // a file name without its zero byte
constexpr uint16_t kTooManyFiles = 252;      // the kit's file table is full
}  // namespace kit_status

namespace kit_function {
constexpr uint16_t kInit = 0;
constexpr uint16_t kExit = 2;
constexpr uint16_t kMemory = 3;
constexpr uint16_t kCreateData = 10;
constexpr uint16_t kOpenData = 11;
constexpr uint16_t kCloseData = 12;
constexpr uint16_t kFlushData = 15;
constexpr uint16_t kCreateIndex = 20;
constexpr uint16_t kOpenIndex = 21;
constexpr uint16_t kCloseIndex = 22;
constexpr uint16_t kFlushIndex = 25;
constexpr uint16_t kDeleteKey = 46;
constexpr uint16_t kFirst = 60;
constexpr uint16_t kEqual = 61;
constexpr uint16_t kNext = 62;
constexpr uint16_t kPrevious = 63;
constexpr uint16_t kLast = 64;
constexpr uint16_t kInsert = 65;
constexpr uint16_t kUpdate = 66;
constexpr uint16_t kLock = 80;
constexpr uint16_t kUnlock = 81;
constexpr uint16_t kDriveRemote = 86;
}  // namespace kit_function

}  // namespace qvx
