#pragma once
#include "toolbox/toolbox.h"

namespace qvx {

// Reads the two sparkle images from twincap2.req and twincap4.req.
void LOADSPRK(Toolbox& t);

}  // namespace qvx
