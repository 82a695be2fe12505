#include "player/script/actions/members.h"

#include <cmath>

#include "foundation/text.h"
#include "player/characters/edit_text_instance.h"
#include "player/script/script_runtime.h"

namespace reelpane {
namespace {

ScriptObject* ElementHolder(const ScriptValue& value) {
  return value.Is(ValueKind::kArray) || value.Is(ValueKind::kArguments) ? value.GetObject() : nullptr;
}

/// Whether the text of `name` begins with a digit. Numbers are not printed to find out.
bool IsIndex(const ScriptValue& name) {
  if (name.IsInteger()) return name.ToInteger() >= 0;
  if (name.Is(ValueKind::kNumber)) return std::isfinite(name.ToNumber()) && !std::signbit(name.ToNumber());
  const ScriptString text = name.ToString();
  return !text.IsEmpty() && IsDigit(text.Text().front());
}

bool IsLength(ScriptActivation& scope, const ScriptString& name) {
  return name.GetKey() == scope.Runtime().names.length.GetKey();
}

/// False when `name` is neither an index nor "length".
bool SetInArray(ScriptActivation& scope, ScriptObject& array, const ScriptValue& name, ScriptValue& value) {
  if (IsIndex(name) && name.ToInteger() >= 0) {
    const auto index = static_cast<size_t>(name.ToInteger());
    if (index < array.Elements().size() || array.SetElementCount(index + 1, ScriptValue::String({}))) {
      array.Elements()[index] = std::move(value);
    }
    return true;
  }
  if (!IsLength(scope, name.ToString())) return false;
  array.SetElementCount(std::max(value.ToInteger(), 0));
  return true;
}

}  // namespace

std::optional<ScriptValue> SpecialProperty(ScriptActivation& scope, const ScriptValue& object,
                                           const ScriptString& name) {
  if (ScriptObject* array = ElementHolder(object); array && IsLength(scope, name)) {
    return ScriptValue::Integer(static_cast<int32_t>(array->Elements().size()));
  }
  if (!object.IsString()) return std::nullopt;

  const ScriptString text = object.ToString();
  if (IsLength(scope, name)) return ScriptValue::Integer(static_cast<int32_t>(text.Length()));
  const bool scroll = EqualsNoCase(name.Text(), "scroll");
  if (!scroll && !EqualsNoCase(name.Text(), "maxscroll")) return std::nullopt;
  DisplayInstance* root = scope.Runtime().RootClip();
  EditTextInstance* field = root ? EditTextInstance::FindByVariable(text.Text(), *root) : nullptr;
  if (!field) return std::nullopt;
  return ScriptValue::Integer(scroll ? field->GetScroll() : field->GetMaxScroll());
}

ScriptValue GetMember(ScriptActivation& scope, ScriptValue object, const ScriptValue& name) {
  if (ScriptObject* array = ElementHolder(object); array && IsIndex(name)) {
    const auto index = static_cast<size_t>(name.ToInteger());
    return index < array->Elements().size() ? array->Elements()[index].Read() : ScriptValue();
  }
  const ScriptString text = name.ToString();
  if (!object.Is(ValueKind::kObject) && !object.Is(ValueKind::kMovieClip) && !object.Is(ValueKind::kKey)) {
    if (std::optional<ScriptValue> special = SpecialProperty(scope, object, text)) return *special;
    if (!object.IsString() && !ElementHolder(object)) return {};
    object = scope.Dereference(std::move(object));
  }
  const ScriptValue* member = object.GetMember(text);
  return member ? member->Read() : ScriptValue();
}

void SetMember(ScriptActivation& scope, ScriptValue object, const ScriptValue& name, ScriptValue value) {
  if (object.IsString() && EqualsNoCase(name.ToString().Text(), "scroll") && scope.Runtime().RootClip()) {
    EditTextInstance::RefreshBoundVariables(object.ToString().Text(), *scope.Runtime().RootClip(),
                                            value.ToInteger());
  }
  if (!object.GetObject()) return;
  if (object.Is(ValueKind::kArray) && SetInArray(scope, *object.GetObject(), name, value)) return;
  object.SetMember(std::move(value), name.ToString());
}

}  // namespace reelpane
