/*
 * Holds the values of colour, number and transform animations and writes the one due at a given
 * key into the target. Each Write blends two neighbouring values through Evaluate, which picks the
 * Mix overload for their type. Paint goes to shapes alone and passes IsDue, which compares it with
 * the value last written, before the attribute is claimed. Transforms are written on each call.
 */
#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "svg/animation/animate.h"
#include "svg/core/attribute_rows.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {
namespace {

using namespace svg_rows;

/// Exact when both ends are equal, so that a value that stands still does not flicker.
double Mix(double from, double to, float fraction) { return std::lerp(from, to, double{fraction}); }

// Widening the ends to double selects the overload above; with plain floats this would call itself
// without end.
float Mix(float from, float to, float fraction) {
  return static_cast<float>(Mix(double{from}, double{to}, fraction));
}

// Each component moves by the same fraction: from (0, 0, 0) to (10, 20, 0) at 0.25 gives (2.5, 5,
// 0).
Point3 Mix(Point3 from, Point3 to, float fraction) {
  return {Mix(from.x, to.x, fraction), Mix(from.y, to.y, fraction), Mix(from.z, to.z, fraction)};
}

/// Mixes colours channel by channel.
uint32_t Mix(uint32_t from, uint32_t to, float fraction) {
  uint32_t color = 0;
  for (int shift : {0, 8, 16}) {
    // The shift binds tighter than the mask, so this takes one byte of the colour. Blending the
    // packed number as a whole would carry from one channel into the next.
    const auto channel = [shift](uint32_t rgb) -> double { return rgb >> shift & 0xFF; };
    color |= TruncTo<uint8_t>(Mix(channel(from), channel(to), fraction)) << shift;
  }
  return color;
}

// Needs `index` below the size of `values`. The last value has no successor, so it is returned as
// it is and the fraction is ignored.
template <typename Value>
Value Evaluate(const std::vector<Value>& values, size_t index, float fraction) {
  return index + 1 < values.size() ? Mix(values[index], values[index + 1], fraction) : values[index];
}

/// Whether `value` is to be written: the first, one that differs from the last, or the held end.
/// Of several animations the last one wins, so it is also due whenever one before it has written.
template <typename Value>
bool IsDue(const SvgNode& target, std::optional<Value>& written, Value value, bool isLast) {
  // The exchange stands first so that it runs on each call; behind the other tests it could be
  // skipped and leave `written` stale. An empty `written` differs from any value, which makes the
  // first write due.
  return std::exchange(written, value) != value || isLast || target.IsPaintAnimated();
}

}  // namespace

const SvgClass& SvgAnimateColor::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Text<&SvgAnimateColor::GetValues, &SvgAnimateColor::SetValues>("values"),
  };
  // Built on the first call, after the parent's description, which it links to for the timing
  // attributes.
  static const SvgClass kClass{kClassId, "CQX_SvgAnimateColor", &SvgAnimate::Class(), kAttributes};
  return kClass;
}

std::string SvgAnimateColor::GetValues() const { return SvgFormat::FormatColorList(values_); }

// Null text keeps the former values. `written_` is not reset, so the next Write compares the new
// colour with the old one.
void SvgAnimateColor::SetValues(TextView text) {
  if (!text.IsNull()) values_ = SvgSyntax::ParseColorList(text);
}

void SvgAnimateColor::Write(SvgNode& target, Key key) {
  const uint32_t color = Evaluate(values_, key.index, key.fraction);
  // The cast is tested before IsDue, so a target that is not a shape leaves `written_` untouched.
  SvgShape* shape = As<SvgShape>(&target);
  if (!shape || !IsDue(target, written_, color, key.index + 1 == values_.size())) return;
  if (GetAttributeName() == SvgAttributeName::kFill) shape->SetFill({color});
  if (GetAttributeName() == SvgAttributeName::kStroke) shape->SetStroke({color});
  ClaimAttribute(*shape);
}

const SvgClass& SvgAnimateFloat::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Text<&SvgAnimateFloat::GetValues, &SvgAnimateFloat::SetValues>("values"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgAnimateFloat", &SvgAnimate::Class(), kAttributes};
  return kClass;
}

std::string SvgAnimateFloat::GetValues() const { return SvgFormat::FormatNumberList(values_); }

void SvgAnimateFloat::SetValues(TextView text) {
  if (!text.IsNull()) values_ = SvgSyntax::ParseNumberList(text);
}

// Works as the colour version does, with an exact comparison of floats. That holds up between two
// equal values, since Mix then returns the same number at each fraction.
void SvgAnimateFloat::Write(SvgNode& target, Key key) {
  const float value = Evaluate(values_, key.index, key.fraction);
  SvgShape* shape = As<SvgShape>(&target);
  if (!shape || !IsDue(target, written_, value, key.index + 1 == values_.size())) return;
  if (GetAttributeName() == SvgAttributeName::kFillOpacity) shape->SetFillOpacity(value);
  if (GetAttributeName() == SvgAttributeName::kStrokeOpacity) shape->SetStrokeOpacity(value);
  // Comes after IsDue, so a skipped write does not mark the shape as animated for the animations
  // that follow.
  ClaimAttribute(*shape);
}

const SvgClass& SvgAnimateTransform::Class() const {
  static constexpr SvgAttribute kAttributes[] = {
      Field<Keyword<SvgTransformType>, &SvgAnimateTransform::type_>("type"),
      Field<Keyword<SvgAdditive>, &SvgAnimateTransform::additive_>("additive"),
      Text<&SvgAnimateTransform::GetValues, &SvgAnimateTransform::SetValues>("values"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgAnimateTransform", &SvgAnimate::Class(), kAttributes};
  return kClass;
}

std::string SvgAnimateTransform::GetValues() const {
  return SvgFormat::FormatTransformValues(values_, type_);
}

// The text is read by `type_` as it stands now, and a later change of type does not parse it
// again. The type therefore has to be set before the values.
void SvgAnimateTransform::SetValues(TextView text) {
  if (!text.IsNull()) values_ = SvgSyntax::ParseTransformValues(text, type_);
}

void SvgAnimateTransform::Write(SvgNode& target, Key key) {
  const Matrix34 transform = MakeSvgTransform(type_, Evaluate(values_, key.index, key.fraction));
  if (additive_ == SvgAdditive::kSum) {
    // Composes with whatever transform the target has at this moment, so the order of several
    // animations matters; the other branch discards what earlier ones have set.
    target.MultiplyCurrentTransform(transform);
  } else {
    target.SetCurrentTransform(transform);
  }
}

}  // namespace reelpane
