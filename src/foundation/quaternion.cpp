#include "foundation/quaternion.h"

#include <cmath>

namespace reelpane {
namespace {

Quaternion Narrow(double x, double y, double z, double s) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(s)};
}

}  // namespace

Quaternion Quaternion::FromAxisAngle(float angle, float axisX, float axisY, float axisZ) {
  const double sine = std::sin(angle * 0.5);
  return Narrow(sine * axisX, sine * axisY, sine * axisZ, std::cos(angle * 0.5));
}

Quaternion Quaternion::FromEuler(float x, float y, float z) {
  return Multiply(Multiply(FromAxisAngle(z, 0, 0, 1), FromAxisAngle(y, 0, 1, 0)), FromAxisAngle(x, 1, 0, 0));
}

Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b) {
  const double x = a.x, y = a.y, z = a.z, s = a.s;
  return Narrow(s * b.x + x * b.s + y * b.z - z * b.y, s * b.y - x * b.z + y * b.s + z * b.x,
                s * b.z + x * b.y - y * b.x + z * b.s, s * b.s - x * b.x - y * b.y - z * b.z);
}

}  // namespace reelpane
