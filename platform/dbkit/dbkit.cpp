// Placeholder until the database kit lands.
#include "platform/dbkit/dbkit.h"

namespace qvx {

uint16_t DbKit::Call(std::span<uint8_t>) { return 0; }

}  // namespace qvx
