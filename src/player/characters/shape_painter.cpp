/*
 * Puts paint styles on the render device one after another, for shapes and morphs alike. The
 * caller asks MayContinue before each Paint, which fills, then strokes, then looks for a hit.
 * Colours pass through the driver, which answers with the effective colour and alpha. For hit
 * tests and masks, fills and lines are drawn in opaque white instead, so that coverage alone
 * counts. Work is charged to the device's budget, and a style that the budget refuses is left
 * undrawn.
 */
#include "player/characters/shape_painter.h"

#include <utility>

#include "player/doc/doc.h"
#include "player/render/render_driver.h"

namespace reelpane {
namespace {

// White at full opacity leaves a non-zero pixel for TakeProbePixel to find.
constexpr uint32_t kCoverageColor = 0xFFFFFF;
constexpr uint32_t kCoverageOpacity = 255;

}  // namespace

bool SetUpGradient(RenderDevice& device, PaintStyle& style, const ColorTransform* transform) {
  constexpr int32_t kSize = PaintStyle::kRampSize;
  // Failure has to come before the device is touched, as in SetUpBitmap, because Fill calls
  // ClearPaint only after a success.
  if (style.ramp.IsEmpty() || !device.Budget().Spend(kSize)) return false;
  const uint32_t* colors =
      transform && !transform->IsIdentity() ? style.GetTransformedRamp(*transform) : style.ramp.Data();

  PixelBuffer ramp;
  ramp.SetSameDepth(const_cast<uint32_t*>(colors), kSize * 4, kSize, 1, 32, 4, true);
  device.SetTexture(&ramp);
  device.SetRenderState(RenderState::kBlendAlways, style.translucent);
  const bool linear = style.fillKind == PaintKind::kLinearGradient;
  device.SetRenderState(linear ? RenderState::kLinearGradient : RenderState::kRadialGradient, true);
  device.SetPaintMatrix(style.paintMatrix);
  return true;
}

void ClearPaint(RenderDevice& device) {
  device.SetTexture(nullptr);
  device.SetRenderState(RenderState::kBlendAlways, false);
}

bool TakeProbePixel(RenderDevice& device) {
  const PixelBuffer& probe = device.GetTarget();
  if (!probe.valid || probe.bitsPerPixel != 32) return false;
  // Reading the centre pixel also clears it, so that each style is tested by itself. A 64 by 64
  // target uses row 32, column 32.
  return std::exchange(probe.Row<uint32_t>(probe.height / 2)[probe.width / 2], 0) != 0;
}

ShapePainter::ShapePainter(CharObject& shape, RenderDriver& driver, const Matrix34& matrix)
    : shape_(shape),
      driver_(driver),
      device_(driver.GetDevice()),
      doc_(shape.GetOwningDoc()),
      matrix_(matrix),
      isMorph_(shape.GetType() == kMorphShapeClass),
      coverageOnly_(driver.IsHitTesting() || driver.GetState() == DriverState::kMask) {
  if (!device_ || !driver.IsHitTesting()) return;
  // Clears what earlier drawing left in the pixel, which would otherwise count as a hit.
  TakeProbePixel(*device_);
  matrix_.Translate(
      {static_cast<float>(driver.GetHitOffsetX()), static_cast<float>(driver.GetHitOffsetY()), 0});
}

bool ShapePainter::MayContinue() {
  // A null device is caught here, ahead of Paint, which uses it unchecked. The user break is
  // polled last, once the budget has allowed the style.
  return device_ && device_->Budget().Spend(kPaintWorkPerStyle) && !(doc_ && doc_->PollUserBreak());
}

void ShapePainter::Paint(PaintStyle& style, bool isBaseStyle) {
  if (!device_->Budget().Spend(style.path->GetCount())) return;
  if (doc_) doc_->CountDrawnPath(style.path->GetCount());
  device_->SetMatrix(matrix_);
  Fill(style, isBaseStyle);
  if (style.hasLine) Stroke(style, isBaseStyle);

  // Styles are tested in drawing order, so when several cover the pixel, the topmost is reported
  // last.
  if (driver_.IsHitTesting() && TakeProbePixel(*device_)) {
    driver_.SetHitStyle(&style);
    driver_.SetHitShape(&shape_);
    driver_.ReportHit(&shape_);
  }
}

void ShapePainter::Fill(PaintStyle& style, bool isBaseStyle) {
  const bool hasFill = style.fillKind != PaintKind::kNone;
  // The base style keeps the colour and alpha that the driver already holds.
  if (hasFill && !isBaseStyle) {
    driver_.SetColor(style.fillColor);
    driver_.SetAlpha(style.fillAlpha);
  }
  const uint32_t alpha = driver_.GetEffectiveAlpha();
  const Flags<DriverFlag> flags = driver_.GetFlags();

  // Alpha is not consulted here, so a fully transparent fill still masks and can still be hit.
  if (hasFill && coverageOnly_) {
    device_->SetTexture(nullptr);
    device_->SetFillColorRGB(kCoverageColor);
    device_->SetOpacity(kCoverageOpacity);
    device_->FillXYZ(*style.path);
  } else if (flags.Has(DriverFlag::kOutlines) && !(isMorph_ && hasFill)) {
    // Styles without a fill are outlined too, but a morph's filled style is painted as usual.
    device_->SetOpacity(alpha);
    device_->SetStrokeColorRGB(driver_.GetEffectiveColor());
    device_->HairlineXYZ(*style.path);
  } else if (hasFill && alpha != 0 && SetUpFill(style)) {
    device_->SetOpacity(flags.Has(DriverFlag::kQuarterOpacity) ? alpha / 4 : alpha);
    device_->FillXYZ(*style.path);
    ClearPaint(*device_);
  }
}

bool ShapePainter::SetUpFill(PaintStyle& style) {
  switch (style.fillKind) {
    case PaintKind::kLinearGradient:
    case PaintKind::kRadialGradient:
      // A morph transforms its stops instead, before it mixes them.
      return SetUpGradient(*device_, style, isMorph_ ? nullptr : driver_.GetColorTransform());
    case PaintKind::kTiledBitmap:
    case PaintKind::kClippedBitmap:
    case PaintKind::kDeviceBitmap:
      return SetUpBitmap(style);
    default:
      device_->SetTexture(nullptr);
      device_->SetFillColorRGB(driver_.GetEffectiveColor());
      // Under this rule a contour inside another cuts a hole, whichever way it winds.
      device_->SetFillRule(FillRule::kEvenOdd);
      return true;
  }
}

bool ShapePainter::SetUpBitmap(const PaintStyle& style) {
  const PixelBuffer* image = style.bitmap ? style.bitmap->GetImage() : nullptr;
  if (!image) return false;
  device_->SetTexture(image);
  device_->SetRenderState(RenderState::kBlendAlways, style.bitmap->HasAlpha());
  device_->SetRenderState(RenderState::kBitmapPaint, true);
  device_->SetPalette(style.bitmap->GetPalette());
  // The inverse cancels the shape's matrix: at scale 2 a texel spans 0.5 units, which the shape
  // doubles to one pixel.
  device_->SetPaintMatrix(style.fillKind == PaintKind::kDeviceBitmap ? matrix_.GetInverse()
                                                                     : style.paintMatrix);
  return true;
}

void ShapePainter::Stroke(const PaintStyle& style, bool isBaseStyle) {
  if (coverageOnly_) {
    device_->SetOpacity(kCoverageOpacity);
    device_->SetStrokeColorRGB(kCoverageColor);
  } else {
    if (!isBaseStyle) {
      // Fill may have left its own colour in the driver, so the line's must be set before the
      // effective values are read.
      driver_.SetColor(style.lineColor);
      driver_.SetAlpha(style.lineAlpha);
    }
    const uint32_t alpha = driver_.GetEffectiveAlpha();
    if (alpha == 0) return;
    device_->SetOpacity(alpha);
    device_->SetStrokeColorRGB(driver_.GetEffectiveColor());
  }
  device_->SetTexture(nullptr);
  if (style.lineWidth == 0) return device_->HairlineXYZ(*style.path);
  device_->SetStrokeWidth(style.lineWidth);
  device_->StrokeXYZ(*style.path);
}

}  // namespace reelpane
