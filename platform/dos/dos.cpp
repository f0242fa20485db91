// Placeholder until the DOS layer lands.
#include "platform/dos/dos.h"

namespace qvx {

uint16_t Dos::ResolveProgram(std::string_view, std::string&) const { return 2; }

}  // namespace qvx
