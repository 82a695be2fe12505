/*
 * Implements the methods of script strings on bytes, so positions and lengths are byte counts. The
 * methods charAt, slice, substring and substr settle their own start and end and leave the cutting
 * to Characters. Both indexOf and split search through Find, which shares MatchesAt with
 * lastIndexOf. Searches are charged to the work budget and end as not found once it is exhausted.
 */
#include <algorithm>
#include <string>

#include "foundation/text.h"
#include "player/script/actions/operators.h"
#include "player/script/builtins/builtins.h"
#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

/// Good while the call lasts, since only strings are offered these methods.
std::string_view TextOf(const BuiltinCall& call) { return call.self.ToString().Text(); }

int32_t LengthOf(const BuiltinCall& call) { return static_cast<int32_t>(TextOf(call).size()); }

ScriptValue Position(size_t position) {
  return ScriptValue::Integer(position == kNotFound ? -1 : static_cast<int32_t>(position));
}

/// Compares at one place, and charges for it: a long pattern that nearly matches everywhere is quadratic.
bool MatchesAt(std::string_view text, size_t position, std::string_view pattern) {
  ChargeBulk(32 + pattern.size());
  return text.substr(position).starts_with(pattern);
}

// The start must not lie beyond the text. An empty pattern matches there at once; otherwise the
// first byte is searched for, and the whole pattern is compared only where that byte occurs.
size_t Find(std::string_view text, std::string_view pattern, size_t from) {
  if (pattern.empty()) return from;
  while (!WorkBudget::IsExhausted()) {
    const size_t position = text.find(pattern.front(), from);
    // A miss gives npos, so the minimum charges for the rest of the text.
    ChargeBulk(std::min(position, text.size()) - from);
    if (position == kNotFound || MatchesAt(text, position, pattern)) return position;
    from = position + 1;
  }
  return kNotFound;
}

/// The characters from `start` towards `end`, backwards when `end` is the lesser.
ScriptValue Characters(std::string_view text, int64_t start, int64_t end) {
  if (start < 0 || start >= std::ssize(text)) return ScriptValue::String({});
  if (start <= end) return ScriptValue::String(text.substr(start, end - start));
  // The start is included and the end is not: in abcde, going from 3 to 1 takes cd and returns dc.
  // An end of -1 reaches the first character, and callers must pass nothing lower.
  const std::string_view part = text.substr(end + 1, start - end);
  ChargeScan(part.size());
  return ScriptValue::String(std::string(part.rbegin(), part.rend()));
}

/// A negative index counts from the end.
int64_t IndexArgument(const BuiltinCall& call, size_t argument, int32_t fallback) {
  // In a text of 5, -2 becomes 3. An index of -9 stays negative at -4, and as a start that makes
  // Characters return an empty string.
  const int32_t index = call.args.IntegerOr(argument, fallback);
  return index < 0 ? index + LengthOf(call) : index;
}

ScriptValue FromCharCode(const BuiltinCall& call) {
  std::string text;
  for (size_t i = 0; i < call.args.Count(); ++i) {
    // Only the low byte counts, so 321 gives A, and a zero byte is left out.
    if (const auto byte = static_cast<char>(call.args[i].ToInteger())) text += byte;
  }
  return ScriptValue::String(text);
}

ScriptValue CharAt(const BuiltinCall& call) {
  // Held in 64 bits so that adding one cannot overflow.
  const int64_t index = call.args[0].ToInteger();
  return Characters(TextOf(call), index, index + 1);
}

ScriptValue CharCodeAt(const BuiltinCall& call) {
  const int32_t index = call.args[0].ToInteger();
  if (index < 0) return ScriptValue::Number(kScriptNaN);
  // The byte is read as signed on every platform, so 0xE9 gives -23. An index past the end gives
  // 0.
  return ScriptValue::Integer(index < LengthOf(call) ? static_cast<int8_t>(TextOf(call)[index]) : 0);
}

ScriptValue IndexOf(const BuiltinCall& call) {
  // A start at or past the end finds nothing, even for an empty pattern, which also meets what
  // Find requires.
  const int32_t from = std::max(call.args[1].ToInteger(), 0);
  return Position(from < LengthOf(call) ? Find(TextOf(call), call.args.TextOr(0, ",").Text(), from)
                                        : kNotFound);
}

ScriptValue LastIndexOf(const BuiltinCall& call) {
  const std::string_view text = TextOf(call);
  const ScriptString pattern = call.args.TextOr(0, ",");
  int32_t position = std::min(call.args.IntegerOr(1, INT32_MAX), LengthOf(call) - 1);
  for (; position >= 0 && !WorkBudget::IsExhausted(); --position) {
    if (MatchesAt(text, position, pattern.Text())) return Position(position);
  }
  return Position(kNotFound);
}

// In abcde, slice(3, 1) runs backwards and gives dc, while slice(3, -4) also ends at 1 but has its
// end raised to the start and gives nothing.
ScriptValue Slice(const BuiltinCall& call) {
  const int64_t start = IndexArgument(call, 0, 0);
  const int64_t end = IndexArgument(call, 1, LengthOf(call));
  // Only an end that was given from the front turns the slice round.
  return Characters(TextOf(call), start, call.args[1].ToInteger() < 0 ? std::max(start, end) : end);
}

ScriptValue Substring(const BuiltinCall& call) {
  // Negative bounds become 0 and the two are put in order, so substring(3, 1) equals substring(1,
  // 3).
  const int32_t first = std::max(call.args.IntegerOr(0, 0), 0);
  const int32_t second = std::max(call.args.IntegerOr(1, LengthOf(call)), 0);
  return Characters(TextOf(call), std::min(first, second), std::max(first, second));
}

ScriptValue Substr(const BuiltinCall& call) {
  // A negative length runs backwards: in abcde, substr(3, -2) gives dc. The floor of -1 makes a
  // longer one stop at the first character.
  const int64_t start = IndexArgument(call, 0, 0);
  return Characters(TextOf(call), start,
                    std::max<int64_t>(start + call.args.IntegerOr(1, LengthOf(call)), -1));
}

ScriptValue Split(const BuiltinCall& call) {
  const std::string_view text = TextOf(call);
  const ScriptString separator = call.args[0].ToString();
  // The default of -1 turns into the largest size, which means no limit.
  const auto limit = static_cast<size_t>(call.args.IntegerOr(1, -1));
  // Without arguments the whole text is one piece, and an empty separator gives pieces of one
  // byte.
  const auto pieceEnd = [&](size_t start) {
    if (call.args.Count() == 0) return text.size();
    return separator.IsEmpty() ? start + 1 : std::min(Find(text, separator.Text(), start), text.size());
  };

  const ScriptValue result = ScriptValue::NewObject(ValueKind::kArray);
  ScriptObject* pieces = result.GetObject();
  // Stops as soon as the text is used up, so "a,b," gives two pieces with no empty one at the end,
  // while "a,,b" keeps the empty one in the middle.
  for (size_t start = 0; pieces && start < text.size() && pieces->Elements().size() < limit;) {
    const size_t end = pieceEnd(start);
    if (!pieces->AppendElement(ScriptValue::String(text.substr(start, end - start)))) break;
    start = end + separator.Length();
  }
  return result;
}

template <char (*kConvert)(char)>
ScriptValue ChangeCase(const BuiltinCall& call) {
  std::string text(TextOf(call));
  ChargeScan(text.size());
  std::ranges::transform(text, text.begin(), kConvert);
  return ScriptValue::String(text);
}

}  // namespace

const BuiltinTable& StringMethods() {
  static const BuiltinTable table{
      {"fromCharCode", FromCharCode},
      {"charAt", CharAt},
      {"charCodeAt", CharCodeAt},
      {"concat", [](const BuiltinCall& call) { return StringAdd(call.self, call.args[0]); }},
      {"indexOf", IndexOf},
      {"lastIndexOf", LastIndexOf},
      {"slice", Slice},
      {"split", Split},
      {"substr", Substr},
      {"substring", Substring},
      {"toLowerCase", ChangeCase<ToLowerAscii>},
      {"toUpperCase", ChangeCase<ToUpperAscii>},
      {"toString", [](const BuiltinCall& call) { return call.self; }},
      {"valueOf", [](const BuiltinCall& call) { return ScriptValue::Number(call.self.ToNumber()); }},
  };
  return table;
}

}  // namespace reelpane
