#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/numeric.h"

namespace reelpane {

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend constexpr bool operator==(IntPoint, IntPoint) = default;
};

/// The pixels from `left` and `top` up to, but without, `right` and `bottom`.
struct IntRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  /// The rectangle between two opposite corners.
  static constexpr IntRect FromPoints(IntPoint a, IntPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }

  constexpr void Set(int32_t l, int32_t t, int32_t r, int32_t b) { *this = {l, t, r, b}; }
  /// Null gives all zeros.
  constexpr IntRect& Assign(const IntRect* other) { return *this = other ? *other : IntRect{}; }

  /// Both saturate.
  constexpr int32_t Width() const { return SaturateToInt(int64_t{right} - left); }
  constexpr int32_t Height() const { return SaturateToInt(int64_t{bottom} - top); }
  constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
  constexpr bool Contains(IntPoint p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  /// The bounds of both. The corners of an empty rectangle count too.
  [[nodiscard]] constexpr IntRect Union(const IntRect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  constexpr void UnionWith(const IntRect& other) { *this = Union(other); }

  /// The common part, which may be empty or inside out.
  [[nodiscard]] constexpr IntRect Intersection(const IntRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

  /// Whether the two overlap; touching is not enough. `out` receives the Intersection in either case.
  constexpr bool Intersect(const IntRect& other, IntRect* out = nullptr) const {
    if (!out) return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    *out = Intersection(other);
    return !out->IsEmpty();
  }

  constexpr bool Equals(const IntRect& other) const { return *this == other; }
  friend constexpr bool operator==(const IntRect&, const IntRect&) = default;
};

/// Clips two rectangles that map onto each other, each to its own bounds, so that the mapping stays.
/// False when nothing is left.
bool ClipBlitRects(const IntRect& boundsA, const IntRect& boundsB, IntRect& a, IntRect& b);

}  // namespace reelpane
