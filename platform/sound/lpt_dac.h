#pragma once
// Resistor-ladder DACs on the three printer ports (data ports 378h, 278h,
// 3BCh; status at +1, control at +2). The data latch is the level,
// unsigned, 80h silence.
#include <array>
#include <cstdint>

namespace qvx {

class PrinterDacs {
 public:
  static constexpr std::array<uint16_t, 3> kBases = {0x378, 0x278, 0x3BC};

  static bool Decodes(uint16_t port) {
    for (uint16_t b : kBases)
      if (port >= b && port <= b + 2) return true;
    return false;
  }

  uint8_t In(uint16_t port) const {
    for (size_t i = 0; i < kBases.size(); ++i) {
      if (port == kBases[i]) return data_[i];
      if (port == kBases[i] + 1) return 0xDF;  // selected, not busy, no error
      if (port == kBases[i] + 2) return control_[i];
    }
    return 0xFF;
  }

  void Out(uint16_t port, uint8_t value) {
    for (size_t i = 0; i < kBases.size(); ++i) {
      if (port == kBases[i]) SetData(i, value);
      if (port == kBases[i] + 2) control_[i] = value;
    }
  }
  // The data latch of ladder i (a data port's index in kBases).
  void SetData(size_t i, uint8_t value) {
    level_ += float(int(value) - int(data_[i])) / 128.0f;
    data_[i] = value;
  }
  static int DataIndex(uint16_t port) {
    for (size_t i = 0; i < kBases.size(); ++i)
      if (port == kBases[i]) return int(i);
    return -1;
  }

  float Level() const { return level_; }  // the three ladders' sum

 private:
  std::array<uint8_t, 3> data_ = {0x80, 0x80, 0x80};
  std::array<uint8_t, 3> control_ = {0x0C, 0x0C, 0x0C};
  float level_ = 0.0f;
};

}  // namespace qvx
