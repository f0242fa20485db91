/*
 * Reads a one-byte flag from a marker file; the byte starts at 0, and an error from the open
 * leaves `one` false.
 */
#include "toolbox/marker_file.h"

namespace qvx {

uint16_t ReadMarker(Toolbox& t, std::string_view name, bool& one) {
  one = false;
  FileStatements& f = t.m.dos.files;
  const int n = f.FreeFile();
  if (n == 0) return rt_error::kTooManyFiles;
  if (const uint16_t e = f.Open(n, name, FileMode::kRandom, 1)) return e;
  uint8_t byte = 0;
  f.Get(n, 1, {&byte, 1});
  f.Close(n);
  one = byte == '1';
  return 0;
}

}  // namespace qvx
