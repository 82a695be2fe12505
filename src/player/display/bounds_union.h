#pragma once

#include "foundation/geometry.h"
#include "foundation/matrix34.h"

namespace reelpane {

/// Gathers the bounds of any number of boxes.
class BoundsUnion {
 public:
  void Add(const Box& box) {
    if (isEmpty_) bounds_ = box;
    bounds_.Union(box);
    isEmpty_ = false;
  }
  void Add(Box box, const Matrix34& matrix) {
    matrix.TransformBox(box, true);
    Add(box);
  }

  /// False when nothing was added.
  bool Get(Box& bounds) const {
    if (!isEmpty_) bounds = bounds_;
    return !isEmpty_;
  }

 private:
  Box bounds_;
  bool isEmpty_ = true;
};

}  // namespace reelpane
