#pragma once

#include <span>
#include <string>

#include "svg/syntax/svg_syntax.h"

namespace reelpane {

/// Writes attribute values in forms that SvgSyntax reads. Numbers have six significant digits and a
/// decimal point in every locale.
struct SvgFormat {
  static std::string FormatNumber(float number);
  /// One number when both are equal.
  static std::string FormatPoint2(Point2 point);
  static std::string FormatMatrix(const Matrix34& matrix);

  static std::string FormatColor(uint32_t color);
  static std::string FormatPaint(SvgPaint paint);

  /// Empty for a value that has no word.
  template <typename Enum>
  static std::string FormatKeyword(Enum value) {
    const auto row = static_cast<size_t>(value);
    return std::string(row < kSvgKeywords<Enum>.size() ? kSvgKeywords<Enum>[row] : "");
  }

  static std::string FormatUrlRef(std::string_view id);
  /// Empty for an empty id.
  static std::string FormatHashRef(std::string_view id);

  static std::string FormatNumberList(std::span<const float> numbers);
  static std::string FormatColorList(std::span<const uint32_t> colors);
  static std::string FormatTransformValues(std::span<const SvgTransformValue> values, SvgTransformType type);
};

}  // namespace reelpane
