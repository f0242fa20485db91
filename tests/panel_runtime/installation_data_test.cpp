// The installation's sparkle images and icons, as the build
// wrote them from their text pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "panel_runtime/lookup_list.h"
#include "panel_runtime/render.h"
#include "runtime_rig.h"
#include "toolbox/filelist.h"
#include "toolbox/picklist.h"
#include "toolbox/sparkle.h"

namespace qvx {
namespace {

std::string Installed(const std::string& name) { return test::ReadFile(std::string(QVX_SUITE_DATA_DIR) + "/" + name); }

TEST(InstallationData, SparkleImagesAre22By52GetBlocks) {
  for (const char* name : {"twincap2.req", "twincap4.req"}) {
    SCOPED_TRACE(name);
    const std::string file = Installed(name);
    ASSERT_FALSE(file.empty());
    test::RuntimeRig r;
    r.Write(name, file);
    SparkleImage image;
    ASSERT_TRUE(LoadSparkleFile(r.t(), name, image));
    EXPECT_EQ(image[0], 22) << "width word";
    EXPECT_EQ(image[1], 52) << "height word";
    for (int w = 314; w < kSparkleWords; ++w) EXPECT_EQ(image[size_t(w)], 0) << "past the block, word " << w;
    // OR-ed onto black at a sparkler, the star's core sits on the point.
    r.m().gfx.Put(320 - kSparkleLeft, 200 - kSparkleUp, image, PutAction::kOr);
    EXPECT_EQ(r.Px(320, 200), 15);
    EXPECT_EQ(r.Px(320 - kSparkleLeft, 200 - kSparkleUp), 0) << "the corners stay clear";
  }
}

TEST(InstallationData, IconsAreIconFiles) {
  // The exit screen's icons sit on its dark grey sky (8), the menu bar
  // editor's arrows on its dialog's light blue (9).
  struct Case {
    const char* name;
    int corner;
  } cases[] = {{"KWZICON1.ICO", 8}, {"KWZICON2.ICO", 8}, {"KWZICON3.ICO", 8}, {"HELPLEFT.ICO", 9}, {"HELPRITE.ICO", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string f = Installed(c.name);
    ASSERT_EQ(f.size(), 1138u);
    EXPECT_EQ(uint8_t(f[0]), 0xFD);
    EXPECT_EQ(f.substr(5, 6), std::string("\x6B\x04\x32\x00\x28\x00", 6));
    // The top-left pixel: the first bit of each plane's first row.
    for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(uint8_t(f[11 + 7 * plane]) >> 7, (c.corner >> plane) & 1);
  }
}

TEST(InstallationData, TheSampleLookUpListAndItsIndexLists) {
  test::RuntimeRig r;
  for (const char* name : {"CITIES.PAN", "CITIES1.IDX", "CITIES2.IDX"}) r.Write(name, Installed(name));
  LookupTable table;
  ASSERT_EQ(LoadLookupList(r.t(), "CITIES.PAN", table), 0);
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.KeyNumber("CITY", 0), 1);
  EXPECT_EQ(table.KeyNumber("ZIP", 0), 2);
  struct Case {
    int16_t key;
    const char* first_row;
  } cases[] = {{1, "Albany         NY12207"}, {2, "Boston         MA02101"}};
  for (const Case& c : cases) {
    ListReader list(r.t());
    ASSERT_EQ(list.Open(IndexListName("CITIES", c.key) + ".IDX"), ListFault::kNone);
    EXPECT_EQ(list.Width(), 22);
    EXPECT_EQ(list.Entries(), 16);
    const std::string row = list.Entry(0).substr(0, 22);
    EXPECT_EQ(row, c.first_row);
    EXPECT_EQ(table.Part("STATE", row).size(), 2u);
  }
}

TEST(InstallationData, TheSampleHelpFileShowsInTheHelpList) {
  test::RuntimeRig r;
  const std::string help = Installed("SAMPLE.HLP");
  ASSERT_FALSE(help.empty());
  EXPECT_NE(help.find("\r\n"), std::string::npos);
  r.Write("SAMPLE.HLP", help);
  ASSERT_TRUE(WriteHelpList(r.t(), "SAMPLE"));
  ListReader list(r.t());
  ASSERT_EQ(list.Open("SAMPLE.TMP"), ListFault::kNone);
  EXPECT_GT(list.Entries(), 10);
  for (int32_t i = 0; i < list.Entries(); ++i) EXPECT_NE(list.Entry(i)[0], '\0');
}

// What the texts a user reads say the programs do: a function key leaves a
// test-run field as Enter does (the look-up list comes on entering an empty
// field), and no database stands behind the test run's record commands.
TEST(InstallationData, TextsSayWhatTheProgramsDo) {
  const std::string readme =
      test::ReadFile((std::filesystem::path(__FILE__).parent_path() / "../../README.md").string());
  struct Case {
    const char* text;
    std::string content;
    const char* says;
    const char* not_says;
  } cases[] = {
      {"SAMPLE.HLP", Installed("SAMPLE.HLP"), " F1 to F12          as Enter\r\n", " F1                 the field's look-up"},
      {"SAMPLE.HLP", Installed("SAMPLE.HLP"), "list when it is entered empty.", "list, if it has one"},
      {"README.md", readme, "No database stands behind the test run", "prepare their records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_FALSE(c.content.empty());
    EXPECT_NE(c.content.find(c.says), std::string::npos) << c.says;
    EXPECT_EQ(c.content.find(c.not_says), std::string::npos) << c.not_says;
  }
}

}  // namespace
}  // namespace qvx
