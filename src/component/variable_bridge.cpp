/*
 * Finds a movie's variables by member name and reads or writes them as text. MapSwfName settles
 * the full member name first; a bridge made with that name cuts the prefix off at each access and
 * hands the rest to the movie's script context.
 */
#include "component/variable_bridge.h"

#include "foundation/text.h"
#include "framework/reflection/object_info.h"
#include "framework/values/builtin_types.h"
#include "player/core/work_budget.h"
#include "player/script/script_context.h"

namespace reelpane {
namespace {

constexpr std::string_view kPrefix = "SWF.";

// The name must be at least as long as the prefix, or substr throws; callers pass names that are
// known to begin with it.
std::string_view VariablePath(std::string_view memberName) { return memberName.substr(kPrefix.size()); }

}  // namespace

std::optional<String> VariableBridge::MapSwfName(std::string_view name, ScriptContext& context) {
  if (!StartsWithNoCase(name, kPrefix)) return std::nullopt;
  // For "SWF.score" this builds "SWF._root.score" and looks for "_root.score"; if that does not
  // exist, "score" is tried as given.
  String inRoot(kPrefix);
  if (!inRoot.TryAppend("_root.") || !inRoot.TryAppend(VariablePath(name))) return std::nullopt;
  if (context.Exists(VariablePath(inRoot))) return inRoot;
  if (String asGiven; context.Exists(VariablePath(name)) && asGiven.Assign(name)) return asGiven;
  return std::nullopt;
}

TypeDescriptor* VariableBridge::GetType() { return TypeOf<String>(); }

template <typename Access>
bool VariableBridge::WithVariable(ObjectInfo* owner, Access access) {
  // These locals keep the component, the bridge and the content alive until the access returns.
  // The content is held weakly between calls, so once it has gone the pointer is null and the
  // answer is false.
  const RefPtr<ObjectInfo> component = owner;
  const RefPtr<VariableBridge> self = this;
  const CountedPtr<Content> content = content_.Get();
  ScriptContext* context = content ? content->player->GetScriptContext() : nullptr;
  return context && access(*context, VariablePath(name_));
}

bool VariableBridge::SetValue(ObjectInfo* owner, const void* source) {
  return WithVariable(owner, [source](ScriptContext& context, std::string_view path) {
    context.SetVariable(ScriptValue::String(ScriptString(static_cast<const String*>(source)->View())), path);
    return true;
  });
}

bool VariableBridge::GetValue(ObjectInfo* owner, void* destination) {
  return WithVariable(owner, [destination](ScriptContext& context, std::string_view path) {
    const WorkBudget::Scope work;
    const ScriptValue* value = context.ReadVariable(path);
    return value && static_cast<String*>(destination)->Assign(value->ToString().Text());
  });
}

}  // namespace reelpane
