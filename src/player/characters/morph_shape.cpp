/*
 * Draws shapes that lie part of the way between two drawings. For each style, Render asks AtRatio
 * for a blended copy at the driver's ratio and hands it to a ShapePainter. The copy is kept
 * between calls, and its parts are redone when the ratio or the colour transform has changed.
 * Compact runs once the outlines are in place, and joins both ends of each style so that the
 * bounds hold for the ratios between them.
 */
#include "player/characters/morph_shape.h"

#include <algorithm>

#include "foundation/numeric.h"
#include "player/characters/shape_painter.h"
#include "player/render/render_driver.h"

namespace reelpane {
namespace {

uint32_t InterpolateChannel(uint32_t start, uint32_t end, float ratio) {
  // The mask drops the higher channels that the caller's shift leaves in place. Fractions are cut
  // off: 0 to 255 at 0.5 gives 127.
  return SaturateToByte(TruncToInt(Interpolate(start & 0xFF, end & 0xFF, ratio)));
}

uint32_t InterpolateColor(uint32_t start, uint32_t end, float ratio) {
  uint32_t color = 0;
  for (int shift : {16, 8, 0}) color |= InterpolateChannel(start >> shift, end >> shift, ratio) << shift;
  return color;
}

}  // namespace

PaintStyle* MorphPaintStyle::AtRatio(float ratio, const ColorTransform* transform) {
  if (!start->HasOutline()) return nullptr;
  if (!current_) current_ = MakeCounted<PaintStyle>();
  const ColorTransform tint = transform ? *transform : ColorTransform();
  // The remembered ratio starts out empty, so the first call counts as a move.
  const bool moved = currentRatio_ != ratio;
  if (moved) {
    // On failure the remembered ratio is not updated, so the next call tries again.
    if (!InterpolateOutline(ratio)) return nullptr;
    InterpolatePaints(ratio);
  }
  // A new transform alone leaves the outline and paints as they are, but the ramp has the
  // transform worked into its stops and must be rebuilt.
  if (start->IsGradient() && (moved || currentTransform_ != tint)) {
    current_->BuildGradientRamp(*start, *end, ratio, transform);
  }
  currentRatio_ = ratio;
  currentTransform_ = tint;
  return current_.Get();
}

bool MorphPaintStyle::InterpolateOutline(float ratio) {
  Path& path = current_->EnsurePath();
  const std::span<const Point3> from = start->path->GetPointData();
  // Points and flags are copied from the start outline the first time; later calls find them there
  // and just move x and y.
  for (size_t i = path.GetCount(); i < from.size(); ++i) {
    if (!path.AddPoint(from[i], start->path->GetFlagData()[i])) return false;
  }
  const std::span<const Point3> to = end->EnsurePath().GetPointData();
  const std::span<Point3> points = path.GetPointData();
  // Points beyond the end of a shorter end outline stay at their start position.
  for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
    points[i].x = Interpolate(from[i].x, to[i].x, ratio);
    points[i].y = Interpolate(from[i].y, to[i].y, ratio);
  }
  return true;
}

void MorphPaintStyle::InterpolatePaints(float ratio) {
  PaintStyle& style = *current_;
  style.lineWidth = Interpolate(start->lineWidth, end->lineWidth, ratio);
  // With widths 3 and -1, the line thins to a hairline at ratio 0.75 and is gone beyond it.
  style.hasLine = start->hasLine && style.lineWidth >= 0;
  style.lineColor = InterpolateColor(start->lineColor, end->lineColor, ratio);
  style.lineAlpha = InterpolateChannel(start->lineAlpha, end->lineAlpha, ratio);

  style.fillKind = start->fillKind;
  style.fillColor = InterpolateColor(start->fillColor, end->fillColor, ratio);
  style.fillAlpha = InterpolateChannel(start->fillAlpha, end->fillAlpha, ratio);
  style.bitmap = start->bitmap;
  style.paintMatrix = start->paintMatrix;
  // A bitmap keeps the start's matrix; a gradient has its matrix blended element by element.
  if (!style.IsGradient()) return;
  for (size_t i = 0; i < style.paintMatrix.m.size(); ++i) {
    style.paintMatrix[i] = Interpolate(start->paintMatrix[i], end->paintMatrix[i], ratio);
  }
}

MorphShape::MorphShape() : bounds_(kBoundsOfEmptyShape) { baseStyle_.start->fillKind = PaintKind::kSolid; }

MorphPaintStyle* MorphShape::GetStyle(int32_t index) {
  if (index == kBaseStyle) return &baseStyle_;
  return styles_.IsValidIndex(index) ? &styles_[index] : nullptr;
}

void MorphShape::Compact() {
  for (int32_t i = kBaseStyle; i < GetStyleCount(); ++i) {
    MorphPaintStyle& style = *GetStyle(i);
    if (!style.start->HasOutline()) continue;
    style.start->path->Compact();
    style.end->EnsurePath().Compact();
  }
  ComputeBounds();
}

void MorphShape::ComputeBounds() {
  bool first = true;
  for (int32_t i = kBaseStyle; i < GetStyleCount(); ++i) {
    const MorphPaintStyle& style = *GetStyle(i);
    if (!style.start->HasOutline()) continue;
    if (style.start->hasLine) {
      // A blended width lies between the two ends, so the larger one covers it.
      strokeReach_ = std::max({strokeReach_, style.start->lineWidth, style.end->lineWidth});
    }
    // The two are joined first, because either may be a mere point that the other grows out of.
    Box box = style.start->GetOutlineBounds();
    if (style.end->HasOutline()) box.Union(style.end->GetOutlineBounds());
    if (!box.HasArea()) continue;
    // The first box replaces the placeholder set in the constructor, which would otherwise stay
    // part of the union.
    if (std::exchange(first, false)) bounds_ = box;
    bounds_.Union(box);
  }
}

bool MorphShape::GetBounds(Box& bounds) {
  bounds = bounds_;
  return true;
}

void MorphShape::Render(RenderDriver& driver, const Matrix34& matrix) {
  ShapePainter painter(*this, driver, matrix);
  for (int32_t i = kBaseStyle; i < GetStyleCount() && painter.MayContinue(); ++i) {
    PaintStyle* style = GetStyle(i)->AtRatio(driver.GetRatio(), driver.GetColorTransform());
    if (style) painter.Paint(*style, i == kBaseStyle);
  }
}

}  // namespace reelpane
