#include "foundation/transform_parts.h"

#include <cmath>
#include <numbers>

namespace reelpane {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Below this cosine of the Y angle, the X and Z angles cannot be told apart.
constexpr double kGimbalLock = 0x1p-19;

/// A row in the precision that the intermediates need.
struct Vector {
  double x, y, z;

  static Vector From(Point3 p) { return {p.x, p.y, p.z}; }
  Point3 Narrow() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

  Vector operator+(Vector v) const { return {x + v.x, y + v.y, z + v.z}; }
  Vector operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
  double Dot(Vector v) const { return x * v.x + y * v.y + z * v.z; }

  /// Takes out what lies along the unit vector `axis`, and answers how much that was.
  double Remove(Vector axis) {
    const double along = Dot(axis);
    *this = *this + axis * -along;
    return along;
  }
  /// Answers the length that it had.
  double Normalize() {
    const double length = std::sqrt(Dot(*this));
    *this = {x / length, y / length, z / length};
    return length;
  }
};

Point3 EulerAngles(Vector x, Vector y, Vector z) {
  const double cosine = std::sqrt(x.x * x.x + x.y * x.y);
  const double aboutY = std::atan2(-x.z, cosine);
  if (cosine > kGimbalLock) return Vector{std::atan2(y.z, z.z), aboutY, std::atan2(x.y, x.x)}.Narrow();
  return Vector{std::atan2(-z.y, y.y), aboutY, 0}.Narrow();
}

float WrapAngle(float angle) {
  return angle > kPi ? angle - 2 * kPi : angle < -kPi ? angle + 2 * kPi : angle;
}

/// The same rotation with its Z angle within a quarter turn of zero.
Point3 PreferSmallZ(Point3 angles) {
  if (std::abs(angles.z) > kPi / 2) {
    const float turn = angles.z > 0 ? -kPi : kPi;
    angles = {angles.x + turn, turn - angles.y, angles.z + turn};
  }
  return {WrapAngle(angles.x), WrapAngle(angles.y), angles.z};
}

}  // namespace

TransformParts TransformParts::FromMatrix(const Matrix34& matrix, bool keepRawAngles) {
  Vector x = Vector::From(matrix.Row(0)), y = Vector::From(matrix.Row(1)), z = Vector::From(matrix.Row(2));
  Vector scale{};
  scale.x = x.Normalize();
  const double yAlongX = y.Remove(x);
  scale.y = y.Normalize();
  const double zAlongX = z.Remove(x);
  const double zAlongY = z.Remove(y);
  scale.z = z.Normalize();
  const Vector shear{yAlongX / scale.y, zAlongY / scale.z, zAlongX / scale.z};

  const double sign = Det3x3(x.Narrow(), y.Narrow(), z.Narrow()) >= 0 ? 1 : -1;
  const Point3 angles = EulerAngles(x * sign, y * sign, z * sign);
  return {(scale * sign).Narrow(), shear.Narrow(), keepRawAngles ? angles : PreferSmallZ(angles),
          matrix.Translation()};
}

Matrix34 TransformParts::ToMatrix() const {
  const Vector angles = Vector::From(rotation);
  const double sx = std::sin(angles.x), sy = std::sin(angles.y), sz = std::sin(angles.z);
  const double cx = std::cos(angles.x), cy = std::cos(angles.y), cz = std::cos(angles.z);
  const Vector x{cy * cz, cy * sz, -sy};
  const Vector y{sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy};
  const Vector z{cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy};
  Matrix34 matrix;
  matrix.SetRow(0, (x * scale.x).Narrow());
  matrix.SetRow(1, ((y + x * shear.x) * scale.y).Narrow());
  matrix.SetRow(2, ((z + y * shear.y + x * shear.z) * scale.z).Narrow());
  matrix.SetRow(3, translation);
  return matrix;
}

}  // namespace reelpane
