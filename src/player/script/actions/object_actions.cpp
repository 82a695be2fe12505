#include "player/display/display_instance.h"
#include "player/script/actions/calls.h"
#include "player/script/actions/handlers.h"
#include "player/script/actions/members.h"

namespace reelpane {
namespace {

void ActionGetVariable(ScriptActivation& scope) {
  const ScriptValue name = scope.Stack().Pop();
  scope.Stack().Push(name.IsString() ? scope.GetVariableByPath(name.ToString()) : ScriptValue());
}

void ActionSetVariable(ScriptActivation& scope) {
  ScriptValue value = scope.Stack().Pop();
  scope.SetVariable(scope.Stack().PopText(), std::move(value));
}

void ActionDefineLocal(ScriptActivation& scope) {
  ScriptValue value = scope.Stack().Pop();
  scope.DefineVariable(scope.Stack().PopText(), std::move(value));
}

void ActionDefineLocal2(ScriptActivation& scope) { scope.DefineVariable(scope.Stack().PopText(), {}); }

void ActionDelete(ScriptActivation& scope) {
  const ScriptString name = scope.Stack().PopText();
  scope.Stack().Pop().DeleteMember(name);
  scope.Stack().Push(ScriptValue::Boolean(true));
}

void ActionDelete2(ScriptActivation& scope) {
  scope.DeleteVariable(scope.Stack().PopText());
  scope.Stack().Push(ScriptValue::Boolean(true));
}

void ActionGetMember(ScriptActivation& scope) {
  const ScriptValue name = scope.Stack().Pop();
  scope.Stack().Push(GetMember(scope, scope.Stack().Pop(), name));
}

void ActionSetMember(ScriptActivation& scope) {
  ScriptValue value = scope.Stack().Pop();
  const ScriptValue name = scope.Stack().Pop();
  SetMember(scope, scope.Stack().Pop(), name, std::move(value));
}

void ActionCallMethod(ScriptActivation& scope) {
  const ScriptString name = scope.Stack().PopText();
  scope.Stack().Push(CallMethod(scope, scope.Stack().Pop(), name).value);
}

void ActionNewObject(ScriptActivation& scope) { scope.Stack().Push(Construct(scope, scope.Stack().Pop())); }

void ActionNewMethod(ScriptActivation& scope) {
  const ScriptString name = scope.Stack().PopText();
  const ScriptValue object = scope.Stack().Pop();
  scope.Stack().Push(ConstructMember(scope, object, name));
}

void ActionInitArray(ScriptActivation& scope) {
  ScriptValue array = Arguments(scope.Stack()).ToArray();
  scope.Stack().Push(std::move(array));
}

void ActionInitObject(ScriptActivation& scope) {
  ScriptStack& stack = scope.Stack();
  ScriptValue object = ScriptValue::NewObject();
  for (int32_t count = stack.Pop().ToInteger(); count > 0 && !stack.IsEmpty(); --count) {
    ScriptValue value = stack.Pop();
    object.SetMember(std::move(value), stack.PopText());
  }
  stack.Push(std::move(object));
}

void ActionEnumerate(ScriptActivation& scope) {
  const ScriptValue object = scope.Dereference(scope.Stack().Pop());
  const auto offer = [&](const ScriptString& name) {
    if (name.IsEmpty() || name.Text().starts_with('~') || name.Text().starts_with('_')) return;
    scope.Stack().Push(ScriptValue::String(name));
  };

  scope.Stack().Push(ScriptValue::Null());
  if (DisplayInstance* clip = object.GetInstance()) {
    // What the timeline of a sprite places belongs to the root item of its document.
    for (DisplayInstance* parent :
         {clip->GetTimeline() ? clip->GetTimeline()->GetInstance() : nullptr, clip}) {
      if (!parent) continue;
      ChargeSteps(parent->GetChildCount());
      for (const DisplayInstance* child : parent->GetChildren()) {
        if (child->IsClip()) offer(child->GetName());
      }
    }
  }
  if (object.GetObject()) std::ranges::for_each(object.GetObject()->Properties().Names(), offer);
}

constexpr ActionHandler kHandlers[] = {
    {ActionCode::kGetVariable, ActionGetVariable}, {ActionCode::kSetVariable, ActionSetVariable},
    {ActionCode::kDefineLocal, ActionDefineLocal}, {ActionCode::kDefineLocal2, ActionDefineLocal2},
    {ActionCode::kDelete, ActionDelete},           {ActionCode::kDelete2, ActionDelete2},
    {ActionCode::kGetMember, ActionGetMember},     {ActionCode::kSetMember, ActionSetMember},
    {ActionCode::kCallMethod, ActionCallMethod},   {ActionCode::kNewObject, ActionNewObject},
    {ActionCode::kNewMethod, ActionNewMethod},     {ActionCode::kInitArray, ActionInitArray},
    {ActionCode::kInitObject, ActionInitObject},   {ActionCode::kEnumerate, ActionEnumerate},
    {ActionCode::kEnumerate2, ActionEnumerate},
};

}  // namespace

std::span<const ActionHandler> ObjectActions() { return kHandlers; }

}  // namespace reelpane
