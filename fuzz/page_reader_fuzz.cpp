// The demonstration's page reader on hostile page files: the input, as a
// page file in a folder of its own, read and drawn line by line. Pictures,
// tunes and icons it names are not there; every line must draw safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "demo/tarstour.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"

namespace {

struct Bench {
  Bench() {
    dir = std::filesystem::temp_directory_path() / ("qvx_page_fuzz_" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    qvx::MachineConfig config;
    config.dos.host_directory = dir.string();
    machine = std::make_unique<qvx::Machine>(host, config);
    machine->gfx.Screen(9, 0, 0);
    machine->dos.SetMem(-200000);  // room for the picture and music engines
  }
  ~Bench() {
    machine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  qvx::HeadlessHost host{{}, qvx::HeadlessOptions{0, {}}};
  std::unique_ptr<qvx::Machine> machine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Bench bench;
  {
    std::ofstream out(bench.dir / "page.pan", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  qvx::Tarstour d(*bench.machine);
  if (!qvx::READPANL(d, "page.pan")) std::abort();  // the file is there
  if (d.reader.statements < 0 || d.reader.statements > 300) std::abort();
  // A tune a line started is stopped with the page's state.
  std::string none;
  qvx::MODAUDIO(d.t, none, 11000, 0, 0, 1, 0);
  return 0;
}
