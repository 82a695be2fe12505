#pragma once

#include "svg/elements/svg_shape.h"

namespace reelpane {

/// Paints the fill of the shapes that refer to it, from the first eight stops among its children.
class SvgGradient : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sgrd"_cc;
  const SvgClass& Class() const override;

  /// Changes whenever ApplyToShape would give another result for the same bounds.
  uint32_t GetRevision() const { return revision_; }
  /// Makes the gradient the fill of `shape`, fitted to its present bounds.
  void ApplyToShape(SvgShape& shape);

  void NoteChange(Flags<SvgChange> changes) override;
  bool AnimateTo(double time) override;

 protected:
  SvgGradient() { StopInheriting(kAllInherited); }

  virtual PaintKind GetKind() const = 0;
  /// From the pixels of the ramp to the space of a shape with those bounds.
  virtual Matrix34 FitTo(const Box& bounds) const = 0;

  const Matrix34& GetAnimatedTransform() const { return animatedTransform_; }
  SvgUnits GetUnits() const { return units_; }

 private:
  bool IsDrawable() const override { return false; }
  void BuildStops();

  Matrix34 gradientTransform_;
  Matrix34 animatedTransform_;  ///< What the animations of this time step made of it.
  SvgUnits units_ = SvgUnits::kObjectBoundingBox;
  uint32_t revision_ = 0;
};

class SvgLinearGradient final : public SvgGradient {
 public:
  static constexpr FourCC kClassId = "slng"_cc;
  const SvgClass& Class() const override;

 private:
  PaintKind GetKind() const override { return PaintKind::kLinearGradient; }
  Matrix34 FitTo(const Box& bounds) const override;

  float x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 0;
};

/// Always fills the bounds about their centre; "cx", "cy" and "r" are only stored.
class SvgRadialGradient final : public SvgGradient {
 public:
  static constexpr FourCC kClassId = "srdg"_cc;
  const SvgClass& Class() const override;

 private:
  PaintKind GetKind() const override { return PaintKind::kRadialGradient; }
  Matrix34 FitTo(const Box& bounds) const override;

  float cx_ = 0.5f, cy_ = 0.5f, r_ = 0.5f;
};

class SvgStop final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sstp"_cc;
  SvgStop() { StopInheriting(kAllInherited); }
  const SvgClass& Class() const override;

  /// `style` has room for another stop.
  void AppendTo(PaintStyle& style) const;
  void NoteChange(Flags<SvgChange> changes) override;

 private:
  float offset_ = 0;
  uint32_t color_ = 0;
  float opacity_ = 1;
};

}  // namespace reelpane
