/*
 * Turns an SDL key press into a key name, or an empty string when the character is left to text
 * input. SdlKeyName tries fixed names by scancode, then F1 to F12, then the layout's character
 * under Ctrl or Alt. SdlTextIsNamedKey decides that last step and also makes WindowHost::OnText
 * drop the matching text, so no character arrives twice.
 */
#include "platform/frontend/sdl/key_map.h"

namespace qvx {

namespace {

const char* SpecialName(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "ENTER";
    case SDL_SCANCODE_ESCAPE: return "ESC";
    case SDL_SCANCODE_TAB: return "TAB";
    case SDL_SCANCODE_BACKSPACE: return "BKSP";
    case SDL_SCANCODE_DELETE: return "DEL";
    case SDL_SCANCODE_INSERT: return "INS";
    case SDL_SCANCODE_HOME: return "HOME";
    case SDL_SCANCODE_END: return "END";
    case SDL_SCANCODE_PAGEUP: return "PGUP";
    case SDL_SCANCODE_PAGEDOWN: return "PGDN";
    case SDL_SCANCODE_UP: return "UP";
    case SDL_SCANCODE_DOWN: return "DOWN";
    case SDL_SCANCODE_LEFT: return "LEFT";
    case SDL_SCANCODE_RIGHT: return "RIGHT";
    default: return nullptr;
  }
}

}  // namespace

// Shift alone does not count: a shifted letter stays text.
bool SdlTextIsNamedKey(uint16_t mod) { return (mod & (KMOD_CTRL | KMOD_ALT)) != 0; }

std::string SdlKeyName(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod) {
  // One modifier counts, the strongest: that is all a BIOS code can carry.
  const char* prefix = (mod & KMOD_CTRL) ? "CTRL-" : (mod & KMOD_ALT) ? "ALT-" : (mod & KMOD_SHIFT) ? "SHIFT-" : "";
  std::string base;
  if (const char* special = SpecialName(scancode)) {
    base = special;
  } else if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    base = 'F';
    // These scancodes are consecutive, so F10 is 9 past F1 and gives "F10".
    base += std::to_string(scancode - SDL_SCANCODE_F1 + 1);
  } else if (SdlTextIsNamedKey(mod)) {
    // Ctrl or Alt with a character key: the character of the layout.
    if (sym == SDLK_SPACE) {
      base = "SPACE";
    } else if (sym > 32 && sym < 127) {
      char c = char(sym);
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      base = std::string(1, c);
    }
  }
  // Tested before the prefix goes on, or Ctrl alone would return "CTRL-".
  if (base.empty()) return {};
  return base.insert(0, prefix);
}

}  // namespace qvx
