/*
 * Builds small songs with modgen, damages the written bytes in some tests, and checks what the
 * loader makes of them: sample count, converted headers and cells, memory taken, names and error
 * codes. Several tests pass the bytes through ModRig::Load, which frees the old module before it
 * calls ModLoadFile; others call MODREAD directly or go through MODLOAD and a file in the scratch
 * folder. The byte offsets follow from a 20-byte title, 30 bytes a sample header, two bytes that
 * begin with the song length, 128 order entries and, with 31 samples, a 4-byte tag.
 */
#include <array>
#include <cstring>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using test::BasicSong;
using test::N;
using test::ModRig;

// The match is exact in case and position, and whatever is not recognised counts as a 15-sample
// file. FLT needs only its three letters at the front, so any fourth byte will do there.
TEST(ModLoader, SignatureTable) {
  struct Case {
    const char* label;
    std::array<uint8_t, 4> bytes;
    uint16_t samples;
  } cases[] = {
      {"M.K.", {'M', '.', 'K', '.'}, 31}, {"FLT8", {'F', 'L', 'T', '8'}, 31}, {"FLT and a zero", {'F', 'L', 'T', 0}, 31},
      {"M!K!", {'M', '!', 'K', '!'}, 15}, {"m.k. lower case", {'m', '.', 'k', '.'}, 15},
      {"pattern data", {0x01, 0xAC, 0x10, 0x00}, 15}, {"FLT shifted", {'x', 'F', 'L', 'T'}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(mod::SampleCountOf(std::span<const uint8_t, 4>(c.bytes)), c.samples);
  }
}

TEST(ModLoader, FifteenSampleFileTakesItsPatternsFromOffset600) {
  modgen::Song s = BasicSong();
  // Without a tag the header holds 15 samples: 20 + 15 * 30 + 2 + 128 = 600, where the first
  // pattern begins.
  s.signature.clear();
  s.patterns[0][0][0] = N(2, 428, 0xC, 33);
  auto bytes = modgen::Write(s);
  ASSERT_EQ(bytes.size(), 600u + 1024 + 64 + 32);
  ModRig r;
  ASSERT_EQ(r.Load(bytes), 0);
  EXPECT_EQ(MODNSAMP(r.t), 15);
  // The first row is set up by the load itself.
  EXPECT_EQ(r.p().channels[0].period, 428);
  // Sample 2 has volume 64 of its own, so 33 shows that the row's C command was carried out too.
  EXPECT_EQ(r.p().channels[0].volume, 33);
  EXPECT_EQ(r.p().channels[0].sample_number, 2);
}

TEST(ModLoader, ConvertsSampleHeadersAndCells) {
  modgen::Song s = BasicSong();
  s.samples.resize(4);
  // Repeat start and length are in words: start 10 becomes byte 20. A repeat of one word means no
  // loop, which the record keeps as loop_end 0.
  s.samples[2] = {"loud", modgen::Synth("sine", 100), 70, 10, 1};   // volume 70, one-word repeat
  // Start 30 words is byte 60 of a 40-byte sample. The start falls back to 0 and the 8-word length
  // stays, so the loop ends at 0 + 16 - 2 = 14.
  s.samples[3] = {"far", modgen::Synth("sine", 40), 20, 30, 8};     // repeat start beyond the length
  s.patterns[0][0][0] = N(3, 300, 0xC, 80);   // C operand 80
  s.patterns[0][0][1] = N(31, 15, 0x2, 1);    // the last sample; a period below 20
  auto bytes = modgen::Write(s);
  ModRig r;
  ASSERT_EQ(r.Load(bytes), 0);
  const mod::Module& m = r.p().module;
  EXPECT_EQ(m.sample_count, 31);
  struct Expect {
    const char* label;
    int sample;
    uint16_t end, repeat_start, loop_end;
    uint8_t volume;
  } expects[] = {
      {"looping square", 0, 63, 0, 62, 40},  // 0 + 64 - 2
      {"one-shot", 1, 31, 0, 0, 64},
      {"volume 70, one-word repeat", 2, 99, 20, 0, 64},
      {"repeat start beyond the length", 3, 39, 0, 14, 20},
  };
  for (const auto& e : expects) {
    SCOPED_TRACE(e.label);
    // Records count from 0 while cells number their samples from 1, so sample 3 of the song is
    // record 2. The end field is the last byte's index, one less than the length.
    const mod::SampleRecord& rec = m.samples[size_t(e.sample)];
    EXPECT_EQ(rec.end, e.end);
    EXPECT_EQ(rec.repeat_start, e.repeat_start);
    EXPECT_EQ(rec.loop_end, e.loop_end);
    EXPECT_EQ(rec.volume, e.volume);
  }
  mod::Cell a = m.CellAt(m.order[0], 0, 0), b = m.CellAt(m.order[0], 0, 1);
  // The operand is cut to the top volume, 64, in the stored cell itself; the period below 20 is
  // likewise stored as 0, no note.
  EXPECT_EQ(a.operand, 64);
  EXPECT_EQ(a.period, 300);
  EXPECT_EQ(b.sample, 31);
  EXPECT_EQ(b.period, 0);
}

TEST(ModLoader, SampleNumberAboveTheCountBecomesNone) {
  modgen::Song s = BasicSong();
  s.signature.clear();  // 15 samples
  // One above the count of 15. The load still succeeds, and the cell holds 0 for no sample.
  s.patterns[0][0][0] = N(16, 428);
  ModRig r;
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  EXPECT_EQ(r.p().module.CellAt(r.p().module.order[0], 0, 0).sample, 0);
}

// Files that break the limits fail with -1, leave the error code alone and
// leave the player empty.
TEST(ModLoader, LimitsAndRefusals) {
  auto basic = modgen::Write(BasicSong());
  // 950, the byte after the title and 31 sample headers. Each damaged case below starts from a
  // fresh copy of the basic song, so it breaks one thing only.
  const size_t song_length_at = 20 + 30 * 31;
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    auto b = basic;
    // The order table has 128 entries, so 129 would run past it.
    b[song_length_at] = 129;
    cases.push_back({"song length 129", b});
  }
  {
    auto b = basic;
    b[song_length_at] = 0;
    cases.push_back({"song length 0 (mend)", b});
  }
  {
    auto b = basic;
    // Header words are stored high byte first, and the length sits at offset 22 of a sample's
    // header: 7FFFh is 32,767.
    b[20 + 22] = 0x7F, b[20 + 23] = 0xFF;  // sample 1 length 32,767 words
    cases.push_back({"length above 32,766 words", b});
  }
  {
    auto b = basic;
    // Offset 26 is the repeat start. Setting its high byte alone gives 8000h, or 32,768 words.
    b[20 + 30 + 26] = 0x80;  // sample 2 repeat start
    cases.push_back({"repeat start above 32,766 words", b});
  }
  {
    auto b = basic;
    b[20 + 28] = 0xFF;  // sample 1 repeat length
    cases.push_back({"repeat length above 32,766 words", b});
  }
  // 500 bytes is short even of the smaller, 600-byte header.
  cases.push_back({"shorter than the header", std::vector<uint8_t>(basic.begin(), basic.begin() + 500)});
  {
    std::string text = "This is a plain text file, long enough to fill a header of 600 bytes. ";
    std::vector<uint8_t> b;
    while (b.size() < 3000) b.insert(b.end(), text.begin(), text.end());
    cases.push_back({"text (mend)", b});
  }
  {
    modgen::Song s = BasicSong();
    s.signature = "6CHN";
    cases.push_back({"a tag this player does not read (mend)", modgen::Write(s)});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ModRig r;
    // A marker value, to show that a refusal neither sets nor clears the error code.
    ModPlayerOf(r.t).error = 42;
    // Read once the rig has given DOS its memory, so that the check below finds any block the
    // failed load kept.
    uint16_t free_before = DOSFREEM(r.t);
    EXPECT_EQ(r.Load(c.bytes), -1);
    EXPECT_EQ(MODERROR(r.t), 42);
    EXPECT_EQ(MODLDQ(r.t), 0);
    EXPECT_EQ(MODSIZE(r.t), 0);
    EXPECT_EQ(DOSFREEM(r.t), free_before);
  }
}

TEST(ModLoader, ShortFileGivesSilenceWhereItsBytesAreMissing) {
  modgen::Song s = BasicSong();
  s.patterns.resize(3);
  s.order = {0, 2};  // pattern 2 and the samples lie past the end of the file
  auto bytes = modgen::Write(s);
  // Keeps the header, all of pattern 0 and 100 bytes of pattern 1. The load still returns 0, and
  // the bytes it could not read are zero in the block.
  bytes.resize(1084 + 1024 + 100);
  ModRig r;
  ASSERT_EQ(r.Load(bytes), 0);
  const mod::Module& m = r.p().module;
  EXPECT_EQ(m.highest_pattern, 2);
  for (int row = 0; row < 64; ++row) EXPECT_EQ(m.CellAt(m.order[1], row, 0).period, 0);
  const mod::SampleRecord& shot = m.samples[1];
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(m.block[shot.data + i], 0) << i;
}

TEST(ModLoader, BlockIsShrunkToPatternsAndSamples) {
  modgen::Song s = BasicSong();
  s.patterns.resize(2);
  // The highest pattern number named sets how many patterns are read, not the song length.
  s.order = {1};  // patterns 0 and 1 are both read
  ModRig r;
  uint16_t before = DOSFREEM(r.t);
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  // In 16-byte paragraphs: 81 a pattern, and for each sample its length divided by 16 plus one.
  // Here 162 + 5 + 3 = 170.
  uint16_t expected = 2 * 81 + (64 / 16 + 1) + (32 / 16 + 1);
  EXPECT_EQ(MODSIZE(r.t), expected);
  EXPECT_EQ(MODLDQ(r.t), -1);
  EXPECT_EQ(DOSFREEM(r.t), before - expected);
  EXPECT_EQ(MODFREE(r.t), 0);
  EXPECT_EQ(MODSIZE(r.t), 0);
  EXPECT_EQ(DOSFREEM(r.t), before);
}

TEST(ModLoader, TooLittleMemoryFailsWithErrorMinusOne) {
  MachineConfig config;
  config.dos.free_memory_bytes = 0;
  // ModRig is not used here, as its constructor calls MODMEMCK to provide the memory this test
  // must do without.
  test::Rig rig(test::ModSetup(config));
  Machine& m = rig.m();
  Toolbox& t = rig.t();
  uint16_t largest = m.dos.LargestFreeBlock();
  uint16_t hog = 0;
  if (largest >= 384) {
    // Leaves at most 383 paragraphs in that block, one below the 384 the load needs: of 1000, for
    // example, 617 are taken.
    ASSERT_EQ(m.dos.Allocate(uint16_t(largest - 383), hog), 0);
  }
  ASSERT_LT(m.dos.LargestFreeBlock(), 384);
  auto bytes = modgen::Write(BasicSong());
  mod::MemoryFile file(bytes);
  EXPECT_EQ(ModLoadFile(ModPlayerOf(t), file), -1);
  EXPECT_EQ(MODERROR(t), -1);
  EXPECT_EQ(MODLDQ(t), 0);
}

TEST(ModLoader, PatternsBeyondTheBlockFailWithErrorMinusOne) {
  modgen::Song s = BasicSong();
  s.order = {0};
  auto bytes = modgen::Write(s);
  // Byte 1079, the last of the 128 order entries. The song plays only the first, but the unused
  // ones count towards the highest pattern, so 201 patterns are wanted.
  bytes[20 + 30 * 31 + 2 + 127] = 200;  // an unused order entry names pattern 200
  mod::MemoryFile file(bytes);
  mod::Module module;
  int16_t error = 0;
  // 384 paragraphs have room for four patterns at most (4 * 81 = 324).
  EXPECT_EQ(mod::MODREAD(file, 384, module, error), mod::ReadResult::kError);
  EXPECT_EQ(error, -1);
}

TEST(ModLoader, TitleAndSampleNames) {
  modgen::Song s = BasicSong();
  // Control bytes and trailing spaces are dropped from the title. Sample names lose trailing
  // spaces too but keep leading ones.
  s.title = std::string("Tune\x01\x1F  ", 8);
  s.samples[0].name = "  lead  ";
  s.samples[1].name = std::string("\x05\x06", 2);
  ModRig r;
  ASSERT_EQ(r.Load(modgen::Write(s)), 0);
  EXPECT_EQ(MODTITLE(r.t), "Tune");
  // Samples are numbered from 1. Number 31 exists but has no name, while 0, 32 and -1 are out of
  // range; all give an empty string.
  struct Case {
    int16_t n;
    const char* name;
  } cases[] = {{0, ""}, {1, "  lead"}, {2, ""}, {31, ""}, {32, ""}, {-1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(MODSNAME(r.t, c.n), c.name);
  }
}

TEST(ModLoader, LoadsThroughDosAndReportsDosErrors) {
  test::RigSetup setup = test::ModSetup(MachineConfig{});
  setup.scratch = true;
  test::Rig rig(setup);
  rig.dir().Write("TUNE.MOD", modgen::Write(BasicSong()));
  Machine& m = rig.m();
  Toolbox& t = rig.t();
  MODMEMCK(t, 90000);
  // DOS path names end with a zero byte, so the caller adds it. The lower case still finds
  // TUNE.MOD.
  std::string name = std::string("tune.mod") + '\0';
  EXPECT_EQ(MODLOAD(t, name), 0);
  EXPECT_EQ(MODLDQ(t), -1);
  EXPECT_EQ(MODTITLE(t), "basic");
  // The critical-error vector is back where it was.
  EXPECT_EQ(m.memory.VectorOffset(0x24), rom::kCritErrOffset);
  EXPECT_EQ(MODLOAD(t, std::string("MISSING.MOD") + '\0'), -1);
  // DOS errors are reported as 100 plus the DOS code; 2 is file not found. The tune loaded before
  // is gone as well, as the next check shows.
  EXPECT_EQ(MODERROR(t), 100 + 2);
  EXPECT_EQ(MODLDQ(t), 0);
}

// A read that fails under the load's critical-error guard fails the load
// with its code. Code 0 (write protect) cannot stand as the error code, which
// would read as none: DOS's own error stands in (83, failed on interrupt 24h).
TEST(ModLoader, CriticalErrorDuringTheReadFailsTheLoad) {
  struct Case {
    const char* label;
    const char* signature;  // "" for a 15-sample file
    uint8_t code;
    // With 1, the later reads succeed, and the load must fail all the same.
    int failing_reads;
    // A critical-error code other than 0 is reported as it is, without the 100 added to DOS
    // errors.
    int16_t error;
  } cases[] = {
      {"code 0 on the first read of a 15-sample file", "", 0x00, 1, 100 + 83},
      {"code 0 on every read", "M.K.", 0x00, 1000, 100 + 83},
      {"read fault on every read", "M.K.", 0x0B, 1000, 0x0B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    modgen::Song song = BasicSong();
    song.signature = c.signature;
    test::RigSetup setup = test::ModSetup(MachineConfig{});
    setup.scratch = true;
    test::Rig rig(setup);
    rig.dir().Write("TUNE.MOD", modgen::Write(song));
    MODMEMCK(rig.t(), 90000);
    // Set only after the file is written, right before the load whose reads it is to hit.
    rig.m().dos.SimulateDiskError(c.code, c.failing_reads);
    EXPECT_EQ(MODLOAD(rig.t(), std::string("tune.mod") + '\0'), -1);
    EXPECT_EQ(MODERROR(rig.t()), c.error);
    EXPECT_EQ(MODLDQ(rig.t()), 0);
    // The guard's vector has to be put back on the failing path too.
    EXPECT_EQ(rig.m().memory.VectorOffset(0x24), rom::kCritErrOffset);
  }
}

}  // namespace
}  // namespace qvx
