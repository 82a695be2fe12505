/*
 * Holds the AVX pipelines to the reference pipeline. One test draws the same random figures with
 * both and demands identical pixels; the other uses the drawing budget to prove that the fast
 * pipeline did the work itself. Both are needed, since identical pixels alone do not show who
 * painted them.
 */
#include <cstring>

#include "graphics/canvas.h"
#include "graphics/random_figure.h"

namespace reelpane {
namespace {

class FastPipeline : public EachPipeline {};

TEST_P(FastPipeline, GivesThePixelsOfTheReference) {
  // A 16-bit surface starts with bits set that its channels leave unused, or that no dither reaches.
  constexpr TestSurface::Options kTargets[] = {
      {.topDown = true},
      {.topDown = false},
      {.fill = 0x8421, .bitsPerPixel = 16, .layout = PixelLayout::k555, .topDown = true},
      {.fill = 0x0821, .bitsPerPixel = 16, .layout = PixelLayout::k565, .topDown = false},
      {.fill = 0x0421, .bitsPerPixel = 16, .layout = PixelLayout::k655, .topDown = true},
  };
  for (const TestSurface::Options& target : kTargets) {
    // The targets take turns between odd and even seeds. A width of 101 leaves a remainder at the
    // end of each row, while 96 divides evenly into groups of 4, 8 or 16 pixels.
    const bool odd = (&target - kTargets) % 2 == 0;
    Canvas fast(odd ? 101 : 96, 70, target), reference(fast.Width(), 70, target);
    reference.device.SetFillPipeline(FillPipeline::kReference);

    for (uint32_t seed = odd; seed < 4000; seed += 2) {
      for (Canvas* canvas : {&fast, &reference}) {
        // The surfaces are not cleared between seeds, so figures pile up. A fresh budget for each
        // keeps an earlier figure from cutting a later one short.
        canvas->device.Budget().Renew();
        RandomFigure(seed).Draw(canvas->device);
      }
      if (std::memcmp(fast.Pixels().base, reference.Pixels().base, fast.Pixels().pitch * fast.Height()) !=
          0) {
        ASSERT_THAT(fast, HasPixelsOf(reference)) << target.bitsPerPixel << " bits, seed " << seed;
      }
    }
  }
}

// A pipeline that left everything to the reference would pass the test above.
TEST_P(FastPipeline, TakesOrdinaryFillsAndStrokesItself) {
  for (auto [mode, depth] :
       {std::pair{DrawMode::kFill, 32}, {DrawMode::kStroke, 32}, {DrawMode::kFill, 16}}) {
    for (FillPipeline pipeline : {GetParam(), FillPipeline::kReference}) {
      Canvas canvas(200, 200, {.bitsPerPixel = depth});
      canvas.device.SetFillPipeline(pipeline);
      // The limit has to lie between the two costs: the reference must run out on this ellipse and
      // the fast pipeline must not.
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
