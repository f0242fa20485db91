// The data file reader on arbitrary bytes: the input is FUZZ.DBF. When the
// kit opens it, an index is built over its first field short enough to be
// a key, walked both ways, searched, written through (insert, update,
// delete), flushed, closed and opened again. The kit must agree with the
// header reader on what it opened, end with no file open and leave no file
// but its two.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/kit_rig.h"
#include "platform/dbkit/dbf.h"

namespace fn = qvx::kit_function;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KitRig rig;
  rig.dos->Delete("FUZZ.DBX");
  rig.WriteFile("FUZZ.DBF", data, size);
  uint16_t d = 0;
  const uint16_t opened = rig.OpenData("FUZZ.DBF", d);
  qvx::DbfLayout layout;
  const uint16_t parsed = qvx::ParseDbfHeader({data, size}, uint32_t(size), layout);
  if ((opened == 0) != (parsed == 0)) std::abort();
  if (opened != 0) {
    if (rig.kit->open_files() != 0) std::abort();
    return 0;
  }
  const qvx::DbfField* key = nullptr;
  for (const qvx::DbfField& f : layout.fields)
    if (f.length + 2 <= 64) {
      key = &f;
      break;
    }
  if (key && rig.CreateIndex("FUZZ.DBX", key->name, d, (size & 1) ? 3 : 2) == 0) {
    uint16_t x = 0;
    if (rig.OpenIndex("FUZZ.DBX", d, x) != 0) std::abort();
    rig.Walk(x);
    rig.Fill(fuzz::KitRig::kKey, data, size, 64);
    rig.Access(fn::kEqual, x);
    rig.Fill(fuzz::KitRig::kRecord, data + size / 2, size - size / 2, layout.record_length);
    rig.Access(fn::kInsert, x);
    rig.Access(fn::kUpdate, x, 1);
    rig.Access(fn::kDeleteKey, x);
    rig.Access(fn::kNext, x);
    if (rig.Handle(fn::kFlushIndex, x) != 0) std::abort();
    if (rig.Handle(fn::kCloseIndex, x) != 0) std::abort();
    if (rig.OpenIndex("FUZZ.DBX", d, x) != 0) std::abort();  // what the kit wrote it reads
    rig.Walk(x);
    if (rig.Handle(fn::kCloseIndex, x) != 0) std::abort();
  }
  if (rig.Handle(fn::kCloseData, d) != 0) std::abort();
  uint16_t again = 0;
  if (rig.OpenData("FUZZ.DBF", again) != 0) std::abort();
  rig.Handle(fn::kCloseData, again);
  if (rig.kit->open_files() != 0 || rig.Files() > 2) std::abort();
  return 0;
}
