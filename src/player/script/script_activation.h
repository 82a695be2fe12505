#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "player/script/code/decoded_actions.h"
#include "player/script/script_stack.h"

namespace reelpane {

class Doc;
struct ScriptRuntime;

/// The state in which actions run: variables, `this`, the current target and the registers. A movie has one
/// for its timelines, whose variables are the globals, and each call of a function has its own.
class ScriptActivation {
 public:
  /// The clip that names are looked up in, and the timeline that Play and Stop act on.
  struct Target {
    WeakPtr<DisplayInstance> clip;
    WeakPtr<Doc> doc;
  };

  /// What a With block or a nested run puts back when it ends.
  struct SavedScope {
    Target target;
    ScriptValue thisValue;
    std::optional<ScriptValue> thisVariable;
  };

  explicit ScriptActivation(ScriptRuntime& runtime);
  /// For a call of `function`. All three outlive the activation.
  ScriptActivation(ScriptActivation& caller, const ScriptValue& function, const Arguments& arguments);
  ScriptActivation(const ScriptActivation&) = delete;
  ~ScriptActivation();

  ScriptRuntime& Runtime() const { return runtime_; }
  ScriptStack& Stack() const { return stack_; }
  bool IsCall() const { return caller_; }
  ScriptValue& Register(uint32_t number) { return registers_[number]; }
  /// The object of the locals, or of the globals.
  ScriptValue& Variables() { return variables_; }

  // The target.

  /// Either may be null, and is then derived from the other.
  void Attach(DisplayInstance* clip, Doc* doc = nullptr);
  const Target& GetTarget() const { return target_; }
  void RestoreTarget(const Target& target) { target_ = target; }
  DisplayInstance* GetTargetClip() const;
  Doc* GetTargetDoc() const;
  void PushTarget();
  void PopTarget();
  /// The clip that `target` is or whose path it spells; the current one for an empty path.
  DisplayInstance* FindTarget(const ScriptValue& target);

  // this.

  void SetThis(ScriptValue value);
  void ClearThis();
  /// Null unless `this` has an object.
  ScriptValue* ThisObject() { return this_.GetObject() ? &this_ : nullptr; }

  SavedScope SaveScope();
  void RestoreScope(SavedScope saved);

  // Variables. There are no closures: a path is looked up in the locals, then in `this` and the target of
  // each activation from this one outwards, and then in the globals.

  /// A shortcut for the most common case, a variable in the very first scope. Null says nothing.
  ScriptValue* FindNearby(ScriptString::Key key) {
    ScriptObject* first = (IsCall() ? variables_ : this_).GetObject();
    return first ? first->Properties().Find(key) : nullptr;
  }
  /// The same, trying first the position `hint` (see PropertyHashTable::Find).
  ScriptValue* FindNearby(ScriptString::Key key, uint32_t& hint) {
    ScriptObject* first = (IsCall() ? variables_ : this_).GetObject();
    return first ? first->Properties().Find(key, hint) : nullptr;
  }
  /// The owner of a missing variable is where an assignment would make it.
  PathMatch FindVariable(const ScriptString& path) { return LookUpVariable(path, true); }
  /// Undefined when it is missing.
  ScriptValue GetVariableByPath(const ScriptString& path);
  /// The same, trying first, in each scope beyond the locals, the member at position `hint`, which it then
  /// sets to where the variable was found. Any hint gives the right answer.
  ScriptValue GetVariableByPath(const ScriptString& path, uint32_t& hint) {
    const ScriptValue* value = path.IsPlainName() ? FindPlainVariable(path, hint) : FindVariable(path).value;
    return value ? value->Read() : ScriptValue();
  }
  /// The variable that `value` names, when that is a string; otherwise `value`.
  ScriptValue Dereference(ScriptValue value) {
    return value.IsString() ? GetVariableByPath(value.ToString()) : value;
  }
  void SetVariable(const ScriptString& path, ScriptValue value);
  /// Gives the locals of a call the parameters `names`, in this order, with the values of `args`.
  void DefineParameters(std::span<const ScriptString> names, const Arguments& args);
  /// Assigns a local or, outside a function, a variable of `this`, without searching the scopes.
  void DefineVariable(const ScriptString& path, ScriptValue value);
  /// Leaves the locals of a function in place.
  void DeleteVariable(const ScriptString& path);

 private:
  PathMatch LookUpVariable(const ScriptString& path, bool withLocals);
  ScriptValue* FindPlainVariable(const ScriptString& name, uint32_t& hint);
  template <typename LookUp>
  PathMatch SearchScopes(const ScriptString& path, LookUp lookUp, bool withLocals);
  /// The places that a name is looked for in.
  enum class Scope { kLocals, kThis, kClip, kGlobals };
  /// Offers each scope to `visit(scope, kind, fresh)` in the order that names are looked for, nearest first,
  /// charging the budget for each caller passed; `fresh` is false for the object just offered before. Stops
  /// at the first scope that `visit` answers true for, and answers whether there was one.
  template <typename Visit>
  bool VisitScopes(bool withLocals, Visit visit);
  /// Few functions look at "arguments", so it is made when the first look-up needs it.
  void DefineArguments();

  ScriptRuntime& runtime_;
  ScriptStack& stack_;
  ScriptActivation* const caller_ = nullptr;
  const ScriptValue* const function_ = nullptr;
  const Arguments* undefinedArguments_ = nullptr;
  ScriptValue variables_;
  ScriptValue this_;
  Target target_;
  std::vector<Target> savedTargets_;
  std::array<ScriptValue, kRegisterCount> registers_;
};

}  // namespace reelpane
