#pragma once

#include <cstdint>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/flags.h"
#include "foundation/geometry.h"

namespace reelpane {

/// What a point of a path is. The values are those of font files.
enum class PointFlag : uint8_t {
  kMove = 0x01,
  kLine = 0x02,
  kQuad = 0x04,    ///< On the control point and on the end point.
  kCubic = 0x08,   ///< On both control points and on the end point.
  kClosed = 0x10,  ///< On the last point of a closed subpath.
  kOpen = 0x20,    ///< On a move before which a fill adds no closing edge.
};
using PointFlags = Flags<PointFlag>;

/// A list of points with one set of flags each. Whatever answers bool answers false only when memory runs
/// out; a curve may then have lost its last points. Points given as x and y get z = 1.
class Path {
 public:
  bool MoveTo(float x, float y) { return MoveToVec(InPlane(x, y)); }
  /// A move that leaves the previous subpath unclosed. It replaces a move just before it, and is left out
  /// when the path is already there.
  bool MoveToOpen(float x, float y);
  bool LineTo(float x, float y) { return LineToVec(InPlane(x, y)); }
  bool QuadTo(float cx, float cy, float x, float y) { return QuadToVec(InPlane(cx, cy), InPlane(x, y)); }
  bool CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    return CubicToVec(InPlane(c1x, c1y), InPlane(c2x, c2y), InPlane(x, y));
  }

  bool MoveToPoint2(Point2 point) { return MoveTo(point.x, point.y); }
  bool LineToPoint2(Point2 end) { return LineTo(end.x, end.y); }
  bool QuadToPoint2(Point2 control, Point2 end) { return QuadTo(control.x, control.y, end.x, end.y); }
  bool CubicToPoint2(Point2 c1, Point2 c2, Point2 end) {
    return CubicTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  }

  bool MoveToVec(Point3 point);
  bool LineToVec(Point3 end);
  bool QuadToVec(Point3 control, Point3 end);
  bool CubicToVec(Point3 c1, Point3 c2, Point3 end);

  /// Marks the last point as the end of a closed subpath. False for an empty path.
  bool Close();

  /// Neither changes the current point. The second lets a move replace a move just before it.
  bool AddPoint(Point3 point, PointFlags flags);
  bool AddPointMerged(Point3 point, PointFlags flags);

  /// Stroke half-widths, one for each vertex; the last one serves any further vertices.
  bool AddWidth(float width) { return widths_.Append(width); }
  /// Borrowed until Clear, and taken in place of the added widths unless empty.
  void SetExternalWidths(std::span<const float> widths) { externalWidths_ = widths; }
  std::span<const float> Widths() const { return externalWidths_.empty() ? widths_.Span() : externalWidths_; }

  /// Forgets points and widths and keeps their storage.
  void Clear();
  /// Cuts points off or adds zeros.
  bool SetCount(int64_t count);
  int32_t GetCount() const { return points_.Count(); }
  bool IsEmpty() const { return points_.IsEmpty(); }

  std::span<Point3> GetPointData() { return points_.Span(); }
  std::span<const Point3> GetPointData() const { return points_.Span(); }
  std::span<const PointFlags> GetFlagData() const { return flags_.Span(); }

  /// Each copies as much as `out` holds.
  void GetPointsXY(std::span<Point2> out) const;
  void GetPointsXYZ(std::span<Point3> out) const;
  void GetFlags(std::span<PointFlags> out) const;

  /// The end of the latest move, line or curve.
  Point3 GetCurrentPoint() const { return current_; }

  /// The bounds of all points, control points included, as of the latest UpdateBounds or Compact.
  const Box& GetBounds() const { return bounds_; }
  void UpdateBounds();
  /// Updates the bounds and gives back spare storage.
  void Compact();

 private:
  static constexpr Box kNoBounds = {{10, 10, 10}, {-10, -10, -10}};
  static constexpr Point3 InPlane(float x, float y) { return {x, y, 1}; }

  DynArray<Point3> points_;
  DynArray<PointFlags> flags_;
  DynArray<float> widths_;
  std::span<const float> externalWidths_;
  Box bounds_ = kNoBounds;
  Point3 current_;
};

}  // namespace reelpane
