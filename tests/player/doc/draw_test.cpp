#include <gmock/gmock.h>

#include "platform/input_state.h"
#include "support/movie_player.h"

namespace reelpane {
namespace {

using namespace swf;

class DocDrawing : public testing::Test {
 protected:
  DocDrawing() {
    player_.Step();
    std::ranges::fill(player_.pixels, 0);
  }

  MoviePlayer player_{MovieBuilder()
                          .Background(0x00FF00)
                          .DefineBox(1, {0, 0, 10, 10}, Color(0xFF0000, 0))
                          .Place({.id = 1, .matrix = At(50, 50)})
                          .ShowFrame()};
  Doc& doc_ = player_.Document();
};

TEST_F(DocDrawing, KeepsToTheInvalidTheVisibleAndTheGivenRectangle) {
  EXPECT_FALSE(doc_.DrawFrame(player_.Driver()));
  doc_.InvalidateRect({10, 10, 20, 20});
  doc_.InvalidateRect({0, 0, 0, 0});
  doc_.InvalidateRect({30, 30, 40, 40});
  doc_.SetVisibleRect({0, 0, 35, 100});
  const IntRect clip = {0, 0, 100, 25};
  EXPECT_TRUE(doc_.DrawFrame(player_.Driver(), &clip));
  EXPECT_EQ(std::ranges::count(player_.pixels, 0x00FF00), 25 * 15);
  EXPECT_FALSE(doc_.DrawFrame(player_.Driver()));
}

TEST_F(DocDrawing, AFullRedrawCoversTheBoundsHoweverLittleChanged) {
  doc_.SetDocBounds({0, 0, 60, 40});
  doc_.SetFullRedraw(true);
  doc_.InvalidateRect({1, 1, 2, 2});
  EXPECT_TRUE(doc_.DrawFrame(player_.Driver()));
  EXPECT_EQ(std::ranges::count(player_.pixels, 0x00FF00), 60 * 40);
}

TEST_F(DocDrawing, TheBackgroundIsLeftOutOrMadeOpaque) {
  doc_.SetFillBackground(false);
  EXPECT_EQ(player_.RepaintAll().pixels[0], 0);
  doc_.SetOpaqueBackground(true);
  EXPECT_EQ(player_.RepaintAll().pixels[0], 0xFF00FF00);
}

TEST_F(DocDrawing, AHitTestFindsTransparentShapesAndLeavesTheSurfaceAlone) {
  EXPECT_TRUE(doc_.HitTest(player_.Driver(), 50, 59));
  EXPECT_FALSE(doc_.HitTest(player_.Driver(), 50, 60));
  EXPECT_FALSE(doc_.HitTest(player_.Driver(), INT32_MIN, INT32_MAX));
  EXPECT_THAT(player_.pixels, testing::Each(0));
  EXPECT_EQ(player_.RepaintAll().ColorAt(99, 99), 0x00FF00);
}

TEST_F(DocDrawing, TheUserCanInterruptAndTheAreaIsDrawnLater) {
  doc_.ResetBreakPoll(BreakMode::kPressOrKey);
  EXPECT_FALSE(doc_.PollUserBreak());
  InputState::SetPending(PendingInput::kKeyDown, true);
  int polls = 2;
  while (!doc_.PollUserBreak() && polls < 1000) ++polls;
  EXPECT_EQ(polls, 257);

  doc_.InvalidateRect(kWholeArea);
  EXPECT_FALSE(doc_.DrawFrame(player_.Driver()));
  InputState::SetPending(PendingInput::kKeyDown, false);
  EXPECT_TRUE(doc_.DrawFrame(player_.Driver()));
  EXPECT_EQ(player_.ColorAt(0, 0), 0x00FF00);
}

TEST_F(DocDrawing, SoCanTheCursorAndAHook) {
  struct Hook : BreakHook {
    void Reset() override { wasReset = true; }
    bool Poll() override { return wasReset; }
    bool wasReset = false;
  };
  doc_.ResetBreakPoll(BreakMode::kCursorMove);
  InputState::SetCursorPosition({7, 8});
  EXPECT_TRUE(doc_.PollUserBreak());
  doc_.ResetBreakPoll();
  EXPECT_FALSE(doc_.PollUserBreak());
  InputState::SetCursorPosition({});

  doc_.SetBreakHook(MakeCounted<Hook>().Get());
  doc_.ResetBreakPoll();
  EXPECT_TRUE(doc_.PollUserBreak());
}

}  // namespace
}  // namespace reelpane
