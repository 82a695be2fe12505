#pragma once

#include <algorithm>

namespace reelpane {

struct Point2 {
  float x = 0;
  float y = 0;

  friend constexpr Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Point2 operator*(Point2 a, float factor) { return {a.x * factor, a.y * factor}; }
  friend constexpr bool operator==(Point2, Point2) = default;
};

struct Point3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend constexpr Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Point3 operator*(Point3 a, float factor) {
    return {a.x * factor, a.y * factor, a.z * factor};
  }
  friend constexpr bool operator==(Point3, Point3) = default;
};

/// Bounds along three axes, both corners included.
struct Box {
  Point3 min;
  Point3 max;

  constexpr void Set(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    *this = {{minX, minY, minZ}, {maxX, maxY, maxZ}};
  }
  constexpr void SetToPoint(Point3 point) { min = max = point; }

  /// A NaN coordinate never replaces a bound.
  constexpr void ExtendToPoint(Point3 point) {
    Extend(min.x, max.x, point.x);
    Extend(min.y, max.y, point.y);
    Extend(min.z, max.z, point.z);
  }

  /// Grows to contain `other`.
  constexpr void Union(const Box& other) {
    min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
    max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
  }

  /// The common part, which may be empty.
  [[nodiscard]] static constexpr Box Intersect(const Box& a, const Box& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y), std::max(a.min.z, b.min.z)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y), std::min(a.max.z, b.max.z)}};
  }

  constexpr bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }

  /// Whether it has both width and height.
  constexpr bool HasArea() const { return min.x < max.x && min.y < max.y; }

  friend constexpr bool operator==(const Box&, const Box&) = default;

 private:
  static constexpr void Extend(float& low, float& high, float value) {
    low = value < low ? value : low;
    high = value > high ? value : high;
  }
};

struct FloatRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }

  friend constexpr bool operator==(const FloatRect&, const FloatRect&) = default;
};

}  // namespace reelpane
