/*
 * Drives a ZoomController through its four-letter properties and checks the pose that results, as
 * a screen rectangle, as readable values and as events on a fake scene. What Set writes generally
 * waits in a queue until Frame does a turn: it applies the queue, hands over content and viewport,
 * steps to the given time and answers where the content lies. A change to the fixture's content or
 * viewport therefore counts from the next Frame on.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "component/zoom/zoom_controller.h"
#include "support/fake_scene.h"

namespace reelpane {
namespace {

using testing::ElementsAre;

/// Content of 400 by 200 in a viewport of 200 by 200, which it fits at a zoom of one half. The content's
/// rectangle begins at the origin or elsewhere, which shows in nothing but the content's own coordinates.
class Zoom : public testing::TestWithParam<IntPoint> {
 protected:
  void SetUp() override {
    zoom.SetHost(scene->Host(), scene.Get());
    zoom.SetVersion(313);
    Set("ZMax"_cc, 8.0f);
    Frame();
    // The first frame's events are dropped, so that a test sees only those it causes itself.
    scene->events.clear();
  }

  // The size passed on is that of T, and the controller refuses a wrong size. The literal's type
  // therefore matters: 1.0f for a zoom, a plain int for "Zfit", a bool for "Init".
  template <typename T>
  void Set(FourCC id, T value) {
    ASSERT_TRUE(zoom.SetProperty(id, &value, sizeof value));
  }
  // The value starts as NAN, so a property that writes nothing is told apart from one that is
  // zero.
  float Get(FourCC id) {
    float value = NAN;
    zoom.GetProperty(id, &value, sizeof value);
    return value;
  }
  IntRect Frame(float time = 0) {
    zoom.ApplyQueue();
    zoom.SetContentRect(content);
    zoom.SetViewport(viewport);
    zoom.Step(time);
    return zoom.ContentScreenRect();
  }
  IntPoint Origin() {
    const IntRect rect = Frame();
    return {rect.left, rect.top};
  }

  RefPtr<ComObject<FakeScene>> scene = MakeComObject<FakeScene>();
  ZoomController zoom{*scene->root};
  IntRect content{GetParam().x, GetParam().y, GetParam().x + 400, GetParam().y + 200};
  IntRect viewport{0, 0, 200, 200};
};

TEST_P(Zoom, FitsInsideFillsOrFitsAFocusRectangle) {
  EXPECT_EQ(Origin(), (IntPoint{0, 50}));
  Set("Zfit"_cc, 2);
  Set("Init"_cc, true);
  EXPECT_EQ(Origin(), (IntPoint{-100, 0}));

  Set("Zfit"_cc, 1);
  Set("Norm"_cc, true);
  // The rectangle is a share of the viewport: of 200 by 200 it takes 100 to 200 across and 0 to 50
  // down. Content of 400 by 200 fits those 100 by 50 at a zoom of 0.25, with its corner at (100,
  // 0).
  Set("Irec"_cc, FloatRect{0.5f, 0, 1, 0.25f});
  Set("Init"_cc, true);
  EXPECT_EQ(Origin(), (IntPoint{100, 0}));
  EXPECT_EQ(Get("Zoom"_cc), 0.25f);
}

TEST_P(Zoom, AResizeKeepsTheZoomUnlessInitIsSet) {
  viewport = {0, 0, 400, 400};
  Frame();
  EXPECT_EQ(Get("Zoom"_cc), 0.5f);
  Set("Init"_cc, true);
  // Content 400 wide fits 800 at a zoom of 2. Without "Init" the resize above kept 0.5, although 1
  // would have fitted.
  viewport = {0, 0, 800, 800};
  Frame();
  EXPECT_EQ(Get("Zoom"_cc), 2);
}

TEST_P(Zoom, WritesWaitForTheNextFrameAndNeedTheExactSize) {
  // "OveZ" is the reciprocal of the zoom, so 0.5 gives 2. The zero written after it has no
  // reciprocal and must leave that result alone.
  Set("OveZ"_cc, 0.5f);
  Set("OveZ"_cc, 0.0f);
  EXPECT_EQ(Get("Zoom"_cc), 0.5f);
  Frame();
  EXPECT_EQ(Get("Zoom"_cc), 2);
  double wide = 1;
  EXPECT_FALSE(zoom.SetProperty("Zoom"_cc, &wide, sizeof wide));
  EXPECT_TRUE(std::isnan(Get("ScrX"_cc)));
}

TEST_P(Zoom, AnAnimationEasesTheVisibleExtentToItsTarget) {
  Set("Zoom"_cc, 1.0f);
  Set("IncZ"_cc, 4.0f);
  Set("TimT"_cc, 2.0f);
  Frame(10);
  Frame(11);
  // The visible extent goes with 1 / zoom, here from 1 to 0.25. Halfway in time it is 0.625, and 1
  // / 0.625 is 1.6; easing the zoom itself would give 2.5.
  EXPECT_FLOAT_EQ(Get("Zoom"_cc), 1.6f);
  Frame(12);
  EXPECT_EQ(Get("Zoom"_cc), 4);

  zoom.SetVersion(308);
  Set("TimT"_cc, 1.0f);
  Set("TarZ"_cc, 2.0f);
  Frame(13);
  Frame(14);
  EXPECT_EQ(Get("Zoom"_cc), 4) << "an old scene cannot redirect an animation";
}

TEST_P(Zoom, DeltasApplyOnceOrOnEveryStep) {
  Set("DelZ"_cc, 8.0f);
  Frame();
  Frame();
  // The delta is a factor that the first frame uses up: 0.5 * 8 is 4, and the second frame adds
  // nothing.
  EXPECT_EQ(Get("Zoom"_cc), 4);
  Set("Del0"_cc, false);
  // A negative delta divides. With "Del0" off it stays in force, so two frames take 4 to 2 and
  // then to 1.
  Set("DelZ"_cc, -2.0f);
  Frame();
  Frame();
  EXPECT_EQ(Get("Zoom"_cc), 1);
}

TEST_P(Zoom, ButtonsHearWhatBecomesPossibleAndImpossible) {
  // The second frame would show an event that is repeated without a change. Taking the events out
  // leaves the next call with only its own.
  const auto eventsAfter = [&](FourCC id, float value) {
    Set(id, value);
    Frame();
    Frame();
    return std::exchange(scene->events, {});
  };
  EXPECT_THAT(eventsAfter("Zoom"_cc, 2), ElementsAre("ReelpaneOutON:Reelpane"));
  zoom.SetElementName("map");
  // The pan is far too long and stops at the content's left edge, hence the origin at 0 and the
  // button that goes off.
  EXPECT_THAT(eventsAfter("DelU"_cc, -1000), ElementsAre("ReelpanePanLeftOFF:map"));
  EXPECT_EQ(Origin().x, 0);
  EXPECT_THAT(eventsAfter("DelU"_cc, 10), ElementsAre("ReelpanePanLeftON:map"));
  EXPECT_THAT(eventsAfter("Zoom"_cc, 9), ElementsAre("ReelpaneInOFF:map"));
  EXPECT_EQ(Get("Zoom"_cc), 8);
}

TEST_P(Zoom, WhatAnEventHandlerWritesWhileTheQueueIsAppliedWaitsForTheNextTurn) {
  Set("Zoom"_cc, 2.0f);
  Frame();
  scene->onEvent = [&] { Set("ZMax"_cc, 3.0f); };
  // Going back to the fit raises an event while the queue is being applied. The handler's write
  // must not join that same pass, so "ZMax" is still 8 after it and 3 only after the next.
  Set("Init"_cc, true);
  zoom.ApplyQueue();
  EXPECT_EQ(Get("ZMax"_cc), 8);
  EXPECT_TRUE(zoom.ApplyQueue());
  EXPECT_EQ(Get("ZMax"_cc), 3);
}

TEST_P(Zoom, ALimitThatCutsAnAnimatedZoomShortCutsItsPanAsMuch) {
  const auto animate = [&](float u, float target, float time) {
    Set("TarU"_cc, u);
    Set("TarZ"_cc, target);
    Set("TimT"_cc, 1.0f);
    Frame(time);
    Frame(time + 1);
  };
  Set("Zoom"_cc, 4.0f);
  Frame();
  // The zoom gets from 4 to the limit of 8 instead of 12, half of its way. The pan from 0.5 to 0.7
  // is halved too and ends at 0.6.
  animate(0.7f, 12, 1);
  EXPECT_EQ(Get("Zoom"_cc), 8);
  EXPECT_NEAR(Get("PosU"_cc), 0.6, 0.001);

  // Here the zoom had no way to go, so there is no share of it to take.
  Set("ZMax"_cc, 4.0f);
  animate(0.4f, 8, 3);
  EXPECT_EQ(Get("Zoom"_cc), 4);
  EXPECT_NEAR(Get("PosU"_cc), 0.4, 0.001);
}

TEST_P(Zoom, BelowTheFitTheContentDriftsToTheFocusAndCannotBePanned) {
  Set("ZMin"_cc, 0.25f);
  Set("UMin"_cc, 0.25f);
  // The zoom is held at 0.25, where the content is 100 wide. With its centre at 50 it spans 0 to
  // 100, so the viewport's middle lies on its right edge, which is a position of 1.
  Set("Zoom"_cc, 0.1f);
  Frame();
  EXPECT_NEAR(Get("PosU"_cc), 1, 0.001) << "the content's centre is a quarter of the way across";
  EXPECT_EQ(Get("Zoom"_cc), 0.25f);
  EXPECT_THAT(scene->events, ElementsAre("ReelpanePanLeftOFF:Reelpane", "ReelpanePanRightOFF:Reelpane",
                                         "ReelpanePanTopOFF:Reelpane", "ReelpanePanBottomOFF:Reelpane"));
}

TEST_P(Zoom, ConvertsBetweenContentAndViewport) {
  // Conversions are read back without a frame between. The content's bottom edge lies at 50 + 200
  // * 0.5 = 150 on the screen, and screen x 50 is 50 / 0.5 = 100 into the content.
  Set("zi_y"_cc, content.top + 200.0f);
  Set("iz_x"_cc, 50.0f);
  EXPECT_NEAR(Get("zi_y"_cc), 150, 0.01);
  EXPECT_NEAR(Get("iz_x"_cc), content.left + 100, 0.01);
  Set("Norm"_cc, true);
  Set("zi_y"_cc, 1.0f);
  Set("iz_x"_cc, 0.25f);
  EXPECT_NEAR(Get("zi_y"_cc), 0.75, 0.001);
  EXPECT_NEAR(Get("iz_x"_cc), 0.25, 0.001);
  Set("Norm"_cc, false);
  Set("Zoom"_cc, 2.0f);
  // At a zoom of 2 the content is 800 wide and centred, so the viewport's left edge shows 0.5 -
  // 100 / 800 = 0.375 of it. That point becomes the target.
  Set("ScrX"_cc, 0.0f);
  zoom.ApplyQueue();
  EXPECT_NEAR(Get("TarU"_cc), 0.375, 0.001);
}

TEST_P(Zoom, EmptyContentLeavesThePoseAsItWas) {
  // There is no size to divide by. Neither a fit, a pan nor an animation read halfway may turn the
  // pose into NaN or move it from 0.5.
  content = {};
  Set("Init"_cc, true);
  Set("DelU"_cc, 5.0f);
  Frame();
  Set("IncV"_cc, 1.0f);
  Set("IncZ"_cc, 0.0f);
  Set("TimT"_cc, 1.0f);
  Frame(1);
  Frame(1.5f);
  EXPECT_THAT((std::array{Get("PosU"_cc), Get("PosV"_cc), Get("Zoom"_cc)}), testing::Each(0.5f));
}

TEST_P(Zoom, TheContentStaysInPlaceWhenAServiceModeEnlargesTheViewport) {
  const auto service = scene->Make("KVQBaseComponent");
  service->AddDynamicValue("smod"_cc, "ui32"_cc);
  service->AddDynamicValue("hyrt"_cc, "4int"_cc);
  service->SetParent(scene->root.Get());
  Set("Snap"_cc, false);
  EXPECT_FALSE(zoom.PollServiceMode());

  const auto enterMode = [&](uint32_t mode, IntRect newViewport) {
    service->WriteProperty("smod"_cc, mode);
    ASSERT_TRUE(zoom.PollServiceMode());
    zoom.MarkServiceModeChanged();
    viewport = newViewport;
  };
  // The rectangle is where the old viewport lies within the enlarged one. Its corner (100, 300) is
  // added to the former origin (0, 50), which gives (100, 350).
  service->WriteProperty("hyrt"_cc, IntRect{100, 300, 300, 500});
  enterMode(1, {0, 0, 800, 800});
  EXPECT_EQ(Origin(), (IntPoint{100, 350}));
  enterMode(0, {0, 0, 200, 200});
  EXPECT_EQ(Origin(), (IntPoint{0, 50}));
}

// The names tell the two runs apart. An expectation has to hold in both, so content coordinates
// are written relative to `content`.
INSTANTIATE_TEST_SUITE_P(, Zoom, testing::Values(IntPoint{0, 0}, IntPoint{-300, 500}),
                         [](const testing::TestParamInfo<IntPoint>& info) {
                           return info.param == IntPoint() ? "AtTheOrigin" : "Elsewhere";
                         });

}  // namespace
}  // namespace reelpane
