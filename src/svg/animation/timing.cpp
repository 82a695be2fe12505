/*
 * Turns the document's clock into a place among the keyed values and hands it to the subclass that
 * holds them. On each AnimateTo, ProgressAt reduces the time to a position within the current
 * repetition, KeyAt maps that to an index and a fraction, and Write gets the result. An empty
 * result from either step leaves the target as it is.
 */
#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "player/doc/doc.h"
#include "svg/animation/animate.h"
#include "svg/core/attribute_rows.h"
#include "svg/elements/svg_shape.h"

namespace reelpane {
namespace {

/// An animation that is shorter holds its first value.
constexpr float kShortestDuration = 0.001f;

}  // namespace

const SvgClass& SvgAnimate::Class() const {
  using namespace svg_rows;
  static constexpr SvgAttribute kAttributes[] = {
      Field<Keyword<SvgAttributeName>, &SvgAnimate::attributeName_>("attributeName"),
      Field<Length, &SvgAnimate::begin_>("begin"),
      Field<Length, &SvgAnimate::duration_>("dur"),
      Field<Number, &SvgAnimate::repeatCount_>("repeatCount"),
      Field<Keyword<SvgAnimationFill>, &SvgAnimate::fill_>("fill").Styled(),
      Text<&SvgAnimate::GetKeyTimes, &SvgAnimate::SetKeyTimes>("keyTimes"),
  };
  static const SvgClass kClass{kClassId, "CQX_SvgAnimate", &SvgNode::Class(), kAttributes};
  return kClass;
}

std::string SvgAnimate::GetKeyTimes() const { return SvgFormat::FormatNumberList(keyTimes_); }

// Null text keeps the former list; other text replaces it whole.
void SvgAnimate::SetKeyTimes(TextView text) {
  if (!text.IsNull()) keyTimes_ = SvgSyntax::ParseNumberList(text);
}

bool SvgAnimate::AnimateTo(double /*time*/) {
  Doc* doc = GetOwningDoc();
  if (!target_ || !doc) return true;
  const std::optional<float> progress = ProgressAt(doc->CurrentTime());
  const std::optional<Key> key = progress ? KeyAt(*progress) : std::nullopt;
  // Key times are parsed apart from the values and may outnumber them, so the index is checked
  // here before Write relies on it.
  if (key && key->index < ValueCount()) Write(*target_.Get(), *key);
  return true;
}

std::optional<float> SvgAnimate::ProgressAt(double time) const {
  // Comes before the division below, which a duration of zero would spoil.
  if (duration_ < kShortestDuration) return 0;
  if (time < begin_) return std::nullopt;
  const double repetitions = (time - begin_) / duration_;
  if (repeatCount_ > 0 && repetitions >= repeatCount_) {
    // A whole count ends on 1, not on the 0 that a new repetition would start with. A count of 2.5
    // holds at 0.5.
    const float rest = repeatCount_ - std::floor(repeatCount_);
    return rest == 0 ? 1 : rest;
  }
  return static_cast<float>(repetitions - std::floor(repetitions));
}

std::optional<SvgAnimate::Key> SvgAnimate::KeyAt(float progress) const {
  if (keyTimes_.empty()) {
    if (ValueCount() < 2) return std::nullopt;
    // Five values at progress 0.6 give position 2.4, so index 2 and fraction 0.4.
    const float position = static_cast<float>(ValueCount() - 1) * progress;
    return Key{TruncTo<size_t>(position), position - std::floor(position)};
  }
  // The strict comparison steps past equal key times, so the divisor below is above zero. With 0,
  // 0.5, 0.5, 1 at progress 0.5, the key is index 2, fraction 0.
  const auto next = std::ranges::find_if(keyTimes_, [progress](float time) { return time > progress; });
  if (next == keyTimes_.begin()) return std::nullopt;
  const auto passed = next - 1;
  return Key{static_cast<size_t>(passed - keyTimes_.begin()),
             next == keyTimes_.end() ? 0 : (progress - *passed) / (*next - *passed)};
}

void SvgAnimate::ClaimAttribute(SvgShape& shape) const {
  shape.NotePaintAnimated();
  // The lookup goes by the attribute's written name and may find nothing.
  if (const SvgAttribute* attribute = shape.FindAttribute(SvgFormat::FormatKeyword(attributeName_))) {
    shape.StopInheriting(attribute->inherited);
  }
}

}  // namespace reelpane
