/*
 * Adds the edges that bound a stroke: two sides for each segment, and whatever connects them at
 * corners and ends. Right sides run forward and left sides back, and caps and discs turn the same
 * way round, so that under the nonzero rule their overlaps add up instead of cancelling. Between
 * calls, pending_ and the previous side points let a segment link itself to the one before. Join
 * and EndCap clear pending_, as their own edges make that link needless. Joins and caps use
 * width_, while segments are given their widths.
 */
#include "graphics/outline/stroker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "foundation/numeric.h"
#include "graphics/outline/fast_sqrt.h"

namespace reelpane {
namespace {

/// The cosine of the sharpest turn that is mitered.
constexpr float kMiterThreshold = -0.3f;
/// Up to these widths a join is bevelled whatever its style.
constexpr float kWidestUnmitered = 0.75f;
constexpr float kWidestUnrounded = 1.0f;

constexpr int kCircleSteps = 64;
constexpr int kCoarsestCircleStep = 16;

const std::array<Point2, kCircleSteps + 1>& UnitCircle() {
  static const auto circle = [] {
    std::array<Point2, kCircleSteps + 1> points;
    // Index 64 is filled too, because Disc reads it whenever its step divides 64.
    for (int i = 0; i <= kCircleSteps; ++i) {
      const double angle = i * double{0.09817477f};
      points[i] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    return points;
  }();
  return circle;
}

/// From the centre line to the side that is on top when the line runs towards +x.
Point2 RightOffset(Point2 direction, float width) { return Point2{direction.y, -direction.x} * width; }

/// Where the line through `a` and `b` meets the line through `c` and `d`.
std::optional<Point2> LineIntersect(Point2 a, Point2 b, Point2 c, Point2 d) {
  struct Line {
    Line(Point2 p, Point2 q)
        : slope((double{q.y} - p.y) / (double{q.x} - p.x)), intercept(p.y - slope * p.x) {}
    Point2 At(double x) const { return {static_cast<float>(x), static_cast<float>(slope * x + intercept)}; }

    double slope;
    double intercept;
  };

  // An upright line has no slope, so its x alone decides where the other one is met.
  if (a.x == b.x && c.x == d.x) return std::nullopt;
  if (a.x == b.x) return Line(c, d).At(a.x);
  if (c.x == d.x) return Line(a, b).At(c.x);
  const Line first(a, b), second(c, d);
  if (first.slope == second.slope) return std::nullopt;
  return first.At((second.intercept - first.intercept) / (first.slope - second.slope));
}

bool IsBetween(Point2 point, Point2 a, Point2 b) {
  return point.x >= std::min(a.x, b.x) && point.x <= std::max(a.x, b.x) && point.y >= std::min(a.y, b.y) &&
         point.y <= std::max(a.y, b.y);
}

}  // namespace

Point2 Stroker::Direction(Point2 from, Point2 to) const {
  const Point2 d = to - from;
  return d * FastRSqrt(d.x * d.x + d.y * d.y, rootTable_);
}

void Stroker::Segment(Point2 from, Point2 to, float fromWidth, float toWidth) {
  if (from == to && fromWidth == toWidth) return;
  const Point2 direction = Direction(from, to);
  const Point2 startLeft = from - RightOffset(direction, fromWidth);
  const Point2 startRight = from + RightOffset(direction, fromWidth);
  if (pending_) {
    if (startLeft != previousLeft_) outline_.AddEdge(startLeft, previousLeft_);
    if (startRight != previousRight_) outline_.AddEdge(previousRight_, startRight);
  }
  pending_ = true;
  previousLeft_ = to - RightOffset(direction, toWidth);
  previousRight_ = to + RightOffset(direction, toWidth);
  outline_.AddEdge(startRight, previousRight_);
  outline_.AddEdge(previousLeft_, startLeft);
}

// The directions are worked out as in Segment. With the width that the segments have at the
// corner, the edges therefore begin and end on their side points.
void Stroker::Join(Point2 from, Point2 corner, Point2 to) {
  if (from == corner || to == corner) return;
  pending_ = false;
  const Point2 in = Direction(from, corner);
  const Point2 out = Direction(corner, to);
  const Point2 before = RightOffset(in, width_);
  const Point2 after = RightOffset(out, width_);

  // A right-angled turn has cosine 0 and can be mitered; one of 120 degrees has -0.5 and cannot.
  // Miter adds no edge when it fails, as for parallel sides, so the bevel below can still follow.
  if (join_ == LineJoin::kMiter && in.x * out.x + in.y * out.y > kMiterThreshold &&
      width_ > kWidestUnmitered && Miter(from, corner, to, before, after)) {
    return;
  }
  if (join_ == LineJoin::kRound && width_ > kWidestUnrounded) Disc(corner);
  // Needed even with a disc, which does not connect the sides of the two segments.
  outline_.AddEdge(corner + before, corner + after);
  outline_.AddEdge(corner - after, corner - before);
}

bool Stroker::Miter(Point2 from, Point2 corner, Point2 to, Point2 before, Point2 after) {
  const auto right = LineIntersect(from + before, corner + before, corner + after, to + after);
  const auto left = LineIntersect(from - before, corner - before, corner - after, to - after);
  if (!right || !left) return false;

  // On the inside of the turn the two sides cross before the corner, and the tip is left out.
  const auto addSide = [&](Point2 start, Point2 tip, Point2 end, bool inner) {
    if (!inner) outline_.AddEdge(start, tip);
    outline_.AddEdge(inner ? start : tip, end);
  };
  // With width 1, going from (0, 0) by (10, 0) to (10, 10), the right sides meet at (11, -1),
  // beyond the incoming side, and get two edges by way of that tip. The left sides meet at (9, 1),
  // on the incoming side, and get one edge from (9, 0) to (10, 1).
  addSide(corner + before, *right, corner + after, IsBetween(*right, from + before, corner + before));
  addSide(corner - after, *left, corner - before, IsBetween(*left, from - before, corner - before));
  return true;
}

void Stroker::StartCap(Point2 start, Point2 towards) {
  if (start == towards) return;
  const Point2 direction = Direction(start, towards);
  Cap(start, direction * -1);
  pending_ = true;
  previousLeft_ = start - RightOffset(direction, width_);
  previousRight_ = start + RightOffset(direction, width_);
}

void Stroker::EndCap(Point2 from, Point2 end) {
  if (from == end) return;
  Cap(end, Direction(from, end));
  // Keeps the first segment of the next subpath from being linked to this end.
  pending_ = false;
}

void Stroker::Cap(Point2 centre, Point2 outward) {
  const Point2 first = centre + RightOffset(outward, width_);
  const Point2 last = centre - RightOffset(outward, width_);
  if (cap_ == LineCap::kSquare) {
    const Point2 reach = outward * width_;
    outline_.AddEdge(first, first + reach);
    outline_.AddEdge(first + reach, last + reach);
    outline_.AddEdge(last + reach, last);
    return;
  }
  outline_.AddEdge(first, last);
  if (cap_ == LineCap::kRound) Disc(centre);
}

void Stroker::Disc(Point2 centre) {
  const auto& circle = UnitCircle();
  // Wider strokes get finer steps: a width of 2 gives 16, a quarter turn, and a width of 10 gives
  // 3.
  const int step = std::clamp(TruncToInt(32 / width_ + 0.25f), 1, kCoarsestCircleStep);
  const Point2 first = centre + circle[0] * width_;
  Point2 previous = first;
  for (int i = step; i <= kCircleSteps; i += step) {
    const Point2 next = centre + circle[i] * width_;
    outline_.AddEdge(previous, next);
    previous = next;
  }
  // Closes the ring where the step does not divide 64: with 3, the loop stops at 63.
  outline_.AddEdge(previous, first);
}

}  // namespace reelpane
