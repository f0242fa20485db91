#include "platform/video/video.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/memory.h"
#include "platform/video/data_path.h"

namespace qvx {
namespace {

// Latches used by the data path tables, one byte per plane:
//   plane 0 0Fh  0000 1111
//   plane 1 33h  0011 0011
//   plane 2 55h  0101 0101
//   plane 3 FFh  1111 1111
// so the eight pixels, left to right, have the colours 8 12 10 14 9 13 11 15.
constexpr uint32_t kLatches = 0xFF55330F;

GraphicsRegs Regs(uint8_t mode, uint8_t rotate, uint8_t set_reset, uint8_t enable, uint8_t bit_mask) {
  GraphicsRegs gc;
  gc.mode = mode;
  gc.data_rotate = rotate;
  gc.set_reset = set_reset;
  gc.enable_set_reset = enable;
  gc.bit_mask = bit_mask;
  return gc;
}

TEST(VideoDataPath, WriteModesFunctionsAndMasks) {
  constexpr uint8_t kAnd = 0x08, kOr = 0x10, kXor = 0x18;
  struct Case {
    const char* label;
    GraphicsRegs gc;
    uint8_t data;
    uint32_t planes;  // plane 3..0, one byte each
  } cases[] = {
      // Write mode 0: CPU data.
      {"0 replace, full mask", Regs(0, 0, 0, 0, 0xFF), 0xA5, 0xA5A5A5A5},
      {"0 replace, low nibble mask", Regs(0, 0, 0, 0, 0x0F), 0xA5, 0xF5553505},
      {"0 replace, mask 0 keeps latches", Regs(0, 0, 0, 0, 0x00), 0xA5, kLatches},
      {"0 AND", Regs(0, kAnd, 0, 0, 0xFF), 0x3C, 0x3C14300C},
      {"0 OR", Regs(0, kOr, 0, 0, 0xFF), 0x3C, 0xFF7D3F3F},
      {"0 XOR", Regs(0, kXor, 0, 0, 0xFF), 0x3C, 0xC3690F33},
      {"0 rotate 3", Regs(0, 3, 0, 0, 0xFF), 0x81, 0x30303030},
      {"0 rotate 1 then AND", Regs(0, kAnd | 1, 0, 0, 0xFF), 0x01, 0x80000000},
      {"0 rotate 7", Regs(0, 7, 0, 0, 0xFF), 0x81, 0x03030303},
      // Write mode 0 with set/reset: the fill and text engines' set-up.
      {"0 set/reset 5 on all planes", Regs(0, 0, 0x5, 0xF, 0xFF), 0x00, 0x00FF00FF},
      {"0 set/reset ignores data", Regs(0, 0, 0x5, 0xF, 0xFF), 0xFF, 0x00FF00FF},
      {"0 set/reset on planes 0-1 only", Regs(0, 0, 0x5, 0x3, 0xFF), 0x3C, 0x3C3C00FF},
      {"0 set/reset, edge mask 81h", Regs(0, 0, 0x5, 0xF, 0x81), 0xFF, 0x7ED5328F},
      {"0 set/reset and AND", Regs(0, kAnd, 0xF, 0xF, 0xFF), 0x00, kLatches},
      {"0 set/reset 0 and OR", Regs(0, kOr, 0x0, 0xF, 0xFF), 0xFF, kLatches},
      {"0 XOR frame pixel, colour 12", Regs(0, kXor, 0xC, 0xF, 0x10), 0xFF, 0xEF45330F},
      {"0 rotate does not touch set/reset", Regs(0, 4, 0xA, 0xF, 0xFF), 0x01, 0xFF00FF00},
      // Write mode 1: the latches, whatever else is set.
      {"1 plain", Regs(1, 0, 0, 0, 0xFF), 0x00, kLatches},
      {"1 ignores mask, function, set/reset", Regs(1, kXor | 5, 0x3, 0xF, 0x0F), 0xAA, kLatches},
      // Write mode 2: data bits 0-3 as a colour.
      {"2 colour 6", Regs(2, 0, 0, 0, 0xFF), 0x06, 0x00FFFF00},
      {"2 high nibble ignored, mask F0h", Regs(2, 0, 0, 0, 0xF0), 0xF9, 0xFF0503FF},
      {"2 ignores rotate", Regs(2, 4, 0, 0, 0xFF), 0x01, 0x000000FF},
      {"2 ignores set/reset", Regs(2, 0, 0x0, 0xF, 0xFF), 0x0F, 0xFFFFFFFF},
      {"2 XOR, one pixel", Regs(2, kXor, 0, 0, 0x01), 0x0C, 0xFE54330F},
      {"2 AND", Regs(2, kAnd, 0, 0, 0xFF), 0x0A, 0xFF003300},
      {"2 OR", Regs(2, kOr, 0, 0, 0xFF), 0x05, 0xFFFF33FF},
      // Write mode 3 (VGA): rotated data AND bit mask is the mask.
      {"3 set/reset 9 under data F0h & mask 3Ch", Regs(3, 0, 0x9, 0x0, 0x3C), 0xF0, 0xFF45033F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(WritePath(c.gc, kLatches, c.data), c.planes) << std::hex << WritePath(c.gc, kLatches, c.data);
  }
}

TEST(VideoDataPath, ReadModes) {
  struct Case {
    const char* label;
    uint8_t mode, read_map, compare, dont_care;
    uint8_t expected;
  } cases[] = {
      {"0 plane 0", 0x00, 0, 0, 0xF, 0x0F},
      {"0 plane 1", 0x00, 1, 0, 0xF, 0x33},
      {"0 plane 2", 0x00, 2, 0, 0xF, 0x55},
      {"0 plane 3", 0x00, 3, 0, 0xF, 0xFF},
      {"0 only bits 0-1 of read map count", 0x00, 6, 0, 0xF, 0x55},
      {"1 colour 12", 0x08, 0, 12, 0xF, 0x40},
      {"1 colour 15", 0x08, 0, 15, 0xF, 0x01},
      {"1 colour 8", 0x08, 0, 8, 0xF, 0x80},
      {"1 colour 0 absent", 0x08, 0, 0, 0xF, 0x00},
      {"1 plane 3 only", 0x08, 0, 8, 0x8, 0xFF},
      {"1 nothing compared matches all", 0x08, 0, 0, 0x0, 0xFF},
      {"1 planes 0 and 3", 0x08, 0, 9, 0x9, 0x0F},
      {"1 planes 1 and 2", 0x08, 0, 2, 0x6, 0x22},
      {"1 read map ignored", 0x08, 3, 12, 0xF, 0x40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GraphicsRegs gc;
    gc.mode = c.mode;
    gc.read_map = c.read_map;
    gc.colour_compare = c.compare;
    gc.colour_dont_care = c.dont_care;
    EXPECT_EQ(ReadPath(gc, kLatches), c.expected);
  }
}

// A Video in mode 10h with its clock. Heap-held: the planes are 256 KiB.
class VideoTest : public ::testing::Test {
 protected:
  VideoTest() { v.SetMode(0x10); }
  void Gc(uint8_t index, uint8_t value) { v.OutW(0x3CE, uint16_t(index | value << 8)); }
  void MapMask(uint8_t value) { v.OutW(0x3C4, uint16_t(0x02 | value << 8)); }
  void PutPlanes(uint16_t offset, uint32_t planes) {
    for (int p = 0; p < 4; ++p) v.SetPlaneByte(p, offset, uint8_t(planes >> (8 * p)));
  }
  uint32_t Planes(uint16_t offset) const {
    uint32_t w = 0;
    for (int p = 0; p < 4; ++p) w |= uint32_t(v.PlaneByte(p, offset)) << (8 * p);
    return w;
  }

  Memory mem;
  Clock clock{mem};
  std::unique_ptr<Video> owner = std::make_unique<Video>(clock);
  Video& v = *owner;
};

TEST_F(VideoTest, RegistersReadBackThroughTheirPorts) {
  const uint8_t values[9] = {0x0A, 0x05, 0x03, 0x1B, 0x02, 0x0A, 0x05, 0x07, 0x3C};
  for (uint8_t i = 0; i < 9; ++i) Gc(i, values[i]);
  for (uint8_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(int(i));
    v.Out(0x3CE, i);
    EXPECT_EQ(v.In(0x3CE), i);
    EXPECT_EQ(v.In(0x3CF), values[i]);
  }
  EXPECT_EQ(v.Graphics().rotate_count(), 3);
  EXPECT_EQ(v.Graphics().function(), GraphicsRegs::Function::kXor);
  EXPECT_EQ(v.Graphics().write_mode(), 2);
  EXPECT_EQ(v.Graphics().read_mode(), 1);

  // Byte writes reach the same registers as the word form.
  v.Out(0x3C4, 0x02);
  v.Out(0x3C5, 0x09);
  EXPECT_EQ(v.Sequencer().map_mask, 0x09);
  v.Out(0x3C4, 0x04);
  EXPECT_EQ(v.In(0x3C5), 0x06);
  // A register the controller does not have reads as open bus and takes nothing.
  v.OutW(0x3CE, 0x5509);
  EXPECT_EQ(v.In(0x3CF), 0xFF);
  EXPECT_EQ(v.Graphics().bit_mask, 0x3C);
}

TEST_F(VideoTest, MapMaskPicksThePlanesAWriteReaches) {
  for (uint8_t mask = 0; mask < 16; ++mask) {
    SCOPED_TRACE(int(mask));
    PutPlanes(100, kLatches);
    MapMask(mask);
    v.Write(100, 0xA5);  // latches are whatever the last read left; mask FFh ignores them
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(v.PlaneByte(p, 100), (mask >> p) & 1 ? 0xA5 : uint8_t(kLatches >> (8 * p)));
  }
}

TEST_F(VideoTest, EveryReadLoadsAllFourLatchesAndWritesDoNot) {
  PutPlanes(0x1234, kLatches);
  Gc(4, 2);
  EXPECT_EQ(v.Read(0x1234), 0x55);
  EXPECT_EQ(v.Latches(), kLatches);
  Gc(5, 0x08);  // read mode 1 loads them too
  PutPlanes(0x0010, 0x01020304);
  v.Read(0x0010);
  EXPECT_EQ(v.Latches(), 0x01020304u);
  v.Write(0x1234, 0x00);
  EXPECT_EQ(v.Latches(), 0x01020304u);
}

TEST_F(VideoTest, WriteMode1CopiesFourPlanesThroughTheLatches) {
  PutPlanes(0x0050, kLatches);
  PutPlanes(0x8050, 0x11223344);
  Gc(5, 0x01);
  v.Read(0x0050);
  v.Write(0x8050, 0x00);
  EXPECT_EQ(Planes(0x8050), kLatches);
  // The map mask still applies.
  PutPlanes(0x8051, 0x11223344);
  MapMask(0x06);
  v.Write(0x8051, 0x00);
  EXPECT_EQ(Planes(0x8051), 0x11553344u);
}

TEST_F(VideoTest, OffsetsWrapAt64KiB) {
  v.Write(0xFFFF, 0x81);
  v.Write16(0xFFFF, 0x4221);  // low byte at FFFFh, high byte at 0000h
  EXPECT_EQ(v.PlaneByte(0, 0xFFFF), 0x21);
  EXPECT_EQ(v.PlaneByte(3, 0x0000), 0x42);
  EXPECT_EQ(v.Read16(0xFFFF), 0x4221);
  EXPECT_EQ(v.Latches(), 0x42424242u);  // the second byte's
}

TEST_F(VideoTest, PageOneStartsAtOffset8000h) {
  v.SetPixel(1, 0, 0, 0x9);
  v.SetPixel(1, 639, 349, 0x6);
  EXPECT_EQ(Planes(0x8000), 0x80000080u);
  EXPECT_EQ(Planes(0x8000 + 349 * 80 + 79), 0x00010100u);
  EXPECT_EQ(v.Pixel(1, 0, 0), 9);
  EXPECT_EQ(v.Pixel(1, 639, 349), 6);
  EXPECT_EQ(v.Pixel(0, 0, 0), 0);
  // Off the screen: nothing written, 0 read.
  v.SetPixel(0, 640, 0, 15);
  v.SetPixel(0, -1, 5, 15);
  v.SetPixel(0, 3, 350, 15);
  EXPECT_EQ(v.Pixel(0, 640, 0), 0);
  EXPECT_EQ(Planes(80), 0u);
  EXPECT_EQ(Planes(350 * 80), 0u);
}

TEST_F(VideoTest, ComposeShowsTheSelectedPageAsIndexesAndRgb) {
  for (int y = 0; y < Video::kHeight; ++y)
    for (int x = 0; x < Video::kWidth; ++x) {
      v.SetPixel(0, x, y, uint8_t((x + 3 * y) & 15));
      v.SetPixel(1, x, y, uint8_t((x ^ y) & 15));
    }
  v.SetPaletteRegister(2, 0x3C);  // light red in place of green
  std::vector<uint8_t> indexes(Video::kWidth * Video::kHeight);
  std::vector<uint32_t> rgb(indexes.size());
  const auto palette = v.PaletteRgb();
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    v.SetDisplayPage(page);
    v.ComposeIndexes(indexes);
    v.ComposeRgb(rgb);
    int bad = 0;
    for (int y = 0; y < Video::kHeight; ++y)
      for (int x = 0; x < Video::kWidth; ++x) {
        const uint8_t want = page ? (x ^ y) & 15 : (x + 3 * y) & 15;
        const size_t i = size_t(y) * Video::kWidth + x;
        if ((indexes[i] != want || rgb[i] != palette[want]) && bad++ < 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") index " << int(indexes[i]) << " want " << int(want);
      }
    EXPECT_EQ(bad, 0);
  }
  EXPECT_EQ(palette[2], 0xFF5555u);
  EXPECT_EQ(palette[6], 0xAA5500u);
}

TEST_F(VideoTest, ComposeLeavesARowItCannotHoldAlone) {
  std::vector<uint8_t> small(Video::kWidth + 5, 0xEE);
  v.SetPixel(0, 0, 1, 3);
  v.ComposeIndexes(small);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(small[Video::kWidth], 0xEE);
  std::vector<uint32_t> none(10, 7);
  v.ComposeRgb(none);
  EXPECT_EQ(none[0], 7u);
}

TEST(VideoPalette, EgaColourValuesToRgb) {
  struct Case {
    uint8_t value;
    uint32_t rgb;
  } cases[] = {{0x00, 0x000000}, {0x01, 0x0000AA}, {0x02, 0x00AA00}, {0x04, 0xAA0000}, {0x07, 0xAAAAAA},
               {0x08, 0x000055}, {0x10, 0x005500}, {0x20, 0x550000}, {0x14, 0xAA5500}, {0x38, 0x555555},
               {0x3C, 0xFF5555}, {0x3E, 0xFFFF55}, {0x3F, 0xFFFFFF}, {0x2A, 0x55AA55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.value));
    EXPECT_EQ(EgaColourToRgb(c.value), c.rgb);
  }
}

TEST_F(VideoTest, AttributePortTakesIndexThenData) {
  EXPECT_EQ(v.PaletteRegister(6), 0x14);
  v.In(0x3DA);
  v.Out(0x3C0, 0x05);  // index 5, CPU owns the palette: screen shows overscan
  EXPECT_FALSE(v.PaletteAddressSource());
  EXPECT_EQ(v.PaletteRgb()[15], 0u);
  v.Out(0x3C0, 0xFF);  // data: 6 bits kept
  EXPECT_EQ(v.PaletteRegister(5), 0x3F);
  v.Out(0x3C0, 0x07);  // flip-flop back at index
  v.Out(0x3C0, 0x01);
  EXPECT_EQ(v.PaletteRegister(7), 0x01);
  // A read of 3DAh between index and data starts over at the index.
  v.Out(0x3C0, 0x03);
  v.In(0x3DA);
  v.Out(0x3C0, 0x04);
  v.Out(0x3C0, 0x2A);
  EXPECT_EQ(v.PaletteRegister(3), 0x03);
  EXPECT_EQ(v.PaletteRegister(4), 0x2A);
  v.Out(0x3C0, 0x20);  // address source back to the display
  EXPECT_TRUE(v.PaletteAddressSource());
  EXPECT_EQ(v.PaletteRgb()[4], EgaColourToRgb(0x2A));
  // Colour plane enable masks the pixel value before the palette.
  v.In(0x3DA);
  v.Out(0x3C0, 0x32);
  v.Out(0x3C0, 0x07);
  EXPECT_EQ(v.PaletteRgb()[15], EgaColourToRgb(0x01));  // 15 & 7 = 7
  v.RestoreDefaultPalette();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(v.PaletteRegister(i), kDefaultEgaPalette[i]);
  EXPECT_EQ(v.PaletteRgb()[15], 0xFFFFFFu);
}

TEST_F(VideoTest, ModeSetClearsMemoryAndResetsRegistersAndPalette) {
  PutPlanes(0x9000, 0xFFFFFFFF);
  for (uint8_t i = 0; i < 9; ++i) Gc(i, 0x02);
  MapMask(0x01);
  v.SetPaletteRegister(1, 0x3F);
  v.SetDisplayPage(1);
  v.Read(0x9000);
  v.SetMode(0x10);
  EXPECT_EQ(Planes(0x9000), 0u);
  EXPECT_EQ(v.Latches(), 0u);
  EXPECT_EQ(v.DisplayPage(), 0);
  EXPECT_EQ(v.PaletteRegister(1), 0x01);
  const GraphicsRegs& gc = v.Graphics();
  EXPECT_EQ(gc.set_reset | gc.enable_set_reset | gc.colour_compare | gc.data_rotate | gc.read_map | gc.mode, 0);
  EXPECT_EQ(gc.colour_dont_care, 0x0F);
  EXPECT_EQ(gc.bit_mask, 0xFF);
  EXPECT_EQ(v.Sequencer().map_mask, 0x0F);
  EXPECT_FALSE(v.IsText());
  v.SetMode(0x03);
  EXPECT_TRUE(v.IsText());
  EXPECT_EQ(v.TextChar(24, 79), ' ');
  EXPECT_EQ(v.TextAttr(24, 79), 0x07);
}

TEST_F(VideoTest, GenerationFollowsWhatTheScreenShows) {
  struct Step {
    const char* label;
    std::function<void()> act;
    bool bumps;
  } steps[] = {
      {"write to shown page", [&] { v.Write(0x0000, 0xFF); }, true},
      {"same value again", [&] { v.Write(0x0000, 0xFF); }, false},
      {"below the shown rows", [&] { v.Write(80 * 350, 0xFF); }, false},
      {"hidden page", [&] { v.SetPixel(1, 5, 5, 3); }, false},
      {"show page 1", [&] { v.SetDisplayPage(1); }, true},
      {"page 1 is shown now", [&] { v.SetPixel(1, 6, 5, 3); }, true},
      {"page 0 is hidden now", [&] { v.SetPlaneByte(2, 7, 0x55); }, false},
      {"no page 2", [&] { v.SetDisplayPage(2); }, false},
      {"register write", [&] { Gc(8, 0x0F); }, false},
      {"palette", [&] { v.SetPaletteRegister(3, 0x11); }, true},
      {"attribute data", [&] { v.Out(0x3C0, 0x21), v.Out(0x3C0, 0x05); }, true},
      {"mode", [&] { v.SetMode(0x03); }, true},
      {"text cell", [&] { v.SetTextCell(0, 0, 'A', 0x1E); }, true},
      {"planes in text mode", [&] { v.Write(0x0000, 0x12); }, false},
  };
  v.In(0x3DA);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    const uint64_t before = v.Generation();
    s.act();
    EXPECT_EQ(v.Generation() != before, s.bumps);
  }
}

// Text mode, by cell colours only: character 0 has no pixels set in any
// code page 437 font, so its cell shows the background.
class VideoTextTest : public VideoTest {
 protected:
  VideoTextTest() { v.SetMode(0x03); }
  uint8_t At(const std::vector<uint8_t>& px, int x, int y) const { return px[size_t(y) * Video::kWidth + x]; }
  std::vector<uint8_t> Compose() const {
    std::vector<uint8_t> px(Video::kWidth * Video::kHeight);
    v.ComposeIndexes(px);
    return px;
  }
};

TEST_F(VideoTextTest, CellsTakeTheirAttributeColours) {
  v.SetCursorVisible(false);
  struct Case {
    const char* label;
    int row, col;
    uint8_t attr, shown;
  } cases[] = {
      {"blue on red", 0, 0, 0x41, 4},
      {"blink bit shows steady, background 3 bits", 10, 40, 0xC2, 4},
      {"last cell", 24, 79, 0x70, 7},
  };
  for (const auto& c : cases) v.SetTextCell(c.row, c.col, 0x00, c.attr);
  const auto px = Compose();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(v.TextAttr(c.row, c.col), c.attr);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(At(px, c.col * 8 + x, c.row * 14 + y), c.shown) << x << "," << y;
  }
  EXPECT_EQ(At(px, 8, 0), 0);  // the cleared cell next door: ' ' on black
  // With blink off in the mode control register, bit 7 brightens the background.
  v.In(0x3DA);
  v.Out(0x3C0, 0x30);
  v.Out(0x3C0, 0x00);
  EXPECT_EQ(At(Compose(), 40 * 8, 10 * 14), 12);
  // Cells outside the screen are not there.
  v.SetTextCell(25, 0, 'X', 0x1F);
  EXPECT_EQ(v.TextChar(25, 0), 0);
  EXPECT_EQ(v.TextChar(-1, 3), 0);
}

TEST_F(VideoTextTest, CursorIsAnUnderlineInTheForegroundColour) {
  v.SetTextCell(3, 5, 0x00, 0x1E);
  v.SetCursor(3, 5);
  auto px = Compose();
  for (int y = 0; y < 14; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(At(px, 5 * 8 + 2, 3 * 14 + y), y >= 12 ? 14 : 1);
  }
  v.SetCursorVisible(false);
  EXPECT_EQ(At(Compose(), 5 * 8 + 2, 3 * 14 + 13), 1);
}

TEST_F(VideoTextTest, RgbGoesThroughThePalette) {
  v.SetTextCell(0, 1, 0x00, 0x60);
  v.SetPaletteRegister(6, 0x3E);
  std::vector<uint32_t> rgb(Video::kWidth * Video::kHeight);
  v.ComposeRgb(rgb);
  EXPECT_EQ(rgb[8], 0xFFFF55u);
  EXPECT_EQ(rgb[0], 0u);
}

// Port 3DAh only relays the clock's retrace bit (and resets the attribute
// flip-flop, tested above); when the bit is set, so is display-off.
TEST_F(VideoTest, InputStatusRelaysTheClocksRetraceBit) {
  uint64_t now_us = 0;
  clock.SetTimeSource([&] { return now_us; });
  for (now_us = 0; now_us < 40000; now_us += 250) {
    SCOPED_TRACE(now_us);
    const uint8_t status = v.In(0x3DA);
    EXPECT_EQ((status & 0x08) != 0, clock.InRetrace());
    EXPECT_EQ(status & 0x09, clock.InRetrace() ? 0x09 : 0x00);
  }
}

// The register sequences the toolbox's drawing engines use, end to end.
TEST_F(VideoTest, FillEngineSequenceKeepsPixelsOutsideTheMask) {
  PutPlanes(0x0100, kLatches);
  Gc(0, 0x06);
  Gc(1, 0x0F);
  Gc(3, 0x00);
  Gc(8, 0x3C);
  v.Read(0x0100);
  v.Write(0x0100, 0xFF);
  const uint8_t want[8] = {8, 12, 6, 6, 6, 6, 11, 15};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(v.Pixel(0, 0x100 % 80 * 8 + x, 0x100 / 80), want[x]) << x;
}

TEST_F(VideoTest, XorFrameTwiceLeavesTheScreenAsItWas) {
  PutPlanes(0x0200, kLatches);
  Gc(0, 12);
  Gc(1, 0x0F);
  Gc(3, 0x18);
  for (uint8_t mask : {0x80, 0x01, 0xFF}) {
    Gc(8, mask);
    v.Read(0x0200);
    v.Write(0x0200, 0xFF);
  }
  EXPECT_NE(Planes(0x0200), kLatches);
  for (uint8_t mask : {0xFF, 0x01, 0x80}) {
    Gc(8, mask);
    v.Read(0x0200);
    v.Write(0x0200, 0xFF);
  }
  EXPECT_EQ(Planes(0x0200), kLatches);
}

// Scroll edge copy and save block: each plane read through read map select,
// written back plane by plane under the map mask and an edge bit mask.
TEST_F(VideoTest, PlaneByPlaneEdgeCopy) {
  PutPlanes(0x0300, kLatches);    // source
  PutPlanes(0x0350, 0xA1B2C3D4);  // destination
  Gc(8, 0xF0);
  uint8_t plane_bytes[4];
  for (uint8_t p = 0; p < 4; ++p) {
    Gc(4, p);
    plane_bytes[p] = v.Read(0x0300);
  }
  v.Read(0x0350);
  for (uint8_t p = 0; p < 4; ++p) {
    MapMask(uint8_t(1 << p));
    v.Write(0x0350, plane_bytes[p]);
  }
  EXPECT_EQ(Planes(0x0350), 0xF1523304u);  // left nibble from the source
}

// The picture engines: read mode 1 with colour don't care 0, set/reset off,
// one plane at a time; an edge byte is read first to load the latches.
TEST_F(VideoTest, PictureRowWrittenPlaneByPlane) {
  PutPlanes(0x0400, 0xFFFFFFFF);
  Gc(5, 0x08);
  Gc(7, 0x00);
  Gc(1, 0x00);
  Gc(3, 0x00);
  Gc(8, 0x0F);
  EXPECT_EQ(v.Read(0x0400), 0xFF);
  const uint8_t row[4] = {0x01, 0x02, 0x04, 0x08};
  for (int p = 0; p < 4; ++p) {
    MapMask(uint8_t(1 << p));
    v.Write(0x0400, row[p]);
  }
  EXPECT_EQ(Planes(0x0400), 0xF8F4F2F1u);
}

// A string of writes does what its bytes written one by one do: planes,
// latches and the shown-page changes, for register states of the drawing
// engines and others, across the end of the window and the shown page.
TEST(VideoStrings, WriteBytesIsWriteByteAfterByte) {
  struct Case {
    const char* label;
    uint8_t mode, rotate, set_reset, enable, bit_mask, map_mask;
    uint16_t offset;
  } cases[] = {
      {"the engines' rows: mode 0, replace, one plane", 0x00, 0x00, 0, 0x0, 0xFF, 0x01, 80},
      {"under a bit mask, two planes", 0x08, 0x00, 0, 0x0, 0x3C, 0x06, 400},
      {"set/reset on two planes, XOR", 0x00, 0x18, 0x5, 0x3, 0xFF, 0x0F, 1000},
      {"rotated, AND", 0x00, 0x0B, 0, 0x0, 0xF0, 0x0F, 2000},
      {"write mode 1", 0x01, 0x00, 0, 0x0, 0xFF, 0x0F, 3000},
      {"write mode 2, OR", 0x02, 0x10, 0, 0x0, 0x81, 0x0B, 4000},
      {"write mode 3", 0x03, 0x02, 0x9, 0x0, 0xFF, 0x0F, 5000},
      {"past the shown rows", 0x00, 0x00, 0, 0x0, 0xFF, 0x0F, 80 * 350 - 20},
      {"wrapping at 64 KiB", 0x00, 0x00, 0, 0x0, 0xFF, 0x0F, 0xFFF0},
  };
  std::vector<uint8_t> bytes(60);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
  bytes[7] = bytes[8];  // a byte that changes nothing the second time
  Memory mem;
  Clock clock{mem};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto one = std::make_unique<Video>(clock), string = std::make_unique<Video>(clock);
    for (Video* v : {one.get(), string.get()}) {
      v->SetMode(0x10);
      for (uint16_t at = 0; at < 200; ++at) v->SetPlaneByte(at % 4, uint16_t(c.offset + at), uint8_t(at * 13));
      v->OutW(0x3CE, uint16_t(0x05 | c.mode << 8));
      v->OutW(0x3CE, uint16_t(0x03 | c.rotate << 8));
      v->OutW(0x3CE, uint16_t(0x00 | c.set_reset << 8));
      v->OutW(0x3CE, uint16_t(0x01 | c.enable << 8));
      v->OutW(0x3CE, uint16_t(0x08 | c.bit_mask << 8));
      v->OutW(0x3C4, uint16_t(0x02 | c.map_mask << 8));
      v->Read(uint16_t(c.offset + 3));  // latches from the planes
    }
    const uint64_t one_before = one->Generation(), string_before = string->Generation();
    for (size_t i = 0; i < bytes.size(); ++i) one->Write(uint16_t(c.offset + i), bytes[i]);
    string->WriteBytes(c.offset, bytes);
    for (uint16_t at = uint16_t(c.offset - 4); at != uint16_t(c.offset + bytes.size() + 4); ++at)
      for (int p = 0; p < 4; ++p) ASSERT_EQ(string->PlaneByte(p, at), one->PlaneByte(p, at)) << at << " plane " << p;
    EXPECT_EQ(string->Latches(), one->Latches());
    EXPECT_EQ(string->Generation() - string_before, one->Generation() - one_before);
  }
}

}  // namespace
}  // namespace qvx
