#include "graphics/fill/contrast_table.h"

#include "foundation/numeric.h"

namespace reelpane {

void ContrastTable::SetContrastBias(float bias) {
  if (bias == bias_) return;
  bias_ = bias;
  for (int coverage = 1; coverage < 255; ++coverage) {
    const double t = coverage * double{0.003921569f};
    const double biased = t / ((1.0 / bias - 2) * (1 - t) + 1);
    alpha_[coverage] = SaturateToByte(RoundToInt((biased - 0.5) * 318.75 + 127.5));
  }
  alpha_[255] = 255;
  for (int coverage = 0; coverage < 256; ++coverage) {
    steps_[coverage] = alpha_[coverage] ^ (coverage % 128 < 16 ? 0 : alpha_[coverage - 16]);
  }
}

}  // namespace reelpane
