#include "player/script/script_activation.h"

#include "foundation/text.h"
#include "player/doc/doc.h"
#include "player/script/actions/members.h"
#include "player/script/script_runtime.h"

namespace reelpane {

ScriptActivation::ScriptActivation(ScriptRuntime& runtime)
    : runtime_(runtime), stack_(runtime.stack), variables_(ScriptValue::NewObject()) {}

ScriptActivation::ScriptActivation(ScriptActivation& caller, const ScriptValue& function,
                                   const Arguments& arguments)
    : runtime_(caller.runtime_),
      stack_(caller.stack_),
      caller_(&caller),
      function_(&function),
      undefinedArguments_(&arguments),
      target_(caller.target_) {
  if (runtime_.spareLocals.empty()) {
    variables_ = ScriptValue::NewObject();
  } else {
    variables_ = std::move(runtime_.spareLocals.back());
    runtime_.spareLocals.pop_back();
  }
}

namespace {

/// The most locals whose names a spare table keeps. Fewer than a table takes before it builds an index.
constexpr size_t kMaxKeptNames = 7;

/// True when the table holds just what defining its names in its order would have made of an empty one.
bool IsInDefinitionOrder(std::span<const PropertyHashTable::Property> locals) {
  if (locals.size() > kMaxKeptNames) return false;
  for (size_t index = 0; index < locals.size(); ++index) {
    if (locals[index].rank != index) return false;
  }
  return true;
}

/// True when the table, which is in definition order as every table of locals is once its call has ended,
/// holds `names`, in their order and letter case, and nothing else.
bool HoldsJust(std::span<const PropertyHashTable::Property> locals, std::span<const ScriptString> names) {
  if (locals.size() != names.size()) return false;
  for (size_t index = 0; index < names.size(); ++index) {
    const ScriptString& name = names[index];
    if (locals[index].key != name.GetKey() || !name.IsPlainName()) return false;
    if (!locals[index].name.HasTextOf(name)) return false;
  }
  return true;
}

}  // namespace

// The locals go back to the runtime for the next call. Their values go at once; their names stay when the
// next call can take them as they are, which a recursive call nearly always can.
ScriptActivation::~ScriptActivation() {
  if (!IsCall() || !variables_.GetObject()) return;
  PropertyHashTable& locals = variables_.GetObject()->Properties();
  if (IsInDefinitionOrder(locals.Properties())) {
    const size_t count = locals.Properties().size();
    for (size_t position = 0; position < count; ++position) locals.ValueAt(position) = {};
  } else {
    locals.Clear();
  }
  runtime_.spareLocals.push_back(std::move(variables_));
}

void ScriptActivation::DefineParameters(std::span<const ScriptString> names, const Arguments& args) {
  ScriptObject* locals = variables_.GetObject();
  if (locals && HoldsJust(locals->Properties().Properties(), names)) {
    for (size_t index = 0; index < names.size(); ++index) locals->Properties().ValueAt(index) = args[index];
    return;
  }
  if (locals) locals->Properties().Clear();
  size_t index = 0;
  for (const ScriptString& name : names) {
    if (locals && name.IsPlainName()) {
      locals->SetProperty(args[index++], name);
    } else {
      DefineVariable(name, args[index++]);
    }
  }
}

void ScriptActivation::Attach(DisplayInstance* clip, Doc* doc) {
  target_ = {clip || !doc ? clip : doc->GetRoot(), doc || !clip ? doc : clip->GetDoc()};
}

DisplayInstance* ScriptActivation::GetTargetClip() const { return target_.clip.Get(); }

Doc* ScriptActivation::GetTargetDoc() const { return target_.doc.Get(); }

void ScriptActivation::PushTarget() {
  // Content often leaves a target set at the end of a list, so forgetting the oldest is no loss to report.
  if (savedTargets_.size() == kMaxSavedTargets) savedTargets_.erase(savedTargets_.begin());
  savedTargets_.push_back(target_);
}

void ScriptActivation::PopTarget() {
  if (savedTargets_.empty()) return;
  target_ = savedTargets_.back();
  savedTargets_.pop_back();
}

DisplayInstance* ScriptActivation::FindTarget(const ScriptValue& target) {
  if (DisplayInstance* clip = target.GetInstance()) return clip;
  const ScriptString path = target.ToString();
  return path.IsEmpty() ? GetTargetClip() : Dereference(GetVariableByPath(path)).GetInstance();
}

void ScriptActivation::SetThis(ScriptValue value) {
  this_ = value;
  variables_.SetOwnMember(std::move(value), runtime_.names.self);
}

void ScriptActivation::ClearThis() {
  this_ = {};
  variables_.DeleteOwnMember(runtime_.names.self);
}

ScriptActivation::SavedScope ScriptActivation::SaveScope() {
  const ScriptValue* variable = variables_.GetOwnMember(runtime_.names.self);
  return {target_, this_, variable ? std::optional(*variable) : std::nullopt};
}

void ScriptActivation::RestoreScope(SavedScope saved) {
  if (saved.thisVariable) {
    SetThis(*saved.thisVariable);
  } else {
    ClearThis();
  }
  this_ = std::move(saved.thisValue);
  target_ = std::move(saved.target);
}

void ScriptActivation::DefineArguments() {
  const ScriptNames& names = runtime_.names;
  const Arguments* passed = std::exchange(undefinedArguments_, nullptr);
  if (!passed || variables_.GetOwnMember(names.arguments)) return;

  ScriptValue arguments = passed->ToArray(ValueKind::kArguments);
  arguments.SetOwnMember(*function_, names.callee);
  arguments.SetOwnMember(caller_->IsCall() ? *caller_->function_ : ScriptValue::Null(), names.caller);
  arguments.SetOwnMember(ScriptValue::Integer(static_cast<int32_t>(passed->Count())), names.length);
  variables_.SetOwnMember(std::move(arguments), names.arguments);
}

template <typename Visit>
bool ScriptActivation::VisitScopes(bool withLocals, Visit visit) {
  const ScriptObject* searched = nullptr;
  const auto offer = [&](ScriptValue& scope, Scope kind) {
    const bool fresh = std::exchange(searched, scope.GetObject()) != scope.GetObject();
    return visit(scope, kind, fresh);
  };
  if (withLocals && IsCall() && offer(variables_, Scope::kLocals)) return true;
  for (ScriptActivation* activation = this; activation; activation = activation->caller_) {
    if (activation != this) WorkBudget::Spend(1);
    if (ScriptValue* self = activation->ThisObject(); self && offer(*self, Scope::kThis)) return true;
    DisplayInstance* clip = activation->GetTargetClip();
    if (clip && offer(clip->GetSelfValue(), Scope::kClip)) return true;
  }
  return offer(runtime_.Globals(), Scope::kGlobals);
}

template <typename LookUp>
PathMatch ScriptActivation::SearchScopes(const ScriptString& path, LookUp lookUp, bool withLocals) {
  PathMatch result;
  bool ownerIsSettled = false;  // The nearest `this` has the first claim to a new variable.
  const bool found = VisitScopes(withLocals, [&](ScriptValue& scope, Scope kind, bool fresh) {
    if (fresh) {
      const PathMatch match = lookUp(scope);
      if (match.value || (match.owner && !ownerIsSettled) || !result.owner) result = match;
      if (match.value) return true;
    }
    if (kind != Scope::kThis) return false;
    if (std::optional<ScriptValue> length = SpecialProperty(*this, scope, path)) {
      result = {&runtime_.KeepTemporary(*length), &scope};
      return true;
    }
    ownerIsSettled = result.owner;
    return false;
  });
  if (!found && !result.owner) result.owner = ThisObject();
  return result;
}

PathMatch ScriptActivation::LookUpVariable(const ScriptString& path, bool withLocals) {
  if (!path.IsPlainName()) {
    const std::string_view first = ScriptValue::SplitPath(path.Text()).first;
    if (EqualsNoCase(first, runtime_.names.arguments.Text())) DefineArguments();
    return SearchScopes(
        path, [&](ScriptValue& scope) { return scope.ResolvePath(path.Text()); }, withLocals);
  }
  if (path.GetKey() == runtime_.names.arguments.GetKey()) DefineArguments();
  return SearchScopes(
      path,
      [&](ScriptValue& scope) {
        return PathMatch{scope.GetOwnMember(path), &scope};
      },
      withLocals);
}

// The search of SearchScopes for a plain name, without the owner that only an assignment needs.
ScriptValue* ScriptActivation::FindPlainVariable(const ScriptString& name, uint32_t& hint) {
  if (name.GetKey() == runtime_.names.arguments.GetKey()) DefineArguments();
  ScriptValue* value = nullptr;
  VisitScopes(true, [&](ScriptValue& scope, Scope kind, bool fresh) {
    if (fresh) {
      // The locals are never a clip's, so they have no members beyond their own.
      value = kind == Scope::kLocals ? scope.GetObject()->FindProperty(name) : scope.GetOwnMember(name, hint);
      if (value) return true;
    }
    if (kind != Scope::kThis) return false;
    if (std::optional<ScriptValue> length = SpecialProperty(*this, scope, name)) {
      value = &runtime_.KeepTemporary(*length);
      return true;
    }
    return false;
  });
  return value;
}

ScriptValue ScriptActivation::GetVariableByPath(const ScriptString& path) {
  uint32_t hint = 0;
  return GetVariableByPath(path, hint);
}

void ScriptActivation::SetVariable(const ScriptString& path, ScriptValue value) {
  if (path.IsEmpty()) return;
  const PathMatch match = FindVariable(path);
  if (match.owner && (match.value || match.owner != &variables_)) {
    match.owner->SetOwnMember(std::move(value), match.rest ? *match.rest : path);
  } else {
    DefineVariable(path, std::move(value));
  }
}

void ScriptActivation::DefineVariable(const ScriptString& path, ScriptValue value) {
  ScriptValue& owner = !IsCall() && ThisObject() ? this_ : variables_;
  if (!path.IsEmpty()) owner.SetMember(std::move(value), path);
}

// A function's own locals are never deleted: the name is looked for in the scopes beyond them.
void ScriptActivation::DeleteVariable(const ScriptString& path) {
  const PathMatch match = LookUpVariable(path, false);
  if (!match.value || !match.owner) return;
  const ScriptString name = match.rest ? *match.rest : path;
  if (match.owner != &runtime_.Globals() || !IsBuiltinGlobal(name.Text())) match.owner->DeleteOwnMember(name);
}

}  // namespace reelpane
