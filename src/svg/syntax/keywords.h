/*
 * Links enums to the words of the markup at compile time. Each specialization of kSvgKeywords
 * holds the words of one enum, and position alone connects the two, so that a row found by
 * SvgScanner::MatchKeywordTable converts to the enumerator by a cast, and an enumerator indexes
 * its word. Enumerators and words must therefore be changed together. That search is
 * case-sensitive and prefers the longest word, so a word may be the beginning of another in the
 * same table.
 */
#pragma once

#include <array>
#include <string_view>

// The attributes whose value is one of a few words. Each enumerator is the row of its word.

namespace reelpane {

// An enum without a specialization gets a null pointer, which has neither size nor rows, so using
// it as a table fails to compile. The type is left to `auto` because each table is an array of its
// own length.
template <typename Enum>
inline constexpr auto kSvgKeywords = nullptr;

// The length of the array follows from the number of words, of which there must be at least one
// for its type to be deduced. The table holds views and copies no characters, so the words must be
// string literals or live as long.
template <typename... Words>
constexpr auto KeywordTable(Words... words) {
  return std::array{std::string_view(words)...};
}

// kUnset has no word. Its value, 6, is the size of the table, so no match can produce it. A new
// type belongs before it, with its word at the end of the table.
enum class SvgTransformType { kMatrix, kTranslate, kScale, kRotate, kSkewX, kSkewY, kUnset };
template <>
inline constexpr auto kSvgKeywords<SvgTransformType> = KeywordTable("matrix", "translate", "scale", "rotate",
                                                                    "skewX", "skewY");

enum class SvgDisplay { kInline, kNone };
template <>
inline constexpr auto kSvgKeywords<SvgDisplay> = KeywordTable("inline", "none");

enum class SvgVisibility { kVisible, kHidden, kCollapse };
template <>
inline constexpr auto kSvgKeywords<SvgVisibility> = KeywordTable("visible", "hidden", "collapse");

enum class SvgFontStyle { kNormal, kItalic, kOblique };
template <>
inline constexpr auto kSvgKeywords<SvgFontStyle> = KeywordTable("normal", "italic", "oblique");

/// Only "bold" changes the font; the other rows are stored and read back.
enum class SvgFontWeight { kNormal, kBold };
// The table is longer than the enum, so a stored value may have no enumerator: "700" is row 10,
// which is not kBold. Code that asks for bold must compare with kBold, not test for anything other
// than kNormal.
template <>
inline constexpr auto kSvgKeywords<SvgFontWeight> = KeywordTable("normal", "bold", "bolder", "lighter", "100",
                                                                 "200", "300", "400", "500", "600", "700",
                                                                 "800", "900");

enum class SvgTextAlign { kNone, kLeft, kRight, kCenter, kJustify };
template <>
inline constexpr auto kSvgKeywords<SvgTextAlign> = KeywordTable("none", "left", "right", "center", "justify");

enum class SvgTextEncoding { kUtf8, kAscii };
template <>
inline constexpr auto kSvgKeywords<SvgTextEncoding> = KeywordTable("utf8", "ascii");

// Decides what SvgTreeBuilder does with the children of a text element: kSvg builds child elements
// as nodes, kHtml writes them into the text as markup.
enum class SvgTextSyntax { kSvg, kHtml };
template <>
inline constexpr auto kSvgKeywords<SvgTextSyntax> = KeywordTable("svg", "html");

enum class SvgXmlSpace { kDefault, kPreserve };
template <>
inline constexpr auto kSvgKeywords<SvgXmlSpace> = KeywordTable("default", "preserve");

enum class SvgUnits { kUserSpaceOnUse, kObjectBoundingBox };
template <>
inline constexpr auto kSvgKeywords<SvgUnits> = KeywordTable("userSpaceOnUse", "objectBoundingBox");

enum class SvgFilterInput {
  kSourceGraphic,
  kSourceAlpha,
  kBackgroundImage,
  kBackgroundAlpha,
  kFillPaint,
  kStrokePaint,
};
template <>
inline constexpr auto kSvgKeywords<SvgFilterInput> = KeywordTable("SourceGraphic", "SourceAlpha",
                                                                  "BackgroundImage", "BackgroundAlpha",
                                                                  "FillPaint", "StrokePaint");

enum class SvgBlendMode { kNormal, kMultiply, kScreen, kDarken, kLighten };
template <>
inline constexpr auto kSvgKeywords<SvgBlendMode> = KeywordTable("normal", "multiply", "screen", "darken",
                                                                "lighten");

enum class SvgAdditive { kReplace, kSum };
template <>
inline constexpr auto kSvgKeywords<SvgAdditive> = KeywordTable("replace", "sum");

enum class SvgAnimationFill { kRemove, kFreeze };
template <>
inline constexpr auto kSvgKeywords<SvgAnimationFill> = KeywordTable("remove", "freeze");

enum class SvgFrameStyle { kVertical, kHorizontal };
template <>
inline constexpr auto kSvgKeywords<SvgFrameStyle> = KeywordTable("vertical", "horizontal");

enum class SvgFrameOrder { kNormal, kReverse };
template <>
inline constexpr auto kSvgKeywords<SvgFrameOrder> = KeywordTable("normal", "reverse");

enum class SvgLayout { kTile, kStretch, kFree };
template <>
inline constexpr auto kSvgKeywords<SvgLayout> = KeywordTable("tile", "stretch", "free");

/// What "attributeName" may name. The enumerators are the rows that an animation can write.
enum class SvgAttributeName { kFill = 6, kFillOpacity, kStroke, kStrokeOpacity, kUnset = 71 };
// Rows count from zero, which puts "fill" at 6 and "stroke-opacity" at 9, the four that have
// enumerators. A word inserted before them shifts their rows, and kFill must then move too.
// "fill-opacity" is found although "fill" stands before it, because the longer match wins.
template <>
inline constexpr auto kSvgKeywords<SvgAttributeName> = KeywordTable(
    "id", "transform", "style", "display", "visibility", "mask", "fill", "fill-opacity", "stroke",
    "stroke-opacity", "stroke-width", "onclick", "onmousedown", "onmouseup", "onmouseover", "onmousemove",
    "onmouseout", "gradientTransform", "gradientUnits", "offset", "stop-color", "stop-opacity", "maskUnits",
    "maskContentUnits", "filterUnits", "primitiveUnits", "filterRes", "in", "mode", "in2", "x", "y", "width",
    "height", "rx", "ry", "cx", "cy", "r", "x1", "y1", "x2", "y2", "points", "d", "font-family", "font-style",
    "font-weight", "font-size", "wrap-width", "line-spacing", "text-align", "text-encoding", "text-syntax",
    "text", "xml:space", "frame-style", "frame-order", "layout", "tile-width", "tile-height", "attributeName",
    "begin", "dur", "repeatCount", "keyTimes", "type", "additive", "values", "xlink:href", "attach");
// Catches a word that is added or removed without a change to kUnset. It does not notice two words
// that trade places.
static_assert(kSvgKeywords<SvgAttributeName>.size() == static_cast<size_t>(SvgAttributeName::kUnset));

}  // namespace reelpane
