#pragma once

#include <array>
#include <cstdint>

namespace reelpane {

/// The curve from a pixel's coverage to its alpha. It is steeper than a straight line, which sharpens edges.
class ContrastTable {
 public:
  static constexpr float kDefaultBias = 0.55f;

  ContrastTable() { SetContrastBias(kDefaultBias); }

  /// Above 0.5 shapes grow bolder, below it lighter.
  void SetContrastBias(float bias);
  float GetContrastBias() const { return bias_; }

  uint32_t operator[](uint8_t coverage) const { return alpha_[coverage]; }
  const uint8_t* Data() const { return alpha_.data(); }
  /// The same curve as steps: each 16 entries are XORed with the 16 before them, except those that start a
  /// half of the table. An entry is the XOR of its own step and those before it in its half, which lets
  /// a 16-entry shuffle look up a whole half with one subtraction for each 16.
  const uint8_t* Steps() const { return steps_.data(); }

 private:
  std::array<uint8_t, 256> alpha_ = {};
  std::array<uint8_t, 256> steps_ = {};
  float bias_ = 0;
};

}  // namespace reelpane
