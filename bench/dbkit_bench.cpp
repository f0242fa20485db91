// The database kit on 100,000 records (a 10-character key, a 20-character
// field): inserts through function 65 with one flush at the end, and
// look-ups by key through function 61; the same through SQLite's C API (one
// transaction, a prepared statement, an index on the key, no syncs) as a
// yardstick; and inserts through DBACCESS, which flushes both files after
// every record, beside SQLite committing every record.
// Run: qvx_bench --benchmark_filter=Db
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "panel_runtime/dbaccess.h"
#include "panel_runtime/runtime.h"
#include "platform/dbkit/dbkit.h"
#include "platform/dbkit/packs.h"
#include "platform/frontend/headless_host.h"
#include "platform/machine.h"
#include "toolbox/toolbox.h"

#if QVX_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fn = qvx::kit_function;
// Both DbKit and DbSqlite full runs use this count, so their times can be set side by side. The
// two benchmarks that flush or commit every record take their own count from Arg.
constexpr int kRecords = 100000;

// Distinct keys in a shuffled order, and their records.
struct Data {
  // The two lists are paired by position. Only the keys are shuffled, so the number inside a value
  // tells its place in the insert order, not the key it was generated with.
  std::vector<std::string> keys, values;
  Data() {
    // The seed is fixed, so every run of the program inserts the records in the same order.
    std::mt19937 random(42);
    for (int i = 0; i < kRecords; ++i) {
      char k[16];
      // The multiplier shares no factor with 1,000,000,000, so different i below that give
      // different keys. For i = 1, 2654435761 leaves 654435761 and the key is K654435761. The
      // product is taken in 64 bits, since it would overflow 32, and %09d keeps every key at
      // exactly ten characters.
      std::snprintf(k, sizeof k, "K%09d", int((uint64_t(i) * 2654435761u) % 1000000000u));
      keys.push_back(k);
      values.push_back("value " + std::to_string(i) + std::string(20, ' '));
      // The twenty spaces added above make the string long enough that this only cuts: "value 7"
      // plus the spaces is 27 characters and becomes 20. It never pads with zero bytes.
      values.back().resize(20);
    }
    std::shuffle(keys.begin(), keys.end(), random);
  }
};
// Built once, on first use, and then shared. The references stay valid to the end of the program,
// which the static bindings in the SQLite code rely on.
const Data& TheData() {
  static const Data data;
  return data;
}

// mkdtemp writes the unique name over the X's in tmpl itself, so the string must be writable. The
// caller owns the folder and has to remove it.
std::filesystem::path ScratchDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qvx_dbbench_XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

struct NullHost : qvx::HeadlessHost {
  NullHost() : qvx::HeadlessHost({}, qvx::HeadlessOptions{0, {}, 0}) {}
};

// A machine over a scratch folder with the kit initialised.
struct KitBench {
  // The folder and the host are declared before the machine because its construction in the
  // constructor body uses both.
  std::filesystem::path dir = ScratchDir();
  NullHost host;
  std::unique_ptr<qvx::Machine> m;
  uint16_t data = 0, index = 0;
  // Work areas in one segment of the emulated memory: 256 bytes for a file name, 512 for the field
  // descriptors, 256 for the key, then the record. Anything written must stay within its area or
  // it runs into the next one.
  static constexpr uint16_t kSeg = 0x2000, kName = 0, kDesc = 0x100, kKey = 0x300, kRecord = 0x400;

  KitBench() {
    qvx::MachineConfig config;
    config.dos.host_directory = dir.string();
    m = std::make_unique<qvx::Machine>(host, config);
    std::vector<uint8_t> init = qvx::kit_pack::Init();
    m->dbkit.Call(init);
  }
  ~KitBench() {
    // The machine goes first, while its host folder still exists.
    m.reset();
    std::filesystem::remove_all(dir);
  }
  // Copies a string into the emulated memory, embedded zero bytes included. With zero set a
  // terminator follows; without it the bytes after the text keep their old contents, which suits
  // data of a fixed width.
  void Put(uint16_t at, const std::string& s, bool zero = true) {
    for (size_t i = 0; i < s.size(); ++i) m->memory.Write8(qvx::Linear(kSeg, uint16_t(at + i)), uint8_t(s[i]));
    if (zero) m->memory.Write8(qvx::Linear(kSeg, uint16_t(at + s.size())), 0);
  }
  static qvx::FarPtr Far(uint16_t offset) { return {kSeg, offset}; }
  // The pack is passed by reference because it also carries results: Open reads the new handle out
  // of the same pack after the call.
  uint16_t Call(std::vector<uint8_t>& p) { return m->dbkit.Call(p); }
  // Starts from no files, creates and opens the data file, then does the same for the index. That
  // order is fixed, because both index packs need the data file's handle.
  void Open() {
    std::remove((dir / "BENCH.DBF").c_str());
    std::remove((dir / "BENCH.DBX").c_str());
    Put(kName, "BENCH.DBF");
    // Two descriptors of 32 bytes each, with the name at 0, the type at 11 and the width at 16.
    // The second field's type and width are therefore at 32 + 11 = 43 and 32 + 16 = 48.
    std::string desc(64, '\0');
    desc.replace(0, 3, "KEY");
    desc[11] = 'C', desc[16] = 10;
    desc.replace(32, 3, "VAL");
    desc[43] = 'C', desc[48] = 20;
    Put(kDesc, desc, false);
    std::vector<uint8_t> create = qvx::kit_pack::Create(Far(kName), 2, Far(kDesc));
    std::vector<uint8_t> open = qvx::kit_pack::Open(fn::kOpenData, Far(kName), 0x42);
    if (Call(create) || Call(open)) std::abort();
    data = qvx::kit_pack::OpenedHandle(open);
    // The name and descriptor areas are reused now that the data file is open. The descriptor area
    // now holds the index key, the field name KEY with a terminator.
    Put(kName, "BENCH.DBX");
    Put(kDesc, "KEY");
    std::vector<uint8_t> cix = qvx::kit_pack::CreateIndex(Far(kName), Far(kDesc), data, 2);
    std::vector<uint8_t> oix = qvx::kit_pack::Open(fn::kOpenIndex, Far(kName), 0x42, data);
    if (Call(cix) || Call(oix)) std::abort();
    index = qvx::kit_pack::OpenedHandle(oix);
  }
  // One access pack for all the calls of a kind, as a program keeps one.
  uint16_t Access(std::vector<uint8_t>& pack) { return Call(pack); }
  // Call this only after Open, since the index handle is copied into the pack. The pack holds the
  // addresses of the record and key areas, so callers change the bytes there and leave the pack
  // alone.
  std::vector<uint8_t> AccessPack(uint16_t function) {
    return qvx::kit_pack::Access(function, index, 0, Far(kRecord), Far(kKey));
  }
  uint16_t Handle(uint16_t function, uint16_t h) {
    std::vector<uint8_t> p = qvx::kit_pack::Handle(function, h);
    return Call(p);
  }
  void Fill() {
    const Data& d = TheData();
    std::vector<uint8_t> insert = AccessPack(fn::kInsert);
    for (int i = 0; i < kRecords; ++i) {
      // A leading space comes before the fields, so a record is 1 + 10 + 20 = 31 bytes.
      Put(kRecord, " " + d.keys[size_t(i)] + d.values[size_t(i)], false);
      if (Access(insert) != 0) std::abort();
    }
    Handle(fn::kFlushIndex, index);
  }
};

// Creating, opening and closing the files is kept off the clock, while the index flush at the end
// of Fill is on it. The index is closed before the data file it was opened over.
void DbKitInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    KitBench b;
    b.Open();
    state.ResumeTiming();
    b.Fill();
    state.PauseTiming();
    b.Handle(fn::kCloseIndex, b.index);
    b.Handle(fn::kCloseData, b.data);
    state.ResumeTiming();
  }
  // The count is per iteration; the library multiplies it by the iterations and divides by the
  // time. An iteration of 0.5 s would show 200,000 a second.
  state.counters["inserts/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
// The table in bench_main.cpp finds its figures by these registered names, and leaves a row out
// without a message when a name does not match.
BENCHMARK(DbKitInsert)->Unit(benchmark::kMillisecond);

void DbKitLookup(benchmark::State& state) {
  KitBench b;
  b.Open();
  b.Fill();
  const Data& d = TheData();
  std::mt19937 random(5);
  std::vector<size_t> order(kRecords);
  // The order is drawn before the loop so that the generator is not timed. Keys may repeat.
  // DbSqliteLookup uses the same seed and so asks for the same sequence.
  for (size_t i = 0; i < order.size(); ++i) order[i] = random() % kRecords;
  std::vector<uint8_t> find = b.AccessPack(fn::kEqual);
  for (auto _ : state) {
    for (size_t i : order) {
      // Only the ten key bytes change between look-ups; the pack already points at them.
      b.Put(KitBench::kKey, d.keys[i], false);
      if (b.Access(find) != 0) state.SkipWithError("key not found");
    }
  }
  state.counters["lookups/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DbKitLookup)->Unit(benchmark::kMillisecond);

// DBACCESS as a program uses it: insert (op 1) flushes the index and the
// data file after every record.
void DbAccessInsert(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    KitBench b;
    qvx::Toolbox t(*b.m, qvx::Variant::kIconEditor);
    qvx::PanelRuntime rt(t);
    // Field records: name in 1-15, width in 23-24, the key flag 14th from the end.
    auto field = [](const char* name, const char* width, char key) {
      // The name padded to 15, seven digits and the two-digit width make 24 characters. Padding to
      // 246 puts the key flag at position 247 of 260.
      std::string r = std::string(name) + std::string(15 - std::strlen(name), ' ') + "0700000" + width;
      return r + std::string(246 - r.size(), ' ') + key + std::string(13, ' ');
    };
    rt.fields[2] = field("KEY", "10", '1');
    rt.fields[3] = field("VAL", "20", '0');
    rt.field_count = 4;
    // The two widths, 10 + 20, without the leading byte that KitBench::Fill adds.
    rt.record_length = 30;
    int16_t op = qvx::db_op::kOpen, s1 = 0, s2 = 0;
    std::string record;
    qvx::DBACCESS(rt, op, s1, s2, record, "BENCH");
    const Data& d = TheData();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      // DBACCESS hands its result back in op, zero for success, so the operation must be set again
      // before every call.
      op = qvx::db_op::kInsert;
      record = d.keys[size_t(i)] + d.values[size_t(i)];
      qvx::DBACCESS(rt, op, s1, s2, record, "BENCH");
      if (op != 0) state.SkipWithError("insert failed");
    }
    state.PauseTiming();
    op = qvx::db_op::kClose;
    qvx::DBACCESS(rt, op, s1, s2, record, "BENCH");
    state.ResumeTiming();
  }
  state.counters["inserts/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
// This inserts 10,000 records against DbKitInsert's 100,000, so compare the rates per second, not
// the times.
BENCHMARK(DbAccessInsert)->Arg(10000)->Unit(benchmark::kMillisecond);

#if QVX_HAVE_SQLITE
struct SqliteBench {
  std::filesystem::path dir = ScratchDir();
  sqlite3* db = nullptr;
  SqliteBench() {
    sqlite3_open((dir / "bench.db").c_str(), &db);
    // With synchronous off, SQLite does not wait for the disk. The index exists before the first
    // insert, so each insert also has to update it, as in the kit.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; CREATE TABLE t (key TEXT, val TEXT); CREATE INDEX tk ON t(key);",
                 nullptr, nullptr, nullptr);
  }
  ~SqliteBench() {
    // sqlite3_close refuses while a prepared statement is open, so every user of db must finalize
    // its statements first.
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
  }
  // Without the surrounding transaction, SQLite commits after every single step.
  void Fill(int n, bool one_transaction) {
    const Data& d = TheData();
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr);
    if (one_transaction) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) {
      // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, which works because the
      // shared data outlives the statement.
      sqlite3_bind_text(insert, 1, d.keys[size_t(i)].c_str(), 10, SQLITE_STATIC);
      sqlite3_bind_text(insert, 2, d.values[size_t(i)].c_str(), 20, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      // A statement must be reset before it can be bound and stepped again.
      sqlite3_reset(insert);
    }
    if (one_transaction) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
  }
};

void DbSqliteInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SqliteBench b;
    state.ResumeTiming();
    b.Fill(kRecords, true);
  }
  state.counters["inserts/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DbSqliteInsert)->Unit(benchmark::kMillisecond);

void DbSqliteLookup(benchmark::State& state) {
  SqliteBench b;
  b.Fill(kRecords, true);
  const Data& d = TheData();
  std::mt19937 random(5);
  std::vector<size_t> order(kRecords);
  for (size_t i = 0; i < order.size(); ++i) order[i] = random() % kRecords;
  sqlite3_stmt* find = nullptr;
  sqlite3_prepare_v2(b.db, "SELECT key, val FROM t WHERE key = ?", -1, &find, nullptr);
  for (auto _ : state) {
    for (size_t i : order) {
      sqlite3_bind_text(find, 1, d.keys[i].c_str(), 10, SQLITE_STATIC);
      if (sqlite3_step(find) != SQLITE_ROW) state.SkipWithError("key not found");
      // Fetches the value column and keeps the compiler from dropping the read, so that a look-up
      // includes getting at the record.
      benchmark::DoNotOptimize(sqlite3_column_text(find, 1));
      sqlite3_reset(find);
    }
  }
  sqlite3_finalize(find);
  state.counters["lookups/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DbSqliteLookup)->Unit(benchmark::kMillisecond);

// Every record its own transaction, as DBACCESS makes every record its own flush.
void DbSqliteInsertCommitEach(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    SqliteBench b;
    state.ResumeTiming();
    b.Fill(n, false);
  }
  state.counters["inserts/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DbSqliteInsertCommitEach)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
