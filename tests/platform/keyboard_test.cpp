/*
 * Checks how key names and single characters become key strokes, each a character byte with a scan
 * code, and how a Keyboard buffer gives them back through Inkey. The two lookup functions are
 * tested by tables, and a row passes only when both bytes match. The buffer tests build their own
 * Keyboard, so no key carries over, and they drain it in the order the keys were pushed.
 */
#include "platform/keyboard/keyboard.h"

#include <gtest/gtest.h>

namespace qvx {
namespace {

TEST(Keyboard, NamesGiveTheBiosCodes) {
  struct Case {
    const char* name;
    // A ch of 0 marks a key with no character of its own, which only its scan code tells apart.
    uint8_t ch, scan;
  } cases[] = {
      {"F1", 0, 0x3B},        {"F10", 0, 0x44},       {"F11", 0, 0x85},        {"F12", 0, 0x86},
      {"UP", 0, 0x48},        {"DOWN", 0, 0x50},      {"LEFT", 0, 0x4B},       {"RIGHT", 0, 0x4D},
      {"HOME", 0, 0x47},      {"END", 0, 0x4F},       {"PGUP", 0, 0x49},       {"PGDN", 0, 0x51},
      {"INS", 0, 0x52},       {"DEL", 0, 0x53},       {"SHIFT-TAB", 0, 0x0F},  {"SHIFT-F1", 0, 0x54},
      {"SHIFT-F12", 0, 0x88}, {"CTRL-F1", 0, 0x5E},   {"ALT-F1", 0, 0x68},     {"ALT-F10", 0, 0x71},
      {"CTRL-A", 1, 0x1E},    {"CTRL-Y", 25, 0x15},   {"CTRL-Z", 26, 0x2C},    {"ALT-C", 0, 0x2E},
      {"ALT-R", 0, 0x13},     {"ALT-1", 0, 0x78},     {"ALT-9", 0, 0x80},      {"ALT-0", 0, 0x81},
      {"ENTER", 13, 0x1C},    {"BKSP", 8, 0x0E},      {"ESC", 27, 0x01},       {"TAB", 9, 0x0F},
      {"SPACE", 32, 0x39},    {"CTRL-ENTER", 10, 0x1C}, {"CTRL-LEFT", 0, 0x73}, {"SHIFT-A", 'A', 0x1E},
      {"SHIFT-1", '!', 0x02},
      // Case-insensitive, either separator, a few long spellings.
      {"enter", 13, 0x1C},    {"Ctrl-y", 25, 0x15},   {"alt-c", 0, 0x2E},      {"shift+tab", 0, 0x0F},
      {"f1", 0, 0x3B},        {"Backspace", 8, 0x0E}, {"PageDown", 0, 0x51},
      // A one-character name is that character, case kept.
      {"a", 'a', 0x1E},       {"A", 'A', 0x1E},       {"?", '?', 0x35},        {"-", '-', 0x0C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto k = KeyForName(c.name);
    // Stops the test here on a refused name, since the lines below dereference the optional.
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(int(k->ch), int(c.ch));
    EXPECT_EQ(int(k->scan), int(c.scan));
  }
}

TEST(Keyboard, BadNamesAreRefused) {
  // Some of these fail only as a combination: "ESC" and "!" are good names alone but are refused
  // after a modifier here. "F01" shows that a leading zero is not skipped.
  for (const char* name : {"", "F0", "F13", "F01", "FOO", "BOGUS", "CTRL-", "CTRL-ESC", "ALT-!", "SHIFT-!",
                           "CTRL-F13", "ENTERX"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(KeyForName(name).has_value());
  }
}

TEST(Keyboard, CharactersGiveTheirUsKey) {
  struct Case {
    char c;
    uint8_t scan;
  } cases[] = {
      {'a', 0x1E}, {'A', 0x1E}, {'m', 0x32}, {'0', 0x0B}, {'1', 0x02}, {'!', 0x02}, {'@', 0x03},
      {')', 0x0B}, {'-', 0x0C}, {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D}, {'[', 0x1A}, {'}', 0x1B},
      {';', 0x27}, {':', 0x27}, {'\'', 0x28}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B},
      {'|', 0x2B}, {',', 0x33}, {'<', 0x33}, {'.', 0x34}, {'/', 0x35}, {'?', 0x35}, {' ', 0x39},
      {'\r', 0x1C}, {'\b', 0x0E}, {'\t', 0x0F}, {'\x1b', 0x01}, {'\x19', 0x15}, {char(0xE9), 0},
  };
  for (const auto& c : cases) {
    // Going through uint8_t makes 0xE9 show as 233, where a signed char would give a negative
    // number.
    SCOPED_TRACE(int(uint8_t(c.c)));
    KeyStroke k = KeyForChar(c.c);
    EXPECT_EQ(k.ch, uint8_t(c.c));
    EXPECT_EQ(int(k.scan), int(c.scan));
  }
}

TEST(Keyboard, InkeyForms) {
  Keyboard kb;
  EXPECT_EQ(kb.Inkey(), "");
  kb.Push({'a', 0x1E});
  kb.Push({0, 0x3B});
  kb.Push({13, 0x1C});
  kb.Push({0, 0x53});
  EXPECT_EQ(kb.Inkey(), "a");
  // The length of 2 is needed because the literal starts with a zero byte, at which the plain
  // constructor would stop and give an empty string.
  EXPECT_EQ(kb.Inkey(), std::string("\0;", 2));  // F1: CHR$(0) + CHR$(59)
  EXPECT_EQ(kb.Inkey(), "\r");
  EXPECT_EQ(kb.Inkey(), std::string("\0S", 2));  // Del: CHR$(0) + "S"
  EXPECT_EQ(kb.Inkey(), "");
  EXPECT_TRUE(kb.Empty());
}

TEST(Keyboard, FullBufferDropsTheKey) {
  Keyboard kb;
  // Offers 'a' to 't', but only the first 15, 'a' to 'o', fit. Later keys are dropped and the
  // oldest are kept, so 'z' follows 'o' in the end.
  for (int i = 0; i < 20; ++i) kb.Push(KeyForChar(char('a' + i)));
  EXPECT_EQ(kb.Count(), Keyboard::kCapacity);
  EXPECT_EQ(kb.Inkey(), "a");
  kb.Push(KeyForChar('z'));  // room for one again
  std::string rest;
  while (!kb.Empty()) rest += kb.Inkey();
  EXPECT_EQ(rest, "bcdefghijklmnoz");
}

}  // namespace
}  // namespace qvx
