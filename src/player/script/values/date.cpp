#include "player/script/values/date.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>

#include "platform/time.h"
#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kMillisecondsPerMinute = 60'000;
constexpr int64_t kLastYear = 32767;

/// Four fields, as the bytes of one number.
using PackedFields = std::array<uint16_t, 4>;

constexpr int64_t StartOfMonth(int64_t monthsSinceYearZero) {
  const chrono::year_month month = chrono::year(0) / 1 + chrono::months(monthsSinceYearZero);
  return chrono::milliseconds(chrono::sys_days(month / 1).time_since_epoch()).count();
}

constexpr int64_t Clamp(int64_t timeValue) {
  return std::clamp(timeValue, StartOfMonth(0), StartOfMonth(kLastYear * 12));
}

int64_t OffsetAt(int64_t timeValue) { return Time::ZoneOffsetMinutes(timeValue) * kMillisecondsPerMinute; }

ScriptValue Pack(int64_t a, int64_t b, int64_t c, int64_t d) {
  const auto field = [](int64_t value) { return static_cast<uint16_t>(value); };
  return ScriptValue::Number(std::bit_cast<double>(PackedFields{field(a), field(b), field(c), field(d)}));
}

}  // namespace

int64_t Date::ToTimeValue(const DateFields& fields) {
  const int64_t months = std::clamp<int64_t>(fields.year * 12 + fields.month, 0, kLastYear * 12);
  const int64_t minutes = ((fields.day - 1) * 24 + fields.hour) * 60 + fields.minute;
  return Clamp(StartOfMonth(months) + minutes * kMillisecondsPerMinute + fields.second * 1000 +
               fields.millisecond);
}

DateFields Date::ToFields(int64_t timeValue) {
  const chrono::sys_time<chrono::milliseconds> time{chrono::milliseconds(Clamp(timeValue))};
  const chrono::sys_days day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss clock(time - day);
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()) - 1,
          chrono::weekday(day).c_encoding(),
          static_cast<unsigned>(date.day()),
          clock.hours().count(),
          clock.minutes().count(),
          clock.seconds().count(),
          clock.subseconds().count()};
}

DateFields Date::FromTimeValue(int64_t timeValue) {
  return ToFields(Clamp(timeValue) - OffsetAt(Clamp(timeValue)));
}

int64_t Date::LocalToUniversal(const DateFields& local) {
  const int64_t wallClock = ToTimeValue(local);
  return wallClock + OffsetAt(wallClock + OffsetAt(wallClock));
}

int32_t Date::TimezoneOffset(const DateFields& local) {
  return Time::ZoneOffsetMinutes(LocalToUniversal(local));
}

void Date::StoreFields(const DateFields& local, const ScriptValue& date) {
  ScriptObject* object = date.GetObject();
  if (!object) return;
  const DateFields fields = ToFields(ToTimeValue(local));
  object->SetProperty(Pack(fields.year, fields.month + 1, fields.dayOfWeek, fields.day), "_date0");
  object->SetProperty(Pack(fields.hour, fields.minute, fields.second, fields.millisecond), "_date1");
}

std::optional<DateFields> Date::LoadFields(const ScriptValue& date) {
  WorkBudget::Spend(kWorkPerDateOperation);
  ScriptObject* object = date.GetObject();
  const ScriptValue* first = object ? object->FindProperty("_date0") : nullptr;
  const ScriptValue* second = object ? object->FindProperty("_date1") : nullptr;
  if (!first || !second) return std::nullopt;
  const auto day = std::bit_cast<PackedFields>(first->ToNumber());
  const auto time = std::bit_cast<PackedFields>(second->ToNumber());
  return ToFields(ToTimeValue({day[0], day[1] - 1, 0, day[3], time[0], time[1], time[2], time[3]}));
}

ScriptString Date::FormatText(const DateFields& local) {
  WorkBudget::Spend(kWorkPerDateOperation);
  const auto number = [](int64_t field) { return static_cast<int>(field); };
  const int hoursWest = TimezoneOffset(local) / 60;
  char text[96];
  std::snprintf(text, sizeof text, " %02d %02d:%02d:%02d GMT%c%02d00 %04d", number(local.day),
                number(local.hour), number(local.minute), number(local.second), hoursWest < 0 ? '+' : '-',
                std::abs(hoursWest), number(local.year));
  return Time::DayName(number(local.dayOfWeek)) + " " + Time::MonthName(number(local.month) + 1) + text;
}

ScriptString Date::ToText(const ScriptValue& date) {
  const std::optional<DateFields> local = LoadFields(date);
  return local ? FormatText(*local) : "NaN";
}

}  // namespace reelpane
