#include "graphics/outline/snap.h"

#include <cmath>

namespace reelpane {
namespace {

constexpr float kTolerance = 0.001f;

template <float Point3::*axis>
void SnapAxis(std::span<Point3> ring, float offset) {
  const size_t last = ring.size() - 1;
  const auto before = [&](size_t i) { return i == 0 ? last : i - 1; };
  const float lastValue = ring[last].*axis;

  float previous = lastValue;
  for (size_t i = 0; i <= last; ++i) {
    const float value = i == last ? lastValue : ring[i].*axis;
    const auto isInLine = [&](size_t other) { return std::abs(ring[other].*axis - value) <= kTolerance; };
    if (std::abs(value - previous) < kTolerance && !isInLine(i == last ? 0 : i + 1) &&
        !isInLine(before(before(i)))) {
      ring[i].*axis = ring[before(i)].*axis = std::rint(value) + offset;
    }
    previous = value;
  }
}

}  // namespace

void SnapToPixels(std::span<Point3> ring, float offset) {
  if (ring.empty()) return;
  SnapAxis<&Point3::x>(ring, offset);
  SnapAxis<&Point3::y>(ring, offset);
}

}  // namespace reelpane
