// The benchmarks' main: Google Benchmark's own output, then one table of
// the figures that have a peer or a limit, each with the ratio ours / peer,
// so that a reader sees at a glance where the suite stands.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The CPU time of each benchmark run, by name (the median when repeated).
class TableReporter : public benchmark::ConsoleReporter {
 public:
  TableReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.str();
      // A benchmark repeated by its own setting carries "/repeats:N".
      if (size_t at = name.find("/repeats:"); at != std::string::npos) name.erase(at, name.find('/', at + 1) - at);
      const double us = run.GetAdjustedCPUTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (median || !cpu_us_.count(name)) cpu_us_[name] = us;
    }
  }
  const std::map<std::string, double>& cpu_us() const { return cpu_us_; }

 private:
  std::map<std::string, double> cpu_us_;
};

struct Row {
  const char* work;
  const char* ours;
  const char* peer;  // a benchmark, or nullptr for a fixed limit
  const char* peer_is;
  double target;  // the ratio aimed at, 0: none
  double limit_us = 0;
};

constexpr Row kRows[] = {
    {"MOD 60 s, Sound Blaster 15 kHz", "BM_Ours60sSoundBlaster15k/process_time", "BM_Libxmp60s/process_time",
     "libxmp, 60 s at 44.1 kHz", 0.7},
    {"MOD 60 s, printer-port DAC 15 kHz", "BM_Ours60sPrinterDac15k/process_time", "BM_Libxmp60s/process_time",
     "libxmp, 60 s at 44.1 kHz", 0.7},
    {"MOD 60 s, PC speaker 11 kHz", "BM_Ours60sSpeaker11k/process_time", "BM_Libxmp60s/process_time",
     "libxmp, 60 s at 44.1 kHz", 0.7},
    {"MOD 60 s, PC speaker 15 kHz", "BM_Ours60sSpeaker15k/process_time", "BM_Libxmp60s/process_time",
     "libxmp, 60 s at 44.1 kHz", 0},
    {"GIF 640x350 into video memory", "PictureGifOursIntoVideo/0", "PictureGifGiflibIntoMemory/0",
     "giflib DGifSlurp into memory", 0.6},
    {"GIF 640x350 interlaced into video", "PictureGifOursIntoVideo/1", "PictureGifGiflibIntoMemory/1",
     "giflib DGifSlurp into memory", 0.6},
    {"PCX 640x350 full screen", "PicturePcxFullScreen", "PicturePlanesMemcpy", "memcpy of 4 x 28,000 bytes", 0},
    {"PCX 640x350 full screen", "PicturePcxFullScreen", "PicturePlanesVideoModel",
     "the video model's plane writes", 0},
    {"DOS listing of 10,000 files", "BM_DosListing/10000", nullptr, "well under 100 ms", 1, 100000},
    {"DOS open by name, 10,000 against 100", "BM_DosOpenByName/10000", "BM_DosOpenByName/100",
     "the same in a small folder", 1.5},
    {"kit inserts, 100,000 records", "DbKitInsert", "DbSqliteInsert", "SQLite, one transaction", 2},
    {"kit look-ups by key, 100,000", "DbKitLookup", "DbSqliteLookup", "SQLite, by primary key", 1},
};

std::string Time(double us) {
  char text[32];
  if (us >= 1000)
    std::snprintf(text, sizeof text, "%.2f ms", us / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f us", us);
  return text;
}

void PrintRow(bool& header, const std::string& work, double ours_us, double peer_us, const char* peer_is,
              double target) {
  if (!header) {
    std::printf("\n%-36s %10s  %10s  %-30s %6s  %s\n", "work (CPU time)", "ours", "peer", "peer or limit", "ratio",
                "target");
    header = true;
  }
  const double ratio = ours_us / peer_us;
  char target_text[16] = "";
  if (target > 0) std::snprintf(target_text, sizeof target_text, "<= %.2f%s", target, ratio <= target ? "" : " !");
  std::printf("%-36s %10s  %10s  %-30s %6.2f  %s\n", work.c_str(), Time(ours_us).c_str(), Time(peer_us).c_str(),
              peer_is, ratio, target_text);
}

// What idle_cpu.sh measured before the benchmarks (the file QVX_IDLE_CPU
// names): each program left alone in the window, its CPU time a second
// against a hundredth of a core.
void PrintIdleRows(bool& header) {
  const char* path = std::getenv("QVX_IDLE_CPU");
  std::FILE* in = path ? std::fopen(path, "r") : nullptr;
  if (!in) return;
  char name[64];
  double figure = 0;
  std::string load;
  while (std::fscanf(in, "%63s %lf", name, &figure) == 2) {
    if (std::string(name) == "load") {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", figure);
      load = text;
      continue;
    }
    PrintRow(header, std::string("idle in the window: ") + name, figure * 1e6, 10000, "a hundredth of a core, 1 s",
             1);
  }
  std::fclose(in);
  if (!load.empty()) std::printf("(idle: under Xvfb, CPU time a second; load average %s when measured)\n", load.c_str());
}

void PrintTable(const std::map<std::string, double>& cpu_us) {
  bool header = false;
  for (const Row& row : kRows) {
    auto ours = cpu_us.find(row.ours);
    if (ours == cpu_us.end()) continue;
    double peer_us = row.limit_us;
    if (row.peer) {
      auto peer = cpu_us.find(row.peer);
      if (peer == cpu_us.end()) continue;
      peer_us = peer->second;
    }
    if (peer_us <= 0) continue;
    PrintRow(header, row.work, ours->second, peer_us, row.peer_is, row.target);
  }
  PrintIdleRows(header);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter.cpu_us());
  benchmark::Shutdown();
  return 0;
}
