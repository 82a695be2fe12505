#pragma once

#include <optional>
#include <vector>

#include "svg/core/svg_node.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {

class SvgShape;

/// The timing of the animation elements. Each writes into its target as the document's time runs: nothing
/// before it begins, and its end value for ever after its last repetition.
class SvgAnimate : public SvgNode {
 public:
  static constexpr FourCC kClassId = "sanm"_cc;
  const SvgClass& Class() const override;

  void SetTarget(SvgNode* target) { target_ = target; }
  /// Goes by the document's own time, not by `time`.
  bool AnimateTo(double time) final;

 protected:
  /// A place between the value at `index` and the next one.
  struct Key {
    size_t index = 0;
    float fraction = 0;
  };

  virtual size_t ValueCount() const = 0;
  /// `key.index` is below ValueCount.
  virtual void Write(SvgNode& target, Key key) = 0;

  SvgAttributeName GetAttributeName() const { return attributeName_; }
  /// Follows each write of paint. Keeps the parent of `shape` from overwriting the animated attribute.
  void ClaimAttribute(SvgShape& shape) const;

 private:
  /// From 0 to 1 within the current repetition; nothing before the beginning.
  std::optional<float> ProgressAt(double time) const;
  /// Nothing before the first key time, or with fewer than two evenly spaced values.
  std::optional<Key> KeyAt(float progress) const;

  std::string GetKeyTimes() const;
  void SetKeyTimes(TextView text);

  WeakPtr<SvgNode> target_;
  SvgAttributeName attributeName_ = SvgAttributeName::kUnset;
  float begin_ = 0;
  float duration_ = 0;
  float repeatCount_ = 1;  ///< 0 or less repeats without end.
  SvgAnimationFill fill_ = SvgAnimationFill::kFreeze;
  std::vector<float> keyTimes_;
};

/// The element "animateColor", for "fill" and "stroke".
class SvgAnimateColor final : public SvgAnimate {
 public:
  static constexpr FourCC kClassId = "sacl"_cc;
  const SvgClass& Class() const override;

 private:
  size_t ValueCount() const override { return values_.size(); }
  void Write(SvgNode& target, Key key) override;
  std::string GetValues() const;
  void SetValues(TextView text);

  std::vector<uint32_t> values_;
  std::optional<uint32_t> written_;
};

/// The element "animate", for "fill-opacity" and "stroke-opacity".
class SvgAnimateFloat final : public SvgAnimate {
 public:
  static constexpr FourCC kClassId = "safl"_cc;
  const SvgClass& Class() const override;

 private:
  size_t ValueCount() const override { return values_.size(); }
  void Write(SvgNode& target, Key key) override;
  std::string GetValues() const;
  void SetValues(TextView text);

  std::vector<float> values_;
  std::optional<float> written_;
};

/// The element "animateTransform".
class SvgAnimateTransform final : public SvgAnimate {
 public:
  static constexpr FourCC kClassId = "satn"_cc;
  const SvgClass& Class() const override;

 private:
  size_t ValueCount() const override { return values_.size(); }
  void Write(SvgNode& target, Key key) override;
  std::string GetValues() const;
  /// Completes the values by the type that is set at the time.
  void SetValues(TextView text);

  SvgTransformType type_ = SvgTransformType::kUnset;
  SvgAdditive additive_ = SvgAdditive::kReplace;
  std::vector<SvgTransformValue> values_;
};

}  // namespace reelpane
