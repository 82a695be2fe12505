#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "graphics/render_device.h"

namespace reelpane {

/// Every fill pipeline, the reference first. A test whose result depends on the pipeline (its pixels, its
/// costs, its coverage) runs once on each of them, so that a machine tests all that its processor can run.
inline constexpr FillPipeline kFillPipelines[] = {FillPipeline::kReference, FillPipeline::kAvx2,
                                                  FillPipeline::kAvx512};

inline const char* NameOf(FillPipeline pipeline) {
  switch (pipeline) {
    case FillPipeline::kReference:
      return "Reference";
    case FillPipeline::kAvx2:
      return "Avx2";
    case FillPipeline::kAvx512:
      return "Avx512";
  }
  return "Unknown";
}

/// How a test's parameter is shown.
inline void PrintTo(FillPipeline pipeline, std::ostream* out) { *out << NameOf(pipeline); }

/// The pipeline that a new Canvas draws with; none leaves the device's own choice, the widest that the
/// processor can run.
inline std::optional<FillPipeline>& CanvasPipeline() {
  static std::optional<FillPipeline> pipeline;
  return pipeline;
}

/// A test that runs on the pipeline of its parameter: every Canvas that it makes draws with that one. It
/// is skipped, and says so, where the processor lacks the instructions.
class EachPipeline : public testing::TestWithParam<FillPipeline> {
 protected:
  void SetUp() override {
    if (!RenderDevice().SetFillPipeline(GetParam())) {
      GTEST_SKIP() << NameOf(GetParam()) << ": this processor lacks the instructions";
    }
    CanvasPipeline() = GetParam();
  }
  void TearDown() override { CanvasPipeline().reset(); }
};

/// Names a test by its pipeline: Suite.Test/Avx2.
struct PipelineName {
  std::string operator()(const testing::TestParamInfo<FillPipeline>& info) const {
    return NameOf(info.param);
  }
};

/// Runs the tests of `Suite`, an EachPipeline, on every pipeline.
#define INSTANTIATE_ON_EACH_PIPELINE(Suite) \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kFillPipelines), PipelineName())

}  // namespace reelpane
