/*
 * Draws a stack of paint styles, each with its own outline, and keeps the bounds and stroke reach
 * that go with them. Outlines are edited through the styles, which leaves the stored bounds as
 * they were until Compact or ComputeBounds runs. Render walks the base style and then the list,
 * and passes each outlined style to one ShapePainter.
 */
#include "player/characters/shape.h"

#include <algorithm>
#include <cstddef>

#include "foundation/prefetch.h"
#include "player/characters/shape_painter.h"
#include "player/core/object_pool.h"

namespace reelpane {

void* Shape::operator new(size_t size) { return DrawingPool().Allocate(size); }

void Shape::operator delete(void* shape, size_t size) { DrawingPool().Free(shape, size); }

Shape::Shape() : baseStyle_(MakeCounted<PaintStyle>()), bounds_(kBoundsOfEmptyShape) {
  baseStyle_->fillKind = PaintKind::kSolid;
}

PaintStyle* Shape::GetStyle(int32_t index) const {
  if (index == kBaseStyle) return baseStyle_.Get();
  return styles_.IsValidIndex(index) ? styles_[index].Get() : nullptr;
}

bool Shape::SetStyle(int32_t index, PaintStyle* style) {
  if (!styles_.IsValidIndex(index)) return false;
  // A null style may be stored; the walks over the styles skip it.
  styles_[index] = style;
  return true;
}

void Shape::Compact() {
  for (int32_t i = kBaseStyle; i < GetStyleCount(); ++i) {
    PaintStyle* style = GetStyle(i);
    if (style && style->path) style->path->Compact();
  }
  ComputeBounds();
}

void Shape::ComputeBounds() {
  // Starting afresh lets the bounds shrink as well as grow.
  bounds_ = kBoundsOfEmptyShape;
  strokeReach_ = kReachWithoutLines;
  bool first = true;
  for (int32_t i = kBaseStyle; i < GetStyleCount(); ++i) {
    const PaintStyle* style = GetStyle(i);
    if (!style || !style->HasOutline()) continue;
    // Taken before the area test below, so a line whose box is dropped there still counts.
    if (style->hasLine) strokeReach_ = std::max(strokeReach_, style->lineWidth);
    Box box = style->GetOutlineBounds();
    matrix_.TransformBox(box);
    if (!box.HasArea()) continue;
    // The value for an empty shape gives way to the first box instead of being joined with it.
    if (std::exchange(first, false)) bounds_ = box;
    bounds_.Union(box);
  }
}

bool Shape::GetBounds(Box& bounds) {
  bounds = bounds_;
  // The box is written even when the answer is false.
  return bounds_.HasArea();
}

// The styles, then their paths, then the points and flags of the paths: of the first few styles, and the
// first lines of their points, which is all there is of a small shape.
void Shape::FetchForRender(int step) const {
  constexpr int32_t kMostStyles = 4;
  constexpr size_t kMostPointBytes = 8 * kCacheLineBytes;
  // Each step reads pointers that the step before has fetched, so the steps belong in ascending
  // order.
  if (step == 0) {
    Prefetch(baseStyle_.Get());
    Prefetch(styles_.Data());
    return;
  }
  // The index runs from -1 to 3, so at most five styles are fetched, the base one included.
  for (int32_t i = kBaseStyle; i < std::min(GetStyleCount(), kMostStyles); ++i) {
    const PaintStyle* const style = GetStyle(i);
    if (!style) continue;
    if (step == 1) {
      Prefetch(style->path.Get());
    } else if (const Path* const path = style->path.Get()) {
      const std::span<const Point3> points = path->GetPointData();
      PrefetchBytes(points.data(), std::min(points.size_bytes(), kMostPointBytes));
      Prefetch(path->GetFlagData().data());
    }
  }
}

void Shape::Render(RenderDriver& driver, const Matrix34& matrix) {
  ShapePainter painter(*this, driver, matrix_ == Matrix34() ? matrix : matrix_.Concat(matrix));
  for (int32_t i = kBaseStyle; i < GetStyleCount() && painter.MayContinue(); ++i) {
    PaintStyle* style = GetStyle(i);
    // The painter reads the path without a null check, so a style without an outline must not
    // reach it.
    if (style && style->HasOutline()) painter.Paint(*style, i == kBaseStyle);
  }
}

}  // namespace reelpane
