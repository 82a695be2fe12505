/*
 * Implements script dates: construction, field getters and setters, and conversion to time values.
 * A date's stored fields are in local time, and the universal variants convert on the way in and
 * out. A getter loads the fields and returns one; a setter loads them, overwrites some, stores
 * them whole and answers with the new time value through GetTime. When the receiver yields no
 * fields, both return NaN.
 */
#include "foundation/numeric.h"
#include "platform/time.h"
#include "player/script/builtins/builtins.h"
#include "player/script/values/date.h"

namespace reelpane {
namespace {

enum class Zone { kLocal, kUniversal };
using enum Zone;
using Field = int64_t DateFields::*;

constexpr Field kYear = &DateFields::year;
constexpr Field kMonth = &DateFields::month;
constexpr Field kDayOfWeek = &DateFields::dayOfWeek;
constexpr Field kDay = &DateFields::day;
constexpr Field kHour = &DateFields::hour;
constexpr Field kMinute = &DateFields::minute;
constexpr Field kSecond = &DateFields::second;
constexpr Field kMillisecond = &DateFields::millisecond;

/// What getYear and setYear count from.
constexpr int kCentury = 1900;

ScriptValue NotANumber() { return ScriptValue::Number(kScriptNaN); }

ScriptValue TimeValue(int64_t milliseconds) { return ScriptValue::Number(static_cast<double>(milliseconds)); }

// The universal fields come from a trip through milliseconds, so all of them can change. Two hours
// ahead of universal time, a stored 01:30 on 1 May reads as 23:30 on 30 April.
std::optional<DateFields> Load(const BuiltinCall& call, Zone zone) {
  const std::optional<DateFields> local = Date::LoadFields(call.self);
  return local && zone == kUniversal ? Date::ToFields(Date::LocalToUniversal(*local)) : local;
}

/// The first field is always assigned, the others as far as there are arguments.
void AssignFields(const Arguments& args, std::initializer_list<Field> order, DateFields& fields) {
  // Arguments beyond the order are ignored, and fields without one keep their value: setMonth(5)
  // leaves the day alone, and setHours(5, 30) changes only the hour, since its order holds nothing
  // else.
  for (size_t i = 0; i < order.size() && (i == 0 || i < args.Count()); ++i) {
    // The subscript binds before the member access, so this picks a member pointer and then
    // applies it.
    fields.*order.begin()[i] = args[i].ToInteger();
  }
}

DateFields FieldsAt(const ScriptValue& timeValue) {
  return Date::FromTimeValue(TruncTo<int64_t>(timeValue.ToNumber()));
}

// A single argument is a time value, not a year: 2004 alone means 2004 milliseconds, while 2004
// and 1 mean a year and a month. Fields without an argument keep what DateFields starts with.
DateFields FieldsFromArgs(const Arguments& args) {
  WorkBudget::Spend(kWorkPerDateOperation);
  if (args.Count() == 0) return Date::FromTimeValue(Time::UniversalNow());
  if (args.Count() == 1) return FieldsAt(args[0]);
  DateFields fields;
  AssignFields(args, {kYear, kMonth, kDay, kHour, kMinute, kSecond, kMillisecond}, fields);
  return fields;
}

ScriptValue GetTime(const BuiltinCall& call) {
  const std::optional<DateFields> local = Load(call, kLocal);
  return local ? TimeValue(Date::LocalToUniversal(*local)) : NotANumber();
}

// Load serves only as a test that the receiver has fields, since all of them are replaced. Without
// them nothing is stored and GetTime returns NaN.
ScriptValue SetTime(const BuiltinCall& call) {
  if (Load(call, kLocal)) Date::StoreFields(FieldsAt(call.args[0]), call.self);
  return GetTime(call);
}

// Asks for the offset at the date's own fields, not at the present moment.
ScriptValue GetTimezoneOffset(const BuiltinCall& call) {
  const std::optional<DateFields> local = Load(call, kLocal);
  return local ? ScriptValue::Integer(Date::TimezoneOffset(*local)) : NotANumber();
}

// Zone, field and origin are template arguments, so each instance is a plain function that fits
// the table. With an origin of 1900, the year 2004 gives 104.
template <Zone kZone, Field kField, int kOrigin = 0>
ScriptValue Get(const BuiltinCall& call) {
  const std::optional<DateFields> fields = Load(call, kZone);
  return fields ? ScriptValue::Integer(static_cast<int32_t>((*fields).*kField - kOrigin)) : NotANumber();
}

ScriptValue SetFields(const BuiltinCall& call, Zone zone, std::initializer_list<Field> order,
                      int origin = 0) {
  std::optional<DateFields> fields = Load(call, zone);
  if (!fields) return NotANumber();
  AssignFields(call.args, order, *fields);
  // The origin is added whatever the order holds, so a caller that passes one must assign the year
  // too, as setYear does: 104 becomes 2004.
  fields->year += origin;
  // Universal fields go to milliseconds and back to local fields, the form that is stored.
  Date::StoreFields(zone == kLocal ? *fields : Date::FromTimeValue(Date::ToTimeValue(*fields)), call.self);
  return GetTime(call);
}

template <Zone kZone, Field... kOrder>
ScriptValue Set(const BuiltinCall& call) {
  return SetFields(call, kZone, {kOrder...});
}

}  // namespace

ScriptValue ConstructDate(const BuiltinCall& call) {
  const ScriptValue date = ScriptValue::NewObject(ValueKind::kDate);
  Date::StoreFields(FieldsFromArgs(call.args), date);
  return date;
}

const BuiltinTable& DateMethods() {
  static const BuiltinTable table{
      {"getDate", Get<kLocal, kDay>},
      {"getDay", Get<kLocal, kDayOfWeek>},
      {"getFullYear", Get<kLocal, kYear>},
      {"getHours", Get<kLocal, kHour>},
      {"getMilliseconds", Get<kLocal, kMillisecond>},
      {"getMinutes", Get<kLocal, kMinute>},
      {"getMonth", Get<kLocal, kMonth>},
      {"getSeconds", Get<kLocal, kSecond>},
      {"getTime", GetTime},
      {"getTimezoneOffset", GetTimezoneOffset},
      {"getUTCDate", Get<kUniversal, kDay>},
      {"getUTCDay", Get<kUniversal, kDayOfWeek>},
      {"getUTCFullYear", Get<kUniversal, kYear>},
      {"getUTCHours", Get<kUniversal, kHour>},
      {"getUTCMilliseconds", Get<kUniversal, kMillisecond>},
      {"getUTCMinutes", Get<kUniversal, kMinute>},
      {"getUTCMonth", Get<kUniversal, kMonth>},
      {"getUTCSeconds", Get<kUniversal, kSecond>},
      {"getYear", Get<kLocal, kYear, kCentury>},
      {"setDate", Set<kLocal, kDay>},
      {"setFullYear", Set<kLocal, kYear, kMonth, kDay>},
      {"setHours", Set<kLocal, kHour>},
      {"setMilliseconds", Set<kLocal, kMillisecond>},
      {"setMinutes", Set<kLocal, kMinute>},
      {"setMonth", Set<kLocal, kMonth, kDay>},
      {"setSeconds", Set<kLocal, kSecond>},
      {"setTime", SetTime},
      {"setUTCDate", Set<kUniversal, kDay>},
      {"setUTCFullYear", Set<kUniversal, kYear, kMonth, kDay>},
      {"setUTCHours", Set<kUniversal, kHour>},
      {"setUTCMilliseconds", Set<kUniversal, kMillisecond>},
      {"setUTCMinutes", Set<kUniversal, kMinute>},
      {"setUTCMonth", Set<kUniversal, kMonth, kDay>},
      {"setUTCSeconds", Set<kUniversal, kSecond>},
      {"setYear", [](const BuiltinCall& call) { return SetFields(call, kLocal, {kYear}, kCentury); }},
      {"toString", [](const BuiltinCall& call) { return ScriptValue::String(call.self.ToString()); }},
      {"UTC",
       [](const BuiltinCall& call) { return TimeValue(Date::ToTimeValue(FieldsFromArgs(call.args))); }},
      {"valueOf", GetTime},
  };
  return table;
}

}  // namespace reelpane
