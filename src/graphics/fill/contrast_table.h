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

 private:
  std::array<uint8_t, 256> alpha_ = {};
  float bias_ = 0;
};

}  // namespace reelpane
