#include "graphics/outline/snap.h"

#include <cmath>

namespace reelpane {
namespace {

constexpr float kTolerance = 0.001f;

bool IsNear(float a, float b) { return std::abs(a - b) < kTolerance; }

}  // namespace

// Each point is compared with the one before it as the ring first had them. Two points that coincide make
// no edge, neither upright nor level, as where an outline ends on its first point.
void SnapToPixels(std::span<Point3> ring, float offset) {
  if (ring.empty()) return;
  const size_t last = ring.size() - 1;
  const auto before = [&](size_t i) { return i == 0 ? last : i - 1; };
  const Point3 lastPoint = ring[last];

  Point3 previous = lastPoint;
  for (size_t i = 0; i <= last; ++i) {
    const Point3 point = i == last ? lastPoint : ring[i];
    const bool coincides = IsNear(point.x, previous.x) && IsNear(point.y, previous.y);
    const auto snap = [&](float Point3::*axis) {
      const float value = point.*axis;
      const auto isInLine = [&](size_t other) { return std::abs(ring[other].*axis - value) <= kTolerance; };
      if (IsNear(value, previous.*axis) && !isInLine(i == last ? 0 : i + 1) && !isInLine(before(before(i)))) {
        ring[i].*axis = ring[before(i)].*axis = std::rint(value) + offset;
      }
    };
    if (!coincides) {
      snap(&Point3::x);
      snap(&Point3::y);
    }
    previous = point;
  }
}

}  // namespace reelpane
