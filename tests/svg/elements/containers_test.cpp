/*
 * Draws small documents with frames and masks and compares child matrices, sampled pixels, inked
 * rectangles and hit results with values worked out by hand. A Drawing built from a string has
 * already loaded and painted it, so the checks can follow at once. The mask tests rely on the
 * white background, which shows wherever a mask holds something back.
 */
#include "svg/limits.h"
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

TEST(SvgFrame, StacksAndStretchesItsChildren) {
  // The base frame holds boxes 10, 20 and 30 units high, so c starts at 10 + 20 = 30 unless the
  // attributes or the extra content, inserted just before c, change the layout.
  const auto frame = [](std::string attributes, std::string more = "") {
    return "<frame " + attributes +
           "><rect id='a' width='10' height='10'/><g id='b'><rect width='20' height='20'/></g>" + more +
           "<rect id='c' width='30' height='30'/></frame>";
  };
  struct Case {
    std::string content;
    const char* id;
    Matrix34 matrix;
  };
  const auto at = [](float x, float y) { return Matrix34::Affine2D(1, 0, 0, 1, x, y); };
  // Naming Case in the first entry fixes the element type for the bare braces after it. Horizontal
  // and reversed, c and b take 30 + 20 units, which puts a at 50. A tile-height of 7, or a nested
  // row as high as its larger circle, 6, pushes c further down, while free and collapsed children
  // take no room. The stretched child scales by 100 / 20 = 5 from the frame's origin.
  for (auto [content, id, matrix] : {
           Case{frame(""), "c", at(0, 30)},
           {frame("frame-style='horizontal' frame-order='reverse'"), "a", at(50, 0)},
           {frame("", "<rect tile-height='7'/><rect height='9' width='9' layout='free'/>"), "c", at(0, 37)},
           {frame("", "<rect height='9' width='9' visibility='collapse'/>"), "c", at(0, 30)},
           {frame("", "<frame frame-style='horizontal'><circle r='2'/><circle r='3'/></frame>"), "c",
            at(0, 36)},
           {frame("tile-height='100'", "<rect id='s' width='5' height='20' layout='stretch'/>"), "s",
            Matrix34::Affine2D(1, 0, 0, 5, 0, 0)},
           {frame("id='f'", "<frame-anchor x='5' y='5'/>"), "f", at(-5, -35)},
       }) {
    EXPECT_EQ(Drawing(content).Find(id)->GetMatrix(), matrix) << content;
  }
}

TEST(SvgMask, LetsContentThroughByLuminanceAndNests) {
  Drawing drawing(R"svg(
      <mask id='left'><rect width='25' height='100' fill='white'/><rect x='25' width='25' height='100' fill='grey'/></mask>
      <mask id='top' maskContentUnits='objectBoundingBox'><rect width='1' height='.5' fill='white'/></mask>
      <g mask='url(#left)'>
        <rect id='inner' width='100' height='60' mask='url(#top)'/>
        <rect y='80' width='100' height='20' fill='red' mask='url(#left)'/>
      </g>)svg");
  EXPECT_THAT(drawing.Pixel(10, 10), IsColor(kBlack));
  // Grey passes about half, so black over white gives 0x80.
  EXPECT_THAT(drawing.Pixel(40, 10), IsColor(0x808080));
  // The red bar goes through the grey twice, in its own mask and its parent's. A quarter of red
  // over white leaves green and blue near 0xC0.
  EXPECT_THAT(drawing.Pixel(40, 90), IsColor(0xFFC0C0));
  // The bounding-box mask ends at half of the shape's 60 units, so y = 40 is already held back.
  EXPECT_EQ(drawing.Pixel(10, 40), kWhite);
  EXPECT_EQ(drawing.Pixel(70, 10), kWhite);
  EXPECT_EQ(drawing.HitTest(10, 10), "inner");
  // Asks the document itself, because Drawing::HitTest gives an empty string both for no hit and
  // for a hit on something without an id.
  EXPECT_FALSE(drawing.doc->HitTest(drawing.Driver(), 10, 70));
}

TEST(SvgMask, FollowsTheTransformsOfTheShapeItsParentsAndItself) {
  // Each mask lets through the right part of what it masks, from x = 20 of the shape's space on.
  const std::string masks = R"svg(<mask id='m'><rect x='20' width='100' height='100' fill='white'/></mask>
      <mask id='moved' transform='translate(10 0)'><rect x='20' width='100' height='100' fill='white'/></mask>
      <mask id='box' maskContentUnits='objectBoundingBox'><rect width='.5' height='1' fill='white'/></mask>)svg";
  // Under scale(2) the shape's 10 to 30 is cut to 20 to 30 and lands on 40 to 60. The translate on
  // the mask itself moves its edge from 20 to 30. The box mask keeps the left half of 40 units, 30
  // to 50 after the shape's translate.
  for (auto [content, inked] : {
           std::pair{"<rect x='10' y='10' width='40' height='40' mask='url(#m)' transform='translate(5)'/>",
                     IntRect{25, 10, 55, 50}},
           {"<g transform='translate(5 5)'><rect x='10' y='10' width='40' height='40' mask='url(#m)'/></g>",
            IntRect{25, 15, 55, 55}},
           {"<g transform='translate(5 5)' mask='url(#m)'><rect x='10' y='10' width='40' height='40'/></g>",
            IntRect{25, 15, 55, 55}},
           {"<g transform='scale(2)'><rect x='10' width='20' height='20' mask='url(#m)'/></g>",
            IntRect{40, 0, 60, 40}},
           {"<rect x='10' y='10' width='40' height='40' mask='url(#moved)'/>", IntRect{30, 10, 50, 50}},
           {"<rect width='40' height='40' transform='translate(30 30)' mask='url(#box)'/>",
            IntRect{30, 30, 50, 70}},
       }) {
    EXPECT_EQ(Drawing(masks + content).InkedRect(), inked) << content;
  }
}

TEST(SvgMask, CountsTheOpacityOfItsContentOnce) {
  Drawing drawing(R"svg(<mask id='m'><rect width='20' height='20' fill='white' fill-opacity='.5'/></mask>
                        <rect width='20' height='20' mask='url(#m)'/>)svg");
  // Half-opaque white passes half of the black. Counting the opacity twice would pass a quarter
  // and give about 0xC0.
  EXPECT_THAT(drawing.Pixel(10, 10), IsColor(0x808080, 4));
}

TEST(SvgMask, IgnoresAReferenceToItselfFromWithin) {
  Drawing drawing(R"svg(<mask id='m'><rect width='20' height='20' fill='white' mask='url(#m)'/></mask>
                        <rect width='50' height='50' mask='url(#m)'/>)svg");
  // Only the inner reference is dropped, so the mask still cuts the 50-unit rect down to 20.
  EXPECT_EQ(drawing.InkedRect(), (IntRect{0, 0, 20, 20}));
}

TEST(SvgMask, AChainOfMasksEnds) {
  std::string content = "<rect width='9' height='9' mask='url(#0)'/>";
  // The inclusive bound makes kMaxSvgMaskDepth + 1 masks, so following the chain goes one past the
  // limit. The last mask names an id that does not exist.
  for (int i = 0; i <= kMaxSvgMaskDepth; ++i) {
    content += "<mask id='" + std::to_string(i) + "'><rect width='9' height='9' fill='white' mask='url(#" +
               std::to_string(i + 1) + ")'/></mask>";
  }
  EXPECT_THAT(Drawing(content).limits, testing::ElementsAre("masks within masks"));
}

}  // namespace
}  // namespace reelpane
