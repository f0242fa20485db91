// The tables the sample interrupt looks its work up in.
#include <array>

#include "toolbox/mod/player_state.h"

namespace qvx {

void MODVOLTB(ModPlayer& p) {
  for (int v = 0; v <= 64; ++v)
    for (int b = 0; b < 256; ++b) {
      int s = int8_t(uint8_t(b));
      // The floor of s x v / 256: an arithmetic shift keeps the sign.
      p.volume_table[size_t(v)][size_t(b)] = int8_t((s * v) >> 8);
    }
}

void MODPERTB(ModPlayer& p) {
  p.period_steps = {};
  if (p.rate == 0) return;
  uint32_t base = (mod::kPeriodClock / p.rate) * 256;
  for (uint32_t period = 20; period < p.period_steps.size(); ++period)
    p.period_steps[period] = uint16_t(base / period);
}

void BuildSpeakerTable(std::array<uint8_t, 256>& table) {
  // Pulse widths through fixed points, straight lines between them: one
  // count a step near silence, ever fewer further out.
  struct Point {
    int value, count;
  };
  static constexpr Point kPoints[] = {
      {-128, 65}, {-127, 65}, {-112, 63}, {-96, 61}, {-64, 56}, {-32, 49}, {-16, 45}, {-8, 40},
      {-4, 36},   {-2, 34},   {-1, 33},   {0, 32},   {1, 31},   {2, 30},   {4, 28},   {8, 24},
      {16, 21},   {32, 16},   {64, 10},   {96, 5},   {112, 3},  {126, 1},  {127, 1}};
  for (size_t i = 0; i + 1 < std::size(kPoints); ++i) {
    const Point a = kPoints[i], b = kPoints[i + 1];
    for (int v = a.value; v <= b.value; ++v) {
      int span = b.value - a.value;
      // Rounded to the nearest count, halves towards the lower end's count.
      int num = (a.count * (b.value - v) + b.count * (v - a.value)) * 2 + span;
      int count = num / (2 * span);
      table[uint8_t(int8_t(v))] = uint8_t(count);
    }
  }
}

}  // namespace qvx
