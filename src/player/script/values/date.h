#pragma once

#include <cstdint>
#include <optional>

#include "player/script/values/script_value.h"

namespace reelpane {

/// A date and a time of day, local or universal. A field may lie outside its range, and then carries.
struct DateFields {
  int64_t year = 1970;
  int64_t month = 0;      ///< 0 is January.
  int64_t dayOfWeek = 0;  ///< 0 is Sunday. It follows from the others.
  int64_t day = 1;
  int64_t hour = 0;
  int64_t minute = 0;
  int64_t second = 0;
  int64_t millisecond = 0;
};

/// The calendar, and the value of a script's Date. A time value counts milliseconds from the start of 1970;
/// years are kept within 0 to 32767.
struct Date {
  /// Between a time value and its universal fields.
  static int64_t ToTimeValue(const DateFields& fields);
  static DateFields ToFields(int64_t timeValue);
  /// Between a time value and its local fields.
  static DateFields FromTimeValue(int64_t timeValue);
  static int64_t LocalToUniversal(const DateFields& local);
  /// Minutes west of Greenwich at that local time.
  static int32_t TimezoneOffset(const DateFields& local);

  /// The local fields live in the members "_date0" and "_date1", so they are missing once a script has
  /// deleted those.
  static void StoreFields(const DateFields& local, const ScriptValue& date);
  static std::optional<DateFields> LoadFields(const ScriptValue& date);

  /// As "Sun Feb 29 07:34:56 GMT-0500 2004".
  static ScriptString FormatText(const DateFields& local);
  /// "NaN" for a date without its fields.
  static ScriptString ToText(const ScriptValue& date);
};

}  // namespace reelpane
