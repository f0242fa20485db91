#pragma once
// The dialog runner: the requester that LOADREQ loaded, run as a modal
// dialog. Its fields are entered one after another through the text entry
// field, its switches toggle on a click, its buttons answer a click or the
// keyboard selection (Left/Right arrow, then Enter), and the dialog ends by
// a button command, a close box, a key or the pointer in the menu bar band.
//
// Result (in/out): in 1 keeps the record editor from storing the form, 0
// lets it. Out:
//   0  ACCEPT, SAVEFILE, LOADITUP
//   2  CANCEL; the close box, Esc and the pointer in the menu bar band in
//      "savefile", "iconpanl", "pcxovlay", "gifovlay", "audiodef" and
//      Open's name dialog "LOADPANL"; a requester file that LOADREQ could
//      not read or that gave no line (a notice tells so, after one beep)
//   9  CANCELLOAD
//   unchanged otherwise (EXIT, CONTINUE, FILENOTFOUND, the definition
//   requesters' close boxes, Esc without fields, the band elsewhere)
//
// The caller puts the clean screen on display page 1 before the call; the
// runner takes the dialog off by copying page 1 back ("ribbon" and
// "goodbye" are only drawn and stay). The caller empties the definition
// lines, field values and switch states its requester used.
#include <cstdint>
#include <span>
#include <string_view>

#include "panel_runtime/runtime.h"
#include "toolbox/rect.h"

namespace qvx {

void DOPANEL(PanelRuntime& rt, int16_t& result);

// The runner's scan of the definition arrays: field lines 1-30, switch
// lines 1-35, button lines 1-10, each kind up to its first empty line; a
// kind whose scanned lines are all filled is drawn but takes no part.
inline constexpr int kDialogFieldLines = 30, kDialogSwitchLines = 35, kDialogButtonLines = 10;

// The built-in requesters' hot spots, hit strictly inside their box.
enum class HotSpotAction { kLeave, kCancel, kIconPicker, kPcxPicker, kGifPicker, kModPicker };
struct HotSpot {
  std::string_view requester;
  Rect box;
  HotSpotAction action;
};
std::span<const HotSpot> HotSpots();

// The file list mask of a picker ("" for the other actions).
std::string_view PickerMask(HotSpotAction action);

}  // namespace qvx
