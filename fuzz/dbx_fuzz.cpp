// The index file reader on arbitrary bytes: the input is the index of a
// small data file of 60 records. When the kit opens it, the index is walked
// both ways, searched, written through, flushed and closed, then opened and
// walked again. Nothing may crash or loop, the data file must stay a data
// file, and no file may be left open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/kit_rig.h"

namespace fn = qvx::kit_function;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::KitRig rig;
  static const std::vector<uint8_t> pristine = [] {
    rig.MakeTestPair();
    return rig.ReadFile("TEST.DBF");
  }();
  rig.WriteFile("FUZZ.DBF", pristine.data(), pristine.size());
  rig.WriteFile("FUZZ.DBX", data, size);
  uint16_t d = 0, x = 0;
  if (rig.OpenData("FUZZ.DBF", d) != 0) std::abort();
  if (rig.OpenIndex("FUZZ.DBX", d, x) == 0) {
    rig.Walk(x);
    const uint8_t key[] = "K000000919";
    rig.Fill(fuzz::KitRig::kKey, size > 12 ? data + 2 : key, 10, 64);
    rig.Access(fn::kEqual, x);
    rig.Access(fn::kPrevious, x);
    rig.Fill(fuzz::KitRig::kRecord, reinterpret_cast<const uint8_t*>(" K000000500  new"), 16, 16);
    rig.Access(fn::kInsert, x);
    rig.Access(fn::kUpdate, x, 3);
    rig.Fill(fuzz::KitRig::kKey, key, 10, 64);
    rig.Access(fn::kDeleteKey, x);
    rig.Handle(fn::kFlushIndex, x);
    rig.Handle(fn::kCloseIndex, x);
    if (rig.OpenIndex("FUZZ.DBX", d, x) == 0) {
      rig.Walk(x);
      rig.Handle(fn::kCloseIndex, x);
    }
  }
  rig.Handle(fn::kCloseData, d);
  if (rig.OpenData("FUZZ.DBF", d) != 0) std::abort();  // the data file stays readable
  rig.Handle(fn::kCloseData, d);
  if (rig.kit->open_files() != 0) std::abort();
  return 0;
}
