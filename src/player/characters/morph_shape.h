#pragma once

#include <optional>

#include "foundation/dyn_array.h"
#include "player/characters/paint_style.h"
#include "player/core/char_object.h"

namespace reelpane {

/// A paint style that changes gradually from `start` to `end`. The two have the same kind of fill, and
/// outlines that match point for point. A negative line width stands for no line.
class MorphPaintStyle {
 public:
  /// The style `ratio` of the way along, with `transform`, which may be null, already in its ramp.
  /// Null when there is no outline. It is valid until the next call.
  PaintStyle* AtRatio(float ratio, const ColorTransform* transform);

  CountedPtr<PaintStyle> start = MakeCounted<PaintStyle>();
  CountedPtr<PaintStyle> end = MakeCounted<PaintStyle>();

 private:
  bool InterpolateOutline(float ratio);
  void InterpolatePaints(float ratio);

  CountedPtr<PaintStyle> current_;
  std::optional<float> currentRatio_;
  ColorTransform currentTransform_;
};

/// A drawing between two others, at the ratio that the driver holds.
class MorphShape final : public CharObject {
 public:
  static constexpr FourCC kClassId = kMorphShapeClass;
  /// The style that comes before all others. It fills with whatever colour the driver holds.
  static constexpr int32_t kBaseStyle = -1;

  MorphShape();

  /// Null for an index that has none. Adding a style moves the others.
  MorphPaintStyle* GetStyle(int32_t index);
  int32_t GetStyleCount() const { return styles_.Count(); }
  bool AddStyle(MorphPaintStyle style) { return styles_.Append(std::move(style)); }

  /// To be called after the outlines are made: trims their memory and computes the bounds.
  void Compact();

  /// Covers every ratio.
  bool GetBounds(Box& bounds) override;
  float GetStrokeReach() const override { return strokeReach_; }
  void Render(RenderDriver& driver, const Matrix34& matrix) override;
  FourCC GetType() const override { return kClassId; }

 private:
  void ComputeBounds();

  MorphPaintStyle baseStyle_;
  DynArray<MorphPaintStyle> styles_;
  Box bounds_;
  float strokeReach_ = kReachWithoutLines;
};

}  // namespace reelpane
