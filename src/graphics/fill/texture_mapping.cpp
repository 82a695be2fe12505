#include "graphics/fill/texture_mapping.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"

namespace reelpane {
namespace {

// Their products, and the sum of a few of those, fit in 64 bits.
constexpr int32_t kMaxOrigin = 1 << 20;
constexpr int64_t kMaxStep = int64_t{1} << 40;
constexpr int64_t kMaxValue = int64_t{1} << 60;

int64_t ToFixed(double value, int64_t limit) {
  return std::clamp(TruncTo<int64_t>(std::rint(value * (1 << TextureAxis::kFractionBits))), -limit, limit);
}

/// The coordinate that is 0 at `corner` and has the given slopes. Rounding is anchored at the nearest pixel.
TextureAxis MakeAxis(Point3 corner, float perColumn, float perRow) {
  const int32_t x = std::clamp(RoundToInt(corner.x), -kMaxOrigin, kMaxOrigin);
  const int32_t y = std::clamp(RoundToInt(corner.y), -kMaxOrigin, kMaxOrigin);
  const double atCentre = (x + 0.5 - corner.x) * perColumn + (y + 0.5 - corner.y) * perRow;

  TextureAxis axis = {ToFixed(atCentre, kMaxValue), ToFixed(perColumn, kMaxStep), ToFixed(perRow, kMaxStep)};
  axis.origin = axis.At(-x, -y);
  return axis;
}

}  // namespace

TextureMapping TextureMapping::Setup(Point3 topLeft, Point3 topRight, Point3 bottomRight) {
  const Point3 diagonal = topLeft - bottomRight;
  const Point3 side = topRight - bottomRight;
  const double determinant = double{side.x} * diagonal.y - double{side.y} * diagonal.x;
  const double scale = determinant == 0 ? 0 : 1 / determinant;

  const auto axis = [&](double alongDiagonal, double alongSide) {
    return MakeAxis(topLeft, static_cast<float>(scale * (alongSide * diagonal.y - alongDiagonal * side.y)),
                    static_cast<float>(scale * (alongDiagonal * side.x - alongSide * diagonal.x)));
  };
  return {axis(-1, 0), axis(-1, -1)};
}

}  // namespace reelpane
