#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/matrix34.h"
#include "foundation/numeric.h"
#include "graphics/line_renderer.h"

namespace reelpane {

/// How many pixels a stroke can reach beyond its transformed bounds. The device strokes with a round pen
/// that is scaled as the x axis is, so the pen does not flatten when `matrix` squashes the shape. A line
/// may also be drawn one pixel wide, as a hairline is and a stroke that thin, which reaches further past
/// its ends than the pixel that a screen rectangle leaves around the bounds.
inline int32_t StrokeOverhang(const Matrix34& matrix, float halfWidth) {
  constexpr int32_t kHairlineOverhang = LineRenderer::kReach - 1;
  const Point3 x = matrix.Row(0), y = matrix.Row(1);
  const float penScale = std::sqrt(x.x * x.x + x.y * x.y);
  const float boundsScale = std::min(std::abs(x.x) + std::abs(y.x), std::abs(x.y) + std::abs(y.y));
  return std::max(kHairlineOverhang, RoundToInt((penScale - boundsScale) * halfWidth));
}

}  // namespace reelpane
