/*
 * Exercises the parsers for attribute values, and the formatters that turn the results back into
 * text. Most tests walk a table of inputs and expected results, where nullopt stands for text the
 * parser refuses. Malformed input has as many cases as good input, because the parsers often keep
 * a usable part, such as a leading number or keyword, instead of refusing the whole. The tests
 * share no state, but the handler test gathers the arguments of all its cases in one object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "framework/com/com_object.h"
#include "framework/host/scripting.h"
#include "svg/syntax/svg_format.h"
#include "svg/syntax/svg_syntax.h"

namespace reelpane {
namespace {

using std::nullopt;
using testing::ElementsAre;

template <typename Value>
using Cases = std::initializer_list<std::pair<const char*, std::optional<Value>>>;

TEST(SvgValues, Lengths) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  // A percentage becomes a fraction, other units are ignored, and D works as an exponent sign, so
  // "+2D2" is 200. Values beyond the range of a float are clamped to its largest. A lone sign
  // counts as a number, 0, while "px" gives no value.
  for (auto [text, value] : Cases<float>{{" 12.5px", 12.5f},
                                         {"50%", 0.5f},
                                         {"-.5e1", -5.0f},
                                         {"+2D2", 200.0f},
                                         {"3em", 3.0f},
                                         {"+", 0.0f},
                                         {"0x10", 0.0f},
                                         {"1e999", kLargest},
                                         {"-1e39", -kLargest},
                                         {"1e-999", 0.0f},
                                         {"px", nullopt},
                                         {"nan", nullopt},
                                         {"", nullopt},
                                         {nullptr, nullopt}}) {
    EXPECT_EQ(SvgSyntax::ParseLength(text), value) << TextView(text);
  }
}

// Text without a number reads as 0 here, where a length gives no value, and a percent sign does
// not scale: 50, not 0.5.
TEST(SvgValues, PlainNumbersFailOnlyWithoutText) {
  EXPECT_EQ(SvgSyntax::ParseFloat("indefinite"), 0.0f);
  EXPECT_EQ(SvgSyntax::ParseFloat("50%"), 50.0f);
  EXPECT_EQ(SvgSyntax::ParseFloat(nullptr), nullopt);
}

TEST(SvgValues, Colors) {
  // Integer channels keep their low eight bits: 300 becomes 0x2C and -1 becomes 0xFF. Percentages
  // and fractions scale to 255 and are cut, not rounded, so 50% is 127, or 0x7F. A hex colour with
  // a wrong digit count is black rather than refused. Names match in lower case and as a prefix,
  // which is why "greenish" is green.
  for (auto [text, color] : Cases<uint32_t>{{"#1a3", 0x11AA33},
                                            {"#FFCC00ff", 0xFFCC00},
                                            {"#12345", 0},
                                            {"#", 0},
                                            {"rgb(300,0,-1)", 0x2C00FF},
                                            {"rgb(50%, 50% 100%)", 0x7F7FFF},
                                            {"rgb(99999999999999999999% 0 0)", 0x630000},
                                            {"1 0.5 0", 0xFF7F00},
                                            {"greenish", 0x008000},
                                            {"red;stroke:blue", 0xFF0000},
                                            {"Red", nullopt},
                                            {"rgb(1,2,3", nullopt},
                                            {"url(#g)", nullopt},
                                            {"none", nullopt}}) {
    EXPECT_EQ(SvgSyntax::ParseColor(text), color) << text;
  }
  // ParseColor has no value for "none"; ParsePaint does, and marks it with a flag.
  EXPECT_TRUE(SvgSyntax::ParsePaint(" none")->isNone);
  EXPECT_EQ(SvgFormat::FormatPaint({0x0080FF}), "rgb(0 128 255)");
}

TEST(SvgValues, TheLongestKeywordWins) {
  // "bold" is also a prefix of "bolder", so a search that took the first match could stop too
  // early. Text after the keyword is ignored.
  for (auto [text, keyword] : {std::pair{"bolder", "bolder"}, {" boldface", "bold"}, {"900x", "900"}}) {
    EXPECT_EQ(SvgFormat::FormatKeyword(SvgSyntax::ParseKeyword<SvgFontWeight>(text).value()), keyword);
  }
  EXPECT_EQ(SvgSyntax::ParseKeyword<SvgAttributeName>("stroke-opacity"), SvgAttributeName::kStrokeOpacity);
  EXPECT_EQ(SvgSyntax::ParseKeyword<SvgFontWeight>("Bold"), nullopt);
}

TEST(SvgValues, TransformListsApplyFromTheRight) {
  struct Case {
    const char* text;
    Point2 image;  // Of (1, 2).
  };
  // With "translate(10) scale(2)" the point (1, 2) is scaled to (2, 4) first and then moved to
  // (12, 4). A function with a wrong count of numbers is skipped and the list goes on, whereas an
  // unknown name ends it: "foo(1)" keeps the translation before it and drops the scale after it.
  for (auto [text, image] : {Case{"", {1, 2}},
                             {"translate(10) scale(2)", {12, 4}},
                             {"scale(2,3),translate(1 1)", {4, 9}},
                             {"rotate(90)", {-2, 1}},
                             {"rotate(90 7)", {-2, 1}},
                             {"rotate(90 1 1)", {0, 1}},
                             {"skewX(45)", {3, 2}},
                             {"skewY(45)", {1, 3}},
                             {"matrix(1 2 3 4 5 6)", {12, 16}},
                             {"scale(1,2,3) matrix(2) translate(1)", {2, 2}},
                             {"translate(1) foo(1) scale(9)", {2, 2}},
                             {"translate(1", {1, 2}}}) {
    const Point3 mapped = SvgSyntax::ParseTransformList(text)->Map({1, 2, 0});
    // Rotations and skews go through trigonometry in floating point, so the results are compared
    // with a tolerance.
    EXPECT_NEAR(mapped.x, image.x, 1e-5) << text;
    EXPECT_NEAR(mapped.y, image.y, 1e-5) << text;
  }
}

TEST(SvgValues, ListsSurviveARoundTrip) {
  const auto transforms = [](const char* text, SvgTransformType type) {
    return SvgFormat::FormatTransformValues(SvgSyntax::ParseTransformValues(text, type), type);
  };
  // The "x" ends the list, so the 1 after it is never read. In "30 1" the second number is
  // dropped, as a centre needs two.
  EXPECT_EQ(transforms("30 1;45,5,5; x; 1", SvgTransformType::kRotate), "30; 45 5 5");
  EXPECT_EQ(transforms("2; 2 3; 4 5 6", SvgTransformType::kScale), "2; 2 3; 4");
  EXPECT_EQ(transforms("2", SvgTransformType::kTranslate), "2 0");
  // Matrix entries keep their places in the list but are written without numbers, which leaves
  // just the separator.
  EXPECT_EQ(transforms("1; 2", SvgTransformType::kMatrix), "; ");
  EXPECT_EQ(SvgFormat::FormatNumberList(SvgSyntax::ParseNumberList("0; 0.25;1234567;")),
            "0; 0.25; 1.23457e+06");
  // An unknown colour ends the list, so the last "red" is lost.
  EXPECT_EQ(SvgFormat::FormatColorList(SvgSyntax::ParseColorList("red;#00f; pink; red")),
            "rgb(255 0 0); rgb(0 0 255)");
}

TEST(SvgValues, References) {
  EXPECT_EQ(SvgSyntax::ParseUrlRef("url( #grad1 );x"), "grad1");
  EXPECT_EQ(SvgSyntax::ParseUrlRef("url(grad1)"), nullopt);
  // The flag tells a name after "#" from a path. "swf" counts as a prefix when "#" follows it
  // directly, so "swfs/a.swf" stays a whole path.
  for (auto [text, href] : Cases<SvgMovieHref>{{"#logo", {{"logo", true}}},
                                               {"swf#intro;", {{"intro", true}}},
                                               {"swfs/a.swf", {{"swfs/a.swf", false}}},
                                               {"swf#", nullopt}}) {
    EXPECT_EQ(SvgSyntax::ParseMovieHref(text), href) << text;
  }
}

TEST(SvgValues, WhiteSpaceAndStyle) {
  // Collapsing stops at the semicolon, while the default xml:space handling in the next check
  // keeps it as text.
  EXPECT_EQ(SvgSyntax::CollapseWhiteSpace("  a \t b ;c"), "a b");
  EXPECT_EQ(SvgSyntax::ApplyXmlSpace("\n a;  b ", SvgXmlSpace::kDefault), "a; b");
  EXPECT_EQ(SvgSyntax::ApplyXmlSpace("\n a\tb", SvgXmlSpace::kPreserve), "  a b");
  // The result runs on to the end of the style, past the value's own semicolon, so whoever reads
  // it has to stop there, as the colour case "red;stroke:blue" does.
  EXPECT_EQ(SvgSyntax::FindInStyle("fill-opacity:1; fill : red;x:y", "fill"), "red;x:y");
  EXPECT_EQ(SvgSyntax::FindInStyle("my-fill:red;fill", "fill"), "");
}

// Records the arguments it is given as "name=value", in order of arrival.
class Arguments : public MessageInterface {
 public:
  IUnknown* FindInterface(const Guid&) { return nullptr; }
  bool SetArgument(const char* name, FourCC, uint32_t size, const void* value) override {
    // The size includes the terminating null, so it must be at least 1; "a b" arrives with size 4.
    pairs.push_back(std::string(name) + "=" + std::string(static_cast<const char*>(value), size - 1));
    return true;
  }
  std::vector<std::string> pairs;
};

TEST(SvgValues, HandlerCalls) {
  const auto arguments = MakeComObject<Arguments>();
  for (auto [text, function] : Cases<std::string>{{" show_2", "show_2"},
                                                  {"f(what='a b', speed = '2')", "f"},
                                                  {"f(empty='')", "f"},
                                                  {"f(what=menu)", nullopt},
                                                  {"f(open='x", nullopt},
                                                  {"3show()", nullopt}}) {
    EXPECT_EQ(SvgSyntax::ParseHandlerCall(text, *arguments), function) << text;
  }
  // An empty value is accepted but not passed on, and the refused calls leave nothing behind.
  EXPECT_THAT(arguments->pairs, ElementsAre("what=a b", "speed=2"));
}

}  // namespace
}  // namespace reelpane
