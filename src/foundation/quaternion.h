#pragma once

#include "foundation/matrix34.h"

namespace reelpane {

/// A rotation; `s` is the scalar part. Angles are radians.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float s = 1;

  /// The axis is taken as it is, not normalised.
  [[nodiscard]] static Quaternion FromAxisAngle(float angle, float axisX, float axisY, float axisZ);
  /// About X, then Y, then Z, as TransformParts rotates.
  [[nodiscard]] static Quaternion FromEuler(float x, float y, float z);
  /// The Hamilton product, which rotates by `b` and then by `a`.
  [[nodiscard]] static Quaternion Multiply(const Quaternion& a, const Quaternion& b);

  double NormSquared() const { return double{x} * x + double{y} * y + double{z} * z + double{s} * s; }

  /// Writes the three axes of `matrix` and keeps its translation.
  void ToMatrix(Matrix34& matrix) const { matrix.SetRotation(*this); }

  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

}  // namespace reelpane
