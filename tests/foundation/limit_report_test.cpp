/*
 * Checks that a listener hears each limit once until the reported ones are forgotten: depth, size,
 * depth makes two calls, and size is then heard again.
 */
#include "foundation/limit_report.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace reelpane {
namespace {

TEST(LimitReport, EachLimitIsHeardOnceForEachContent) {
  static std::vector<std::string> heard;
  SetLimitListener([](const char* limit) { heard.push_back(limit); });
  for (const char* limit : {"depth", "size", "depth"}) ReportLimit(limit);
  ForgetReportedLimits();
  ReportLimit("size");
  SetLimitListener(nullptr);
  EXPECT_THAT(heard, testing::ElementsAre("depth", "size", "size"));
}

}  // namespace
}  // namespace reelpane
