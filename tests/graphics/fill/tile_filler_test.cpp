#include <cstring>

#include "graphics/canvas.h"
#include "graphics/random_figure.h"

namespace reelpane {
namespace {

class FastPipeline : public testing::TestWithParam<FillPipeline> {};

TEST_P(FastPipeline, GivesThePixelsOfTheReference) {
  for (bool topDown : {true, false}) {
    Canvas fast(topDown ? 101 : 96, 70, {.topDown = topDown}),
        reference(fast.Width(), 70, {.topDown = topDown});
    if (!fast.device.SetFillPipeline(GetParam())) GTEST_SKIP() << "this processor lacks the instructions";
    reference.device.SetFillPipeline(FillPipeline::kReference);

    for (uint32_t seed = topDown; seed < 4000; seed += 2) {
      for (Canvas* canvas : {&fast, &reference}) {
        canvas->device.Budget().Renew();
        RandomFigure(seed).Draw(canvas->device);
      }
      if (std::memcmp(fast.Pixels().base, reference.Pixels().base, fast.Pixels().pitch * fast.Height()) !=
          0) {
        ASSERT_THAT(fast, HasPixelsOf(reference)) << "seed " << seed;
      }
    }
  }
}

// A pipeline that left everything to the reference would pass the test above.
TEST_P(FastPipeline, TakesOrdinaryFillsAndStrokesItself) {
  for (DrawMode mode : {DrawMode::kFill, DrawMode::kStroke}) {
    for (FillPipeline pipeline : {GetParam(), FillPipeline::kReference}) {
      Canvas canvas(200, 200);
      if (!canvas.device.SetFillPipeline(pipeline)) GTEST_SKIP() << "this processor lacks the instructions";
      canvas.device.Budget().Renew(30'000);
      canvas.device.Ellipse(10, 10, 190, 190, mode);
      EXPECT_EQ(canvas.device.Budget().IsExhausted(), pipeline == FillPipeline::kReference);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FastPipeline, testing::Values(FillPipeline::kAvx2, FillPipeline::kAvx512),
                         [](const auto& info) {
                           return info.param == FillPipeline::kAvx2 ? "Avx2" : "Avx512";
                         });

}  // namespace
}  // namespace reelpane
