#pragma once

#include "svg/elements/text.h"

namespace reelpane {

/// The element "g". It has the attributes of a text, for its children to inherit, but shows none.
class SvgGroup : public SvgText {
 public:
  static constexpr FourCC kClassId = "sgrp"_cc;
  const SvgClass& Class() const override;

  void RebuildGeometry() override { SvgShape::RebuildGeometry(); }

 protected:
  bool IsDrawable() const override { return false; }
  void Draw(RenderDriver& driver, const Matrix34& parentMatrix) override {
    SvgShape::Draw(driver, parentMatrix);
  }
};

/// Stacks its children, or stretches them to the length of the stack, as their "layout" says.
class SvgFrame final : public SvgGroup {
 public:
  static constexpr FourCC kClassId = "sfrm"_cc;
  const SvgClass& Class() const override;

 private:
  Point2 MeasureContent() override;
  void ArrangeChildren() override;
  /// Swaps x and y in a vertical frame, so that x runs along the stack; and back again.
  Point2 Turned(Point2 v) const { return style_ == SvgFrameStyle::kVertical ? Point2{v.y, v.x} : v; }

  SvgFrameStyle style_ = SvgFrameStyle::kVertical;
  SvgFrameOrder order_ = SvgFrameOrder::kNormal;
};

/// Marks the point of its frame that is placed at the frame's origin.
class SvgFrameAnchor final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sanc"_cc;
  SvgFrameAnchor() { StopInheriting(kAllInherited); }
  const SvgClass& Class() const override;

  /// In the frame's space.
  Point3 GetAnchorPoint() const { return GetMatrix().Map({x_, y_, 0}); }
  bool GetDefinitionBounds(Box& bounds) override;

 private:
  float x_ = 0, y_ = 0;
};

/// Shows only through the shapes that refer to it: the luminance of its children is their opacity.
/// Its region and "maskUnits" are only stored.
class SvgMask final : public SvgGroup {
 public:
  static constexpr FourCC kClassId = "smsk"_cc;
  const SvgClass& Class() const override;

  /// Draws the mask for `shape`, which is to be drawn next and followed by EndMask.
  /// False, with nothing begun, when nothing of the shape would show.
  bool DrawMask(RenderDriver& driver, const Matrix34& parentMatrix, SvgShape& shape);
  void EndMask(RenderDriver& driver);
  /// True while DrawMask runs, when a reference to the mask would never end.
  bool IsBeingDrawn() const { return isBeingDrawn_; }

  void PostRepaints(SvgRepaintPass& pass) override;
  void Render(RenderDriver&, const Matrix34&) override {}

 private:
  static inline int masksBeingDrawn_ = 0;

  float x_ = -0.1f, y_ = -0.1f, width_ = 1.2f, height_ = 1.2f;
  SvgUnits units_ = SvgUnits::kObjectBoundingBox;
  SvgUnits contentUnits_ = SvgUnits::kUserSpaceOnUse;
  bool isBeingDrawn_ = false;
};

}  // namespace reelpane
