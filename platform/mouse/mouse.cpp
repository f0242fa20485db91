// Placeholder until the driver lands.
#include "platform/mouse/mouse.h"

namespace qvx {

MouseDriver::MouseDriver() = default;
void MouseDriver::Int33(Regs&, std::span<const uint8_t>) {}
void MouseDriver::HostMove(int x, int y) { x_ = x, y_ = y; }
void MouseDriver::HostMotion(int, int) {}
void MouseDriver::HostButtons(uint16_t b) { buttons_ = b; }
void MouseDriver::ComposeOver(std::span<uint8_t>, int, int) const {}

}  // namespace qvx
