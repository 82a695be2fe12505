#pragma once

#include <span>

#include "graphics/draw_style.h"
#include "graphics/fill/polygon.h"
#include "graphics/outline/point_list.h"

namespace reelpane {

struct Pen {
  /// Pixels on each side of the centre line.
  float width = 1;
  LineJoin join = LineJoin::kRound;
  LineCap cap = LineCap::kRound;
  /// When there are any, these times `scale` are the widths at the vertices, and no subpath is closed.
  std::span<const float> vertexWidths;
  float scale = 1;
};

/// Adds the edges of the stroke of `list` to `outline`, which is to be filled by the nonzero rule.
void AddStrokeOutline(PointList list, const Pen& pen, Polygon& outline);

}  // namespace reelpane
