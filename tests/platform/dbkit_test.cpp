/*
 * Sends parameter packs to the kit's single Call entry and checks the words it writes back, over a
 * real Dos. The first word of a pack selects the function, the word at offset 2 receives the same
 * status that Call returns, and arguments and results follow from offset 4. The exit and record
 * functions are refused until a start-up call has succeeded.
 */
#include "platform/dbkit/dbkit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/dos/dos.h"

namespace qvx {
namespace {

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

class DbKitTest : public ::testing::Test {
 protected:
  DbKitTest() : dos_(memory_, Config()), kit_(dos_) {}
  static DosConfig Config() {
    DosConfig c;
    c.free_memory_bytes = 100000;
    return c;
  }
  uint32_t QueryMemory() {
    std::array<uint8_t, 8> pack{};
    pack[0] = 3;
    pack[2] = 0xFF;  // the kit clears the status
    EXPECT_EQ(kit_.Call(pack), 0);
    EXPECT_EQ(Word(&pack[2]), 0);
    uint32_t bytes = 0;
    std::memcpy(&bytes, &pack[4], 4);
    return bytes;
  }

  Memory memory_;
  Dos dos_;
  DbKit kit_;
};

TEST_F(DbKitTest, MemoryQueryIsDosLargestFreeBlock) {
  EXPECT_EQ(QueryMemory(), 0u);  // the far heap holds everything at start
  // Gives back 16000 bytes, which is 1000 paragraphs of 16. The block of 100 paragraphs allocated
  // next takes 1600 of them.
  dos_.SetMem(-16000);
  EXPECT_EQ(QueryMemory(), 16000u);
  uint16_t seg = 0;
  ASSERT_EQ(dos_.Allocate(100, seg), 0);
  EXPECT_EQ(QueryMemory(), 16000u - 1600);
  dos_.SetMem(+999999);  // the block DOS handed out stays
  EXPECT_EQ(QueryMemory(), 16000u - 1600);
}

TEST_F(DbKitTest, StartUpSequenceAsTheEditorsSendIt) {
  std::array<uint8_t, 14> init{};
  init[4] = 3;
  EXPECT_EQ(kit_.Call(init), 0);
  EXPECT_TRUE(kit_.initialised());
  EXPECT_EQ(Word(&init[2]), 0);
  EXPECT_EQ(Word(&init[4]), 3);  // the program's value stays
  EXPECT_EQ(Word(&init[6]), DbKit::kVersion);
  EXPECT_EQ(Word(&init[8]), 0x1606);
  std::array<uint8_t, 4> exit_pack{};
  exit_pack[0] = 2;
  EXPECT_EQ(kit_.Call(exit_pack), 0);
  EXPECT_TRUE(kit_.exit_registered());
}

TEST_F(DbKitTest, BadCallsGetAStatusAndStayInsideThePack) {
  struct Case {
    const char* label;
    std::vector<uint8_t> pack;
    uint16_t status;
  } cases[] = {
      {"exit before init", {2, 0, 0, 0}, kit_status::kNotInitialised},
      {"unknown function", {99, 0, 0, 0, 0xAA, 0xAA}, kit_status::kUnknownFunction},
      {"record function before init", {61, 0, 0, 0}, kit_status::kNotInitialised},
      {"memory pack without its count", {3, 0, 0, 0, 0, 0}, kit_status::kPackTooShort},
      {"init pack without its words", {0, 0, 0, 0, 3, 0}, kit_status::kPackTooShort},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Bytes 2 and 3 receive the status, so the comparison with this copy starts at byte 4.
    std::vector<uint8_t> before = c.pack;
    EXPECT_EQ(kit_.Call(c.pack), c.status);
    EXPECT_EQ(Word(&c.pack[2]), c.status);
    EXPECT_TRUE(std::equal(before.begin() + 4, before.end(), c.pack.begin() + 4));
  }
  // Three bytes cannot hold the status word, so the returned value is the one place the error
  // shows.
  std::array<uint8_t, 3> tiny{3, 0, 0};
  EXPECT_EQ(kit_.Call(tiny), kit_status::kPackTooShort);
  EXPECT_EQ(kit_.Call({}), kit_status::kPackTooShort);
  // The init pack in the table was too short, so it must not count as a start-up.
  EXPECT_FALSE(kit_.initialised());
}

}  // namespace
}  // namespace qvx
