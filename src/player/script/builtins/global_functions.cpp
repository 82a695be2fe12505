/*
 * Holds the functions that scripts call without an object: number parsing and tests, the date as
 * text, URL escaping, screen updates and tab selection. The handlers take their input from the
 * call's arguments and reach the document, where they need it, through the runtime of the call's
 * scope.
 */
#include <cmath>
#include <cstdio>

#include "foundation/text.h"
#include "platform/time.h"
#include "player/doc/doc.h"
#include "player/render/render_driver.h"
#include "player/script/builtins/builtins.h"
#include "player/script/script_runtime.h"
#include "player/script/values/date.h"
#include "player/script/values/number_text.h"

namespace reelpane {
namespace {

// ReadDecimal only decides whether the text reads as a number; the value itself comes from
// ToNumber. A numeric argument skips the test.
ScriptValue ParseFloatOf(const BuiltinCall& call) {
  const ScriptValue x = call.args[0];
  const bool reads = call.args.Count() == 0 || x.IsNumeric() || ReadDecimal(x.ToString().Text());
  return ScriptValue::Number(reads ? x.ToNumber() : kScriptNaN);
}

// Works as ParseFloatOf does but yields an integer. No radix is taken: only the first argument is
// looked at.
ScriptValue ParseIntOf(const BuiltinCall& call) {
  const ScriptValue x = call.args[0];
  const bool reads = call.args.Count() == 0 || x.IsNumeric() || ReadInteger(x.ToString().Text());
  return reads ? ScriptValue::Integer(x.ToInteger()) : ScriptValue::Number(kScriptNaN);
}

/// As "Sun Feb 29 07:34:56 2004" and a line feed, always in English.
ScriptValue CurrentDateText(const BuiltinCall&) {
  // Names are packed three characters apart, so day 2 starts at offset 6 and month 1 at 3, and the
  // precision in the format ends each one.
  constexpr const char* kDays = "SunMonTueWedThuFriSat";
  constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";

  WorkBudget::Spend(kWorkPerDateOperation);
  const DateFields now = Date::FromTimeValue(Time::UniversalNow());
  // The format's %d needs an int, and the fields are 64 bits wide.
  const auto number = [](int64_t field) { return static_cast<int>(field); };
  char text[96];
  std::snprintf(text, sizeof text, "%.3s %.3s %2d %02d:%02d:%02d %d\n", kDays + 3 * now.dayOfWeek,
                kMonths + 3 * now.month, number(now.day), number(now.hour), number(now.minute),
                number(now.second), number(now.year));
  return ScriptValue::String(text);
}

ScriptValue UpdateAfterEvent(const BuiltinCall& call) {
  WorkBudget::Spend(kWorkPerClipOperation);
  if (Doc* top = call.scope.Runtime().TopDoc()) top->ForceUpdate();
  return ScriptValue::Boolean(true);
}

/// Bytes above ASCII are taken as Latin-1, and written as UTF-8.
std::string EscapeUrl(std::string_view text) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string escaped;
  for (char ch : text) {
    if (IsLetter(ch) || IsDigit(ch)) {
      escaped += ch;
      continue;
    }
    auto byte = static_cast<uint8_t>(ch);
    // Latin-1 above ASCII takes two bytes in UTF-8: 0xA3 becomes %C2%A3, and 0xE9 becomes %C3%A9
    // as 0x40 comes off. The lead must be picked before that subtraction.
    if (byte >= 0x80) escaped += byte >= 0xC0 ? "%C3" : "%C2";
    if (byte >= 0xC0) byte -= 0x40;
    escaped += {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
  }
  return escaped;
}

/// After "%C3" comes a UTF-8 continuation or, in some stored texts, the byte less 0x80.
std::string UnescapeUrl(std::string_view text) {
  std::string plain;
  bool high = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    const std::string_view digits = text.substr(i + 1, 2);
    // An escape cut off by the end of the text ends the result: ab%4 gives ab.
    if (digits.size() < 2) break;
    i += 2;
    // A lead byte writes nothing, and only C3 is remembered, since after C2 the continuation
    // already is the Latin-1 byte.
    if (digits.front() == 'C') {
      high = high || digits == "C3";
      continue;
    }
    if (const std::optional<int32_t> byte = ReadInteger(digits, 16)) {
      // After C3, A9 gives 0xE9 by adding 0x40, and the other stored form, 69, gives the same by
      // adding 0x80. A zero byte is dropped.
      if (const auto ch = static_cast<char>(*byte + (!high ? 0 : *byte < 0x80 ? 0x80 : 0x40))) plain += ch;
    }
    high = false;
  }
  return plain;
}

template <std::string (*kConvert)(std::string_view)>
ScriptValue ConvertText(const BuiltinCall& call) {
  const ScriptString text = call.args[0].ToString();
  ChargeSteps(text.Length());
  const std::string converted = kConvert(text.Text());
  // Charged again for the result, as escape can make six characters out of one byte.
  ChargeSteps(converted.size());
  return ScriptValue::String(converted);
}

ScriptValue SelectTab(const BuiltinCall& call) {
  ScriptRuntime& runtime = call.scope.Runtime();
  const CountedPtr<Doc> top = runtime.TopDoc();
  if (!top || call.args.Count() == 0) return ScriptValue::Boolean(false);

  WorkBudget::Spend(kWorkPerHitTest);
  const ScriptStateSaver saver(runtime);
  const CountedPtr<RenderDriver> driver = runtime.realm->input.driver.Get();
  const ScriptValue tab = call.args[0];
  // The argument is tried as a name first and then as an index. The NaN test keeps a name that
  // matched nothing from being taken for an index.
  return ScriptValue::Boolean(
      top->SelectTab(driver.Get(), tab.ToString().Text()) ||
      (!std::isnan(tab.ToNumber()) && top->FocusByIndex(driver.Get(), tab.ToInteger())));
}

// Gives undefined when there is no document or no selection.
ScriptValue GetSelectedTab(const BuiltinCall& call) {
  WorkBudget::Spend(kWorkPerClipOperation);
  Doc* top = call.scope.Runtime().TopDoc();
  const ScriptValue* clip = top ? top->GetSelectedTab() : nullptr;
  return clip ? clip->Read() : ScriptValue();
}

}  // namespace

const BuiltinTable& GlobalFunctions() {
  static const BuiltinTable table{
      {"ParseFloat", ParseFloatOf},
      {"ParseInt", ParseIntOf},
      {"IsFinite",
       [](const BuiltinCall& call) { return ScriptValue::Boolean(!std::isinf(call.args[0].ToNumber())); }},
      {"IsNaN",
       [](const BuiltinCall& call) { return ScriptValue::Boolean(std::isnan(call.args[0].ToNumber())); }},
      {"Boolean", [](const BuiltinCall& call) { return ScriptValue::Boolean(call.args[0].ToBoolean()); }},
      {"Date", CurrentDateText},
      {"UpdateAfterEvent", UpdateAfterEvent},
      {"escape", ConvertText<EscapeUrl>, 1},
      {"unescape", ConvertText<UnescapeUrl>, 1},
      {"__SelectTab__", SelectTab},
      {"__GetSelectedTab__", GetSelectedTab},
  };
  return table;
}

}  // namespace reelpane
