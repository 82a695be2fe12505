#include <cstring>

#include "graphics/canvas.h"
#include "graphics/random_figure.h"

namespace reelpane {
namespace {

class FastPipeline : public EachPipeline {};

TEST_P(FastPipeline, GivesThePixelsOfTheReference) {
  for (bool topDown : {true, false}) {
    Canvas fast(topDown ? 101 : 96, 70, {.topDown = topDown}),
        reference(fast.Width(), 70, {.topDown = topDown});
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
      canvas.device.SetFillPipeline(pipeline);
      canvas.device.Budget().Renew(30'000);
      canvas.device.Ellipse(10, 10, 190, 190, mode);
      EXPECT_EQ(canvas.device.Budget().IsExhausted(), pipeline == FillPipeline::kReference);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FastPipeline, testing::Values(FillPipeline::kAvx2, FillPipeline::kAvx512),
                         PipelineName());

}  // namespace
}  // namespace reelpane
