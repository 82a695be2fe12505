#pragma once

#include "svg/core/svg_node.h"

namespace reelpane {

/// The element "svg". The outermost one runs the time steps of its document.
class SvgRoot final : public SvgNode {
 public:
  static constexpr FourCC kClassId = kSvgRootClass;

  const SvgClass& Class() const override;
  bool AnimateTo(double time) override;

  /// In user units; negative when not given, or given as a percentage, which has nothing to refer to.
  Point2 GetSize() const { return {width_.InUserUnits(), height_.InUserUnits()}; }
  /// Leaves the time steps to the root further up.
  void SetNested() { isNested_ = true; }

 private:
  struct Side {
    static std::optional<Side> Parse(TextView text);
    static std::string Format(Side side);
    float InUserUnits() const { return isPercentage ? -1 : length; }
    bool operator==(const Side&) const = default;

    float length = -1;
    bool isPercentage = false;
  };

  Side width_;
  Side height_;
  bool isNested_ = false;
};

}  // namespace reelpane
