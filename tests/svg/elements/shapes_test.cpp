/*
 * Paints shapes, styled groups and gradients and compares inked bounds, sampled pixels and
 * property values. The shape and gradient tests run through tables with a new Drawing per row,
 * while the inheritance test changes a group and paints again. Bounds alone cannot show a rounded
 * corner or a hole, so the shape rows add a point that must stay white.
 */
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

TEST(SvgShapes, CoverWhatTheirAttributesSay) {
  struct Case {
    const char* element;
    IntRect inked;
    IntPoint outside;
  };
  // The circle without r has a radius of 1, which scale(10) makes 10. With only ry given, rx
  // follows it, so the corner at (58, 38) stays blank. The curve peaks at y = 0, halfway to its
  // control point at -50. Both squares of the path run the same way round, so the hole at (40, 40)
  // comes from the even-odd rule. The line has no stroke, and the polygon leaves no ink although
  // (80, 10) lies within its points.
  for (auto [element, inked, outside] : {
           Case{"<circle cx='30' cy='40' r='20'/>", {10, 20, 50, 60}, {13, 23}},
           {"<circle transform='translate(50 50) scale(10)'/>", {40, 40, 60, 60}, {41, 41}},
           {"<ellipse cx='50' cy='50' rx='40' ry='10'/>", {10, 40, 90, 60}, {15, 42}},
           {"<rect x='10' y='10' width='50' height='30' ry='12'/>", {10, 10, 60, 40}, {58, 38}},
           {"<path d='M0 50Q50-50 100 50z'/>", {0, 0, 100, 50}, {10, 10}},
           {"<path d='M10 10h60v60h-60zM20 20h40v40h-40z'/>", {10, 10, 70, 70}, {40, 40}},
           {"<line x1='10' y1='10' x2='50' y2='50'/>", {}, {30, 30}},
           {"<polygon points='0 0 90 0 90 90'/>", {}, {80, 10}},
       }) {
    Drawing drawing(element);
    EXPECT_EQ(drawing.InkedRect(), inked) << element;
    EXPECT_EQ(drawing.Pixel(outside.x, outside.y), kWhite) << element;
  }
}

TEST(SvgShapes, InheritWhatTheyDoNotSetThemselves) {
  Drawing drawing(R"(<g id='g' fill='red' stroke='blue' stroke-width='4' font-size='20'><g>
                       <rect x='10' y='10' width='20' height='20'/>
                       <rect x='50' y='10' width='20' height='20' fill='black' visibility='visible'/>
                       <text id='text'/><text id='refused' font-size='0'/><image id='image'/>
                     </g></g>)");
  EXPECT_THAT(drawing.Pixel(20, 20), IsColor(kRed));
  // The stroke of 4 straddles the edge at x = 10 and covers 8 to 12.
  EXPECT_THAT(drawing.Pixel(10, 20), IsColor(kBlue));
  EXPECT_EQ(drawing.Get("text", "font-size"), "20");
  // A refused size falls back to the default of 10, not to the group's 20.
  EXPECT_EQ(drawing.Get("refused", "font-size"), "10");
  EXPECT_EQ(drawing.Get("image", "stroke"), "none");

  drawing.Set("g", "visibility", "hidden");
  drawing.Show(1);
  EXPECT_EQ(drawing.Pixel(20, 20), kWhite);
  EXPECT_THAT(drawing.Pixel(60, 20), IsColor(kBlack));
}

TEST(SvgGradients, AreFittedToTheShape) {
  const std::string stops = "<stop stop-color='red'/><stop offset='100%' style='stop-color:blue'/>";
  constexpr uint32_t kMiddle = 0x7F007F;
  struct Case {
    std::string gradient;
    std::array<uint32_t, 3> colors;  // At the centre, and at the left and top edges.
  };
  // In user space, x2='40' counts from the rect's left edge: red at x = 10, blue at 50. Stops
  // sharing an offset make a hard change, and a stop without a colour is black. A gradient without
  // stops paints nothing. In the last row substr(0, 24) cuts out the red stop as the eighth of
  // nine; the ninth has no effect, or the centre would be halfway from red to black.
  for (auto [gradient, colors] : {
           Case{"<linearGradient id='a'>" + stops + "</linearGradient>", {kMiddle, kRed, kMiddle}},
           {"<linearGradient id='a' gradientTransform='rotate(90)'>" + stops + "</linearGradient>",
            {kMiddle, kMiddle, kRed}},
           {"<linearGradient id='a' gradientUnits='userSpaceOnUse' x2='40'>" + stops + "</linearGradient>",
            {kBlue, kRed, kBlue}},
           {"<radialGradient id='a' r='9'>" + stops + "</radialGradient>", {kRed, kBlue, kBlue}},
           {"<radialGradient id='a'><stop stop-opacity='.5'/></radialGradient>",
            {0x808080, 0x808080, 0x808080}},
           {"<linearGradient id='a'><stop offset='.2' stop-color='red'/><stop offset='.2' stop-color='blue'/>"
            "<stop offset='.4' stop-color='blue'/><stop offset='.4'/></linearGradient>",
            {kBlack, kRed, kBlack}},
           {"<linearGradient id='a'/>", {kWhite, kWhite, kWhite}},
           {"<linearGradient id='a'><stop/><stop/><stop/><stop/><stop/><stop/><stop/>" + stops.substr(0, 24) +
                "<stop offset='1'/></linearGradient>",
            {kRed, kRed, kRed}},
       }) {
    SCOPED_TRACE(gradient);
    // The fill is set on the group but fitted to the rect that inherits it.
    Drawing drawing("<g fill='url(#a)'><rect x='10' y='20' width='80' height='60'/></g>" + gradient);
    EXPECT_THAT(drawing.Pixel(50, 50), IsColor(colors[0], 8));
    EXPECT_THAT(drawing.Pixel(10, 50), IsColor(colors[1], 8));
    EXPECT_THAT(drawing.Pixel(50, 20), IsColor(colors[2], 8));
  }
}

}  // namespace
}  // namespace reelpane
