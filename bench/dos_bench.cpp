// The DOS directory services over host folders of 100, 1,000 and 10,000
// files: a whole listing by find first and find next, and one open by name
// (of a file there and of one that is not, as a create of a new file looks
// it up). The host names are lower case, so a name goes through the name
// index rather than the direct look-up of an upper-case host name.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/memory.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder under /tmp holding `n` files f0000000.dat, ..., made once
// per size and removed when the benchmark program ends.
class Folder {
 public:
  explicit Folder(int n) {
    std::string tmpl = "/tmp/qvx_dos_bench_XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    path_ = tmpl;
    char name[32];
    for (int i = 0; i < n; ++i) {
      std::snprintf(name, sizeof name, "f%07d.dat", i);
      std::ofstream(path_ / name) << "x";
    }
    // As a program finds a folder: not written to in the last moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const Folder& FolderOf(int n) {
  static std::map<int, std::unique_ptr<Folder>> folders;
  std::unique_ptr<Folder>& f = folders[n];
  if (!f) f = std::make_unique<Folder>(n);
  return *f;
}

struct Rig {
  explicit Rig(const Folder& folder) {
    config.host_directory = folder.path().string();
    dos = std::make_unique<qvx::Dos>(memory, config);
  }
  qvx::Memory memory;
  qvx::DosConfig config;
  std::unique_ptr<qvx::Dos> dos;
};

void BM_DosListing(benchmark::State& state) {
  const int n = int(state.range(0));
  const Folder& folder = FolderOf(n);
  if (folder.path().empty()) return state.SkipWithError("no scratch folder");
  Rig rig(folder);
  qvx::Dos& dos = *rig.dos;
  dos.SetDta(0x2000, 0);
  for (auto _ : state) {
    int count = 0;
    for (uint16_t e = dos.FindFirst("*.*", 0); e == 0; e = dos.FindNext()) ++count;
    if (count != n) return state.SkipWithError("the listing is incomplete");
    benchmark::DoNotOptimize(count);
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DosListing)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DosOpenByName(benchmark::State& state) {
  const int n = int(state.range(0));
  const Folder& folder = FolderOf(n);
  if (folder.path().empty()) return state.SkipWithError("no scratch folder");
  Rig rig(folder);
  qvx::Dos& dos = *rig.dos;
  char name[32];
  std::snprintf(name, sizeof name, "F%07d.DAT", n / 2);  // the middle one
  for (auto _ : state) {
    uint16_t handle = 0;
    if (dos.Open(name, qvx::dos_access::kRead, handle) != 0) return state.SkipWithError("the file is not found");
    dos.Close(handle);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DosOpenByName)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::o1);

void BM_DosOpenMissingName(benchmark::State& state) {
  const int n = int(state.range(0));
  const Folder& folder = FolderOf(n);
  if (folder.path().empty()) return state.SkipWithError("no scratch folder");
  Rig rig(folder);
  qvx::Dos& dos = *rig.dos;
  for (auto _ : state) {
    uint16_t handle = 0;
    if (dos.Open("NOTHERE.DAT", qvx::dos_access::kRead, handle) != qvx::dos_error::kFileNotFound)
      return state.SkipWithError("a missing file was found");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DosOpenMissingName)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);

}  // namespace
