#pragma once

#include "foundation/geometry.h"
#include "foundation/math_tables.h"
#include "graphics/draw_style.h"
#include "graphics/fill/polygon.h"

namespace reelpane {

/// Turns the pieces of one stroke into edges. They overlap, and are to be filled by the nonzero rule.
/// Widths are measured from the centre line. A piece whose points coincide adds nothing.
class Stroker {
 public:
  Stroker(Polygon& outline, LineJoin join, LineCap cap) : outline_(outline), join_(join), cap_(cap) {}

  /// The width of the caps and joins that follow.
  void SetWidth(float width) { width_ = width; }

  /// A band. One that follows another without a join between them is tied to its corners.
  void Segment(Point2 from, Point2 to, float fromWidth, float toWidth);
  void Join(Point2 from, Point2 corner, Point2 to);
  void StartCap(Point2 start, Point2 towards);
  void EndCap(Point2 from, Point2 end);

 private:
  Point2 Direction(Point2 from, Point2 to) const;
  void Cap(Point2 centre, Point2 outward);
  void Disc(Point2 centre);
  bool Miter(Point2 from, Point2 corner, Point2 to, Point2 before, Point2 after);

  const MathTables::Table& rootTable_ = MathTables::InitRSqrt();
  Polygon& outline_;
  LineJoin join_;
  LineCap cap_;
  float width_ = 1;

  /// Whether the next band is tied to these corners.
  bool pending_ = false;
  Point2 previousLeft_;
  Point2 previousRight_;
};

}  // namespace reelpane
