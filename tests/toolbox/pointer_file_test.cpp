// Pointer files, the pointer switch, the font file and the spare waits.
#include "toolbox/pointer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/rig.h"
#include "tests/support/scratch.h"
#include "platform/fonts/fonts.h"
#include "toolbox/clock_time.h"
#include "toolbox/font_file.h"
#include "toolbox/picture/pcx.h"
#include "toolbox/pointer.h"
#include "toolbox/text.h"

namespace qvx {
namespace {

using ListDir = test::ScratchDir;
using test::Rig;

// A pointer record with the hot spot (4, 3): a screen mask that differs
// row by row (FFFEh, FFFDh, ...) and a cursor mask with one pixel a row.
std::string Record43() {
  // The record is 66 bytes: two for the hot spot, then sixteen words for each mask, 2 + 32 + 32.
  // The screen mask has to go first, as the two are told apart only by their place.
  std::string b = {4, 3};
  for (int row = 0; row < 16; ++row) {
    // Row 5 clears only bit 5, FFFFh - 0020h = FFDFh, and goes in low byte first, as DFh FFh. No
    // two rows are alike, so a swapped or shifted row fails the comparisons.
    const uint16_t w = uint16_t(0xFFFF - (1 << row));
    b += char(w & 0xFF);
    b += char(w >> 8);
  }
  for (int row = 0; row < 16; ++row) {
    const uint16_t w = uint16_t(1 << row);
    b += char(w & 0xFF);
    b += char(w >> 8);
  }
  return b;
}

// BYTEBITS appends eight binary digits, highest first, to what the string already holds, and takes
// the value of each set bit off its argument. So 300 sets all eight, 255 in sum, and 45 is left.
TEST(ToolboxPointerFile, BytebitsTable) {
  struct Case {
    int16_t value;
    std::string before, after;
    int16_t left;
  } cases[] = {
      {5, "", "00000101", 0},
      {255, "", "11111111", 0},
      {0, "1", "100000000", 0},
      {128, "01", "0110000000", 0},
      {300, "", "11111111", 45},  // what does not fit in 8 bits stays behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    int16_t v = c.value;
    std::string bits = c.before;
    BYTEBITS(v, bits);
    EXPECT_EQ(bits, c.after);
    EXPECT_EQ(v, c.left);
  }
}

TEST(ToolboxPointerFile, ImageOfABlockIsTheImageItWasBuiltFrom) {
  std::string image, block;
  int16_t hx = 0, hy = 0;
  PTRBUSY(image, hx, hy);
  SETPTR(image, hx, hy, block);
  EXPECT_EQ(PointerImageOfBlock(block), image);
  std::string rebuilt;
  // The unpacked image holds only the mask pixels, so the hot spot (4, 3) has to be handed to
  // SETPTR again for the first two bytes to match.
  SETPTR(PointerImageOfBlock(Record43()), 4, 3, rebuilt);
  EXPECT_EQ(rebuilt, Record43());
}

TEST(ToolboxPointerFile, LoadInstallsTheRecordAndTheSwitchBringsItBack) {
  ListDir dir;
  dir.Write("HAND.PTR", PointerFileRecord(Record43()));
  Rig r(Variant::kDemo, {}, dir.Config());
  const MouseDriver& d = r.m().mouse;
  std::string block;
  ASSERT_TRUE(LOADPTR(r.t(), "hand.ptr", block));
  EXPECT_EQ(block, Record43());  // built byte for byte as read
  EXPECT_EQ(r.t().pointer.kept_record, Record43());
  EXPECT_EQ(r.t().pointer.switch_state, 1);
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.HotX(), 4);
  EXPECT_EQ(d.HotY(), 3);
  EXPECT_EQ(d.ScreenMask()[5], 0xFFDF);
  EXPECT_EQ(d.CursorMask()[15], 0x8000);
  EXPECT_EQ(d.Calls(2), 0u);  // the switch was 0: nothing to hide first

  PTRSTATE(r.t(), 0);  // right after the load: hides
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(d.Calls(2), 1u);
  // The calls LOADPTR made are already in these counts, so the checks below look at the increase.
  // Driver function 9 sets the shape, 1 shows and 2 hides.
  const uint32_t shapes = d.Calls(9), shows = d.Calls(1);
  PTRSTATE(r.t(), 1);
  PTRSTATE(r.t(), 1);  // twice: one shape call and one show call
  EXPECT_EQ(d.Calls(9), shapes + 1);
  EXPECT_EQ(d.Calls(1), shows + 1);
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.HotX(), 4);
  EXPECT_EQ(d.HotY(), 3);
  EXPECT_EQ(d.ScreenMask()[0], 0xFFFE);

  PTRSTATE(r.t(), 7);  // only recorded
  EXPECT_EQ(r.t().pointer.switch_state, 7);
  EXPECT_TRUE(d.Visible());

  // A second load while the pointer shows hides it first: the counter stays balanced.
  PTRSTATE(r.t(), 1);
  ASSERT_TRUE(LOADPTR(r.t(), "HAND.PTR", block));
  // The driver shows the pointer while this counter is 0 and hides it below that. A hide in the
  // load without its show would leave -1 here.
  EXPECT_EQ(d.ShowCounter(), 0);
  PTRSTATE(r.t(), 0);
  EXPECT_EQ(d.ShowCounter(), -1);
}

// A whole record is 68 bytes, the 66 of the block and a line end. Files of 66 and 67 bytes both
// count as short, so a complete block is not enough on its own.
TEST(ToolboxPointerFile, BadFilesLeaveEverythingAsItWas) {
  struct Case {
    const char* label;
    const char* name;
    bool exists;
    std::string bytes;
    PointerFileFault fault;
  } cases[] = {
      {"missing", "GONE.PTR", false, "", PointerFileFault::kMissing},
      {"empty", "EMPTY.PTR", true, "", PointerFileFault::kShort},
      {"the data without its line end", "SHORT.PTR", true, std::string(66, '\x01'), PointerFileFault::kShort},
      {"one byte short", "SHORT.PTR", true, PointerFileRecord(Record43()).substr(0, 67), PointerFileFault::kShort},
      {"a name DOS refuses", "..\\X.PTR", false, "", PointerFileFault::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListDir dir;
    if (c.exists) dir.Write(c.name, c.bytes);
    Rig r(Variant::kDemo, {}, dir.Config());
    r.t().pointer.kept_record = "kept";
    std::string block = "old", read = "old";
    uint16_t error = 0;
    EXPECT_EQ(ReadPointerFile(r.t(), c.name, read, error), c.fault);
    // Only the name DOS refuses gives an error code; a missing or short file is told by the fault
    // alone and leaves the code at 0.
    EXPECT_EQ(error != 0, c.fault == PointerFileFault::kRefused);
    EXPECT_EQ(read, "old");
    EXPECT_FALSE(LOADPTR(r.t(), c.name, block));
    EXPECT_EQ(block, "old");
    EXPECT_EQ(r.t().pointer.kept_record, "kept");
    EXPECT_EQ(r.t().pointer.switch_state, 0);
    EXPECT_EQ(r.m().mouse.Calls(9) + r.m().mouse.Calls(1) + r.m().mouse.Calls(2), 0u);
    EXPECT_EQ(dir.Names().size(), c.exists ? 1u : 0u);  // nothing created
  }
}

// Record 1 is read whatever follows it, as a random-access read takes it.
TEST(ToolboxPointerFile, ALongerFileGivesItsFirstRecord) {
  // The last case is 66 + 3 = 69 bytes long and loads although "xy" stands where the line end
  // would be: the length counts, not what those two bytes are.
  const std::string record = PointerFileRecord(Record43());
  struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"copied through DOS: an end-of-file byte after it", record + "\x1A"},
      {"a second record", record + PointerFileRecord(std::string(66, '\x55'))},
      {"no line end, then more", Record43() + "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListDir dir;
    dir.Write("HAND.PTR", c.bytes);
    Rig r(Variant::kDemo, {}, dir.Config());
    std::string read, block;
    uint16_t error = 0;
    EXPECT_EQ(ReadPointerFile(r.t(), "HAND.PTR", read, error), PointerFileFault::kNone);
    EXPECT_EQ(read, Record43());
    ASSERT_TRUE(LOADPTR(r.t(), "HAND.PTR", block));
    EXPECT_EQ(block, Record43());
    EXPECT_EQ(r.m().mouse.HotX(), 4);
    EXPECT_EQ(dir.Read("HAND.PTR"), c.bytes);  // only read
  }
}

TEST(ToolboxPointerFile, WriteThenReadGivesTheBlockBack) {
  ListDir dir;
  dir.Write("OLD.PTR", std::string(500, 'z'));
  Rig r(Variant::kPointerEditor, {}, dir.Config());
  ASSERT_EQ(WritePointerFile(r.t(), "OLD.PTR", Record43()), 0);
  const std::string bytes = dir.Read("OLD.PTR");
  ASSERT_EQ(bytes.size(), 68u);  // the longer file is replaced whole
  EXPECT_EQ(bytes.substr(0, 66), Record43());
  EXPECT_EQ(bytes.substr(66), "\r\n");
  std::string block;
  uint16_t error = 0;
  ASSERT_EQ(ReadPointerFile(r.t(), "old.ptr", block, error), PointerFileFault::kNone);
  EXPECT_EQ(block, Record43());
  // CON is a DOS device name, so the write has to report an error and leave no file of that name
  // in the directory.
  EXPECT_NE(WritePointerFile(r.t(), "CON.PTR", Record43()), 0);
  EXPECT_FALSE(dir.Exists("CON.PTR"));
}

TEST(ToolboxPointerFile, ReadOnlyPointerAndFontFilesLoad) {
  ListDir dir;
  dir.Write("HAND.PTR", PointerFileRecord(Record43()));
  // 256 characters of 8 rows, one byte a row, make the 2048 bytes; row 2 of "A" lies at 8 * 65 + 2
  // = 522.
  dir.Write("stdfont.req", std::string(reinterpret_cast<const char*>(kBiosFont8x8), 2048));
  for (const char* name : {"HAND.PTR", "stdfont.req"})
    std::filesystem::permissions(dir.Path(name), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Rig r(Variant::kDemo, {}, dir.Config());
  std::string block;
  EXPECT_TRUE(LOADPTR(r.t(), "HAND.PTR", block));
  EXPECT_TRUE(LOADFONT(r.t()));
  EXPECT_EQ(r.t().text.font_buffer[8 * 'A' + 2], kBiosFont8x8[8 * 'A' + 2]);
}

TEST(ToolboxFontFile, FillsTheBufferOrLeavesItAlone) {
  std::string font(2048, '\0');
  for (int r = 0; r < 8; ++r) font[size_t(8 * 'A' + r)] = char(0xFF);  // a solid block for "A"
  struct Case {
    const char* label;
    std::string bytes;  // "-": no file
    bool loads;
  } cases[] = {
      {"whole", font, true},
      {"longer: the first 2048 bytes", font + "extra", true},
      {"short", font.substr(0, 2047), false},
      {"missing", "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ListDir dir;
    if (c.bytes != "-") dir.Write("STDFONT.REQ", c.bytes);
    Rig r(Variant::kPointerEditor, {}, dir.Config());
    // 18h is neither of the bytes the font holds for "A" and "B", FFh and 00h, so a refused file
    // that still changed the buffer at either place would show.
    r.t().text.font_buffer.fill(0x18);
    EXPECT_EQ(LOADFONT(r.t()), c.loads);
    EXPECT_EQ(r.t().text.font_buffer[8 * 'A'], c.loads ? 0xFF : 0x18);
    EXPECT_EQ(r.t().text.font_buffer[8 * 'B'], c.loads ? 0x00 : 0x18);
    if (!c.loads) continue;
    // The text engine of this program draws from the buffer.
    PUTTXT(r.t(), "AB", 100, 50, 14);
    // The first glyph starts nine pixels right of the x passed, at 109. The solid "A" fills 109 to
    // 116 in colour 14, and the blank "B" leaves 117 to 124 at 0.
    for (int y = 50; y < 58; ++y)
      for (int x = 109; x < 125; ++x) EXPECT_EQ(r.Px(x, y), x < 117 ? 14 : 0) << x << "," << y;
  }
}

TEST(ToolboxPointerFile, PictureEngineLeavesThePointerAsTheSwitchSays) {
  for (int16_t state : {0, 1}) {
    SCOPED_TRACE(state);
    ListDir dir;
    dir.Write("HAND.PTR", PointerFileRecord(Record43()));
    Rig r(Variant::kDemo, {}, dir.Config());
    std::string block;
    ASSERT_TRUE(LOADPTR(r.t(), "HAND.PTR", block));
    PTRSTATE(r.t(), state);
    // PCXVIEW writes its result back into mode, so it needs variables here. The picture does not
    // exist, and mode comes back as -1: the failing path, too, must leave the pointer as it found
    // it.
    int16_t x1 = 10, y1 = 10, x2 = 100, y2 = 100, xorg = 10, yorg = 10, mode = 0;
    PCXVIEW(r.t(), std::string("NONE.PCX") + '\0', x1, y1, x2, y2, xorg, yorg, mode);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(r.m().mouse.Visible(), state == 1);
    // Going off and on again shows that the driver's hides and shows still match. One extra hide
    // left by the engine would keep the pointer out of sight after the switch to 1.
    PTRSTATE(r.t(), 0);
    EXPECT_FALSE(r.m().mouse.Visible());
    PTRSTATE(r.t(), 1);
    EXPECT_TRUE(r.m().mouse.Visible());
  }
}

TEST(ToolboxClockTime, WaithsecWaitsItsHundredthsAcrossMidnight) {
  // The second start is 5 ms before midnight, at 86400 seconds, so the time of day falls back to 0
  // during the 250 ms wait. A plain difference of two times of day would go negative there.
  for (double start : {36000.0, 86399.995}) {
    SCOPED_TRACE(start);
    MachineConfig config;
    config.start_seconds = start;
    Rig r(Variant::kDemo, {}, config);
    const uint64_t before = r.m().clock.NowUs();
    WAITHSEC(r.t(), 25);
    const uint64_t waited = r.m().clock.NowUs() - before;
    EXPECT_GE(waited, 250000u);
    EXPECT_LT(waited, 252000u);
  }
}

TEST(ToolboxPointer, PtrwatchShowsThePositionUntilALeftClick) {
  // The right button goes down and up first and must not end the watch. Bit 0 of the buttons is
  // the left one, still set on return, so the press ends it and not the release.
  Rig r(Variant::kPanelEditor, "move 123 45\nwait 3\ndown R\nwait 2\nup R\ndown L\nup L\n");
  PTRWATCH(r.t());
  EXPECT_EQ(r.t().m.mouse.Buttons() & 1, 1);
  int lit = 0;
  for (int y = 10; y < 18; ++y)
    for (int x = 19; x < 19 + 8 * 12; ++x) lit += r.Px(x, y) == 15;
  EXPECT_GT(lit, 30);  // " 123  45  1"... in white at (10, 10)
}

}  // namespace
}  // namespace qvx
