#pragma once
// The database kit's start-up calls that the panel editor and the icon
// editor make before anything else (pack layouts: platform/dbkit/dbkit.h).
#include <cstdint>

#include "platform/machine.h"

namespace qvx {

// Kit function 3: the bytes of memory the kit could have.
uint32_t QueryKitMemory(Machine& m);

// Asks the kit; below `needed` bytes gives `give_back` bytes of far heap
// back to DOS and asks again; still below prints "Insufficient RAM!" and
// ends the program with exit code 0.
void CheckKitMemory(Machine& m, uint32_t needed, int32_t give_back);

// Kit function 0 with the value 3, then function 2 (the kit's exit
// routine, whose status nobody tests). A failed initialisation prints its
// status as a number and ends the program with exit code 0.
void StartKit(Machine& m);

}  // namespace qvx
