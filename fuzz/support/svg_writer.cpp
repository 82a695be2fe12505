/*
 * Makes up random markup from tables of element names, attribute names and value patterns. Element
 * chooses a row of kElements, gathers attribute names, has Value fill each one in, and calls
 * itself for the children. Value looks the attribute up in kValues and replaces each @ of the
 * chosen pattern with the result of Number. The writer keeps no text between calls: its only state
 * is the dice, which belong to the caller.
 */
#include "fuzz/support/svg_writer.h"

#include <algorithm>
#include <map>
#include <set>

namespace reelpane::fuzz {
namespace {

/// The attributes of each element, apart from the common ones.
const std::map<std::string, Words> kElements = {
    {"svg", Split("width height")},
    {"g", Split("font-size font-family attach")},
    {"rect", Split("x y width height rx ry")},
    {"circle", Split("cx cy r")},
    {"ellipse", Split("cx cy rx ry")},
    {"line", Split("x1 y1 x2 y2 stroke")},
    {"polygon", Split("points")},
    {"path", Split("d")},
    {"text", Split("x y font-family font-style font-weight font-size wrap-width line-spacing text-align "
                   "text-encoding text-syntax xml:space")},
    {"tspan", Split("x y font-size text")},
    {"br", Split("id")},
    {"image", Split("x y width height xlink:href")},
    {"linearGradient", Split("id x1 y1 x2 y2 gradientUnits gradientTransform")},
    {"radialGradient", Split("id cx cy r gradientUnits gradientTransform")},
    {"stop", Split("offset stop-color stop-opacity")},
    {"mask", Split("id x y width height maskUnits maskContentUnits")},
    {"filter", Split("x width filterUnits primitiveUnits filterRes")},
    {"feBlend", Split("in in2 mode")},
    {"animate", Split("attributeName begin dur repeatCount keyTimes values")},
    {"animateColor", Split("attributeName begin dur repeatCount values")},
    {"animateTransform", Split("attributeName type additive dur repeatCount values")},
    {"use", Split("x y xlink:href")},
    {"frame", Split("frame-style frame-order tile-width tile-height")},
    {"frame-anchor", Split("x y")},
};
// A word listed twice, such as id or fill, holds two places, so an even draw finds it twice as
// often.
const Words kCommon = Split(
    "id id transform style display visibility mask fill fill fill-opacity stroke stroke-opacity stroke-width "
    "onclick "
    "onmousedown onmouseup onmouseover onmousemove onmouseout layout tile-width attach");

/// Attributes, and the values that they take; @ stands for a number. Any other attribute takes a number.
const std::pair<Words, Words> kValues[] = {
    {Split("id attach"), Split("a b c d")},
    {Split("fill stroke stop-color mask"),
     Split("red|none|#f80|#10a0f0|rgb(@,@%,@)|url(#a)|url(#b)|url(#c)|freeze", '|')},
    {Split("transform gradientTransform"),
     Split("matrix(@ @ @ @ @ @)|translate(@,@) scale(@)|rotate(@ @ @)|skewX(@) skewY(@)|scale(@ @)", '|')},
    {Split("style"),
     Split("fill:url(#a);stroke:blue;stroke-width:@|mask:url(#b);font-size:@|display:none", '|')},
    {Split("display visibility"), Split("inline none visible hidden collapse")},
    {Split("onclick onmousedown onmouseup onmouseover onmousemove onmouseout"),
     Split("go|go(a=@,b='x')|KVQ(", '|')},
    {Split("d"), Split("M@ @L@ @ @ @z|m@ @h@v@l@ @Zm@ @H@V@|M@ @C@ @ @ @ @ @s@ @ @ @|M@ @q@ @ @ @T@ @t@ @|M@ "
                       "@A@ @ @ 0 1 @ @",
                       '|')},
    {Split("points"), {"@,@ @,@ @,@ @,@"}},
    {Split("layout frame-style frame-order"), Split("vertical horizontal reverse tile stretch free normal")},
    {Split("font-family"), Split("Mine helvetica serif")},
    {Split("font-style font-weight"), Split("italic oblique bold bolder lighter 700")},
    {Split("text-align"), Split("left right center justify")},
    {Split("text-encoding text-syntax xml:space"), Split("utf8 ascii svg html default preserve")},
    {Split("xlink:href href"), Split("photo.jpg child.swf self.swf swf#symbol none.swf")},
    {Split("gradientUnits maskUnits maskContentUnits filterUnits primitiveUnits"),
     Split("userSpaceOnUse objectBoundingBox")},
    {Split("in in2 mode"), Split("SourceGraphic BackgroundAlpha multiply screen")},
    {Split("attributeName"),
     Split("x width r fill stroke stop-color offset fill-opacity stroke-width font-size transform "
           "gradientTransform wrap-width tile-width id d bounds")},
    {Split("begin dur repeatCount"), Split("0.3s 1 2 @s indefinite")},
    {Split("keyTimes"), Split("0;1 0;@;1")},
    {Split("values"), Split("@;@|@;@;@|@ @;@ @ @|red;blue;#123", '|')},
    {Split("type"), Split("translate scale rotate skewX skewY")},
    {Split("additive"), Split("sum replace")},
};

// Several of these lie just past a limit: 2147483648 is one more than a signed 32-bit integer
// holds, 1e39 is too large for a float and 1e999 for a double, while 1e-44 is so small that a
// float keeps few of its digits.
const Words kOddNumbers =
    Split("0 -1 0.5 .01 50% 1e-30 1e-44 3000 -70000 131072 2147483648 1e12 -3e38 1e39 1e999");
// The separator is '|' because the texts contain spaces and a line break. They mix plain text, a
// two-byte UTF-8 character, child elements, escaped markup and a CDATA section.
const Words kTexts =
    Split("ab c| a  b\nc abc abc \xC3\xA9|<b>a</b><br/>c|&lt;font face='Mine'>ab|<![CDATA[<p>a]]>", '|');

}  // namespace

Words SvgWriter::Vocabulary() {
  Words all = kCommon;
  for (const auto& [name, attributes] : kElements) {
    all.push_back(name);
    all.insert(all.end(), attributes.begin(), attributes.end());
  }
  // Only the value patterns are added here, with each @ still in place. Repeated words are kept.
  for (const auto& [attributes, values] : kValues) all.insert(all.end(), values.begin(), values.end());
  return all;
}

// One number in five is an odd one. A quarter of the rest are drawn from 0 to 2, so that zeros and
// equal values meet often, and the others from 0 to 89.
std::string SvgWriter::Number() {
  return dice_.OneIn(5) ? dice_.Pick(kOddNumbers) : std::to_string(dice_.Below(dice_.OneIn(4) ? 3 : 90));
}

// An attribute that no row of kValues lists keeps the pattern "@" and so becomes a single number.
// Each @ has its own draw: "translate(@,@) scale(@)" may become "translate(7,0.5) scale(2)".
// Callers put the result between double quotes without escaping it, so a pattern must not contain
// one.
std::string SvgWriter::Value(const std::string& attribute) {
  std::string pattern = "@";
  for (const auto& [attributes, values] : kValues) {
    if (std::ranges::count(attributes, attribute)) pattern = dice_.Pick(values);
  }
  std::string value;
  for (char ch : pattern) value += ch == '@' ? Number() : std::string(1, ch);
  return value;
}

// Half of the names come from the list of a random element, whatever tag the attribute will end up
// in, so elements also get attributes that belong to others.
std::string SvgWriter::Attribute() {
  const std::string name = dice_.Pick(
      dice_.OneIn(2) ? kCommon : std::next(kElements.begin(), dice_.Below(kElements.size()))->second);
  return " " + name + "=\"" + Value(name) + '"';
}

// One call in ten returns an instruction instead of an element. Each element has at most two
// children, and `depth` falls by one for each level, so a depth of 2 gives at most 1 + 2 + 4 = 7
// elements.
std::string SvgWriter::Element(int depth) {
  const auto& [element, own] = *std::next(kElements.begin(), dice_.Below(kElements.size()));
  if (dice_.OneIn(10)) {
    const std::string name = dice_.OneIn(8) ? "href" : dice_.Pick(dice_.OneIn(2) ? kCommon : own);
    return std::string(kSetInstruction) + Value("id") + "." + name + "=" + Value(name) + "?>";
  }
  // XML forbids an attribute to occur twice in a tag, and the same name can be drawn again below
  // or stand in both lists, as tile-width does for frame. The set drops such repeats.
  std::set<std::string> names;
  for (const std::string& name : own) {
    if (!dice_.OneIn(5)) names.insert(name);
  }
  for (size_t count = dice_.Below(4); count > 0; --count) names.insert(dice_.Pick(kCommon));

  std::string text = "<" + element;
  for (const std::string& name : names) text += " " + name + "=\"" + Value(name) + '"';
  text += ">";
  if (element == "text" || element == "tspan") text += dice_.Pick(kTexts);
  for (size_t count = depth > 0 ? dice_.Below(3) : 0; count > 0; --count) text += Element(depth - 1);
  return text + "</" + element + ">";
}

}  // namespace reelpane::fuzz
