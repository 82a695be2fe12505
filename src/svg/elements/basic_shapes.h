#pragma once

#include "svg/elements/svg_shape.h"

namespace reelpane {

class SvgCircle final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "scir"_cc;
  const SvgClass& Class() const override;

 private:
  void BuildOutline() override;

  float cx_ = 0, cy_ = 0, r_ = 1;
};

class SvgEllipse final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "sell"_cc;
  const SvgClass& Class() const override;

 private:
  void BuildOutline() override;

  float cx_ = 0, cy_ = 0, rx_ = 1, ry_ = 1;
};

class SvgLine final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "slin"_cc;
  const SvgClass& Class() const override;

 private:
  void BuildOutline() override;

  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

/// One corner radius stands for both. They are not limited to half a side.
class SvgRect final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "srec"_cc;
  const SvgClass& Class() const override;

 private:
  void BuildOutline() override;

  float x_ = 0, y_ = 0, width_ = 0, height_ = 0, rx_ = 0, ry_ = 0;
};

class SvgPath final : public SvgShape {
 public:
  static constexpr FourCC kClassId = "spat"_cc;
  const SvgClass& Class() const override;

 private:
  /// The data is not kept.
  std::string GetData() const { return {}; }
  /// Takes as much as parses.
  void SetData(TextView text);
};

/// Carries paint and handlers like any shape, but has no outline: "points" is not read.
class SvgPolygon final : public SvgShape {};

/// Appends a closed subpath along the edges of `rect`.
void AppendRectangle(Path& path, const FloatRect& rect);

}  // namespace reelpane
