/*
 * Arranges the children of frames and draws masks. MeasureContent tells how much room the children
 * ask for; ArrangeChildren places them within the extent the frame has. Both reckon with tiles
 * running along x and use Turned to get there and back. A mask draws its children between two
 * phases of the driver, and its changes travel through SvgRepaintPass to the nodes that use it.
 */
#include "svg/elements/containers.h"

#include <algorithm>

#include "foundation/limit_report.h"
#include "player/render/render_driver.h"
#include "svg/core/attribute_rows.h"
#include "svg/limits.h"

namespace reelpane {
namespace {

using namespace svg_rows;

Matrix34 Translation(Point2 offset) { return Matrix34::Affine2D(1, 0, 0, 1, offset.x, offset.y); }
Matrix34 Scaling(Point2 factor) { return Matrix34::Affine2D(factor.x, 0, 0, factor.y, 0, 0); }

}  // namespace

const SvgClass& SvgGroup::Class() const {
  // Without a binding name, groups are reflected as SvgText, yet IsType still tells them apart by
  // id.
  static const SvgClass kClass{kClassId, nullptr, &SvgText::Class()};
  return kClass;
}

const SvgClass& SvgFrame::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Keyword<SvgFrameStyle>, &SvgFrame::style_>("frame-style"),
      Field<Keyword<SvgFrameOrder>, &SvgFrame::order_>("frame-order"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgFrame", &SvgGroup::Class(), kAttributes};
  return kClass;
}

Point2 SvgFrame::MeasureContent() {
  Point2 stack;
  ForEachChild<SvgShape>([&](const SvgShape& child) {
    const Point2 extent = Turned(child.GetLayoutExtent());
    // Tiles add up along the frame, while across it the largest child of any layout counts. Tiles
    // of 30 by 10 and 20 by 15 ask for 50 by 15.
    if (child.GetLayout() == SvgLayout::kTile) stack.x += extent.x;
    stack.y = std::max(stack.y, extent.y);
  });
  return Turned(stack);
}

void SvgFrame::ArrangeChildren() {
  const float total = Turned(GetLayoutExtent()).x;
  const size_t count = GetChildCount();
  float offset = 0;
  std::optional<Point3> anchorPoint;
  for (size_t i = 0; i < count; ++i) {
    // In reverse, three children are visited as 2, 1, 0, so the last one in the document gets
    // offset 0.
    SvgShape* child = As<SvgShape>(GetChild(order_ == SvgFrameOrder::kReverse ? count - 1 - i : i));
    if (!child) continue;
    const float length = Turned(child->GetLayoutExtent()).x;
    if (child->GetLayout() == SvgLayout::kTile) {
      child->SetLayoutMatrix(Translation(Turned({offset, 0})));
      offset += length;
    } else if (child->GetLayout() == SvgLayout::kStretch && length != 0) {
      // Stretches along the frame only: a total of 100 and a length of 40 give the factors 2.5 and
      // 1. The test for zero above keeps the division finite.
      child->SetLayoutMatrix(Scaling(Turned({total / length, 1})));
    }
    // The last anchor visited wins, which in reverse order is the first in the document.
    if (const SvgFrameAnchor* anchor = As<SvgFrameAnchor>(child)) anchorPoint = anchor->GetAnchorPoint();
  }
  // An anchor point of (5, 8) shifts the frame by (-5, -8). Without an anchor the frame's own
  // layout matrix is left alone.
  if (anchorPoint) SetLayoutMatrix(Translation({-anchorPoint->x, -anchorPoint->y}));
}

const SvgClass& SvgFrameAnchor::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgFrameAnchor::x_>("x"),
      Field<Length, &SvgFrameAnchor::y_>("y"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgFrameAnchor", &SvgShape::Class(), kAttributes};
  return kClass;
}

bool SvgFrameAnchor::GetDefinitionBounds(Box& bounds) {
  bounds = {};
  return true;
}

const SvgClass& SvgMask::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Length, &SvgMask::x_>("x"),
      Field<Length, &SvgMask::y_>("y"),
      Field<Length, &SvgMask::width_>("width"),
      Field<Length, &SvgMask::height_>("height"),
      Field<Keyword<SvgUnits>, &SvgMask::units_>("maskUnits"),
      Field<Keyword<SvgUnits>, &SvgMask::contentUnits_, SvgChange::kGeometryChanged>("maskContentUnits"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgMask", &SvgGroup::Class(), kAttributes};
  return kClass;
}

bool SvgMask::DrawMask(RenderDriver& driver, const Matrix34& parentMatrix, SvgShape& shape) {
  const RenderDevice* device = driver.GetDevice();
  Box shapeBounds;
  if (!device || !shape.GetBounds(shapeBounds)) return false;
  // Bounds the recursion when the content of a mask is itself masked.
  if (masksBeingDrawn_ == kMaxSvgMaskDepth) {
    ReportLimit("masks within masks");
    return false;
  }

  const Matrix34 shapeMatrix = shape.GetMatrix().Concat(parentMatrix);
  const Point3 size = shapeBounds.max - shapeBounds.min;
  const float userUnit = 1 / shape.GetContentScale();
  const bool fitsBounds = contentUnits_ == SvgUnits::kObjectBoundingBox;
  // For a shape of 200 by 50, content measured by the bounding box is scaled by 200 and 50, so a
  // length of 0.5 covers half the shape. Otherwise the content scale of the shape is undone: a
  // scale of 2 gives 0.5.
  const Matrix34 matrix =
      Scaling(fitsBounds ? Point2{size.x, size.y} : Point2{userUnit, userUnit}).Concat(shapeMatrix);
  const IntRect area = CoveredPixels(GetMatrix().Concat(matrix))
                           .Intersection(shape.CoveredPixels(shapeMatrix))
                           .Intersection(device->GetWritableRect());
  // Like the other failures, this comes before the first SetMaskPhase, so there is no phase to end
  // after a false.
  if (area.IsEmpty()) return false;

  driver.SetMaskPhase(MaskPhase::kMask, &area);
  // No return may come between here and the switch to kContent, or the count, the flag and the
  // driver's phase would stay as set.
  ++masksBeingDrawn_;
  isBeingDrawn_ = true;
  Draw(driver, matrix);
  isBeingDrawn_ = false;
  --masksBeingDrawn_;
  // Uses the same area as the mask phase. The driver stays in this phase until EndMask.
  driver.SetMaskPhase(MaskPhase::kContent, &area);
  return true;
}

void SvgMask::EndMask(RenderDriver& driver) { driver.SetMaskPhase(MaskPhase::kEnd); }

void SvgMask::PostRepaints(SvgRepaintPass& pass) {
  const bool wasInMask = std::exchange(pass.isInMask, true);
  SvgGroup::PostRepaints(pass);
  // Goes back to the former value rather than to false, since this mask may lie within another.
  pass.isInMask = wasInMask;
}

}  // namespace reelpane
