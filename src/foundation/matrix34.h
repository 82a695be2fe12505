#pragma once

#include <array>
#include <cstddef>

#include "foundation/geometry.h"

namespace reelpane {

struct Quaternion;

/// An affine transform of row vectors; the identity unless set. Angles are radians.
/// In the plane: x' = x m[0] + y m[3] + m[9], y' = x m[1] + y m[4] + m[10].
struct Matrix34 {
  /// The images of the X, Y and Z axes, then the translation.
  std::array<float, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  /// The transform x' = a x + c y + tx, y' = b x + d y + ty, which leaves z alone.
  static constexpr Matrix34 Affine2D(float a, float b, float c, float d, float tx, float ty) {
    return {{a, b, 0, c, d, 0, 0, 0, 1, tx, ty, 0}};
  }

  constexpr float& operator[](size_t index) { return m[index]; }
  constexpr float operator[](size_t index) const { return m[index]; }
  constexpr Point3 Row(size_t row) const { return {m[3 * row], m[3 * row + 1], m[3 * row + 2]}; }
  constexpr void SetRow(size_t row, Point3 value) {
    m[3 * row] = value.x;
    m[3 * row + 1] = value.y;
    m[3 * row + 2] = value.z;
  }
  constexpr Point3 Translation() const { return Row(3); }

  constexpr void SetIdentity() { *this = {}; }
  constexpr Matrix34& SetScaledIdentity(float s) { return *this = {{s, 0, 0, 0, s, 0, 0, 0, s, 0, 0, 0}}; }
  constexpr void Set(const std::array<float, 12>& values) { m = values; }
  /// Replaces the three axes and keeps the translation. A zero quaternion does not rotate.
  void SetRotation(const Quaternion& rotation);

  /// Exact; NaN equals nothing.
  constexpr bool Equals(const Matrix34& other) const { return *this == other; }
  friend constexpr bool operator==(const Matrix34&, const Matrix34&) = default;

  /// The image of a point.
  [[nodiscard]] constexpr Point3 Map(Point3 p) const {
    return {static_cast<float>(Dot(p, 0) + m[9]), static_cast<float>(Dot(p, 1) + m[10]),
            static_cast<float>(Dot(p, 2) + m[11])};
  }
  /// The image of a direction, which the translation does not move.
  [[nodiscard]] constexpr Point3 MapVector(Point3 v) const {
    return {static_cast<float>(Dot(v, 0)), static_cast<float>(Dot(v, 1)), static_cast<float>(Dot(v, 2))};
  }

  /// These work in place.
  constexpr void TransformPoint(Point3& point) const { point = Map(point); }
  constexpr void TransformVector(Point3& v, bool isPoint = false) const {
    v = isPoint ? Map(v) : MapVector(v);
  }
  /// The box becomes the bounds of its corners' images; when `flat`, of the four at its least z.
  void TransformBox(Box& box, bool flat = false) const;

  /// Strides count floats. A source stride of 2 means points (x, y, 1), whose images get z = 1 too.
  /// The two arrays may be the same.
  void TransformPoints(float* destination, size_t destinationStride, const float* source, size_t sourceStride,
                       size_t count, bool withTranslation) const;

  /// Whether the bulk transforms above and Multiply work on 256-bit vectors, as they do where the processor
  /// has them. The floats are the same either way. False, with nothing changed, for vectors it lacks.
  static bool UseWideVectors(bool wide);

  /// Each adds a step after this transform.
  void Scale(float x, float y, float z);
  void Translate(Point3 offset) { SetRow(3, Translation() + offset); }
  void RotateX(float angle);  ///< Turns Z towards Y.
  void RotateY(float angle);  ///< Turns Z towards X.
  void RotateZ(float angle);  ///< Turns Y towards X.

  /// `first`, then `second`.
  [[nodiscard]] static Matrix34 Multiply(const Matrix34& first, const Matrix34& second);
  /// This, then `other`.
  [[nodiscard]] Matrix34 Concat(const Matrix34& other) const { return Multiply(*this, other); }
  /// `other`, then this.
  [[nodiscard]] Matrix34 PreConcat(const Matrix34& other) const { return Multiply(other, *this); }

  /// Both answer the inverse, which is all zeros for a singular matrix. Invert also takes an infinite
  /// determinant as singular.
  [[nodiscard]] Matrix34 GetInverse() const;
  [[nodiscard]] Matrix34 Invert() const;

 private:
  constexpr double Dot(Point3 v, size_t column) const {
    return double{v.x} * m[column] + double{v.y} * m[3 + column] + double{v.z} * m[6 + column];
  }
};

/// The determinant of three rows.
double Det3x3(Point3 a, Point3 b, Point3 c);

}  // namespace reelpane
