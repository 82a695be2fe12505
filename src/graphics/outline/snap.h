#pragma once

#include <span>

#include "foundation/geometry.h"

namespace reelpane {

/// Moves each upright or level edge of a ring of points to the nearest pixel boundary, plus `offset`.
/// Three or more points in one such line stay where they are.
void SnapToPixels(std::span<Point3> ring, float offset);

}  // namespace reelpane
