#include "component/component_fixture.h"
#include "framework/elements/animator_core.h"
#include "framework/elements/element_object.h"
#include "host/services/compositing.h"

namespace reelpane {
namespace {

using Drawing = ComponentTest;
using testing::Contains;
using testing::ElementsAre;

MovieBuilder MovingBox() {
  return MovieBuilder()
      .DefineBox(1, {0, 0, 10, 10}, kRed)
      .Place({.id = 1, .matrix = swf::At(20, 20)})
      .ShowFrame(2)
      .Place({.matrix = swf::At(40, 20)})
      .ShowFrame(10);
}

TEST_F(Drawing, OnlyWhatChangedIsReported) {
  EXPECT_EQ(Play(MovingBox(), {{"FillBackground", "0"}}), kWholeSurface);
  EXPECT_EQ(Step(), IntRect());
  const IntRect changed = Step();
  EXPECT_EQ(changed.Union({20, 20, 50, 30}), changed);
  EXPECT_EQ(changed.Intersection({16, 16, 54, 34}), changed);
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(ColorAt(45, 25), kRed);
  EXPECT_EQ(Step(), IntRect());
}

TEST_F(Drawing, StillContentReportsNothing) {
  Play(BoxMovie().ShowFrame());
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Step(), IntRect()) << "a looping movie, frame " << frame;
  stage_->Set("Path", UrlOf("drawing", BoxDrawing()));
  EXPECT_EQ(Step(), kWholeSurface);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Step(), IntRect()) << "a drawing, frame " << frame;
}

TEST_F(Drawing, OpacityAndBackgroundRedrawEverythingOnce) {
  Play(MovieBuilder().Background(kBlue).DefineBox(1, {0, 0, 50, 50}, 0).Place({.id = 1}).ShowFrame());
  EXPECT_EQ(ColorAt(75, 75), kBlue);
  stage_->Set("FillBackground", "0");
  EXPECT_EQ(Step(), kWholeSurface);
  EXPECT_EQ(ColorAt(75, 75), kWhite);

  stage_->Set("opac", "1");
  EXPECT_EQ(Step(), IntRect());
  stage_->Set("opac", "0.5");
  EXPECT_EQ(Step(), kWholeSurface);
  EXPECT_NEAR(ColorAt(25, 25) & 0xFF, 128, 3);
  EXPECT_EQ(Step(), IntRect());
}

TEST_F(Drawing, ActivationWaitsForATickAndDeactivationErases) {
  stage_->Open(folder_.Write("movie", BoxMovie().Trace("one").ShowFrame().Trace("two").ShowFrame()));
  Component().SetActive(false);
  EXPECT_FALSE(Component().IsActive());
  Step();
  EXPECT_TRUE(Component().IsActive()) << "the pending activation is not cancelled";

  Component().SetActive(false);
  EXPECT_EQ(Step(), kWholeSurface);
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(Step(), IntRect());
  EXPECT_THAT(Take("trace"), ElementsAre("one"));

  Component().SetActive(true);
  Component().Tick(&stage_->GetSurface(), NextTime() + 0.01);
  EXPECT_THAT(Take("trace"), ElementsAre("two"));
  host_.GetScene().TakeDirtyRect();
  Component().SetActive(false);
  EXPECT_FALSE(Component().IsActive()) << "between Tick and Render it is immediate";
  EXPECT_EQ(host_.GetScene().TakeDirtyRect(), kWholeSurface);
}

TEST_F(Drawing, TheTimeBaseSetsThePaceAndRewinds) {
  MovieBuilder movie;
  for (const char* frame : {"0", "1", "2", "3", "4", "5"}) movie.Trace(frame).ShowFrame();
  Play(movie, {{"tmap", "0.5"}});
  for (int frame = 0; frame < 4; ++frame) Step();
  EXPECT_THAT(Take("trace"), ElementsAre("0", "1", "2"));

  Component().Rewind(false);
  Step();
  EXPECT_THAT(Take("trace"), ElementsAre("0"));

  Step();
  Component().SetDirection(true, false);
  stage_->Frame(100);
  EXPECT_EQ(Component().GetTime(), 0);
  EXPECT_THAT(Take("trace"), ElementsAre("0"));
}

TEST_F(Drawing, TheSceneMayConfineTheContent) {
  host_.GetScene().SetRenderBounds({50, 50, 100, 100});
  Play(BoxMovie().ShowFrame());
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(ColorAt(60, 60), kRed);
  EXPECT_EQ(ColorAt(90, 90), kWhite);
}

TEST_F(Drawing, ContentOfTheSurfacesShapeFillsItToTheLastPixel) {
  Play("<svg width='240' height='160'><rect width='240' height='160'/></svg>");
  for (int unit = 100; unit <= 400; unit += 10) {
    stage_->Resize(3 * unit, 2 * unit);
    Step();
    EXPECT_LT(ColorAt(3 * unit - 1, 2 * unit - 1) & 0xFF, 16u) << unit;
  }
}

TEST_F(Drawing, AMaskSurvivesAChangeOfSurface) {
  Play(BoxMovie()
           .DefineBox(2, {0, 0, 100, 100}, kBlue)
           .Remove(1)
           .Place({.id = 1, .clipDepth = 2})
           .Place({.depth = 2, .id = 2})
           .ShowFrame());
  for (const int size : {100, 40, 200}) {
    stage_->Resize(size, size);
    Step();
    EXPECT_EQ(ColorAt(size * 2 / 5, size * 2 / 5), kBlue) << size;
    EXPECT_EQ(ColorAt(size * 3 / 5, size * 3 / 5), kWhite) << size;
  }
}

TEST_F(Drawing, ZoomAndPanMoveThePictureAndPostButtonEvents) {
  Play(BoxMovie().ShowFrame(), {{"name", "map"}});
  EXPECT_THAT(Take("event"), Contains("ReelpaneOutOFF:map"));

  stage_->Set("Zoom", "0.2");
  EXPECT_EQ(stage_->Get("Zoom"), "0.050000") << "queued until the next tick";
  stage_->Set("PosU", "0.6");
  EXPECT_EQ(Step(), kWholeSurface);
  EXPECT_EQ(ColorAt(5, 25), kRed);
  EXPECT_EQ(ColorAt(15, 25), kWhite);
  EXPECT_THAT(Take("event"), Contains("ReelpaneOutON:map"));

  stage_->Set("DelU", "-1000");
  Step();
  EXPECT_EQ(ColorAt(95, 25), kRed);
  EXPECT_THAT(Take("event"), Contains("ReelpanePanLeftOFF:map"));
  stage_->Set("DelU", "10");
  Step();
  EXPECT_THAT(Take("event"), Contains("ReelpanePanLeftON:map"));
}

TEST_F(Drawing, AFrameAwayFromTheOriginFitsZoomsAndPansAsOneAtTheOrigin) {
  const auto picturesAt = [&](double x, double y) {
    stage_ = NewStage();
    Play(MovieBuilder()
             .Origin(x, y)
             .Background(kWhite)
             .DefineBox(1, {x, y, 50, 50}, kRed)
             .Place({.id = 1})
             .ShowFrame());
    const auto picture = [&] {
      std::vector<uint32_t> pixels;
      for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 100; ++column) pixels.push_back(ColorAt(column, row));
      }
      return pixels;
    };
    std::vector<std::vector<uint32_t>> pictures{picture()};
    EXPECT_EQ(ColorAt(25, 25), kRed);
    EXPECT_EQ(ColorAt(75, 75), kWhite);
    stage_->Set("Zoom", "0.2");
    stage_->Set("PosU", "0.6");
    Step();
    pictures.push_back(picture());
    EXPECT_EQ(ColorAt(5, 25), kRed);
    EXPECT_EQ(ColorAt(15, 25), kWhite);
    stage_->Set("DelV", "-1000");  // The top edge stops it.
    Step();
    pictures.push_back(picture());
    EXPECT_EQ(ColorAt(5, 95), kRed);
    return pictures;
  };
  EXPECT_EQ(picturesAt(30, -20), picturesAt(0, 0));
}

TEST_F(Drawing, ALayerCacheIsBlendedOntoTheTarget) {
  Play(MovingBox(), {{"LayerCache", "1"}, {"FillBackground", "0"}});
  EXPECT_EQ(ColorAt(25, 25), kRed);
  EXPECT_EQ(ColorAt(75, 75), kWhite);
  Step();
  Step();
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(ColorAt(45, 25), kRed);
  stage_->Resize(200, 200);
  Step();
  EXPECT_EQ(ColorAt(90, 50), kRed);
}

TEST_F(Drawing, ALayerCacheKeepsTheMoviesBackground) {
  Play(MovieBuilder().Background(kBlue).ShowFrame(), {{"LayerCache", "1"}, {"FillBackground", "0"}});
  EXPECT_EQ(ColorAt(75, 75), kWhite);
  stage_->Set("FillBackground", "1");
  Step();
  EXPECT_EQ(ColorAt(75, 75), kBlue);
}

TEST_F(Drawing, TexturesTakeThePlaceOfTheTarget) {
  const auto animator = Query<AnimatorCoreInterface>(&Component());
  const auto texture = MakeElement<host::TextureElement>();
  const auto backdrop = MakeElement<host::TextureElement>();
  ASSERT_TRUE(animator->WrapProperty(texture.Get(), "visb"_cc));
  ASSERT_TRUE(animator->WrapProperty(backdrop.Get(), "visb"_cc));
  Play(BoxMovie().ShowFrame(), {{"FillBackground", "0"}});
  EXPECT_EQ(ColorAt(25, 25), kWhite);
  EXPECT_EQ(texture->GetSurface().ColorAt(16, 16), kRed);
  EXPECT_TRUE(texture->IsTextureDirty());

  texture->SetTextureDirty(false);
  backdrop->Pixels()->Row<uint32_t>(48)[48] = kBlue;
  backdrop->SetTextureDirty(true);
  Step();
  EXPECT_FALSE(texture->IsTextureDirty());

  stage_->Set("Comp", "1");
  Step();
  EXPECT_EQ(texture->GetSurface().ColorAt(16, 16), kRed);
  EXPECT_EQ(texture->GetSurface().ColorAt(48, 48), kBlue);
  EXPECT_FALSE(backdrop->IsTextureDirty());
}

TEST_F(Drawing, ATargetThatIsNoTextureGetsNothing) {
  ASSERT_TRUE(
      Query<AnimatorCoreInterface>(&Component())->WrapProperty(host::NewElement("").Get(), "visb"_cc));
  EXPECT_EQ(Play(BoxMovie().ShowFrame()), IntRect());
}

}  // namespace
}  // namespace reelpane
