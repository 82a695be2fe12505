#pragma once

#include <cstdint>

#include "foundation/geometry.h"

namespace reelpane {

/// A texture coordinate as a function of the pixel. It runs from 0 to 1 across the texture.
struct TextureAxis {
  static constexpr int kFractionBits = 25;

  /// At the centre of a pixel.
  constexpr int64_t At(int32_t x, int32_t y) const { return origin + perColumn * x + perRow * y; }

  int64_t origin = 0;
  int64_t perColumn = 0;
  int64_t perRow = 0;
};

struct TextureMapping {
  /// From where three corners of the texture lie on the device. The coordinates cannot overflow within
  /// kMaxDeviceCoordinate, whatever the corners.
  static TextureMapping Setup(Point3 topLeft, Point3 topRight, Point3 bottomRight);

  TextureAxis u;
  TextureAxis v;
};

}  // namespace reelpane
