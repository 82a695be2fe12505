// The members of a value, by name and by path.

#include <algorithm>

#include "foundation/text.h"
#include "player/display/display_instance.h"
#include "player/script/values/number_text.h"
#include "player/script/values/script_object.h"

namespace reelpane {
namespace {

std::string_view SkipAny(std::string_view text, std::string_view skipped) {
  return text.substr(std::min(text.find_first_not_of(skipped), text.size()));
}

}  // namespace

PathStep ScriptValue::SplitPath(std::string_view path) {
  if (path.size() == 1 && path != "/") return {path};
  if (path.starts_with("..")) return {"_parent", SkipAny(path.substr(2), "/:")};
  if (path.starts_with('/')) return {"_root", SkipAny(path, "/:")};

  path = SkipAny(path, "./:");
  const size_t end = std::ranges::find_if(path, IsPathSeparator) - path.begin();
  if (end == path.size()) return {path};
  return {path.substr(0, end), path.substr(end + (path.substr(end).starts_with("/:") ? 2 : 1))};
}

PathMatch ScriptValue::ResolvePath(std::string_view path) {
  ChargeSteps(path.size());
  PathMatch match;
  for (ScriptValue* holder = this; !path.empty(); holder = match.value) {
    if (WorkBudget::IsExhausted()) return {};
    const PathStep step = SplitPath(path);
    if (step.rest) {
      match.rest = step.rest;
    } else {
      match.owner = holder;
    }
    match.value = holder->GetOwnMember(step.first);
    path = match.value ? step.rest.value_or("") : "";
    if (!path.empty()) match.owner = holder;
  }
  return match;
}

ScriptValue* ScriptValue::GetOwnMember(const ScriptString& name) {
  ScriptObject* object = GetObject();
  if (!object) return nullptr;
  if (ScriptValue* member = object->FindProperty(name)) return member;
  return ClipMember(*object, name);
}

ScriptValue* ScriptValue::GetOwnMember(const ScriptString& name, uint32_t& hint) {
  ScriptObject* object = GetObject();
  if (!object) return nullptr;
  if (ScriptValue* member = object->Properties().Find(name.GetKey(), hint)) return member;
  return ClipMember(*object, name);
}

ScriptValue* ScriptValue::ClipMember(ScriptObject& object, const ScriptString& name) {
  if (!object.GetInstance() || name.Length() > kMaxNameLength) return nullptr;
  ChargeSteps(name.Length() / 8);
  return object.GetInstance()->ResolveMember(name.Text());
}

ScriptValue* ScriptValue::GetMember(const ScriptString& path) {
  return path.IsPlainName() ? GetOwnMember(path) : ResolvePath(path.Text()).value;
}

bool ScriptValue::SetOwnMember(ScriptValue value, const ScriptString& name) {
  // Setting a property of a clip may overwrite this very value.
  if (DisplayInstance* clip = GetInstance(); clip && name.Text().starts_with('_')) {
    const ScriptValue self = *this;
    WorkBudget::Spend(kWorkPerClipOperation);
    return CountedPtr<DisplayInstance>(clip)->SetMemberByName(value, name.Text()) ||
           self.GetObject()->SetProperty(std::move(value), name);
  }
  ScriptObject* object = EnsureObject();
  return object && object->SetProperty(std::move(value), name);
}

bool ScriptValue::SetMember(ScriptValue value, const ScriptString& path) {
  if (path.IsPlainName()) return SetOwnMember(std::move(value), path);
  const PathMatch match = ResolvePath(path.Text());
  return (match.owner ? match.owner : this)->SetOwnMember(std::move(value), match.rest ? *match.rest : path);
}

bool ScriptValue::DeleteMember(const ScriptString& path) {
  if (path.IsPlainName()) return DeleteOwnMember(path);
  const PathMatch match = ResolvePath(path.Text());
  if (!match.owner || match.owner == this || !match.rest) return DeleteOwnMember(path);
  return match.owner->DeleteOwnMember(*match.rest);
}

bool ScriptValue::DeleteOwnMember(const ScriptString& name) {
  // The member may be what keeps this value alive.
  const ScriptValue self = *this;
  ScriptObject* object = self.GetObject();
  if (!object || name.IsEmpty()) return false;
  if (Is(ValueKind::kArray) && IsDigit(name.Text().front())) {
    if (const auto index = static_cast<uint32_t>(*ReadInteger(name.Text()));
        index < object->Elements().size()) {
      object->Elements()[index] = {};
      return true;
    }
  }
  object->RemoveProperty(name);
  return true;
}

}  // namespace reelpane
