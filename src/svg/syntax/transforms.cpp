#include <cmath>

#include "svg/syntax/svg_syntax.h"

namespace reelpane {
namespace {

using Type = SvgTransformType;
using Arguments = std::array<float, 6>;

constexpr double kRadiansPerDegree = 0.017453292f;

/// Fills in what the `count` numbers leave out; those beyond `count` are 0.
SvgTransformValue CompleteValue(Type type, const Arguments& numbers, size_t count) {
  if (type == Type::kTranslate) return {numbers[0], numbers[1], 0};
  if (type == Type::kScale) return {numbers[0], numbers[count == 2 ? 1 : 0], 0};
  if (type == Type::kRotate && count == 3) return {numbers[0], numbers[1], numbers[2]};
  return {numbers[0], 0, 0};
}

std::optional<Matrix34> MakeListedTransform(Type type, const Arguments& a, size_t count) {
  if (type == Type::kMatrix) {
    if (count != a.size()) return std::nullopt;
    return Matrix34{{a[0], a[1], 0, a[2], a[3], 0, 0, 0, 0.1f, a[4], a[5], 0}};
  }
  const size_t most = type == Type::kRotate ? 3 : type == Type::kTranslate || type == Type::kScale ? 2 : 1;
  if (count == 0 || count > most) return std::nullopt;
  return MakeSvgTransform(type, CompleteValue(type, a, count));
}

float Slope(float degrees) { return static_cast<float>(std::tan(degrees * kRadiansPerDegree)); }

}  // namespace

Matrix34 MakeSvgTransform(SvgTransformType type, SvgTransformValue value) {
  Matrix34 matrix;
  switch (type) {
    case Type::kTranslate:
      matrix.Translate({value.x, value.y, 0});
      break;
    case Type::kScale:
      matrix.Scale(value.x, value.y, 0);
      break;
    case Type::kRotate:
      matrix.Translate({-value.y, -value.z, 0});
      matrix.RotateZ(static_cast<float>(-value.x * kRadiansPerDegree));
      matrix.Translate({value.y, value.z, 0});
      break;
    case Type::kSkewX:
      return Matrix34::Affine2D(1, 0, Slope(value.x), 1, 0, 0);
    case Type::kSkewY:
      return Matrix34::Affine2D(1, Slope(value.x), 0, 1, 0, 0);
    case Type::kMatrix:
    case Type::kUnset:
      break;
  }
  return matrix;
}

std::optional<Matrix34> SvgSyntax::ParseTransformList(TextView text) {
  if (text.IsNull()) return std::nullopt;
  Matrix34 matrix;
  SvgScanner scanner(text);
  while (const std::optional<size_t> row = scanner.MatchKeywordTable(kSvgKeywords<Type>)) {
    Arguments arguments{};
    const size_t count = scanner.ParseArgList(arguments);
    scanner.SkipSeparator();
    if (const auto transform = MakeListedTransform(static_cast<Type>(*row), arguments, count)) {
      matrix = matrix.PreConcat(*transform);
    }
  }
  return matrix;
}

std::vector<SvgTransformValue> SvgSyntax::ParseTransformValues(std::string_view text, SvgTransformType type) {
  std::vector<SvgTransformValue> values;
  SvgScanner scanner(text);
  do {
    Arguments numbers{};
    const size_t count = scanner.ParseNumbers(std::span(numbers).first<3>());
    if (count == 0) break;
    values.push_back(CompleteValue(type, numbers, count));
  } while (scanner.MatchLiteral(";"));
  return values;
}

}  // namespace reelpane
