#pragma once

#include <span>

#include "foundation/geometry.h"
#include "graphics/path.h"

namespace reelpane {

/// The points of an outline in device space. There is a set of flags for each, or none at all, which
/// makes them one polyline.
struct PointList {
  std::span<const Point3> points;
  std::span<const PointFlags> flags;
};

/// One move, line or curve of a list. A quadratic counts as the line to its end.
struct PathStep {
  enum class Kind { kMove, kLine, kCubic };

  Kind kind = Kind::kMove;
  Point2 start;  ///< The end of the step before; the origin for the first.
  Point2 control1;
  Point2 control2;
  Point2 end;
  bool leavesOpen = false;  ///< A move before which a fill adds no closing edge.
  bool closes = false;
};

/// Calls `visit` with each step in turn. The walk ends at a curve that lacks points.
template <typename Visitor>
void ForEachStep(PointList list, Visitor visit) {
  const auto point = [&](size_t i) { return Point2{list.points[i].x, list.points[i].y}; };
  const auto flagsOf = [&](size_t i) {
    return !list.flags.empty() ? list.flags[i] : PointFlags(i == 0 ? PointFlag::kMove : PointFlag::kLine);
  };

  PathStep step;
  for (size_t first = 0; first < list.points.size();) {
    const PointFlags flags = flagsOf(first);
    const size_t last = first + (flags.Has(PointFlag::kCubic) ? 2 : flags.Has(PointFlag::kQuad) ? 1 : 0);
    if (last >= list.points.size()) return;

    if (flags.Has(PointFlag::kCubic)) {
      step.kind = PathStep::Kind::kCubic;
      step.control1 = point(first);
      step.control2 = point(first + 1);
    } else {
      const bool draws = flags.Has({PointFlag::kQuad, PointFlag::kLine});
      step.kind = draws ? PathStep::Kind::kLine : PathStep::Kind::kMove;
    }
    step.start = step.end;
    step.end = point(last);
    step.leavesOpen = flags.Has(PointFlag::kOpen);
    step.closes = flagsOf(last).Has(PointFlag::kClosed);
    visit(step);
    first = last + 1;
  }
}

}  // namespace reelpane
