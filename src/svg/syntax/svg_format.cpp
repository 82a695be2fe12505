/*
 * Writes values as attribute text that the scanner can read back. Join sets the separators,
 * FormatNumber writes each float, and the other functions add the brackets and choose what may be
 * left out. Numbers within a value are separated by spaces, and the entries of a list by
 * semicolons.
 */
#include "svg/syntax/svg_format.h"

#include <charconv>

namespace reelpane {
namespace {

template <typename Values, typename Format>
std::string Join(const Values& values, std::string_view separator, Format format) {
  std::string text;
  std::string_view before;
  // The exchange yields an empty string for the first value and the separator from then on. An
  // empty range gives empty text.
  for (const auto& value : values) text.append(std::exchange(before, separator)).append(format(value));
  return text;
}

std::string FormatNumbers(std::initializer_list<float> numbers) {
  return Join(numbers, " ", SvgFormat::FormatNumber);
}

std::string FormatTransformValue(SvgTransformValue value, SvgTransformType type) {
  switch (type) {
    case SvgTransformType::kTranslate:
      return FormatNumbers({value.x, value.y});
    case SvgTransformType::kScale:
      return SvgFormat::FormatPoint2({value.x, value.y});
    case SvgTransformType::kRotate:
      // The last two numbers are written together or not at all: 45, 0, 0 gives "45", but 45, 10,
      // 0 gives "45 10 0".
      if (value.y != 0 || value.z != 0) return FormatNumbers({value.x, value.y, value.z});
      [[fallthrough]];
    case SvgTransformType::kSkewX:
    case SvgTransformType::kSkewY:
      return SvgFormat::FormatNumber(value.x);
    // A matrix has no entry format here and gives empty text, as does kUnset.
    default:
      return {};
  }
}

}  // namespace

std::string SvgFormat::FormatNumber(float number) {
  // Six significant digits need at most 12 characters, as in "-1.23457e-05", so the conversion
  // cannot run out of room and its error code is not looked at.
  std::array<char, 16> text;
  return {text.data(), std::to_chars(text.begin(), text.end(), number, std::chars_format::general, 6).ptr};
}

std::string SvgFormat::FormatPoint2(Point2 point) {
  // Equal coordinates shrink to one number, so a scale of 2, 2 is written as "2".
  return point.x == point.y ? FormatNumber(point.x) : FormatNumbers({point.x, point.y});
}

std::string SvgFormat::FormatMatrix(const Matrix34& matrix) {
  const Point3 x = matrix.Row(0), y = matrix.Row(1), offset = matrix.Translation();
  return std::string("matrix(").append(FormatNumbers({x.x, x.y, y.x, y.y, offset.x, offset.y})) + ')';
}

// The channels go from the high byte to the low one: 0xFF8000 gives "rgb(255 128 0)".
// ParseRgbColor accepts the spaces, as its commas are optional.
std::string SvgFormat::FormatColor(uint32_t color) {
  const auto channel = [color](int shift) { return std::to_string(color >> shift & 0xFF); };
  return std::string("rgb(").append(Join(std::array{16, 8, 0}, " ", channel)) + ')';
}

std::string SvgFormat::FormatPaint(SvgPaint paint) {
  return paint.isNone ? "none" : FormatColor(paint.color);
}

std::string SvgFormat::FormatUrlRef(std::string_view id) { return std::string("url(#").append(id) + ')'; }

// An empty id gives empty text and not a lone "#".
std::string SvgFormat::FormatHashRef(std::string_view id) {
  return std::string(id.empty() ? "" : "#").append(id);
}

std::string SvgFormat::FormatNumberList(std::span<const float> numbers) {
  return Join(numbers, "; ", FormatNumber);
}

std::string SvgFormat::FormatColorList(std::span<const uint32_t> colors) {
  return Join(colors, "; ", FormatColor);
}

std::string SvgFormat::FormatTransformValues(std::span<const SvgTransformValue> values,
                                             SvgTransformType type) {
  return Join(values, "; ", [type](SvgTransformValue value) { return FormatTransformValue(value, type); });
}

}  // namespace reelpane
