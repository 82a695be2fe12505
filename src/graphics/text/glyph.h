#pragma once

#include <span>

#include "foundation/dyn_array.h"
#include "foundation/mem.h"
#include "graphics/text/font.h"

namespace reelpane {

/// A character of an OutlineFont.
class Glyph final : public GlyphInterface, public MemAllocated {
 public:
  Point2 GetAdvance() const override { return advance_; }
  std::span<const Point2> GetPoints() const override { return points_.Span(); }
  std::span<const PointFlags> GetFlags() const override { return flags_.Span(); }

  void SetAdvance(Point2 advance) { advance_ = advance; }

  /// False, with nothing added, when out of memory.
  bool AddPoint(Point2 point, PointFlags flags) {
    return flags_.SetCapacity(points_.Count() + 1) && points_.Append(point) && flags_.Append(flags);
  }
  /// Marks the last point, if any, as the end of a closed contour.
  void Close() {
    if (!flags_.IsEmpty()) flags_.Last().Set(PointFlag::kClosed);
  }

  /// Scales the finished outline and gives back spare storage.
  void Finish(Point2 scale = {1, 1}) {
    for (Point2& point : points_) point = {point.x * scale.x, point.y * scale.y};
    points_.SetCapacity(points_.Count(), false);
    flags_.SetCapacity(flags_.Count(), false);
  }

 private:
  DynArray<Point2> points_;
  DynArray<PointFlags> flags_;
  Point2 advance_;
};

}  // namespace reelpane
