// The Import menu, chosen from the menu bar and driven by scripted mouse
// and keys: the installed requesters, the installation's pictures, icon and
// tune, the element lines kept and the pictures on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_runtime/element_lines.h"
#include "platform/frontend/png.h"
#include "tests/support/rig.h"
#include "tests/support/screen.h"
#include "toolbox/buttons.h"
#include "toolbox/mod/interface.h"
#include "toolbox/picture/gif.h"
#include "toolbox/picture/pcx.h"

namespace qvx {
namespace {

using namespace test;

// The Import menu's items, and what its requesters hold.
constexpr int kPcx = 1, kGif = 2, kIco = 3, kMod = 5;
std::string Open(int item) { return Pick(kImport, item) + "wait 60\n"; }
// "pcxovlay" and "gifovlay": switch 1 whole work area, 2 chosen rectangle.
std::string PictureSwitch(int n) { return Click(At(191, 97 + 16 * (n - 1)), 10); }
const std::string kImportButton = Click(At(245, 149), 40);
// "audiodef": switches once, loop, stop; "iconpanl": its Place button.
std::string TuneSwitch(int n) { return Click(At(210, 119 + 16 * (n - 1)), 10); }
const std::string kAcceptTune = Click(At(264, 187), 40);
const std::string kPlaceIcon = Click(At(296, 143), 40);
// The file-not-found notice's one button.
const std::string kContinue = Click(At(320, 202), 60);

const std::string kAway = "move 300 300\nwait 20\n";

// A PCX of 1,200 by 20 pixels in colour 9, wider than any origin's columns.
std::vector<uint8_t> WidePcx() {
  std::vector<uint8_t> f(128, 0);
  f[0] = 0x0A;
  f[8] = uint8_t(1199 & 0xFF), f[9] = uint8_t(1199 >> 8);
  f[10] = 19;
  f[66] = 150;  // bytes a plane line
  for (int row = 0; row < 20; ++row)
    for (int plane = 0; plane < 4; ++plane) {
      const uint8_t byte = (9 >> plane & 1) ? 0xFF : 0x00;
      for (int run : {63, 63, 24}) f.insert(f.end(), {uint8_t(0xC0 | run), byte});
    }
  return f;
}

class Imports : public test::EditorRun {
 protected:
  void SetUp() override {
    Install({"pcxovlay.REQ", "gifovlay.REQ", "iconpanl.REQ", "audiodef.REQ", "FILENFND.REQ", "savefile.REQ",
             "LOADPANL.REQ", "HARBOUR.PCX", "STARMAP.GIF", "Quorzone.MOD", "KWZICON1.ICO"});
  }

  void ExpectRequesterEmptied(int fields, int switches, int buttons) {
    const PanelRuntime& rt = editor().rt;
    for (int i = 1; i <= fields; ++i) EXPECT_EQ(rt.req_fields[size_t(i)] + rt.field_values[size_t(i)], "") << i;
    for (int i = 1; i <= switches; ++i) EXPECT_EQ(rt.req_switches[size_t(i)] + std::to_string(rt.switch_states[size_t(i)]), "0") << i;
    for (int i = 1; i <= buttons; ++i) EXPECT_EQ(rt.req_buttons[size_t(i)], "") << i;
  }

  // The picture that the engine draws by itself, on a bare screen, against
  // the editor's pages 0 and 1 inside the window.
  // `shown`: the part of the window the image covers, when it does not cover it all.
  void ExpectPicture(const std::string& file, std::array<int16_t, 7> v, bool gif, test::Area shown = {}) {
    test::RigSetup s = test::Rig::Setup(Variant::kPanelEditor);
    s.scratch = true;
    test::Rig direct(s);
    direct.dir().Write(file, Read(file));
    std::string name = file;
    name += '\0';
    if (gif) {
      ASSERT_EQ(GIFVIEW(direct.t(), name, v[4], v[5], v[0], v[1], v[2], v[3], 0), 0);
    } else {
      int16_t mode = 0;
      PCXVIEW(direct.t(), name, v[0], v[1], v[2], v[3], v[4], v[5], mode);
      ASSERT_EQ(mode, 0);
    }
    const test::Area window = shown.right < 639 ? shown : test::Area{v[0], v[1], v[2], v[3]};
    for (int page : {0, 1})
      EXPECT_EQ(test::FirstDifference(test::Page(run_.machine->video, page), test::Page(direct.m().video), window), "")
          << "page " << page;
  }
};

TEST_F(Imports, PcxOverTheWholeWorkAreaShrinksToTheImage) {
  Run(Open(kPcx) + Type("HARBOUR", kTypeAfter) + PictureSwitch(1) + kImportButton + kAway);
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_EQ(Count(), 2);
  // 320 by 200 at the work area's corner: the engine's window and origin.
  EXPECT_EQ(Line(1), "09HARBOUR 006035325234+006+0353");
  ExpectPicture("HARBOUR.PCX", {6, 35, 325, 234, 6, 35, 0}, false);
  EXPECT_EQ(Px(400, 100), 8) << "the work area beside the picture";
  ExpectRequesterEmptied(14, 14, 8);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(Imports, PcxInAChosenRectangleKeepsWhereThePanStopped) {
  // The pan starts with the pointer at the screen's centre: 20 left, 10 up.
  Run(Open(kPcx) + Type("HARBOUR", kTypeAfter) + PictureSwitch(2) + kImportButton + Band(100, 100, 200, 160) +
      "move 300 165\nwait 5\ndown L\nwait 5\nup L\nwait 10\n" + kAway);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), "09HARBOUR 100100200160-020-0100");
  ExpectPicture("HARBOUR.PCX", {100, 100, 200, 160, -20, -10, 0}, false);
  EXPECT_EQ(Px(99, 130), 8);
  EXPECT_EQ(Px(201, 130), 8);
}

TEST_F(Imports, EscapeInTheRubberBandLeavesThePanelUnchanged) {
  for (int item : {kPcx, kGif}) {
    SCOPED_TRACE(item == kPcx ? "PCX" : "GIF");
    Run(Open(item) + Type(item == kPcx ? "HARBOUR" : "STARMAP", kTypeAfter) + PictureSwitch(2) + kImportButton +
        "move 99 99\nwait 2\ndown L\nwait 2\nmove 100 100\nwait 2\nmove 200 160\nwait 2\nkey ESC\nwait 5\n"
        "up L\nwait 5\n" +
        kAway);
    EXPECT_EQ(Count(), 1);
    for (int page : {0, 1}) {
      EXPECT_EQ(Px(150, 130, page), 8);
      EXPECT_EQ(Px(100, 130, page), 8) << "no frame left behind";
    }
  }
}

TEST_F(Imports, GifOverTheWholeWorkAreaKeepsTheWorkArea) {
  Run(Open(kGif) + Type("STARMAP", kTypeAfter) + PictureSwitch(1) + kImportButton + kAway);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), "10STARMAP 006035634341+000+0350");
  ExpectPicture("STARMAP.GIF", {6, 35, 634, 341, 0, 35, 0}, true, {6, 35, 359, 274});
  EXPECT_EQ(Px(360, 150), 8) << "the work area beside the picture";
  ExpectRequesterEmptied(14, 14, 8);
}

// Dragged 12 left and 5 up from the band's bottom-right corner: the image
// starts 12 left of and 5 above the box's top-left corner, at x 6 - 12.
TEST_F(Imports, GifDraggedOutOfItsBoxStoresANegativeOrigin) {
  Run(Open(kGif) + Type("STARMAP", kTypeAfter) + PictureSwitch(2) + kImportButton + Band(6, 100, 206, 200) +
      "move 200 198\nwait 5\nmove 194 195\nwait 5\ndown L\nwait 5\nup L\nwait 10\n" + kAway);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), "10STARMAP 006100206200-006+0950");
  ExpectPicture("STARMAP.GIF", {6, 100, 206, 200, -6, 95, 0}, true);
  EXPECT_EQ(Px(207, 150), 8);
}

TEST_F(Imports, MissingFilesBringTheNoticeThenTheRequesterAgain) {
  Write("EMPTY.GIF", "");
  struct Case {
    const char* label;
    int item;
    std::string missing, found;
    std::string line;  // the first 10 columns of what is kept in the end
  } cases[] = {
      {"no such picture", kPcx, Type("NOSUCH", kTypeAfter) + PictureSwitch(1),
       Type("HARBOUR", kTypeAfter) + PictureSwitch(1), "09HARBOUR "},
      {"an empty file", kGif, Type("EMPTY", kTypeAfter) + PictureSwitch(1),
       Type("STARMAP", kTypeAfter) + PictureSwitch(1), "10STARMAP "},
      {"no name", kPcx, PictureSwitch(1), Type("HARBOUR", kTypeAfter) + PictureSwitch(1), "09HARBOUR "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(Open(c.item) + c.missing + kImportButton + "wait 40\nshot notice.png\n" + kContinue + c.found +
        kImportButton + kAway);
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Line(1).substr(0, 10), c.line);
    EXPECT_EQ(Beeps(), 0);
    const PngImage notice = ReadPng(dir_.Path("notice.png"));
    ASSERT_TRUE(notice.error.empty()) << notice.error;
    EXPECT_EQ(notice.At(320, 137), notice.At(172, 137)) << "the notice's title rail";
    EXPECT_NE(notice.At(320, 137), 0x555555u);
  }
  EXPECT_FALSE(Exists("NOSUCH.PCX")) << "the test leaves no empty file behind";
  EXPECT_FALSE(Exists("EMPTY.GIF")) << "an empty file is taken away";
  EXPECT_FALSE(Exists(".PCX"));
}

TEST_F(Imports, CancelledDialogsKeepNothing) {
  const std::string cancel_picture = Click(At(390, 149), 40), cancel_tune = Click(At(407, 187), 40);
  struct Case {
    const char* label;
    std::string script;
  } cases[] = {
      {"PCX Cancel", Open(kPcx) + Type("HARBOUR", kTypeAfter) + PictureSwitch(1) + cancel_picture},
      {"GIF Esc", Open(kGif) + Type("STARMAP", kTypeAfter) + PictureSwitch(1) + "key ESC\nwait 40\n"},
      {"icon close box", Open(kIco) + Type("KWZICON1", kTypeAfter) + Click(At(228, 81), 40)},
      {"tune Cancel", Open(kMod) + Type("QUORZONE", kTypeAfter) + TuneSwitch(2) + cancel_tune},
      {"notice, then Esc", Open(kPcx) + Type("NOSUCH", kTypeAfter) + kImportButton + kContinue + "key ESC\nwait 40\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(c.script + kAway);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(editor().rt.music_name, "");
    EXPECT_EQ(Px(320, 150), 8) << "the dialog is gone";
  }
}

// Refused instead of kept: a file the engine will not read, a name DOS
// will not take, a name or an origin wider than its columns. One beep each,
// nothing kept, the work area as it was.
TEST_F(Imports, RefusalsBeepAndKeepNothing) {
  Write("BAD.PCX", "not a picture");
  Write("BAD.GIF", "GIF89a and no more");
  const std::vector<uint8_t> wide = WidePcx();
  Write("WIDE.PCX", std::string(wide.begin(), wide.end()));
  const std::string pan_left = "move 20 175\nwait 5\n";
  struct Case {
    const char* label;
    std::string script;
    std::string music_name;  // the tune dialog's prefill
  } cases[] = {
      {"PCX the engine refuses", Open(kPcx) + Type("BAD", kTypeAfter) + PictureSwitch(1) + kImportButton, ""},
      {"GIF the decoder refuses", Open(kGif) + Type("BAD", kTypeAfter) + PictureSwitch(1) + kImportButton, ""},
      {"GIF in a box the decoder refuses",
       Open(kGif) + Type("BAD", kTypeAfter) + PictureSwitch(2) + kImportButton + Band(100, 100, 200, 160), ""},
      {"a name DOS refuses", Open(kGif) + Type("A+B", kTypeAfter) + PictureSwitch(1) + kImportButton, ""},
      {"a tune name past 8 columns", Open(kMod) + kAcceptTune, "QUORZONE9"},
      {"an origin past 4 columns",
       Open(kPcx) + Type("WIDE", kTypeAfter) + PictureSwitch(2) + kImportButton + Band(6, 100, 106, 140) + pan_left +
           pan_left + pan_left + pan_left + pan_left + "down L\nwait 5\nup L\nwait 10\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(c.script + kAway, {}, "1", [&](Glyforge& e) {
      e.rt.music_name = c.music_name;
      e.rt.music_flags = {0, 1, 0};
    });
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Beeps(), 1);
    for (int page : {0, 1}) EXPECT_EQ(Px(50, 110, page), 8) << page;
    EXPECT_EQ(editor().rt.music_name, c.music_name);
  }
  EXPECT_FALSE(Exists("A+B.GIF"));
}

// The icon follows the pointer from where the Place button was clicked and
// stays where the left button goes down.
TEST_F(Imports, AnIconGoesWhereItIsPlaced) {
  Run(Open(kIco) + Type("KWZICON1", kTypeAfter) + kPlaceIcon + "move 200 150\nwait 5\ndown L\nwait 5\nup L\nwait 10\n" +
      kAway);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Line(1), "08KWZICON1150200");
  ExpectRequesterEmptied(7, 34, 3);
  test::RigSetup s = test::Rig::Setup(Variant::kPanelEditor);
  s.scratch = true;
  test::Rig direct(s);
  direct.dir().Write("KWZICON1.ICO", Read("KWZICON1.ICO"));
  PUTICON(direct.t(), 200, 150, "KWZICON1");
  for (int page : {0, 1})
    EXPECT_EQ(test::FirstDifference(test::Page(run_.machine->video, page), test::Page(direct.m().video),
                                    {200, 150, 249, 189}),
              "")
        << "page " << page;
}

TEST_F(Imports, TheSecondTuneReplacesTheFirstInPlace) {
  // The first import appends; a picture after it; the second import comes
  // prefilled with the first one's choice, which is changed to play once.
  Run(Open(kMod) + Type("QUORZONE", kTypeAfter) + TuneSwitch(2) + kAcceptTune + kAway + Open(kPcx) +
      Type("HARBOUR", kTypeAfter) + PictureSwitch(1) + kImportButton + kAway + Open(kMod) + "shot prefilled.png\n" +
      TuneSwitch(2) + TuneSwitch(1) + kAcceptTune + kAway);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Line(1), "11QUORZONE100");
  EXPECT_EQ(Line(2).substr(0, 10), "09HARBOUR ");
  const PanelRuntime& rt = editor().rt;
  EXPECT_EQ(rt.music_name, "QUORZONE");
  EXPECT_EQ(rt.music_flags, (std::array<int16_t, 3>{1, 0, 0}));
  ExpectRequesterEmptied(14, 14, 8);
  EXPECT_EQ(MODPLAYQ(editor().t), 0) << "an import does not start the tune";
}

TEST_F(Imports, AStopOnlyDialogStoresNothing) {
  Run(Open(kMod) + Type("QUORZONE", kTypeAfter) + TuneSwitch(3) + kAcceptTune + kAway);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(editor().rt.music_name, "");
  EXPECT_EQ(editor().rt.music_flags, (std::array<int16_t, 3>{0, 0, 0}));
}

// The tune starts when the panel is drawn (Refresh Screen), plays on while
// the pointer is in the work area and stops at the next visit to the bar.
TEST_F(Imports, TheTunePlaysInTheWorkAreaUntilTheMenuBar) {
  const std::string play = Open(kMod) + Type("QUORZONE", kTypeAfter) + TuneSwitch(2) + kAcceptTune + kAway +
                           Pick(kEdit, 5) + "move 300 300\nsleep 2000\n";
  for (bool visit : {false, true}) {
    SCOPED_TRACE(visit ? "then the menu bar" : "in the work area");
    MachineConfig config;
    config.sound.wav_path = dir_.Path("tune.wav");
    Run(play + (visit ? "move 300 23\nwait 40\nmove 300 300\nsleep 1000\n" : ""), config);
    EXPECT_EQ(MODPLAYQ(editor().t), visit ? 0 : -1);
    run_.machine->sound.StopCapture();
    const std::string wav = Read("tune.wav");
    ASSERT_GT(wav.size(), 44u + 44100u * 2);
    std::vector<int16_t> pcm((wav.size() - 44) / 2);
    std::copy_n(wav.data() + 44, pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
    // What is heard is the swing; a level held still is silence.
    auto loudest = [&](size_t from, size_t to) {
      const auto [low, high] = std::minmax_element(pcm.begin() + long(from), pcm.begin() + long(to));
      return int(*high) - int(*low);
    };
    EXPECT_GT(loudest(0, pcm.size()), 2000) << "the tune was heard";
    const size_t tail = pcm.size() - 44100 / 2;  // the last half second
    if (visit) EXPECT_LT(loudest(tail, pcm.size()), 100) << "silent after the visit";
    else EXPECT_GT(loudest(tail, pcm.size()), 2000) << "still playing";
  }
}

// One of each kind, saved, a new panel, and opened again: the four lines
// come back, the panel is drawn as Refresh Screen drew it, and its tune plays.
TEST_F(Imports, SaveAndOpenKeepTheFourLines) {
  const std::string imports = Open(kPcx) + Type("HARBOUR", kTypeAfter) + PictureSwitch(1) + kImportButton + kAway +
                              Open(kGif) + Type("STARMAP", kTypeAfter) + PictureSwitch(2) + kImportButton +
                              Band(400, 60, 600, 200) + "move 590 190\nwait 5\ndown L\nwait 5\nup L\nwait 10\n" +
                              kAway + Open(kIco) + Type("KWZICON1", kTypeAfter) + kPlaceIcon +
                              "move 450 250\nwait 5\ndown L\nwait 5\nup L\nwait 10\n" + kAway + Open(kMod) +
                              Type("QUORZONE", kTypeAfter) + TuneSwitch(2) + kAcceptTune + kAway;
  const std::string refresh = Pick(kEdit, 5) + "move 320 330\nwait 6\nshot refreshed.png\n";
  Run(imports + refresh + Pick(kFile, 4) + "wait 10\n" + Type("IMPORTS", kTypeAfter) + kAccept + Pick(kFile, 1) +
      Pick(kFile, 3) + "wait 20\nkey ENTER\nwait 20\nmove 320 330\nwait 6\nshot opened.png\n");
  ASSERT_TRUE(run_.error.empty()) << run_.error;
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(Line(1), "09HARBOUR 006035325234+006+0353");
  EXPECT_EQ(Line(2), "10STARMAP 400060600200+390+0500");
  EXPECT_EQ(Line(3).substr(0, 10), "08KWZICON1");
  EXPECT_EQ(Line(4), "11QUORZONE010");
  EXPECT_NE(Read("IMPORTS.PAN").find(Line(2)), std::string::npos);
  const PngImage refreshed = ReadPng(dir_.Path("refreshed.png")), opened = ReadPng(dir_.Path("opened.png"));
  ASSERT_TRUE(refreshed.error.empty() && opened.error.empty());
  EXPECT_TRUE(opened.rgb == refreshed.rgb) << "Open draws what the imports made";
  EXPECT_EQ(opened.At(20, 200), refreshed.At(20, 200));
  EXPECT_NE(opened.At(20, 200), 0x555555u) << "the harbour picture";
  EXPECT_EQ(MODPLAYQ(editor().t), -1) << "the opened panel's tune plays";
}

}  // namespace
}  // namespace qvx
