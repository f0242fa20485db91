// The directory listing of pointer files, the load of a chosen entry, and
// the installed pointer files and font file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "arrowkit_rig.h"
#include "platform/fonts/fonts.h"
#include "platform/frontend/shown_picture.h"
#include "pointer_editor/pointer_editor.h"
#include "toolbox/font_file.h"
#include "toolbox/pointer.h"
#include "toolbox/pointer_file.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// A machine in graphics over a scratch folder, with the pointer editor's state.
class Folder : public test::ArrowkitRoutines {
 protected:
  void SetUp() override { Start(); }
};

TEST(DirList, EntryTable) {
  struct Case {
    const char* label;
    std::string line, entry;
  } cases[] = {
      {"empty line", "", ""},
      {"heading", " Volume in drive C has no label", ""},
      {"total", "        2 file(s)            136 bytes", ""},
      {"directory", "SUB      PTR <DIR>         06-15-94  10:00a", ""},
      // A file: name, extension, size and date whole, in the file list's columns.
      {"a file", "FINGER01 PTR            68 06-15-94  10:00a", "FINGER01 PTR       68  06-15-94"},
      {"thousands separators", "BIG      PTR         1,138 12-25-04  11:59p", "BIG      PTR     1138  12-25-04"},
      {"no extension", "README                 68 06-15-94  10:00a", "README             68  06-15-94"},
      {"a size that leaves the date no room", "HUGE     PTR    12,345,678 06-15-94  10:00a", "HUGE     PTR  12345678"},
      // Another shape: what fits of it in whole words, the name always.
      {"words cut at the last whole one", "ABCDEFGH holds a pointer drawn for the board", "ABCDEFGH holds a pointer drawn"},
      {"a word that ends at the edge", "ABCDEFGH holds a pointer drawn. More", "ABCDEFGH holds a pointer drawn."},
      {"nothing whole but the name", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH", "ABCDEFGH"},
      {"no date", "FINGER01 PTR            68", "FINGER01 PTR            68"},
      {"short line padded", "AB", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string want = c.entry;
    if (!want.empty()) want += std::string(31 - want.size(), ' ') + "00000000";
    EXPECT_EQ(DirListEntry(c.line), want);
  }
}

TEST_F(Folder, ListsThePointerFilesOnly) {
  Write("FINGER01.PTR", std::string(68, 'x'));
  Write("AB.PTR", std::string(68, 'y'));
  Write("NOTES.TXT", "z");
  fs::create_directory(dir_ / "SUB.PTR");
  DIRLIST(t(), "*.PTR");
  const std::string list = ReadFile(dir_ / "NEWTEMP.$$$");
  ASSERT_EQ(list.size(), 3u * 41);
  EXPECT_EQ(list.substr(0, 41), "0000000301" + std::string(29, ' ') + "\r\n");
  EXPECT_EQ(list.substr(41, 9), "AB       ");
  EXPECT_EQ(list.substr(41 + 31, 10), "00000000\r\n");
  EXPECT_EQ(list.substr(82, 23), "FINGER01 PTR       68  ");
  EXPECT_EQ(list.substr(82 + 25, 1) + list.substr(82 + 28, 1), "--") << "the date whole";
  EXPECT_FALSE(fs::exists(dir_ / "TEMPLIST.$$$"));
  EXPECT_EQ(t().pointer.mode, 3);  // the busy pointer stays

  // A second listing replaces both files whole; none that matches: the header only.
  DIRLIST(t(), "*.ICO");
  EXPECT_EQ(ReadFile(dir_ / "NEWTEMP.$$$"), "0000000101" + std::string(29, ' ') + "\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "TEMPLIST.$$$"));
}

TEST_F(Folder, ChosenFileThatIsGoneOrDamagedLeavesThePointer) {
  Write("SHORT.PTR", std::string(30, '\x01'));
  PointerEditor& e = kit_->e;
  e.image = NewPointerImage();
  e.image[0] = '0';
  e.hot_x = 4, e.hot_y = 5;
  const std::string image = e.image;
  for (const char* entry : {"GONE     PTR            68 06-1", "SHORT    PTR            30 06-1"}) {
    SCOPED_TRACE(entry);
    const int beeps = m().sound.BeepCount();
    LoadChosen(e, entry);
    EXPECT_EQ(m().sound.BeepCount(), beeps + 1);
    EXPECT_EQ(e.image, image);
    EXPECT_EQ(e.hot_x, 4);
    EXPECT_EQ(e.hot_y, 5);
  }
  EXPECT_FALSE(fs::exists(dir_ / "GONE.PTR"));  // no empty file made
  EXPECT_EQ(ReadFile(dir_ / "SHORT.PTR").size(), 30u);
  EXPECT_EQ(m().video.Pixel(0, 250, 130), 0);  // the notice is gone again: the screen as it was
}

TEST_F(Folder, LoadedHotSpotOffTheGridDrawsNoMark) {
  for (int hot : {0, 17, 255}) {
    SCOPED_TRACE(hot);
    std::string block = {char(hot), char(hot)};
    block += std::string(32, '\xFF') + std::string(32, '\0');  // every cell transparent
    Write("OFF.PTR", PointerFileRecord(block));
    m().gfx.Cls();
    LoadChosen(kit_->e, "OFF");
    EXPECT_EQ(kit_->e.hot_x, hot);
    int marks = 0;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) marks += m().video.Pixel(0, x, y) == 3;
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(m().video.Pixel(0, 123, 93), 7);  // the cells were drawn
  }
}

TEST(InstalledData, FontFileIsTheBiosSet) {
  const std::string font = ReadFile(fs::path(QVX_SUITE_DATA_DIR) / "stdfont.req");
  ASSERT_EQ(font.size(), kFontFileBytes);
  EXPECT_EQ(font, std::string(reinterpret_cast<const char*>(kBiosFont8x8), 2048));
}

// The installed pointers as their text pictures draw them ('.' transparent,
// '#' black, 'o' white), and as the driver shows them once loaded.
TEST(InstalledData, PointerFilesHaveTheirLayout) {
  struct Case {
    const char* file;
    int hx, hy;
    const char* row0;
    const char* row9;
  } cases[] = {
      {"finger01.ptr", 5, 0, ".....##.........", "#ooo#oooooooooo#"},
      {"arrow001.ptr", 0, 0, "#...............", "#oooooooo#......"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadFile(fs::path(QVX_SUITE_DATA_DIR) / c.file);
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(uint8_t(bytes[0]), c.hx);
    EXPECT_EQ(uint8_t(bytes[1]), c.hy);
    EXPECT_EQ(bytes.substr(66), "\r\n");
    auto word = [&](int i) { return uint16_t(uint8_t(bytes[size_t(2 + 2 * i)]) | uint8_t(bytes[size_t(3 + 2 * i)]) << 8); };
    for (auto [row, picture] : {std::pair{0, c.row0}, std::pair{9, c.row9}})
      for (int col = 0; col < 16; ++col) {
        const bool screen = word(row) >> (15 - col) & 1, cursor = word(16 + row) >> (15 - col) & 1;
        const char want = picture[col];
        EXPECT_EQ(screen, want == '.') << row << "," << col;
        EXPECT_EQ(cursor, want == 'o') << row << "," << col;
      }
  }
}

TEST_F(Folder, InstalledPointersDrawnByTheDriver) {
  Install({"finger01.ptr", "arrow001.ptr"});
  Toolbox demo(m(), Variant::kDemo);
  for (const char* name : {"finger01.ptr", "arrow001.ptr"}) {
    SCOPED_TRACE(name);
    std::string block;
    ASSERT_TRUE(LOADPTR(demo, name, block));
    m().mouse.HostMove(100, 100);
    ShownPicture shown;
    shown.Compose(m().video, m().mouse);
    // Over the black screen: the white pixels of the picture show, the rest stays black.
    const std::string image = PointerImageOfBlock(block);
    const int hx = uint8_t(block[0]), hy = uint8_t(block[1]);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        const bool white = image[size_t(256 + 16 * r + c)] == '1';
        EXPECT_EQ(shown.Indexes()[size_t(640 * (100 - hy + r) + 100 - hx + c)], white ? 15 : 0) << r << "," << c;
      }
  }
}

}  // namespace
}  // namespace qvx
