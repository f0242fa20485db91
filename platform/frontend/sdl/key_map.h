#pragma once
// Host keys to the names the keyboard knows (KeyForName). Printable keys
// without Ctrl or Alt are left to SDL's text input, which knows the layout.
#include <SDL.h>

#include <string>

namespace qvx {

// "ENTER", "SHIFT-TAB", "CTRL-Y", "ALT-C", "F10" ...; empty when the key is
// text input's, or has no BIOS code of its own (a lone modifier).
std::string SdlKeyName(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod);

// Whether a text input event belongs to a key SdlKeyName already named.
bool SdlTextIsNamedKey(uint16_t mod);

}  // namespace qvx
