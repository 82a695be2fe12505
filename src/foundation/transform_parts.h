#pragma once

#include "foundation/geometry.h"
#include "foundation/matrix34.h"

namespace reelpane {

/// A transform taken apart: scale, then shear, then rotation, then translation.
struct TransformParts {
  Point3 scale = {1, 1, 1};
  Point3 shear;     ///< Of Y along X, of Z along Y, and of Z along X.
  Point3 rotation;  ///< Radians about X, then Y, then Z, by the right-hand rule.
  Point3 translation;

  void Reset() { *this = {}; }

  /// A mirror makes all three scales negative. Unless `keepRawAngles`, the rotation is expressed with
  /// its Z angle within a quarter turn of zero.
  [[nodiscard]] static TransformParts FromMatrix(const Matrix34& matrix, bool keepRawAngles);
  [[nodiscard]] Matrix34 ToMatrix() const;
};

}  // namespace reelpane
