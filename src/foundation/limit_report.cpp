#include "foundation/limit_report.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>

namespace reelpane {
namespace {

/// More than all layers have together.
constexpr size_t kMaxLimitNames = 128;

struct Reports {
  std::mutex mutex;
  LimitListener listener = nullptr;
  std::array<std::string_view, kMaxLimitNames> names;
  size_t count = 0;
};

constinit Reports reports;

}  // namespace

void SetLimitListener(LimitListener listener) {
  std::scoped_lock lock(reports.mutex);
  reports.listener = listener;
  reports.count = 0;
}

void ReportLimit(const char* limit) {
  std::unique_lock lock(reports.mutex);
  const auto end = reports.names.begin() + reports.count;
  if (end == reports.names.end() || std::find(reports.names.begin(), end, limit) != end) return;
  reports.names[reports.count++] = limit;
  const LimitListener listener = reports.listener;
  lock.unlock();
  if (listener) listener(limit);
}

void ForgetReportedLimits() {
  std::scoped_lock lock(reports.mutex);
  reports.count = 0;
}

}  // namespace reelpane
