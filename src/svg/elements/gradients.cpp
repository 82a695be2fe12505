/*
 * Turns a gradient element and its stops into the fill of a shape. A paint change, in the gradient
 * or in one of its stops, ends in SvgGradient::NoteChange, which raises the revision that shapes
 * compare with the one they last applied. ApplyToShape then gathers the stops in the gradient's
 * own style, copies them to the shape's style and sets the matrix that lays the ramp over the
 * shape's bounds.
 */
#include "svg/elements/gradients.h"

#include "foundation/numeric.h"
#include "svg/core/attribute_rows.h"

namespace reelpane {
namespace {

using namespace svg_rows;

// Stop positions are indexes into the ramp: offset 0 is index 0, offset 1 is this one.
constexpr uint32_t kLastRampIndex = PaintStyle::kRampSize - 1;
constexpr float kRampStep = 1.0f / kLastRampIndex;

// Rows made here mark kPaintDirty, the one change that raises the revision. A painting attribute
// declared without it would leave shapes with the old ramp.
template <typename ValueSyntax, auto kField>
constexpr SvgAttribute PaintField(const char* name) {
  return Field<ValueSyntax, kField, SvgChange::kPaintDirty>(name);
}

}  // namespace

const SvgClass& SvgGradient::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      PaintField<Transform, &SvgGradient::gradientTransform_>("gradientTransform"),
      PaintField<Keyword<SvgUnits>, &SvgGradient::units_>("gradientUnits"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgGradient", &SvgShape::Class(), kAttributes};
  return kClass;
}

// The base comes first, to record the change that ApplyToShape later takes. The revision is
// compared for equality alone, so it may rise several times between two looks, or wrap.
void SvgGradient::NoteChange(Flags<SvgChange> changes) {
  SvgShape::NoteChange(changes);
  if (changes.Has(SvgChange::kPaintDirty)) ++revision_;
}

bool SvgGradient::AnimateTo(double time) {
  // Each time step starts again from the attribute. Without this line the animations would build
  // on the result of the step before.
  SetCurrentTransform(gradientTransform_);
  DisplayInstance::UpdateDirtyRect(time);
  Assign(animatedTransform_, GetCurrentTransform(), SvgChange::kPaintDirty);
  return true;
}

// The count goes back to zero first, because AppendTo writes at the index that the count gives.
// Stops beyond kMaxStops are passed over.
void SvgGradient::BuildStops() {
  PaintStyle& stops = GetStyle();
  stops.stopCount = 0;
  ForEachChild<SvgStop>([&stops](const SvgStop& stop) {
    if (stops.stopCount < PaintStyle::kMaxStops) stop.AppendTo(stops);
  });
  // The comparisons below need a second position.
  if (stops.stopCount < 2) return;

  // The ramp passes over a pair of stops in one place, which at either end would lose the outer colour.
  const std::span positions(stops.stopPositions.data(), stops.stopCount);
  // Positions 40, 40, 90 become 39, 40, 90, and 40, 90, 90 become 40, 90, 91. Two stops alone at
  // 40 become 39 and 40, after which the next line finds them apart; two at 0 are parted by that
  // line, as 0 and 1.
  if (positions.front() == positions[1] && positions.front() > 0) --positions.front();
  if (positions.back() == positions.end()[-2] && positions.back() < kLastRampIndex) ++positions.back();
}

void SvgGradient::ApplyToShape(SvgShape& shape) {
  // Taking the change clears it, so the stops are gathered once for all the shapes that share the
  // gradient.
  if (TakeChange(SvgChange::kPaintDirty)) BuildStops();
  const PaintStyle& stops = GetStyle();
  PaintStyle& style = shape.GetStyle();
  style.fillKind = stops.stopCount > 0 ? GetKind() : PaintKind::kNone;
  style.stopCount = stops.stopCount;
  style.stopPositions = stops.stopPositions;
  style.stopColors = stops.stopColors;
  style.stopAlphas = stops.stopAlphas;
  style.BuildGradientRamp();
  Box bounds;
  style.paintMatrix = FitTo(shape.GetBounds(bounds) ? bounds : Box());
}

const SvgClass& SvgLinearGradient::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      PaintField<Length, &SvgLinearGradient::x1_>("x1"),
      PaintField<Length, &SvgLinearGradient::y1_>("y1"),
      PaintField<Length, &SvgLinearGradient::x2_>("x2"),
      PaintField<Length, &SvgLinearGradient::y2_>("y2"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgLinearGradient", &SvgGradient::Class(), kAttributes};
  return kClass;
}

// Ramp pixel i lands at (x1, y1) plus i steps, so the last pixel lands on (x2, y2). With the
// default ends, no transform and bounds 200 wide from x = 10, the first pixel falls on x = 10 and
// the last on 1 * 200 + 10 = 210.
Matrix34 SvgLinearGradient::FitTo(const Box& bounds) const {
  const Point2 step = Point2{x2_ - x1_, y2_ - y1_} * kRampStep;
  Matrix34 matrix =
      Matrix34::Affine2D(step.x, step.y, -step.y, step.x, x1_, y1_).Concat(GetAnimatedTransform());
  const Point3 size = bounds.max - bounds.min;
  if (GetUnits() == SvgUnits::kObjectBoundingBox) matrix.Scale(size.x, size.y, 1);
  matrix.Translate(bounds.min);
  return matrix;
}

const SvgClass& SvgRadialGradient::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      PaintField<Length, &SvgRadialGradient::cx_>("cx"),
      PaintField<Length, &SvgRadialGradient::cy_>("cy"),
      PaintField<Length, &SvgRadialGradient::r_>("r"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgRadialGradient", &SvgGradient::Class(), kAttributes};
  return kClass;
}

// The last pixel lies 0.5 from the origin before scaling. Bounds of 200 by 100 thus give radii of
// 100 and 50, an ellipse that touches all four sides.
Matrix34 SvgRadialGradient::FitTo(const Box& bounds) const {
  // The ramp is one pixel high, and that pixel spans the radius as the whole width does.
  Matrix34 matrix = Matrix34::Affine2D(kRampStep / 2, 0, 0, 0.5f, 0, 0).Concat(GetAnimatedTransform());
  const Point3 size = bounds.max - bounds.min;
  matrix.Scale(size.x, size.y, 1);
  matrix.Translate((bounds.min + bounds.max) * 0.5f);
  return matrix;
}

const SvgClass& SvgStop::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      PaintField<Length, &SvgStop::offset_>("offset"),
      PaintField<Color, &SvgStop::color_>("stop-color").Styled(),
      PaintField<Number, &SvgStop::opacity_>("stop-opacity"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgStop", &SvgShape::Class(), kAttributes};
  return kClass;
}

// Fractions are cut off: an opacity of 0.5 gives 127.5 and is stored as 127.
void SvgStop::AppendTo(PaintStyle& style) const {
  const uint32_t index = style.stopCount++;
  style.stopPositions[index] = TruncTo<uint32_t>(double{offset_} * kLastRampIndex);
  style.stopColors[index] = color_;
  style.stopAlphas[index] = static_cast<uint8_t>(TruncToInt(opacity_ * 255.0));
}

// The ramp belongs to the gradient, so a stop passes its paint changes up, and no others. Under
// any other parent it passes on nothing.
void SvgStop::NoteChange(Flags<SvgChange> changes) {
  SvgShape::NoteChange(changes);
  if (SvgGradient* gradient = As<SvgGradient>(GetParent()))
    gradient->NoteChange(changes & SvgChange::kPaintDirty);
}

}  // namespace reelpane
