/*
 * Turns run-time file errors into a plain yes or no, and keeps a missing file apart from a refused
 * one.
 */
#include "toolbox/filetrap.h"

#include "platform/dos/dos_errors.h"

namespace qvx {

bool FILETRAP(Toolbox& t, int error) {
  if (error == 0) return false;
  if (t.trap.armed) {
    t.m.Beep();
    if (t.profile.trap_sets_error_flag) t.trap.error_flag = 5;
  }
  return true;
}

FileFound ExistenceTest(Toolbox& t, std::string_view name) {
  FileStatements& files = t.m.dos.files;
  const int number = files.FreeFile();
  if (number == 0) {
    FILETRAP(t, rt_error::kTooManyFiles);
    return FileFound::kRefused;
  }
  // Opened for input, a missing file is reported instead of being created.
  const uint16_t error = files.Open(number, name, FileMode::kInput);
  // Tested before FILETRAP, so a file that is merely missing causes no beep.
  if (error == rt_error::kFileNotFound) return FileFound::kMissing;
  if (FILETRAP(t, error)) return FileFound::kRefused;
  uint32_t length = 0;
  const uint16_t lof = files.Lof(number, length);
  // Closed before the length's error is looked at, so the file number comes back on that path too
  // and Kill below meets a closed file.
  files.Close(number);
  if (FILETRAP(t, lof)) return FileFound::kRefused;
  if (length >= 1) return FileFound::kPresent;
  files.Kill(name);
  return FileFound::kMissing;
}

}  // namespace qvx
