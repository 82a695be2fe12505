/*
 * Property paths that begin with "SVG." read and write the elements of the drawing that is
 * playing, and clicks sent to the stage come back as commands.
 */
#include "component/component_fixture.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

using DrawingScripts = ComponentTest;

TEST_F(DrawingScripts, ReachElementsByIdAndNothingElse) {
  EXPECT_EQ(stage_->Get("SVG.box.width"), std::nullopt);
  Play(BoxDrawing());
  EXPECT_EQ(stage_->Get("SVG.box.width"), "50");
  EXPECT_EQ(stage_->Get("SVG.SVG.SceneChilds[0].id"), "box");
  EXPECT_EQ(stage_->Get("SVG.Box.width"), std::nullopt);
  EXPECT_FALSE(stage_->Set("SVG.box", "other"));

  ASSERT_TRUE(stage_->Set("SVG.box.x", "50"));
  Step();
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(ColorAt(75, 25), kRed);
}

TEST_F(DrawingScripts, AnEventGoesToTheNearestElementWithAHandler) {
  Play(std::string(R"svg(<svg width='100' height='100'><g id='g' onclick='outer'>
                           <rect width='30' height='100' onmousedown='press'/>
                           <rect x='30' width='30' height='100' onclick='inner'/>
                           <rect x='60' width='30' height='100' onclick='broken('/>
                         </g></svg>)svg"));
  // The first rectangle has no onclick, so its click passes up to the group. The unclosed handler
  // at 70 gives no command, yet its click does not reach the group either. 95 lies beyond the last
  // rectangle, which ends at 90.
  for (int x : {10, 40, 70, 95}) stage_->Send({"MouseLeftClick", x, 5});
  EXPECT_THAT(Take("command"), ElementsAre("outer ID=g Point=10,5", "inner Point=40,5"));
}

}  // namespace
}  // namespace reelpane
