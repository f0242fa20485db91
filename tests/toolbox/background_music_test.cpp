// PLAYMOD: the music element's routine over the MOD player.
#include <gtest/gtest.h>

#include <string>

#include "tests/toolbox/mod_rig.h"

namespace qvx {
namespace {

using test::BasicSong;

// A scratch folder for the tunes; DOS memory all in the far heap, as
// PLAYMOD's own MODMEMCK finds it.
test::RigSetup TuneSetup() {
  test::RigSetup s = test::ModSetup();
  s.scratch = true;
  return s;
}

// A name without a dot gets ".MOD"; one with a dot is loaded as it stands.
// Either way a zero byte is added and the caller's name is left so.
TEST(PlayMod, AddsTheExtensionOnlyToANameWithoutADot) {
  struct Case {
    const char* label;
    const char* file;
    std::string name, left;
    bool plays;
  } cases[] = {
      {"no dot", "TUNE.MOD", "TUNE", std::string("TUNE.MOD\0", 9), true},
      {"no dot, only another extension there", "TUNE.SND", "TUNE", std::string("TUNE.MOD\0", 9), false},
      {"a dot and any extension", "TUNE.SND", "TUNE.SND", std::string("TUNE.SND\0", 9), true},
      {"a dot and no extension", "TUNE", "TUNE.", std::string("TUNE.\0", 6), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::Rig r(TuneSetup());
    r.dir().Write(c.file, modgen::Write(BasicSong()));
    std::string name = c.name;
    int16_t once = 0, loop = 1, stop = 0;
    PLAYMOD(r.t(), name, once, loop, stop);
    EXPECT_EQ(name, c.left);
    EXPECT_EQ(MODPLAYQ(r.t()), c.plays ? -1 : 0);
    MODFREE(r.t());
  }
}

TEST(PlayMod, FlagsStopAndEmptyName) {
  test::Rig r(TuneSetup());
  r.dir().Write("TUNE.MOD", modgen::Write(BasicSong()));
  auto play = [&](std::string name, int16_t once, int16_t loop, int16_t stop) {
    PLAYMOD(r.t(), name, once, loop, stop);
    return MODPLAYQ(r.t());
  };
  EXPECT_EQ(play("TUNE", 1, 0, 0), -1);
  EXPECT_EQ(MODONCEQ(r.t()), -1) << "once";
  EXPECT_EQ(play("TUNE", 1, 1, 0), -1);
  EXPECT_EQ(MODONCEQ(r.t()), 0) << "loop wins over once";
  EXPECT_EQ(play("TUNE", 0, 0, 0), -1);
  EXPECT_EQ(MODONCEQ(r.t()), 0) << "neither keeps the last setting";
  EXPECT_EQ(play("TUNE", 0, 1, 1), 0) << "stop stops";
  EXPECT_EQ(play("", 0, 1, 0), 0) << "no name, no tune";
  EXPECT_EQ(play("NONE", 0, 1, 0), 0) << "a missing file fails silently";
  EXPECT_EQ(MODPLAYQ(r.t()), 0);
}

}  // namespace
}  // namespace qvx
