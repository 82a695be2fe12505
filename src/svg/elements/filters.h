#pragma once

#include "svg/elements/svg_shape.h"

// Filters are part of the tree, and their attributes can be read and written, but they filter nothing.

namespace reelpane {

/// The base of the filter primitives.
class SvgFeCommon : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sfcm"_cc;
  const SvgClass& Class() const override;

 protected:
  SvgFeCommon() { StopInheriting(kAllInherited); }

 private:
  float x_ = -0.1f, y_ = -0.1f, width_ = 1.2f, height_ = 1.2f;
  SvgFilterInput in_ = SvgFilterInput::kSourceGraphic;
};

class SvgFeBlend final : public SvgFeCommon {
 public:
  static constexpr FourCC kClassId = "sfbl"_cc;
  const SvgClass& Class() const override;

 private:
  SvgBlendMode mode_ = SvgBlendMode::kNormal;
  SvgFilterInput in2_ = SvgFilterInput::kSourceGraphic;
};

class SvgFilter final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sflt"_cc;
  SvgFilter() { StopInheriting(kAllInherited); }
  const SvgClass& Class() const override;

 private:
  SvgUnits filterUnits_ = SvgUnits::kObjectBoundingBox;
  SvgUnits primitiveUnits_ = SvgUnits::kObjectBoundingBox;
  float x_ = -0.1f, y_ = -0.1f, width_ = 1.2f, height_ = 1.2f;
  Point2 filterRes_ = {-1, -1};
};

}  // namespace reelpane
