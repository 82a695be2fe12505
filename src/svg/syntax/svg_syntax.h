#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/matrix34.h"
#include "foundation/string.h"
#include "svg/syntax/keywords.h"
#include "svg/syntax/scanner.h"

namespace reelpane {

class MessageInterface;
class Path;

/// A plain colour, 0x00RRGGBB, or "none".
struct SvgPaint {
  uint32_t color = 0;
  bool isNone = false;

  friend bool operator==(const SvgPaint&, const SvgPaint&) = default;
};

/// What a "use" element shows: a symbol that the current movie exports, or the movie at a URL.
struct SvgMovieHref {
  std::string name;
  bool isSymbol = false;

  friend bool operator==(const SvgMovieHref&, const SvgMovieHref&) = default;
};

/// One value of an animated transform: (tx, ty, 0), (sx, sy, 0), (angle, cx, cy) or (angle, 0, 0).
using SvgTransformValue = Point3;

/// The grammar of attribute values. Each parser reads from the start of its text, ignores what follows a
/// complete value, and answers nothing for a null text. Case matters everywhere.
struct SvgSyntax {
  /// A text that is no number gives 0.
  static std::optional<float> ParseFloat(TextView text);
  /// A number, or a percentage as a fraction. Any other unit is ignored.
  static std::optional<float> ParseLength(TextView text);
  /// Two numbers, or one that stands for both.
  static std::optional<Point2> ParsePoint2(TextView text);

  /// "#rgb", "#rrggbb", "rgb(r, g, b)", three numbers from 0 to 1, or one of six names.
  static std::optional<uint32_t> ParseColor(TextView text);
  static std::optional<SvgPaint> ParsePaint(TextView text);

  template <typename Enum>
  static std::optional<Enum> ParseKeyword(TextView text) {
    const std::optional<size_t> row = SvgScanner(text).MatchKeywordTable(kSvgKeywords<Enum>);
    return row ? std::optional(static_cast<Enum>(*row)) : std::nullopt;
  }

  /// The id in "url(#id)".
  static std::optional<std::string_view> ParseUrlRef(TextView text);
  static std::optional<String> ResolveHref(const char* baseUrl, const char* href);
  /// "#name" and "swf#name" are symbols; anything else is a URL.
  static std::optional<SvgMovieHref> ParseMovieHref(TextView text);
  /// The function of "name" or "name(key='value', ...)". The pairs go to `arguments`.
  static std::optional<std::string> ParseHandlerCall(TextView text, MessageInterface& arguments);

  /// The words before the first ';', one space apart; nothing when there are none.
  static std::optional<std::string> CollapseWhiteSpace(TextView text);
  static std::string ApplyXmlSpace(std::string_view text, SvgXmlSpace mode);
  /// The rest of `style` from the value of its declaration `name` on; empty when it has none.
  static std::string_view FindInStyle(std::string_view style, std::string_view name);

  /// Lists are separated by ';', and end at the first entry that does not parse.
  static std::vector<float> ParseNumberList(std::string_view text);
  static std::vector<uint32_t> ParseColorList(std::string_view text);
  static std::vector<SvgTransformValue> ParseTransformValues(std::string_view text, SvgTransformType type);

  /// Skips a transform with the wrong number of arguments, and ends at an unknown one.
  static std::optional<Matrix34> ParseTransformList(TextView text);

  /// Replaces `path`. Quadratic segments become the equal cubics, and arcs are passed over.
  /// False at a stray character or an incomplete segment, where the path ends.
  static bool ParsePathData(std::string_view text, Path& path);
};

/// The transform that `value` stands for; the identity for a type that has no such values.
Matrix34 MakeSvgTransform(SvgTransformType type, SvgTransformValue value);

}  // namespace reelpane
