/*
 * Checks what SVG animations write at given times. Each test builds a Drawing from markup, moves
 * it on with Show and reads back a matrix, an attribute or pixels. Several show more than one time
 * in a row, because a value added twice or a lost order would only appear on a later step.
 */
#include "svg/support/drawing.h"

namespace reelpane {
namespace {

TEST(SvgAnimate, Timing) {
  struct Case {
    const char* timing;
    double time;
    float x;  // 7 while nothing is written.
  };
  // With 2.25 repeats the animation stops a quarter into the third run, hence 25. Three values
  // without key times split the duration evenly, so second 3 of 4 is halfway from 100 to 20. Key
  // times that don't start at 0 or, with several values, don't end where the time has yet to reach
  // leave the cases to their listed results; a lone value needs a key time of 0 to be written.
  for (auto [timing, time, x] : {
           Case{"dur='2s' values='0;100'", 1, 50},
           {"dur='2' values='0;100' fill='remove'", 9, 100},
           {"dur='2' values='0;100' begin='1'", 0.5, 7},
           {"dur='2' values='0;100' begin='1'", 2, 50},
           {"dur='2' values='0;100' repeatCount='indefinite'", 5, 50},
           {"dur='1' values='0;100' repeatCount='2.25'", 8, 25},
           {"dur='4' values='0;100;20'", 3, 60},
           {"dur='1' values='0;100;20' keyTimes='0;.5;.75'", 0.625, 60},
           {"dur='1' values='0;100' keyTimes='.5;1'", 0.25, 7},
           {"dur='1' values='0;100' keyTimes='0;.1;.2'", 0.5, 7},
           {"values='30;100' begin='5'", 1, 30},
           {"dur='1' values='30'", 0.5, 7},
           {"dur='1' values='30' keyTimes='0'", 0.5, 30},
       }) {
    // The base offset of 7 differs from the animated results, so it shows that nothing was
    // written.
    Drawing drawing(std::string("<g id='g' transform='translate(7)'><animateTransform type='translate' ") +
                    timing + "/></g>");
    drawing.Show(time);
    EXPECT_NEAR(drawing.Find("g")->GetMatrix().Translation().x, x, 0.01) << timing << " at " << time;
  }
}

TEST(SvgAnimate, SumsApplyBeforeTheBaseTransformAndDoNotPileUp) {
  Drawing drawing(R"svg(<g transform='translate(50)'>
                          <animateTransform type='rotate' values='0 0 10;90 0 10' dur='2' additive='sum'/>
                          <animateTransform type='scale' values='1;2 1' dur='2' additive='sum'/>
                          <rect width='20' height='10'/>
                        </g>)svg");
  for (double time : {1, 2, 3}) drawing.Show(time);
  // The 20 by 10 rect is scaled to 40 by 10, then turned about (0, 10) to span 0 to 10 across and
  // 10 to 50 down, then moved right by 50.
  EXPECT_EQ(drawing.InkedRect(), (IntRect{50, 10, 60, 50}));
}

TEST(SvgAnimate, PaintOverridesWhatIsInheritedFromItsFirstValueOn) {
  Drawing drawing(R"(<g fill='red' stroke='blue'><rect id='r'>
                       <animateColor attributeName='fill' values='black;white' dur='2'/>
                       <animateColor attributeName='stroke' values='red;red' dur='2' begin='1'/>
                       <animate attributeName='stroke-opacity' values='0;1' dur='2'/>
                     </rect></g>)");
  EXPECT_EQ(drawing.Get("r", "fill"), "rgb(0 0 0)");
  // The stroke's animation begins at 1, so the inherited blue still shows.
  EXPECT_EQ(drawing.Get("r", "stroke"), "rgb(0 0 255)");
  EXPECT_EQ(drawing.Get("r", "stroke-opacity"), "0");
  drawing.Show(1);
  EXPECT_EQ(drawing.Get("r", "fill"), "rgb(127 127 127)");
  EXPECT_EQ(drawing.Get("r", "stroke"), "rgb(255 0 0)");
  // The expected value is 127/255, not 0.5: the opacity has the steps of a byte.
  EXPECT_EQ(drawing.Get("r", "stroke-opacity"), "0.498039");
}

TEST(SvgAnimate, ALaterAnimationWinsEvenWhileItStandsStill) {
  Drawing drawing(R"(<rect id='r'>
                       <animateColor attributeName='fill' values='black;red' dur='1'/>
                       <animateColor attributeName='fill' values='blue;blue;white' dur='8' begin='2'/>
                     </rect>)");
  // At both times the second animation is between its two blues, so its value doesn't change, yet
  // it must still beat the red at which the first one ended.
  for (double time : {3, 4}) drawing.Show(time);
  EXPECT_EQ(drawing.Get("r", "fill"), "rgb(0 0 255)");
}

TEST(SvgAnimate, MovesAGradientWithoutChangingItsOwnTransform) {
  Drawing drawing(R"svg(<rect width='100' height='9' fill='url(#a)'/>
                        <linearGradient id='a' x2='.1'>
                          <stop stop-color='red'/><stop offset='1' stop-color='blue'/>
                          <animateTransform type='translate' values='0;.5' dur='1' additive='sum'/>
                        </linearGradient>)svg");
  for (double time : {1, 2}) drawing.Show(time);
  // The ramp covers 0 to 10 of the 100 pixels and moves to 50 to 60. Unmoved, it would make pixel
  // 45 blue; moved twice, it would leave pixel 65 red.
  EXPECT_THAT(drawing.Pixel(45, 5), IsColor(kRed));
  EXPECT_THAT(drawing.Pixel(65, 5), IsColor(kBlue));
  EXPECT_EQ(drawing.Get("a", "gradientTransform"), "matrix(1 0 0 1 0 0)");
}

}  // namespace
}  // namespace reelpane
