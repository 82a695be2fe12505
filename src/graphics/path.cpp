/*
 * Stores an outline as two parallel lists, points and flags, in which equal indexes belong
 * together. Moves, lines and curves set the current point and then append through AddPoint, which
 * takes a point back when its flags cannot be stored, so the lists stay equally long. The bounds
 * do not follow these changes until UpdateBounds or Compact is called.
 */
#include "graphics/path.h"

#include <algorithm>

namespace reelpane {

bool Path::MoveToOpen(float x, float y) {
  const Point3 point = InPlane(x, y);
  // Clear leaves the current point alone, so without the emptiness test a first move back to it
  // would be dropped.
  if (!IsEmpty() && point == current_) return true;
  current_ = point;
  return AddPointMerged(point, {PointFlag::kMove, PointFlag::kOpen});
}

bool Path::MoveToVec(Point3 point) {
  current_ = point;
  return AddPoint(point, PointFlag::kMove);
}

bool Path::LineToVec(Point3 end) {
  current_ = end;
  return AddPoint(end, PointFlag::kLine);
}

bool Path::QuadToVec(Point3 control, Point3 end) {
  current_ = end;
  return AddPoint(control, PointFlag::kQuad) && AddPoint(end, PointFlag::kQuad);
}

bool Path::CubicToVec(Point3 c1, Point3 c2, Point3 end) {
  current_ = end;
  return AddPoint(c1, PointFlag::kCubic) && AddPoint(c2, PointFlag::kCubic) &&
         AddPoint(end, PointFlag::kCubic);
}

bool Path::Close() {
  if (IsEmpty()) return false;
  flags_.Last().Set(PointFlag::kClosed);
  return true;
}

bool Path::AddPoint(Point3 point, PointFlags flags) {
  if (!points_.Append(point)) return false;
  if (flags_.Append(flags)) return true;
  points_.Pop();
  return false;
}

bool Path::AddPointMerged(Point3 point, PointFlags flags) {
  // Merging needs a move on both sides: a line after a move, or a move after a line, is appended.
  if (IsEmpty() || !(flags & flags_.Last()).Has(PointFlag::kMove)) return AddPoint(point, flags);
  points_.Last() = point;
  flags_.Last() = flags;
  return true;
}

void Path::Clear() {
  points_.Clear();
  flags_.Clear();
  widths_.Clear();
  externalWidths_ = {};
}

bool Path::SetCount(int64_t count) {
  // Room for the points is obtained before the flags change size, so a failure there leaves both
  // lists at their old length.
  return points_.SetCapacity(count) && flags_.SetSize(count) && points_.SetSize(count);
}

void Path::GetPointsXY(std::span<Point2> out) const {
  std::transform(points_.begin(), points_.begin() + std::min(out.size(), points_.size()), out.begin(),
                 [](Point3 point) {
                   return Point2{point.x, point.y};
                 });
}

void Path::GetPointsXYZ(std::span<Point3> out) const {
  std::copy_n(points_.begin(), std::min(out.size(), points_.size()), out.begin());
}

void Path::GetFlags(std::span<PointFlags> out) const {
  std::copy_n(flags_.begin(), std::min(out.size(), flags_.size()), out.begin());
}

void Path::UpdateBounds() {
  bounds_ = kNoBounds;
  if (IsEmpty()) return;
  // Extending the inverted empty box, 10 to -10, by a point at x = 50 would leave its left side at
  // 10.
  bounds_.SetToPoint(points_[0]);
  for (Point3 point : points_) bounds_.ExtendToPoint(point);
}

void Path::Compact() {
  UpdateBounds();
  if (IsEmpty()) return;
  points_.SetCapacity(points_.Count(), false);
  flags_.SetCapacity(flags_.Count(), false);
}

}  // namespace reelpane
