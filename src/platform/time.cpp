/*
 * Answers time queries from the system unless an override is set. Both timers read the same
 * counter, so SetClock moves them together, while the date and the zone offset have overrides of
 * their own.
 */
#include "platform/time.h"

#include <langinfo.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace reelpane {
namespace {

/// A value that replaces the system's while it is set.
class Override {
 public:
  void Set(std::optional<int64_t> value) { value_ = value.value_or(kUnset); }
  std::optional<int64_t> Get() const {
    const int64_t value = value_;
    return value == kUnset ? std::nullopt : std::optional(value);
  }

 private:
  // One atomic word holds both the value and whether there is one, so an override of exactly
  // INT64_MIN reads as unset.
  static constexpr int64_t kUnset = INT64_MIN;
  std::atomic<int64_t> value_ = kUnset;
};

constinit Override counter;
constinit Override universalNow;
constinit Override zoneOffset;

}  // namespace

int64_t Time::PerformanceCounter() {
  if (const auto ticks = counter.Get()) return *ticks;
  return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32_t Time::Milliseconds() {
  // Nanoseconds divided by 1,000,000; the cast keeps the low 32 bits, so the result wraps after
  // about 49.7 days.
  return static_cast<uint32_t>(PerformanceCounter() / (kPerformanceFrequency / 1000));
}

void Time::SetClock(std::optional<double> seconds) {
  // 1.5 seconds become 1,500,000,000 ticks, which Milliseconds answers as 1500.
  counter.Set(seconds ? std::optional<int64_t>(std::llround(*seconds * kPerformanceFrequency))
                      : std::nullopt);
}

int64_t Time::UniversalNow() {
  if (const auto now = universalNow.Get()) return *now;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void Time::SetUniversalNow(std::optional<int64_t> milliseconds) { universalNow.Set(milliseconds); }

int32_t Time::ZoneOffsetMinutes(int64_t universalMilliseconds) {
  if (const auto minutes = zoneOffset.Get()) return static_cast<int32_t>(*minutes);
  const std::time_t seconds = universalMilliseconds / 1000;
  std::tm local{};
  // tm_gmtoff counts seconds east, hence the sign: 3600, an hour east, gives -60.
  return localtime_r(&seconds, &local) ? static_cast<int32_t>(-local.tm_gmtoff / 60) : 0;
}

void Time::SetZoneOffsetMinutes(std::optional<int32_t> minutes) { zoneOffset.Set(minutes); }

std::string Time::DayName(int dayOfWeek) {
  return dayOfWeek >= 0 && dayOfWeek < 7 ? nl_langinfo(ABDAY_1 + dayOfWeek) : "";
}

std::string Time::MonthName(int month) {
  return month >= 1 && month <= 12 ? nl_langinfo(ABMON_1 + month - 1) : "";
}

}  // namespace reelpane
