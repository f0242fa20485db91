// Key names and characters to the strokes the PC/AT BIOS buffers (US layout).
#include <array>
#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/basic/strings.h"

namespace qvx {

namespace {

// Translates a character or a key name such as "CTRL-HOME" into the character code and scan code
// pair that the BIOS would queue. KeyForName returns a single character through KeyForChar with
// its case intact; anything longer is put in upper case, stripped of one modifier prefix, and
// tried as a character, a function key and then a named key. Keys that produce no character carry
// code 0 and are told apart by scan code. Combinations without a stroke come back as an empty
// optional.
constexpr KeyStroke kNone{0xFF, 0xFF};  // no BIOS code for this combination

// The order matters: FunctionKey uses the value as an index into its code tables.
enum class Mod { kNone, kShift, kCtrl, kAlt };

// Scan codes of the letter keys A..Z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the printable characters 32..126 (a shifted character is
// on the key of its unshifted one).
constexpr std::array<uint8_t, 95> kPrintableScan = [] {
  // Indexed by character minus 32. The digits, their shifted forms, the letters, the punctuation
  // pairs and the space add up to 10 + 10 + 52 + 22 + 1 = 95, so no entry stays 0.
  std::array<uint8_t, 95> t{};
  auto set = [&t](char c, uint8_t scan) { t[size_t(c - 32)] = scan; };
  constexpr char kDigits[] = "1234567890";
  constexpr char kShiftedDigits[] = "!@#$%^&*()";
  for (int i = 0; i < 10; ++i) {
    set(kDigits[i], uint8_t(0x02 + i));
    set(kShiftedDigits[i], uint8_t(0x02 + i));
  }
  for (int i = 0; i < 26; ++i) {
    set(char('A' + i), kLetterScan[size_t(i)]);
    set(char('a' + i), kLetterScan[size_t(i)]);
  }
  // Punctuation: unshifted, shifted, scan.
  struct P { char plain, shifted; uint8_t scan; };
  constexpr P kPunct[] = {
      {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'[', '{', 0x1A}, {']', '}', 0x1B},
      {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
      {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},
  };
  for (const P& p : kPunct) {
    set(p.plain, p.scan);
    set(p.shifted, p.scan);
  }
  set(' ', 0x39);
  return t;
}();

// The shifted character of each unshifted key, for "SHIFT-1" and the like.
constexpr std::string_view kUnshifted = "1234567890-=[];'`\\,./";
// Paired with kUnshifted by position, so both strings must keep the same length and order.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";

// Named keys with what each modifier makes of them.
struct NamedKey {
  // Must be upper case, because KeyForName compares it with the upper-cased input.
  std::string_view name;
  KeyStroke plain, shift, ctrl, alt;
};
// Each stroke is the character code, then the scan code. A modifier may change either one: Ctrl
// turns ENTER into code 10 on the same scan code, but gives HOME the new scan code 77h.
constexpr NamedKey kNamed[] = {
    {"ENTER", {13, 0x1C}, {13, 0x1C}, {10, 0x1C}, {0, 0x1C}},
    {"ESC", {27, 0x01}, {27, 0x01}, kNone, {0, 0x01}},
    {"TAB", {9, 0x0F}, {0, 0x0F}, {0, 0x94}, {0, 0xA5}},
    {"BKSP", {8, 0x0E}, {8, 0x0E}, {127, 0x0E}, {0, 0x0E}},
    {"SPACE", {32, 0x39}, {32, 0x39}, {32, 0x39}, {32, 0x39}},
    {"HOME", {0, 0x47}, {0, 0x47}, {0, 0x77}, {0, 0x97}},
    {"UP", {0, 0x48}, {0, 0x48}, {0, 0x8D}, {0, 0x98}},
    {"PGUP", {0, 0x49}, {0, 0x49}, {0, 0x84}, {0, 0x99}},
    {"LEFT", {0, 0x4B}, {0, 0x4B}, {0, 0x73}, {0, 0x9B}},
    {"RIGHT", {0, 0x4D}, {0, 0x4D}, {0, 0x74}, {0, 0x9D}},
    {"END", {0, 0x4F}, {0, 0x4F}, {0, 0x75}, {0, 0x9F}},
    {"DOWN", {0, 0x50}, {0, 0x50}, {0, 0x91}, {0, 0xA0}},
    {"PGDN", {0, 0x51}, {0, 0x51}, {0, 0x76}, {0, 0xA1}},
    {"INS", {0, 0x52}, {0, 0x52}, {0, 0x92}, {0, 0xA2}},
    {"DEL", {0, 0x53}, {0, 0x53}, {0, 0x93}, {0, 0xA3}},
};
// The right-hand names must exist in kNamed, since the lookup there follows the replacement.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"RETURN", "ENTER"}, {"ESCAPE", "ESC"},  {"BACKSPACE", "BKSP"}, {"DELETE", "DEL"},
    {"INSERT", "INS"},   {"PAGEUP", "PGUP"}, {"PAGEDOWN", "PGDN"},
};

// Turns the table's kNone marker into an empty result, so the marker never reaches a caller as a
// stroke.
std::optional<KeyStroke> Found(KeyStroke k) {
  if (k == kNone) return std::nullopt;
  return k;
}

// F1..F12 under each modifier: F1-F10 run from the first code, F11-F12 from the second.
std::optional<KeyStroke> FunctionKey(int n, Mod mod) {
  // Both tables are in Mod order: plain, Shift, Ctrl, Alt.
  static constexpr uint8_t kLow[] = {0x3B, 0x54, 0x5E, 0x68};
  static constexpr uint8_t kHigh[] = {0x85, 0x87, 0x89, 0x8B};
  size_t m = size_t(mod);
  // Ctrl+F3 gives 5Eh + 2 = 60h, and Alt+F12 gives 8Bh + 1 = 8Ch.
  return KeyStroke{0, uint8_t(n <= 10 ? kLow[m] + n - 1 : kHigh[m] + n - 11)};
}

std::optional<KeyStroke> ModifiedChar(char c, Mod mod) {
  // Letters arrive in upper case from KeyForName, so testing A to Z is enough.
  bool letter = c >= 'A' && c <= 'Z';
  switch (mod) {
    case Mod::kNone:
      return KeyForChar(c);
    case Mod::kShift: {
      if (letter) return KeyForChar(c);
      size_t at = kUnshifted.find(c);
      // A character that is already shifted, such as '!', is not in kUnshifted and gives no
      // stroke.
      if (at == std::string_view::npos) return std::nullopt;
      return KeyForChar(kShifted[at]);
    }
    case Mod::kCtrl: {
      // Ctrl with a letter gives its place in the alphabet: C becomes code 3 with scan code 2Eh.
      if (letter) return KeyStroke{uint8_t(c - 'A' + 1), kLetterScan[size_t(c - 'A')]};
      switch (c) {
        case '[': return KeyStroke{27, 0x1A};
        case '\\': return KeyStroke{28, 0x2B};
        case ']': return KeyStroke{29, 0x1B};
        case '6': return KeyStroke{30, 0x07};
        case '-': return KeyStroke{31, 0x0C};
        case '2': return KeyStroke{0, 0x03};
        default: return std::nullopt;
      }
    }
    case Mod::kAlt: {
      if (letter) return KeyStroke{0, kLetterScan[size_t(c - 'A')]};
      // Alt+1 to Alt+9 take 78h to 80h, and the next three codes go to 0, - and =.
      if (c >= '1' && c <= '9') return KeyStroke{0, uint8_t(0x78 + (c - '1'))};
      if (c == '0') return KeyStroke{0, 0x81};
      if (c == '-') return KeyStroke{0, 0x82};
      if (c == '=') return KeyStroke{0, 0x83};
      // The remaining punctuation keeps the key's own scan code with code 0, so Alt+; is {0, 27h}.
      if (std::string_view("[];'`\\,./").find(c) != std::string_view::npos)
        return KeyStroke{0, KeyForChar(c).scan};
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

KeyStroke KeyForChar(char c) {
  // The cast keeps characters above 127 from turning negative where char is signed.
  uint8_t code = uint8_t(c);
  if (code >= 32 && code <= 126) return {code, kPrintableScan[code - 32]};
  switch (code) {
    case 8: return {8, 0x0E};
    case 9: return {9, 0x0F};
    case 10: return {10, 0x1C};  // Ctrl+Enter
    case 13: return {13, 0x1C};
    case 27: return {27, 0x01};
    case 127: return {127, 0x0E};  // Ctrl+Backspace
    default: break;
  }
  // Comes after the switch so that 8, 9, 10 and 13 map to their own keys rather than to Ctrl+H, I,
  // J and M. Code 3 still becomes Ctrl+C.
  if (code >= 1 && code <= 26) return {code, kLetterScan[code - 1]};
  return {code, 0};  // entered as Alt + keypad digits: no key of its own
}

std::optional<KeyStroke> KeyForName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  // Must precede the upper-casing, or "a" would yield code 65 instead of 97.
  if (name.size() == 1) return KeyForChar(name[0]);

  std::string upper = UCASE(name);
  // A view into upper, which therefore has to outlive it.
  std::string_view base = upper;
  Mod mod = Mod::kNone;
  static constexpr std::pair<std::string_view, Mod> kPrefixes[] = {
      {"SHIFT", Mod::kShift}, {"CTRL", Mod::kCtrl}, {"ALT", Mod::kAlt}};
  for (const auto& [prefix, m] : kPrefixes) {
    // Something must follow the separator, so "CTRL-" is not taken as a prefix, while "SHIFT--"
    // leaves "-" and yields '_'. Only one prefix is removed: "CTRL-ALT-DEL" leaves "ALT-DEL",
    // which matches no key.
    if (base.size() > prefix.size() + 1 && base.starts_with(prefix) &&
        (base[prefix.size()] == '-' || base[prefix.size()] == '+')) {
      base.remove_prefix(prefix.size() + 1);
      mod = m;
      break;
    }
  }

  if (base.size() == 1) return ModifiedChar(base[0], mod);

  // A lone "F" was handled above as a letter, so at least one character follows here.
  if (base[0] == 'F' && base.size() <= 3) {
    int n = 0;
    for (char c : base.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // The test for a leading zero rejects "F01", which would otherwise count as F1.
    if (n < 1 || n > 12 || base[1] == '0') return std::nullopt;
    return FunctionKey(n, mod);
  }

  // Replacing base keeps the modifier, so "CTRL-RETURN" finds ENTER's Ctrl stroke, {10, 1Ch}.
  for (const auto& [alias, canonical] : kAliases)
    if (base == alias) base = canonical;
  for (const NamedKey& k : kNamed) {
    if (base != k.name) continue;
    switch (mod) {
      case Mod::kNone: return Found(k.plain);
      case Mod::kShift: return Found(k.shift);
      case Mod::kCtrl: return Found(k.ctrl);
      case Mod::kAlt: return Found(k.alt);
    }
  }
  return std::nullopt;
}

}  // namespace qvx
