// The demonstration's page reader on hostile page files: the input, as a
// page file in a folder of its own, read and drawn line by line. Pictures,
// tunes and icons it names are not there; every line must draw safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/tarstour.h"
#include "fuzz_rig.h"

namespace {

struct Bench : fuzz::FolderRig {
  Bench() : FolderRig("qvx_page_fuzz_") { machine->dos.SetMem(-200000); }  // room for the picture and music engines
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Bench bench;
  bench.Put("page.pan", data, size);
  qvx::Tarstour d(*bench.machine);
  if (!qvx::READPANL(d, "page.pan")) std::abort();  // the file is there
  if (d.reader.statements < 0 || d.reader.statements > 300) std::abort();
  // A tune a line started is stopped with the page's state.
  std::string none;
  qvx::MODAUDIO(d.t, none, 11000, 0, 0, 1, 0);
  return 0;
}
