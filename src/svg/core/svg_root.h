#pragma once

#include "svg/core/svg_node.h"

namespace reelpane {

/// The element "svg". The outermost one runs the time steps of its document.
class SvgRoot final : public SvgNode {
 public:
  static constexpr FourCC kClassId = kSvgRootClass;

  const SvgClass& Class() const override;
  bool AnimateTo(double time) override;

  /// In user units; negative when not given.
  Point2 GetSize() const { return {width_, height_}; }
  /// Leaves the time steps to the root further up.
  void SetNested() { isNested_ = true; }

 private:
  float width_ = -1;
  float height_ = -1;
  bool isNested_ = false;
};

}  // namespace reelpane
