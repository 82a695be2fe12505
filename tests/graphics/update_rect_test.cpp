#include "graphics/canvas.h"
#include "graphics/random_figure.h"

namespace reelpane {
namespace {

constexpr int32_t kWidth = 101, kHeight = 70;

/// Whether `part` has the pixels of `whole` within `rect`, and none elsewhere.
testing::AssertionResult IsPartOf(const TestSurface& part, const TestSurface& whole, const IntRect& rect) {
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if (part.At(x, y) != (rect.Contains({x, y}) ? whole.At(x, y) : 0)) {
        return testing::AssertionFailure() << "at " << x << ", " << y;
      }
    }
  }
  return testing::AssertionSuccess();
}

class UpdateRect : public EachPipeline {};

TEST_P(UpdateRect, LetsThroughThePixelsOfTheWholePictureAndNoOthers) {
  constexpr struct {
    int32_t depth;
    uint32_t antialias;
  } kCases[] = {{32, 4}, {32, 8}, {16, 4}, {16, 0}, {8, 2}};
  std::mt19937 random(1);
  const auto corner = [&] {
    return IntPoint{int32_t(random() % (kWidth + 9)), int32_t(random() % (kHeight + 9))};
  };

  for (const auto& c : kCases) {
    const bool leftToTheReference = c.depth == 8 || c.antialias != 4;
    if (leftToTheReference && GetParam() != FillPipeline::kReference) continue;
    for (uint32_t seed = 0; seed < 800; ++seed) {
      Canvas whole(kWidth, kHeight, {.bitsPerPixel = c.depth}),
          part(kWidth, kHeight, {.bitsPerPixel = c.depth});
      const IntRect rect = IntRect::FromPoints(corner(), corner());
      part.device.SetUpdateRect(&rect);
      for (Canvas* canvas : {&whole, &part}) {
        canvas->device.SetAntialias(c.antialias);
        RandomFigure(seed).Draw(canvas->device);
      }
      ASSERT_TRUE(IsPartOf(part, whole, rect)) << "depth " << c.depth << ", seed " << seed;
    }
  }
}

// An outline that is taken for an open one is still drawn right, only slowly.
TEST_P(UpdateRect, SkipsTheRowsAboveIt) {
  for (DrawMode mode : {DrawMode::kFill, DrawMode::kStroke}) {
    Canvas canvas(16, 1000);
    const IntRect rect = {0, 996, 16, 1000};
    canvas.device.SetUpdateRect(&rect);
    canvas.device.Budget().Renew(30'000);
    canvas.device.Ellipse(1, 1, 15, 1000, mode);
    EXPECT_FALSE(canvas.PaintedBounds().IsEmpty());
  }
}

INSTANTIATE_ON_EACH_PIPELINE(UpdateRect);

}  // namespace
}  // namespace reelpane
