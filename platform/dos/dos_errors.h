#pragma once
// Error numbers: DOS's (interrupt 21h, AX with carry set; function 59h) and
// the compiler run-time's (ERR in an ON ERROR trap).
#include <cstdint>

namespace qvx {

namespace dos_error {
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kInsufficientMemory = 8;
constexpr uint16_t kInvalidBlock = 9;
constexpr uint16_t kInvalidAccess = 12;
constexpr uint16_t kInvalidDrive = 15;
constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kSeekError = 25;
constexpr uint16_t kFileExists = 80;
constexpr uint16_t kFailOnInt24 = 83;
}  // namespace dos_error

namespace rt_error {
constexpr uint16_t kIllegalFunctionCall = 5;
constexpr uint16_t kBadFileNumber = 52;  // "Bad file name or number"
constexpr uint16_t kFileNotFound = 53;
constexpr uint16_t kBadFileMode = 54;
constexpr uint16_t kFileAlreadyOpen = 55;
constexpr uint16_t kDeviceIoError = 57;
constexpr uint16_t kFileAlreadyExists = 58;
constexpr uint16_t kBadRecordLength = 59;
constexpr uint16_t kDiskFull = 61;
constexpr uint16_t kInputPastEnd = 62;
constexpr uint16_t kBadRecordNumber = 63;
constexpr uint16_t kBadFileName = 64;
constexpr uint16_t kTooManyFiles = 67;
constexpr uint16_t kPermissionDenied = 70;
constexpr uint16_t kPathFileAccess = 75;
constexpr uint16_t kPathNotFound = 76;
}  // namespace rt_error

// Critical-error codes DOS hands the interrupt 24h handler (low byte of DI).
namespace critical_code {
constexpr uint8_t kWriteProtect = 0x00;
constexpr uint8_t kDriveNotReady = 0x02;
constexpr uint8_t kWriteFault = 0x0A;
constexpr uint8_t kReadFault = 0x0B;
constexpr uint8_t kGeneralFailure = 0x0C;
}  // namespace critical_code

// Directory entry attribute bits.
namespace dos_attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace dos_attr

// Function 3Dh access codes (AL bits 0-2).
namespace dos_access {
constexpr uint8_t kRead = 0;
constexpr uint8_t kWrite = 1;
constexpr uint8_t kReadWrite = 2;
}  // namespace dos_access

}  // namespace qvx
