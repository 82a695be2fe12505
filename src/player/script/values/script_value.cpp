#include "player/script/values/script_value.h"

#include <cmath>

#include "foundation/limit_report.h"
#include "foundation/numeric.h"
#include "player/display/display_instance.h"
#include "player/script/values/date.h"
#include "player/script/values/number_text.h"
#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

size_t livingClips = 0;

int32_t LowWordOf(double number) {
  return std::abs(number) < 0x1p63 ? static_cast<int32_t>(TruncTo<int64_t>(number)) : 0;
}

/// `open` holds the arrays whose text is under way; one that contains itself adds nothing the second time.
bool AppendElements(ScriptObject& array, std::string_view separator, std::vector<ScriptObject*>& open,
                    std::string& text) {
  if (std::ranges::find(open, &array) != open.end()) return true;
  if (open.size() >= kMaxScriptNesting) {
    ReportLimit("script array nesting");
    return true;
  }
  open.push_back(&array);
  for (const ScriptValue& element : array.Elements()) {
    if (&element != array.Elements().data()) text += separator;
    if (!element.Is(ValueKind::kArray)) {
      text += element.ToString().Text();
    } else if (element.GetObject() && !AppendElements(*element.GetObject(), ",", open, text)) {
      return false;
    }
    if (!WorkBudget::Spend(2 + std::ssize(open) / 4) || text.size() > kMaxStringLength) return false;
  }
  open.pop_back();
  return true;
}

}  // namespace

ScriptValue ScriptValue::NewObject(ValueKind kind, int32_t word) {
  WorkBudget::Spend(kWorkPerAllocation);
  return ScriptValue(kind, word, ScriptMemory::Reserve(kBytesPerObject) ? new ScriptObject : nullptr);
}

void ScriptValue::Destroy(ValueKind kind, ScriptCell* cell) {
  if (kind == ValueKind::kString) {
    ScriptString::Body::Destroy(static_cast<ScriptString::Body*>(cell));
  } else {
    ScriptObject::Destroy(static_cast<ScriptObject*>(cell));
  }
}

ScriptObject* ScriptValue::EnsureObject() {
  if (ScriptObject* object = GetObject()) return object;
  ScriptValue box = NewObject(ValueKind::kBoxed);
  if (!box.GetObject() || !box.GetObject()->AppendElement(*this)) return nullptr;
  Swap(box);
  return GetObject();
}

ScriptValue ScriptValue::NewUnchargedObject() {
  ScriptMemory::Add(kBytesPerObject);
  return ScriptValue(ValueKind::kObject, 0, new ScriptObject);
}

void ScriptValue::MakeInstanceRef(DisplayInstance* instance) {
  ScriptMemory::Add(kBytesPerObject);
  ScriptValue clip(ValueKind::kMovieClip, kNamesInstance, new ScriptObject);
  if (const ScriptObject* given = GetObject(); given && given->properties_.GetShared())
    clip.GetObject()->properties_.ShareAsIn(given->properties_);
  clip.GetObject()->SetInstance(instance);
  Swap(clip);
  ++livingClips;
}

void ScriptValue::RevokeInstance() {
  if (GetInstance()) GetObject()->SetInstance(nullptr);
}

void ScriptValue::DropInstanceRef() {
  if (!Is(ValueKind::kMovieClip)) return;
  RevokeInstance();
  // The last clips of a movie may outlive its context, and so the collection that the context makes.
  if (--livingClips > 0) return;
  GetObject()->Clear();
  ScriptObject::CollectCycles();
}

DisplayInstance* ScriptValue::GetInstance() const {
  return Is(ValueKind::kMovieClip) && IsCounted() ? GetObject()->GetInstance() : nullptr;
}

ScriptValue ScriptValue::ReadIndirect() const {
  if (Is(ValueKind::kBoxed)) return GetObject()->Elements().front();
  return Word() == kNamesInstance && !GetInstance() ? ScriptValue() : *this;
}

double ScriptValue::ConvertToNumber() const {
  switch (Kind()) {
    case ValueKind::kUndefined:
    case ValueKind::kNull:
    case ValueKind::kBoolean:
      return Word();
    case ValueKind::kString:
      return ToString().ToNumber();
    case ValueKind::kBoxed:
      return Read().ToNumber();
    default:
      return kScriptNaN;
  }
}

int32_t ScriptValue::ConvertToInteger() const {
  return Is(ValueKind::kFunction) ? Word() : LowWordOf(ToNumber());
}

bool ScriptValue::ConvertToBoolean() const {
  if (Kind() < ValueKind::kFunction) return std::abs(ToNumber()) > 0;
  return Is(ValueKind::kBoxed) ? Read().ToBoolean() : !Read().IsUndefined();
}

ScriptString ScriptValue::ConvertToString() const {
  switch (Kind()) {
    case ValueKind::kNull:
      return "null";
    case ValueKind::kBoolean:
      return Word() ? "true" : "false";
    case ValueKind::kInteger:
      return IntegerToText(Word());
    case ValueKind::kNumber:
      return NumberToText(payload_.number);
    case ValueKind::kFunction:
      return "[type Function]";
    case ValueKind::kObject:
      return "[object Object]";
    case ValueKind::kArray:
      return Join(",");
    case ValueKind::kDate:
      return Date::ToText(*this);
    case ValueKind::kMovieClip:
      return GetInstance() ? TargetPathOf(*GetInstance(), true) : ScriptString();
    case ValueKind::kBoxed:
      return Read().ToString();
    default:
      return {};
  }
}

ScriptString ScriptValue::Join(std::string_view separator) const {
  std::string text;
  std::vector<ScriptObject*> open;
  if (ScriptObject* array = GetObject()) AppendElements(*array, separator, open, text);
  ChargeBulk(text.size());
  return text;
}

std::string_view ScriptValue::TypeName() const {
  switch (Kind()) {
    case ValueKind::kNull:
      return "null";
    case ValueKind::kBoolean:
      return "boolean";
    case ValueKind::kInteger:
    case ValueKind::kNumber:
      return "number";
    case ValueKind::kString:
      return "string";
    case ValueKind::kFunction:
      return "function";
    case ValueKind::kObject:
    case ValueKind::kArray:
      return "object";
    case ValueKind::kMovieClip:
      return "movieclip";
    case ValueKind::kArguments:
      return "arguments";
    case ValueKind::kColor:
      return "color";
    case ValueKind::kKey:
      return "key";
    default:
      return "undefined";
  }
}

ScriptString TargetPathOf(DisplayInstance& clip, bool dotted) {
  const std::string path = clip.GetTargetPath(dotted);
  ChargeSteps(kWorkPerClipOperation + path.size());
  return path;
}

}  // namespace reelpane
