#pragma once

#include "foundation/dyn_array.h"
#include "foundation/matrix34.h"
#include "player/characters/paint_style.h"
#include "player/core/char_object.h"

namespace reelpane {

/// A drawing: paint styles, each with its own outline, drawn in order.
class Shape : public CharObject {
 public:
  /// The style that comes before all others. It fills with whatever colour the driver holds.
  static constexpr int32_t kBaseStyle = -1;

  Shape();
  /// From DrawingPool.
  static void* operator new(size_t size);
  static void operator delete(void* shape, size_t size);

  /// Null for an index that has none.
  PaintStyle* GetStyle(int32_t index) const;
  int32_t GetStyleCount() const { return styles_.Count(); }
  bool SetStyleCount(int32_t count) { return styles_.SetSize(count); }
  bool SetStyle(int32_t index, PaintStyle* style);
  bool AddStyle(PaintStyle* style) { return styles_.Append(style); }

  /// Applies before the matrix given to Render.
  void SetMatrix(const Matrix34& matrix) { matrix_ = matrix; }

  /// To be called after the outlines have changed: trims their memory and recomputes all bounds.
  void Compact();
  /// From the bounds that the paths already know.
  void ComputeBounds();

  bool GetBounds(Box& bounds) override;
  float GetStrokeReach() const override { return strokeReach_; }
  void Render(RenderDriver& driver, const Matrix34& matrix) override;
  void FetchForRender(int step) const override;
  void ResetAnimations() override { Compact(); }
  FourCC GetType() const override { return kShapeClass; }

 private:
  CountedPtr<PaintStyle> baseStyle_;
  DynArray<CountedPtr<PaintStyle>> styles_;
  Matrix34 matrix_;
  Box bounds_;
  float strokeReach_ = kReachWithoutLines;
};

}  // namespace reelpane
