#pragma once
// The one-byte marker files by which one program tells the next how it was
// started (RUVEVOZI.TMP, NOTITLES.TMP): "1" in the first byte says so.
#include <cstdint>
#include <string_view>

#include "toolbox/toolbox.h"

namespace qvx {

// Opens the marker as a random-access file of one-byte records (which
// creates a missing one, left empty), reads record 1 and closes it.
// `one` := the byte is "1". Returns the run-time error of the open, or 0.
uint16_t ReadMarker(Toolbox& t, std::string_view name, bool& one);

}  // namespace qvx
