// Edit > Stretch/Move on a panel put into the editor's lists: elements and
// definitions picked, moved, stretched and deleted by scripted mouse and keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor_rig.h"
#include "panel_runtime/definition_records.h"
#include "platform/frontend/png.h"
#include "tests/support/scratch.h"

namespace qvx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Refresh Screen (so the panel shows), then Stretch/Move.
std::string Begin() { return Pick(kEdit, 5) + Pick(kEdit, 3); }
// The pointer above the work area ends Stretch/Move.
const std::string kLeave = "move 300 8\nwait 10\n";

// A press held at (x1, y1) long enough for the scan to reach every element,
// dragged by way of the middle to (x2, y2) and released there; `during`
// runs before the release.
std::string Hold(int x1, int y1, int x2, int y2, const std::string& during = "") {
  return Move(At(x1, y1), 3) + test::Down(20) + Move(At((x1 + x2) / 2, (y1 + y2) / 2), 3) + Move(At(x2, y2), 6) +
         during + test::Up(6);
}
// The same held in place.
std::string Hold(int x, int y) { return Hold(x, y, x, y); }

const std::string kBox = "02" "100" "100" "150" "200" "004" "15" "00";
const std::string kText = "12" "Hello" "\xBA" "300" "200" "15";  // picked in x 306..348, y 198..208
const std::string kTechBox = "03" "220" "060" "320" "250" "009" "00" "07";  // held by 215, 54, 325, 256
const std::string kCircle = "14" "500" "250" "030" "14";
const std::string kSparkler = "SET SPARKLER( 560, 100)";
const std::string kLine = "13" "300" "300" "400" "330" "12";

std::string FieldAt(int x, int y) {
  FieldRecord f;
  f.name = "NAME";
  f.colour = 1;
  f.width = 10;
  f.x = int16_t(x), f.y = int16_t(y);
  return f.Format();
}

std::string ButtonAt(int x, int y, int width, int height) {
  ButtonRecord b;
  b.label = "OK";
  b.colour = 7;
  b.width = int16_t(width), b.height = int16_t(height);
  b.x = int16_t(x), b.y = int16_t(y);
  b.command = "OKAY";
  return b.Format();
}

std::string SwitchAt(int x, int y) {
  SwitchRecord s;
  s.name = "SW";
  s.colour = 7;
  s.x = int16_t(x), s.y = int16_t(y);
  return s.Format();
}

// Elements 1..6 as above; a field at (400, 60) 10 wide, a button at
// (420, 150) 100 by 20, a switch at (300, 80).
void LoadPanel(Glyforge& e) {
  PanelRuntime& rt = e.rt;
  for (const std::string& line : {kBox, kText, kTechBox, kCircle, kSparkler, kLine})
    rt.elements[size_t(rt.element_count++)] = line;
  rt.sparklers[2] = "560, 100";
  rt.sparkler_count = 2;
  rt.fields[2] = FieldAt(400, 60);
  rt.field_count = 3;
  rt.buttons[2] = ButtonAt(420, 150, 100, 20);
  rt.button_count = 3;
  rt.switches[2] = SwitchAt(300, 80);
  rt.switch_count = 3;
}

class StretchMove : public test::EditorRun {
 protected:
  const RunResult& RunOn(const std::string& script, const std::function<void(Glyforge&)>& panel = LoadPanel) {
    const RunResult& r = Run(script, {}, "1", {}, panel);
    EXPECT_TRUE(r.error.empty()) << r.error;
    return r;
  }
  PanelRuntime& rt() { return editor().rt; }
};

TEST_F(StretchMove, BoxesMoveAndStretch) {
  struct Case {
    const char* label;
    std::string script;
    int index;
    std::string line;
  } cases[] = {
      {"moved from its middle", Hold(150, 125, 250, 165), 1,
       "02"
       "140"
       "200"
       "190"
       "300"
       "004"
       "15"
       "00"},
      {"its right edge grabbed 3 inside", Hold(197, 125, 247, 140), 1,
       "02"
       "100"
       "100"
       "150"
       "250"
       "004"
       "15"
       "00"},
      {"grabbed by its right edge and let go", Hold(197, 125), 1, kBox},
      {"kept in the work area", Hold(150, 125, 10, 340), 1,
       "02"
       "291"
       "006"
       "341"
       "106"
       "004"
       "15"
       "00"},
      {"a tech box by its frame", Hold(150, 270, 250, 250), 3,
       "03"
       "200"
       "160"
       "300"
       "350"
       "009"
       "00"
       "07"},
      // Released where it would be 29 wide: passed over until the pointer
      // comes back to where it is wide enough.
      {"a tech box no narrower than 60", Hold(57, 270, 230, 270) + "move 150 270\nwait 6\n", 3,
       "03"
       "220"
       "153"
       "320"
       "250"
       "009"
       "00"
       "07"},
      // One already narrower than 60 (from a panel file) is not held in
      // its stretch: let go, it can be moved.
      {"a tech box under the minimum", Hold(131, 215) + Hold(114, 215, 214, 215), 7,
       "03"
       "200"
       "200"
       "230"
       "228"
       "009"
       "00"
       "07"},
      {"a tech box twice in one selection", Hold(57, 270, 37, 270) + Hold(150, 322, 150, 332), 3,
       "03"
       "220"
       "040"
       "330"
       "250"
       "009"
       "00"
       "07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(Begin() + c.script + kLeave, [](Glyforge& e) {
      LoadPanel(e);
      e.rt.elements[size_t(e.rt.element_count++)] = "03" "200" "100" "230" "128" "009" "00" "07";
    });
    EXPECT_EQ(Line(c.index), c.line);
    EXPECT_EQ(Count(), 8);
  }
}

TEST_F(StretchMove, ShadowBoxHasNoMinimum) {
  // Its right edge dragged past its left: stored with the corners in order.
  RunOn(Begin() + Hold(397, 125, 250, 125) + kLeave, [](Glyforge& e) {
    e.rt.elements[1] = "04" "100" "300" "150" "400" "003";
    e.rt.element_count = 2;
  });
  EXPECT_EQ(Line(1), "04" "100" "253" "150" "300" "003");
}

TEST_F(StretchMove, SelectionShowsAndGoes) {
  // Selected by a press near its edge, the box wears a white outline one
  // pixel outside; a press outside lets it go.
  RunOn(Begin() + Hold(197, 125) + "shot selected.png\n" + Hold(300, 300) + "shot free.png\n" + kLeave);
  const PngImage selected = ReadPng((dir_ / "selected.png").string());
  const PngImage free = ReadPng((dir_ / "free.png").string());
  ASSERT_TRUE(selected.error.empty() && free.error.empty());
  constexpr uint32_t kWhite = 0xFFFFFF, kGrey = 0x555555;
  for (auto [x, y] : {std::pair{150, 99}, {99, 125}, {201, 125}, {150, 151}}) {
    EXPECT_EQ(selected.At(x, y), kWhite) << x << "," << y;
    EXPECT_EQ(free.At(x, y), kGrey) << x << "," << y;
  }
  EXPECT_EQ(Line(1), kBox);
}

// A press picks what lies on top there, the last drawn: inside a Tech Box
// a text or a box drawn after it, or a definition (drawn over every
// element); the Tech Box itself only where nothing else lies.
TEST_F(StretchMove, APressPicksWhatLiesOnTop) {
  const std::string tech = "03" "100" "100" "250" "400" "009" "00" "07";  // held by 95, 94, 255, 406
  const std::string text = "12" "Inner" "\xBA" "150" "130" "15";        // picked in x 156..198, y 128..138
  const std::string box = "02" "180" "250" "230" "350" "004" "15" "00";
  auto panel = [&](Glyforge& e) {
    PanelRuntime& rt = e.rt;
    for (const std::string& line : {tech, text, box}) rt.elements[size_t(rt.element_count++)] = line;
    rt.fields[2] = FieldAt(330, 110);
    rt.field_count = 3;
  };
  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> lines;
    int field_x, field_y;
  } cases[] = {
      {"a text inside the Tech Box", Hold(170, 133, 220, 153), {tech, "12" "Inner" "\xBA" "200" "150" "15", box}, 330,
       110},
      {"a box inside it", Hold(300, 205, 320, 215), {tech, text, "02" "190" "270" "240" "370" "004" "15" "00"}, 330,
       110},
      {"a field over it", Hold(340, 115, 360, 135), {tech, text, box}, 350, 130},
      {"the Tech Box where nothing else lies", Hold(130, 220, 140, 230),
       {"03" "110" "110" "260" "410" "009" "00" "07", text, box}, 330, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(Begin() + c.script + kLeave, panel);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(int(i + 1)), c.lines[i]) << i + 1;
    const FieldRecord f = FieldRecord::Parse(rt().fields[2]);
    EXPECT_EQ(f.x, c.field_x);
    EXPECT_EQ(f.y, c.field_y);
  }
}

TEST_F(StretchMove, TextMovesWithTheSecondColourBehind) {
  // Dragged, its old place shows the second current colour until the redraw.
  RunOn(Begin() + Hold(320, 203, 420, 103, "shot dragging.png\n") + kLeave, [](Glyforge& e) {
    LoadPanel(e);
    e.rt.second_colour = 1;
  });
  EXPECT_EQ(Line(2), "12" "Hello" "\xBA" "400" "100" "15");
  const PngImage dragging = ReadPng((dir_ / "dragging.png").string());
  ASSERT_TRUE(dragging.error.empty());
  EXPECT_EQ(dragging.At(312, 203), 0x0000AAu) << "the old place, in colour 1";
  EXPECT_EQ(Px(312, 203), 8) << "redrawn: the work area";
  EXPECT_EQ(Px(410, 101), 15) << "the H's first column at its new place";
}

TEST_F(StretchMove, TextHeldOrPicked) {
  struct Case {
    const char* label;
    std::string script;
    std::string line;
  } cases[] = {
      {"Esc while held puts it back", Hold(320, 203, 220, 253, "key ESC\nwait 6\n"), kText},
      {"Del while held deletes it", Hold(320, 203, 220, 253, "key DEL\nwait 6\n"), "NOOP"},
      // A click so short that it is over when the text is picked leaves
      // it picked: the keys then act on it.
      {"picked by a short click, Del", "move 320 203\nwait 3\ndown L\nwait 2\nup L\nwait 6\nkey DEL\nwait 6\n", "NOOP"},
      {"picked by a short click, Esc", "move 320 203\nwait 3\ndown L\nwait 2\nup L\nwait 6\nkey ESC\nwait 6\n", kText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(Begin() + c.script + kLeave, [](Glyforge& e) {
      e.rt.elements[1] = kText;
      e.rt.element_count = 2;
    });
    EXPECT_EQ(Line(1), c.line);
  }
}

TEST_F(StretchMove, Definitions) {
  struct Case {
    const char* label;
    std::string script;
    std::vector<std::string> PanelRuntime::*list;
    std::string expected;
  } cases[] = {
      {"a button moved from its middle", Hold(470, 160, 370, 200), &PanelRuntime::buttons,
       ButtonAt(320, 190, 100, 20)},
      {"a button grabbed 2 outside its left edge is stretched", Hold(418, 160, 400, 160),
       &PanelRuntime::buttons, ButtonAt(400, 150, 120, 20)},
      {"a button's bottom strip", Hold(470, 171, 470, 200), &PanelRuntime::buttons,
       ButtonAt(420, 150, 100, 48)},
      {"a button deleted while dragged", Hold(470, 160, 370, 200, "key DEL\nwait 6\n"),
       &PanelRuntime::buttons, "NOOP"},
      {"a switch stops at 623", Hold(300, 80, 639, 80), &PanelRuntime::switches,
       SwitchAt(623, 80)},
      {"a switch deleted", Hold(300, 80, 350, 100, "key DEL\nwait 6\n"),
       &PanelRuntime::switches, "NOOP"},
      {"a field moved", Hold(440, 65, 340, 165), &PanelRuntime::fields, FieldAt(300, 160)},
      {"a field takes no Del", Hold(440, 65, 340, 165, "key DEL\nwait 6\n"),
       &PanelRuntime::fields, FieldAt(300, 160)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunOn(Begin() + c.script + kLeave);
    EXPECT_EQ((rt().*c.list)[2], c.expected);
    EXPECT_EQ(Line(1), kBox) << "the elements stay";
  }
}

TEST_F(StretchMove, CirclesAndSparklers) {
  // Moved, a circle becomes the last line; Undo then takes it off.
  RunOn(Begin() + Hold(500, 250, 450, 280) + kLeave);
  EXPECT_EQ(Line(4), "");
  EXPECT_EQ(Line(7), "14" "450" "280" "030" "14");
  EXPECT_EQ(Count(), 8);
  EXPECT_EQ(Px(420, 280), 14) << "drawn at its new place";

  RunOn(Begin() + Hold(500, 250, 450, 280) + kLeave + Pick(kEdit, 1));
  EXPECT_EQ(Count(), 7);
  EXPECT_EQ(Line(7), "");

  // A click that only picks it leaves it where and as it was.
  RunOn(Begin() + Hold(510, 255) + kLeave);
  EXPECT_EQ(Line(4), kCircle);
  EXPECT_EQ(Count(), 7);

  RunOn(Begin() + Hold(500, 250, 450, 280, "key DEL\nwait 6\n") + kLeave);
  EXPECT_EQ(Line(4), "NOOP");
  EXPECT_EQ(Count(), 7);

  // Its centre stays in the work area.
  RunOn(Begin() + Hold(500, 250, 3, 20) + kLeave);
  EXPECT_EQ(Line(7), "14" "006" "035" "030" "14");

  // With the list full it keeps its place.
  RunOn(Begin() + Hold(500, 250, 450, 280) + kLeave, [](Glyforge& e) {
    e.rt.elements[1] = kCircle;
    for (int i = 2; i <= 200; ++i) e.rt.elements[size_t(i)] = kLine;
    e.rt.element_count = 201;
  });
  EXPECT_EQ(Line(1), "14" "450" "280" "030" "14");
  EXPECT_EQ(Count(), 201);

  // A click on a sparkler deletes it, and its image with it.
  RunOn(Begin() + Hold(560, 100) + kLeave);
  EXPECT_EQ(Line(5), "NOOP");
  EXPECT_EQ(rt().sparklers[2], "");

  // Of two sparklers on one another, the click deletes the one on top only.
  RunOn(Begin() + Hold(561, 100) + kLeave, [](Glyforge& e) {
    LoadPanel(e);
    e.rt.elements[size_t(e.rt.element_count++)] = "SET SPARKLER( 563, 100)";
    e.rt.sparklers[3] = "563, 100";
    e.rt.sparkler_count = 3;
  });
  EXPECT_EQ(Line(5), kSparkler);
  EXPECT_EQ(Line(7), "NOOP");
  EXPECT_EQ(rt().sparklers[2], "560, 100");
  EXPECT_EQ(rt().sparklers[3], "");
}

TEST_F(StretchMove, Icons) {
  Install({"KWZICON1.ICO", "KWZICON2.ICO"});
  auto panel = [](Glyforge& e) {
    e.rt.elements[1] = "08" "KWZICON1" "250" "200";
    e.rt.element_count = 2;
    IconButtonRecord b;
    b.name = "KWZICON2";
    b.x = 500, b.y = 100;
    b.command = "ROCKET";
    e.rt.icon_buttons[2] = b.Format();
    e.rt.icon_button_count = 3;
  };
  auto at = [](int x, int y) {
    IconButtonRecord b;
    b.name = "KWZICON2";
    b.x = int16_t(x), b.y = int16_t(y);
    b.command = "ROCKET";
    return b.Format();
  };
  RunOn(Begin() + Hold(220, 270, 120, 290) + Hold(520, 120, 639, 120) + kLeave, panel);
  EXPECT_EQ(Line(1), "08" "KWZICON1" "270" "100");
  EXPECT_EQ(rt().icon_buttons[2], at(585, 100)) << "held at the right edge";
  RunOn(Begin() + Hold(520, 120, 400, 200, "key DEL\nwait 6\n") + kLeave, panel);
  EXPECT_EQ(rt().icon_buttons[2], "NOOP");
}

TEST_F(StretchMove, WhatCannotBePicked) {
  // Lines and the statement-like lines have no place to grab.
  const std::string source = "CALL SMLPANEL( 100, 450, 130, 550, 2, 0, 7)";
  RunOn(Begin() + Hold(350, 315, 250, 250) + Hold(500, 115, 400, 200) + kLeave, [&](Glyforge& e) {
    LoadPanel(e);
    e.rt.buttons[2].clear();  // out of the way of the statement's box
    e.rt.elements[7] = source;
    e.rt.element_count = 8;
  });
  EXPECT_EQ(Line(6), kLine);
  EXPECT_EQ(Line(7), source);
}

TEST_F(StretchMove, WaysOut) {
  struct Case {
    const char* label;
    std::string out;
  } cases[] = {
      {"Esc", "key ESC\nwait 6\n"},
      {"a right click", "down R\nwait 6\nup R\nwait 6\n"},
      {"the pointer above the work area", "move 300 30\nwait 6\nmove 300 100\nwait 6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A first press starts the scan, which then notices the way out; the
    // box dragged afterwards stays.
    RunOn(Begin() + Hold(300, 300) + c.out + Hold(150, 125, 250, 165) + kLeave);
    EXPECT_EQ(Line(1), kBox);
  }
  // A box selected holds Stretch/Move until the pointer rises above y 29.
  RunOn(Begin() + Hold(197, 125) + "move 300 31\nwait 6\nmove 150 125\nwait 6\n" + Hold(150, 125, 250, 165) + kLeave);
  EXPECT_EQ(Line(1), "02" "140" "200" "190" "300" "004" "15" "00");
  RunOn(Begin() + Hold(197, 125) + "move 300 28\nwait 6\nmove 150 125\nwait 6\n" + Hold(150, 125, 250, 165) + kLeave);
  EXPECT_EQ(Line(1), kBox);
}

// The whole round: move a box, stretch a box, move a text and a field,
// delete the switch and the tech box with Del. The lists say exactly that,
// Refresh Screen draws what Stretch/Move left on the screen, and Save and
// Open keep it.
TEST_F(StretchMove, Scenario) {
  Install({"twincap2.req", "twincap4.req", "savefile.REQ", "LOADPANL.REQ", "FILENFND.REQ"});
  const std::string edits = Begin() + Hold(150, 125, 250, 165) + Hold(400, 330) + Hold(297, 165, 347, 175) +
                            Hold(400, 330) + Hold(320, 203, 220, 253) + Hold(440, 65, 340, 165) +
                            Hold(300, 80, 350, 100, "key DEL\nwait 6\n") +
                            Hold(150, 270, 160, 280, "shot picked.png\nkey DEL\nwait 6\n") + kLeave +
                            "move 320 330\nwait 6\nshot moved.png\n";
  const std::string box = "02" "140" "200" "190" "350" "004" "15" "00", text = "12" "Hello" "\xBA" "200" "250" "15";
  RunOn(edits + Pick(kEdit, 5) + "move 320 330\nwait 6\nshot refreshed.png\n");
  const std::vector<std::string> lines = {box, text, "NOOP", kCircle, kSparkler, kLine};
  ASSERT_EQ(Count(), 7);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(Line(i), lines[size_t(i - 1)]) << i;
  EXPECT_EQ(rt().fields[2], FieldAt(300, 160));
  EXPECT_EQ(rt().buttons[2], ButtonAt(420, 150, 100, 20));
  EXPECT_EQ(rt().switches[2], "NOOP");

  const PngImage moved = ReadPng((dir_ / "moved.png").string());
  const PngImage refreshed = ReadPng((dir_ / "refreshed.png").string());
  ASSERT_TRUE(moved.error.empty() && refreshed.error.empty());
  EXPECT_TRUE(moved.rgb == refreshed.rgb);
  EXPECT_EQ(moved.At(320, 180), 0xAA0000u) << "the box's new place";
  EXPECT_EQ(moved.At(150, 270), 0x555555u) << "the tech box is gone";
  EXPECT_EQ(moved.At(300, 80), 0x555555u) << "the switch is gone";
  for (const char* shot : {"picked.png", "moved.png"}) test::KeepShot(dir_ / shot);

  // Saved, then New and Open: the deleted lines and records stay deleted.
  RunOn(edits + Pick(kFile, 4) + "wait 10\n" + Type("MOVED", kTypeAfter) + kAccept + Pick(kFile, 1) + Pick(kFile, 3) +
        "wait 20\nkey ENTER\nwait 20\nmove 320 330\nwait 6\nshot opened.png\n");
  const std::vector<std::string> kept = {box, text, kCircle, kSparkler, kLine};
  ASSERT_EQ(Count(), 6);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Line(i), kept[size_t(i - 1)]) << i;
  EXPECT_EQ(rt().switch_count, 2) << "no switch record";
  ASSERT_EQ(rt().field_count, 3);
  EXPECT_EQ(FieldRecord::Parse(rt().fields[2]).x, 300);
  EXPECT_EQ(FieldRecord::Parse(rt().fields[2]).y, 160);
  EXPECT_EQ(ButtonRecord::Parse(rt().buttons[2]).x, 420);
  const PngImage opened = ReadPng((dir_ / "opened.png").string());
  ASSERT_TRUE(opened.error.empty());
  EXPECT_TRUE(opened.rgb == moved.rgb) << "Open draws what Stretch/Move left";
}

}  // namespace
}  // namespace qvx
