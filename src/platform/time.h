#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reelpane {

/// The timers and the calendar. Each follows the system until a host or a test sets it, and again once
/// it is set to nullopt.
struct Time {
  static constexpr int64_t kPerformanceFrequency = 1'000'000'000;

  /// Both count from the same arbitrary origin. The milliseconds wrap around.
  static int64_t PerformanceCounter();
  static uint32_t Milliseconds();
  /// Holds both timers at `seconds`.
  static void SetClock(std::optional<double> seconds);

  /// The date, in milliseconds since the start of 1970, universal time.
  static int64_t UniversalNow();
  static void SetUniversalNow(std::optional<int64_t> milliseconds);

  /// Universal time less local time at that date: positive west of Greenwich.
  static int32_t ZoneOffsetMinutes(int64_t universalMilliseconds);
  static void SetZoneOffsetMinutes(std::optional<int32_t> minutes);

  /// Abbreviated, in the language of the process's locale; empty when out of range.
  static std::string DayName(int dayOfWeek);  ///< 0 is Sunday.
  static std::string MonthName(int month);    ///< 1 is January.
};

}  // namespace reelpane
