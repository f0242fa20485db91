/*
 * Checks what a program finds in a newly built machine, through interrupt vectors in its memory
 * and register answers from the video BIOS. Each case builds its own rig, so no vector or palette
 * change reaches the next.
 */
#include "platform/machine.h"

#include <gtest/gtest.h>

#include "tests/support/machine_rig.h"

namespace qvx {
namespace {

TEST(Machine, MouseVectorFollowsTheSetting) {
  struct Case {
    const char* label;
    MachineConfig::MouseVector setting;
    bool zero;
    // 0xEB is the x86 opcode of a short jump and 0xCF that of IRET.
    uint8_t first_byte;
  } cases[] = {
      {"driver", MachineConfig::MouseVector::kDriver, false, 0xEB},
      {"empty", MachineConfig::MouseVector::kEmpty, true, 0},
      {"iret", MachineConfig::MouseVector::kIret, false, 0xCF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    test::MachineSetup setup;
    setup.config.mouse = c.setting;
    test::MachineRig rig(setup);
    Machine& m = rig.m();
    uint16_t seg = m.memory.VectorSegment(0x33), off = m.memory.VectorOffset(0x33);
    EXPECT_EQ(seg == 0 && off == 0, c.zero);
    // A zero vector has no handler to look at: address 0 is the vector table itself.
    if (!c.zero) {
      EXPECT_EQ(m.memory.Read8(Linear(seg, off)), c.first_byte);
    }
  }
}

TEST(Machine, RomFontCallPointsVector43AtThe8x8Table) {
  test::MachineRig rig;
  Machine& m = rig.m();
  Regs r;
  r.ax = 0x0010;
  m.Int10(r);
  r.ax = 0x1123;
  r.bx = 3;
  m.Int10(r);
  EXPECT_EQ(m.memory.VectorSegment(0x43), rom::kVideoSegment);
  EXPECT_EQ(m.memory.VectorOffset(0x43), rom::kFont8x8Offset);
}

// Function 10h: 00h sets one palette register, 07h reads one back into BH
// and keeps BL.
TEST(Machine, PaletteRegistersAreSetAndReadBackThroughTheVideoBios) {
  test::MachineRig rig;
  Machine& m = rig.m();
  Regs r;
  r.ax = 0x1000;
  // Gives BX = 0x3F05, with the register number 5 in BL and the value 0x3F in BH.
  r.bx = uint16_t(5 | (0x3F << 8));
  m.Int10(r);
  // Clears BH, so the 0x3F expected below can only come from the read call.
  r = Regs{};
  r.ax = 0x1007;
  r.bx = 5;
  m.Int10(r);
  EXPECT_EQ(r.bh(), 0x3F);
  EXPECT_EQ(r.bl(), 5);
  r.ax = 0x1007;
  r.bx = 6;
  m.Int10(r);
  EXPECT_EQ(r.bh(), kDefaultEgaPalette[6]) << "the others as they were";
}

}  // namespace
}  // namespace qvx
