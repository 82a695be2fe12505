#include "player/script/actions/interpreter.h"

#include <array>
#include <functional>
#include <optional>

#include "foundation/limit_report.h"
#include "player/doc/doc.h"
#include "player/script/actions/calls.h"
#include "player/script/actions/handlers.h"
#include "player/script/script_runtime.h"
#include "player/script/stage/clip_operations.h"

namespace reelpane {
namespace {

constexpr uint32_t kNoWithBlock = UINT32_MAX;

/// Counts the runs of all movies, since they share the thread's stack.
int callDepth = 0;

const ActionHandler* FindHandler(ActionCode code) {
  static const auto kHandlers = [] {
    std::array<const ActionHandler*, 256> handlers{};
    for (std::span<const ActionHandler> family :
         {ValueActions(), ObjectActions(), ClipActions(), HostActions()}) {
      for (const ActionHandler& handler : family) handlers[static_cast<uint8_t>(handler.code)] = &handler;
    }
    return handlers;
  }();
  return kHandlers[static_cast<uint8_t>(code)];
}

/// Counts the actions of a run where the loop can keep the count in a register, and settles with the
/// budget before anything else may spend from it or look at it. The count is held against what is left of
/// the budget, which a shortcut may spend from too. A run so stops at the same action as it would if each
/// action were charged on its own.
class ActionMeter {
 public:
  ActionMeter() = default;
  ActionMeter(const ActionMeter&) = delete;
  ~ActionMeter() { Settle(); }

  /// Charges for one action; false once the budget is used up.
  bool Count() { return ++counted_ <= WorkBudget::ActionsLeft() || Settle(); }
  /// Whether `units` more actions can be charged without using the budget up; Add charges for them.
  bool Covers(int64_t units) const { return counted_ + units <= WorkBudget::ActionsLeft(); }
  void Add(int64_t units) { counted_ += units; }
  bool Settle() { return WorkBudget::Spend(std::exchange(counted_, 0)); }

 private:
  int64_t counted_ = 0;
};

/// One run of one list of actions.
class Interpreter {
 public:
  Interpreter(ScriptActivation& scope, DecodedActions& actions)
      : scope_(scope), stack_(scope.Stack()), frame_(stack_), actions_(actions) {}
  ~Interpreter() {
    while (!withBlocks_.empty()) LeaveWith();
  }

  RunResult Run();

 private:
  struct WithBlock {
    uint32_t start;
    uint32_t end;
    ScriptActivation::SavedScope outer;
  };

  template <typename Operator>
  bool OnIntegers(Operator apply);
  template <typename Operator>
  bool WithInteger(Operator apply, const ScriptValue& operand);
  bool IncrementInteger();
  bool NegateBoolean();
  // `at` is a push of a plain name, and the look-up after it keeps the hint of where the name was found.
  [[gnu::always_inline]] ScriptValue* NearbyVariable(Instruction* at) {
    return scope_.FindNearby(at[0].literal.NameKey(), at[1].operand);
  }
  // Pushes or assigns what a stored value reads as. Only a clip's reference is read out of line, so that the
  // loop's frame holds no copy for each place that reads.
  [[gnu::always_inline]] void PushRead(const ScriptValue& stored) {
    if (stored.Kind() < ValueKind::kMovieClip) [[likely]] {
      stack_.PushCopy(stored);
    } else {
      PushIndirect(stored);
    }
  }
  [[gnu::always_inline]] static void AssignRead(ScriptValue& target, const ScriptValue& stored) {
    if (stored.Kind() < ValueKind::kMovieClip) [[likely]] {
      target.Assign(stored);
    } else {
      AssignIndirect(target, stored);
    }
  }
  [[gnu::noinline]] void PushIndirect(const ScriptValue& stored) { stack_.Push(stored.Read()); }
  [[gnu::noinline]] static void AssignIndirect(ScriptValue& target, const ScriptValue& stored) {
    target = stored.Read();
  }
  /// The member of `object` that the push of a name at `at` names, or the length of an array.
  const ScriptValue* PlainMember(const ScriptValue& object, Instruction* at);
  bool PushNearbyVariable(Instruction* at);
  bool SetNearbyVariable(Instruction* instruction);
  bool GetPlainMember(Instruction* at);
  /// The member or the element that the four or five instructions of kGetVariableMember or
  /// kGetVariableElement at `instruction` read, where that is easy.
  const ScriptValue* VariableMember(Instruction* instruction);
  const ScriptValue* VariableElement(Instruction* instruction);
  bool PushVariableMember(Instruction* instruction);
  bool PushVariableElement(Instruction* instruction);
  bool PushThenVariable(Instruction* instruction);
  bool PushVariableThen(Instruction* instruction);
  bool StepVariable(Instruction* instruction, int32_t step);
  bool SetPlainMember(Instruction* instruction);
  /// The integer that a variable, or the member of one, holds; false for any other value.
  bool IntegerVariable(Instruction* at, int32_t& integer);
  bool IntegerMember(Instruction* at, int32_t& integer);
  bool AddSetMember(Instruction* instruction);
  bool AddSetVariable(Instruction* instruction);
  bool AddMemberSetMember(Instruction* instruction);
  /// The variable nearby that the name at `instruction` names, which the action at `set` sets. Null until the
  /// plain action has found the name's key once, so that no shortcut spends from the budget.
  ScriptValue* Target(Instruction* instruction, Instruction* set) {
    const ScriptString::Key key = instruction->literal.NameKey();
    return key ? scope_.FindNearby(key, set->operand) : nullptr;
  }
  bool PushVariableThenMember(Instruction* instruction);
  bool GetElement();

  // The loop takes every shortcut into itself, and keeps these out to keep its frame small.
  [[gnu::noinline]] void RunHandler(ActionCode code);
  void StoreRegister(uint32_t number);
  [[gnu::noinline]] void PushConstant(Instruction& instruction);
  [[gnu::noinline]] void DefinePool(const Instruction& instruction);
  [[gnu::noinline]] void DefineFunction(const ScriptValue& pattern);
  [[gnu::noinline]] bool IsFrameLoaded(int32_t frame) const;
  [[gnu::noinline]] void EnterWith(const Instruction& instruction);
  /// CallFunction, which recursive scripts run more than any other handler.
  [[gnu::noinline]] void CallFunctionAction(Instruction& instruction);
  [[gnu::noinline]] void LeaveWith();
  [[gnu::noinline]] RunResult Halt();

  ScriptActivation& scope_;
  ScriptStack& stack_;
  const ScriptStack::Frame frame_;
  DecodedActions& actions_;
  std::vector<WithBlock> withBlocks_;
  uint32_t withEnd_ = kNoWithBlock;
  ScriptValue length_;  ///< The length of an array, which PlainMember answers with.
};

// The shortcuts each answer false, having changed nothing, when the case is not the easy one.

template <typename Operator>
bool Interpreter::OnIntegers(Operator apply) {
  if (stack_.Count() < 2 || !stack_.Peek(0).IsInteger() || !stack_.Peek(1).IsInteger()) return false;
  const auto result = apply(stack_.Peek(1).ToInteger(), stack_.Peek(0).ToInteger());
  stack_.Peek(1).AssignWord(
      std::is_same_v<decltype(result), const bool> ? ValueKind::kBoolean : ValueKind::kInteger, result);
  stack_.Drop(1);
  return true;
}

inline bool Interpreter::IncrementInteger() {
  if (stack_.IsEmpty() || !stack_.Peek().IsInteger()) return false;
  stack_.Peek().AssignWord(ValueKind::kInteger, WrapAdd(stack_.Peek().ToInteger(), 1));
  return true;
}

inline bool Interpreter::NegateBoolean() {
  if (stack_.IsEmpty() || !stack_.Peek().Is(ValueKind::kBoolean)) return false;
  stack_.Peek().AssignWord(ValueKind::kBoolean, !stack_.Peek().ToBoolean());
  return true;
}

inline bool Interpreter::PushNearbyVariable(Instruction* at) {
  const ScriptValue* variable = NearbyVariable(at);
  if (variable) PushRead(*variable);
  return variable;
}

inline bool Interpreter::SetNearbyVariable(Instruction* instruction) {
  if (stack_.Count() < 2) return false;
  const ScriptValue& name = stack_.Peek(1);
  ScriptValue* variable = scope_.FindNearby(name.PlainNameKey(), instruction->operand);
  // A property of a clip wins over its variable of that name.
  if (!variable || (!scope_.IsCall() && name.ToString().Text().front() == '_')) return false;
  variable->Swap(stack_.Peek());
  stack_.Drop(2);
  return true;
}

/// Null unless `object` is a plain one that has the member.
[[gnu::always_inline]] inline ScriptValue* FindPlainMember(const ScriptValue& object, ScriptString::Key key,
                                                           uint32_t& hint) {
  ScriptObject* members = object.Is(ValueKind::kObject) ? object.GetObject() : nullptr;
  return members ? members->Properties().Find(key, hint) : nullptr;
}

inline const ScriptValue* Interpreter::PlainMember(const ScriptValue& object, Instruction* at) {
  const ScriptString::Key name = at[0].literal.NameKey();
  if (object.Is(ValueKind::kArray) && object.GetObject() && name == scope_.Runtime().names.length.GetKey()) {
    length_.AssignWord(ValueKind::kInteger, static_cast<int32_t>(object.GetObject()->Elements().size()));
    return &length_;
  }
  return FindPlainMember(object, name, at[1].operand);
}

inline bool Interpreter::GetPlainMember(Instruction* at) {
  if (stack_.IsEmpty()) return false;
  const ScriptValue* member = PlainMember(stack_.Peek(), at);
  // The copy is made before the object, which may hold the only reference, is replaced.
  if (member) AssignRead(stack_.Peek(), *member);
  return member;
}

template <typename Operator>
bool Interpreter::WithInteger(Operator apply, const ScriptValue& operand) {
  if (stack_.IsEmpty() || !stack_.Peek().IsInteger()) return false;
  const auto result = apply(stack_.Peek().ToInteger(), operand.ToInteger());
  stack_.Peek().AssignWord(
      std::is_same_v<decltype(result), const bool> ? ValueKind::kBoolean : ValueKind::kInteger, result);
  return true;
}

// The variables of the combined codes are plain values, which read as themselves: a clip would read through
// its reference, and FindPlainMember takes plain objects only.

inline const ScriptValue* Interpreter::VariableMember(Instruction* instruction) {
  const ScriptValue* object = NearbyVariable(instruction);
  return object ? PlainMember(*object, instruction + 2) : nullptr;
}

inline const ScriptValue* Interpreter::VariableElement(Instruction* instruction) {
  const ScriptValue* array = NearbyVariable(instruction);
  if (!array || !array->Is(ValueKind::kArray) || !array->GetObject()) return nullptr;
  const ScriptValue* index = NearbyVariable(instruction + 2);
  if (!index || !index->IsInteger()) return nullptr;
  const std::span<const ScriptValue> elements = array->GetObject()->Elements();
  if (index->ToInteger() < 0 || static_cast<size_t>(index->ToInteger()) >= elements.size()) return nullptr;
  return &elements[index->ToInteger()];
}

inline bool Interpreter::PushVariableMember(Instruction* instruction) {
  const ScriptValue* member = VariableMember(instruction);
  if (member) PushRead(*member);
  return member;
}

inline bool Interpreter::PushVariableElement(Instruction* instruction) {
  const ScriptValue* element = VariableElement(instruction);
  if (element) PushRead(*element);
  return element;
}

inline bool Interpreter::PushThenVariable(Instruction* instruction) {
  const ScriptValue* variable = NearbyVariable(instruction + 1);
  if (!variable) return false;
  stack_.PushCopy(instruction[0].literal);
  PushRead(*variable);
  return true;
}

inline bool Interpreter::PushVariableThen(Instruction* instruction) {
  const ScriptValue* variable = NearbyVariable(instruction);
  if (!variable) return false;
  PushRead(*variable);
  stack_.PushCopy(instruction[2].literal);
  return true;
}

// The name does not begin with '_', so that no property of a clip is in the way. The name that SetVariable
// takes must have its key already, as Target says.
inline bool Interpreter::StepVariable(Instruction* instruction, int32_t step) {
  ScriptValue* variable = instruction->literal.NameKey() ? NearbyVariable(instruction + 1) : nullptr;
  if (!variable || !variable->IsInteger()) return false;
  variable->AssignWord(ValueKind::kInteger, WrapAdd(variable->ToInteger(), step));
  return true;
}

inline bool Interpreter::SetPlainMember(Instruction* instruction) {
  ScriptValue* member = stack_.Count() < 3 ? nullptr
                                           : FindPlainMember(stack_.Peek(2), stack_.Peek(1).PlainNameKey(),
                                                             instruction->operand);
  if (!member) return false;
  member->Swap(stack_.Peek());
  stack_.Drop(3);
  return true;
}

inline bool Interpreter::IntegerVariable(Instruction* at, int32_t& integer) {
  const ScriptValue* variable = NearbyVariable(at);
  if (!variable || !variable->IsInteger()) return false;
  integer = variable->ToInteger();
  return true;
}

inline bool Interpreter::IntegerMember(Instruction* at, int32_t& integer) {
  const ScriptValue* member = VariableMember(at);
  if (!member || !member->IsInteger()) return false;
  integer = member->ToInteger();
  return true;
}

// The sum of two integers stored as SetMember or SetVariable would store it.

inline bool Interpreter::AddSetMember(Instruction* instruction) {
  if (stack_.Count() < 4 || !stack_.Peek(0).IsInteger() || !stack_.Peek(1).IsInteger()) return false;
  ScriptValue* member = FindPlainMember(stack_.Peek(3), stack_.Peek(2).PlainNameKey(),
                                        LastOf<ActionCode::kAddSetMember>(instruction).operand);
  if (!member) return false;
  member->AssignWord(ValueKind::kInteger, WrapAdd(stack_.Peek(1).ToInteger(), stack_.Peek(0).ToInteger()));
  stack_.Drop(4);
  return true;
}

inline bool Interpreter::AddMemberSetMember(Instruction* instruction) {
  if (stack_.Count() < 3 || !stack_.Peek().IsInteger()) return false;
  const ScriptValue* addend = VariableMember(instruction);
  if (!addend || !addend->IsInteger()) return false;
  ScriptValue* member = FindPlainMember(stack_.Peek(2), stack_.Peek(1).PlainNameKey(),
                                        LastOf<ActionCode::kAddMemberSetMember>(instruction).operand);
  if (!member) return false;
  member->AssignWord(ValueKind::kInteger, WrapAdd(stack_.Peek().ToInteger(), addend->ToInteger()));
  stack_.Drop(3);
  return true;
}

inline bool Interpreter::AddSetVariable(Instruction* instruction) {
  if (stack_.Count() < 3 || !stack_.Peek(0).IsInteger() || !stack_.Peek(1).IsInteger()) return false;
  const ScriptValue& name = stack_.Peek(2);
  ScriptValue* variable =
      scope_.FindNearby(name.PlainNameKey(), LastOf<ActionCode::kAddSetVariable>(instruction).operand);
  if (!variable || (!scope_.IsCall() && name.ToString().Text().front() == '_')) return false;
  variable->AssignWord(ValueKind::kInteger, WrapAdd(stack_.Peek(1).ToInteger(), stack_.Peek(0).ToInteger()));
  stack_.Drop(3);
  return true;
}

inline bool Interpreter::PushVariableThenMember(Instruction* instruction) {
  const ScriptValue* variable = NearbyVariable(instruction);
  const ScriptValue* member = variable ? VariableMember(instruction + 3) : nullptr;
  if (!member) return false;
  PushRead(*variable);
  stack_.PushCopy(instruction[2].literal);
  PushRead(*member);
  return true;
}

// list[i], for an index within the array.
inline bool Interpreter::GetElement() {
  if (stack_.Count() < 2 || !stack_.Peek().IsInteger() || !stack_.Peek(1).Is(ValueKind::kArray)) return false;
  ScriptObject* array = stack_.Peek(1).GetObject();
  const int32_t index = stack_.Peek().ToInteger();
  if (!array || index < 0 || static_cast<size_t>(index) >= array->Elements().size()) return false;
  AssignRead(stack_.Peek(1), array->Elements()[index]);
  stack_.Drop(1);
  return true;
}

// Each instruction jumps to the next from its own place (the compiler merges some of those places that end
// alike), which lets the processor predict the jumps of a loop far better than one shared jump would.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

[[gnu::flatten]] RunResult Interpreter::Run() {
  using enum ActionCode;
  // The codes that the loop runs itself. Every other one goes to its handler.
  static const std::pair<ActionCode, const void*> kCases[] = {
      {kEnd, &&end},
      {kCutShort, &&cutShort},
      {kReturn, &&doReturn},
      {kJump, &&jump},
      {kIf, &&branchIf},
      {kWaitForFrame, &&waitForFrame},
      {kWaitForFrame2, &&waitForFrame2},
      {kPush, &&push},
      {kPushConstant, &&pushConstant},
      {kPushRegister, &&pushRegister},
      {kStoreRegister, &&storeRegister},
      {kPop, &&pop},
      {kConstantPool, &&constantPool},
      {kDefineFunction, &&defineFunction},
      {kWith, &&with},
      {kCallFunction, &&callFunction},
      {kGetNamedVariable, &&getNamedVariable},
      {kGetNamedMember, &&getNamedMember},
      {kGetVariableMember, &&getVariableMember},
      {kGetVariableElement, &&getVariableElement},
      {kPushThenVariable, &&pushThenVariable},
      {kPushVariableThen, &&pushVariableThen},
      {kIncrementVariable, &&incrementVariable},
      {kDecrementVariable, &&decrementVariable},
      {kAddInteger, &&addInteger},
      {kSubtractInteger, &&subtractInteger},
      {kMultiplyInteger, &&multiplyInteger},
      {kBitAndInteger, &&bitAndInteger},
      {kLessInteger, &&lessInteger},
      {kGreaterInteger, &&greaterInteger},
      {kEqualsInteger, &&equalsInteger},
      {kBranchUnless, &&branchUnless},
      {kBranchUnlessLess, &&branchUnlessLess},
      {kBranchUnlessLessThan, &&branchUnlessLessThan},
      {kBranchUnlessVariableLessThan, &&branchUnlessVariableLessThan},
      {kBranchUnlessVariableLessVariable, &&branchUnlessVariableLessVariable},
      {kBranchUnlessVariableLessMember, &&branchUnlessVariableLessMember},
      {kAddSetMember, &&addSetMember},
      {kAddSetVariable, &&addSetVariable},
      {kAddMemberSetMember, &&addMemberSetMember},
      {kIncrementVariableAndJump, &&incrementVariableAndJump},
      {kDecrementVariableAndJump, &&decrementVariableAndJump},
      {kSetVariableToVariable, &&setVariableToVariable},
      {kSetVariableToMember, &&setVariableToMember},
      {kSetVariableToElement, &&setVariableToElement},
      {kPushVariableThenMember, &&pushVariableThenMember},
      {kSetVariable, &&setVariable},
      {kDefineLocal, &&setVariable},
      {kSetMember, &&setMember},
      {kGetMember, &&getMember},
      {kAdd2, &&add2},
      {kSubtract, &&subtract},
      {kMultiply, &&multiply},
      {kBitAnd, &&bitAnd},
      {kLess2, &&less2},
      {kGreater, &&greater},
      {kEquals2, &&equals2},
      {kIncrement, &&increment},
      {kNot, &&negate},
  };
  static const void* const kHandler = &&handler;
  static const auto kLabels = [] {
    std::array<const void*, 256> labels;
    labels.fill(kHandler);
    for (const auto& [code, label] : kCases) labels[static_cast<uint8_t>(code)] = label;
    return labels;
  }();

  Instruction* const first = actions_.Instructions().data();
  Instruction* next = first;
  Instruction* instruction = nullptr;
  ActionMeter meter;
  int32_t left = 0, right = 0;    // The operands of a comparison.
  ScriptValue* target = nullptr;  // An assignment's variable, and its value.
  const ScriptValue* source = nullptr;

// Runs work that may spend from the budget itself.
#define REELPANE_OUTSIDE(work) \
  do {                         \
    meter.Settle();            \
    work;                      \
  } while (false)
#define REELPANE_NEXT_ACTION()                                                \
  do {                                                                        \
    instruction = next++;                                                     \
    if (!meter.Count()) [[unlikely]]                                          \
      return Halt();                                                          \
    if (instruction->position > withEnd_) [[unlikely]] {                      \
      REELPANE_OUTSIDE(while (instruction->position > withEnd_) LeaveWith()); \
    }                                                                         \
    goto* kLabels[static_cast<uint8_t>(instruction->code)];                   \
  } while (false)
#define REELPANE_UNLESS(shortcut)         \
  do {                                    \
    if (shortcut) REELPANE_NEXT_ACTION(); \
    goto handler;                         \
  } while (false)
// A combined code does the work of its span when the budget covers it, no With block ends within it and its
// shortcut works. Otherwise it runs as its plain self.
#define REELPANE_COMBINED_IF(condition)                                                                  \
  if (meter.Covers(instruction->units - 1) && instruction[instruction->span - 1].position <= withEnd_ && \
      (condition)) {                                                                                     \
    meter.Add(instruction->units - 1);                                                                   \
    next = instruction + instruction->span;
#define REELPANE_COMBINED_END() \
  REELPANE_NEXT_ACTION();       \
  }                             \
  goto* kLabels[static_cast<uint8_t>(instruction->plain)];
#define REELPANE_COMBINED(shortcut) \
  REELPANE_COMBINED_IF(shortcut)    \
  REELPANE_COMBINED_END()
// A variable set to what `read` finds from the instruction after the code. Neither finding the variable nor
// reading the value changes anything.
#define REELPANE_SET_VARIABLE_TO(code, read)                                         \
  REELPANE_COMBINED_IF((target = Target(instruction, &LastOf<code>(instruction))) && \
                       (source = read(instruction + 1)))                             \
  AssignRead(*target, *source);                                                      \
  REELPANE_COMBINED_END()

  REELPANE_NEXT_ACTION();

end:
  return {ScriptValue::Boolean(true), true};
cutShort:
  return {ScriptValue::Boolean(false), false};
doReturn:
  return {stack_.Pop(), true};

jump:
  next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
branchIf:
  if (stack_.Pop().ToBoolean()) next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
waitForFrame:
  if (!IsFrameLoaded(stack_.Pop().ToInteger())) next = first + instruction->operand;
  REELPANE_NEXT_ACTION();
waitForFrame2:
  REELPANE_OUTSIDE(if (!IsFrameLoaded(FrameOperand(scope_, stack_.Pop()))) next =
                       first + instruction->operand);
  REELPANE_NEXT_ACTION();

push:
  stack_.PushCopy(instruction->literal);
  REELPANE_NEXT_ACTION();
pushConstant:
  PushConstant(*instruction);
  REELPANE_NEXT_ACTION();
pushRegister:
  PushRead(scope_.Register(instruction->operand));
  REELPANE_NEXT_ACTION();
storeRegister:
  StoreRegister(instruction->operand);
  REELPANE_NEXT_ACTION();
pop:
  stack_.Pop();
  REELPANE_NEXT_ACTION();
constantPool:
  REELPANE_OUTSIDE(DefinePool(*instruction));
  REELPANE_NEXT_ACTION();
defineFunction:
  REELPANE_OUTSIDE(DefineFunction(instruction->literal));
  REELPANE_NEXT_ACTION();
with:
  REELPANE_OUTSIDE(EnterWith(*instruction));
  REELPANE_NEXT_ACTION();
callFunction:
  REELPANE_OUTSIDE(CallFunctionAction(*instruction));
  REELPANE_NEXT_ACTION();

getNamedVariable:
  REELPANE_COMBINED(PushNearbyVariable(instruction));
getNamedMember:
  REELPANE_COMBINED(GetPlainMember(instruction));
getVariableMember:
  REELPANE_COMBINED(PushVariableMember(instruction));
getVariableElement:
  REELPANE_COMBINED(PushVariableElement(instruction));
pushThenVariable:
  REELPANE_COMBINED(PushThenVariable(instruction));
pushVariableThen:
  REELPANE_COMBINED(PushVariableThen(instruction));
incrementVariable:
  REELPANE_COMBINED(StepVariable(instruction, 1));
decrementVariable:
  REELPANE_COMBINED(StepVariable(instruction, -1));
addInteger:
  REELPANE_COMBINED(WithInteger(WrapAdd, instruction->literal));
subtractInteger:
  REELPANE_COMBINED(WithInteger(WrapSub, instruction->literal));
multiplyInteger:
  REELPANE_COMBINED(WithInteger(WrapMul, instruction->literal));
bitAndInteger:
  REELPANE_COMBINED(WithInteger(std::bit_and(), instruction->literal));
lessInteger:
  REELPANE_COMBINED(WithInteger(std::less(), instruction->literal));
greaterInteger:
  REELPANE_COMBINED(WithInteger(std::greater(), instruction->literal));
equalsInteger:
  REELPANE_COMBINED(WithInteger(std::equal_to(), instruction->literal));
branchUnless:
  REELPANE_COMBINED_IF(true)
  if (!stack_.Pop().ToBoolean()) next = first + LastOf<kBranchUnless>(instruction).operand;
  REELPANE_COMBINED_END()
branchUnlessLess:
  REELPANE_COMBINED_IF(stack_.Count() >= 2 && stack_.Peek(0).IsInteger() && stack_.Peek(1).IsInteger())
  if (stack_.Peek(1).ToInteger() >= stack_.Peek(0).ToInteger())
    next = first + LastOf<kBranchUnlessLess>(instruction).operand;
  stack_.Drop(2);
  REELPANE_COMBINED_END()
branchUnlessLessThan:
  REELPANE_COMBINED_IF(!stack_.IsEmpty() && stack_.Peek().IsInteger())
  if (stack_.Peek().ToInteger() >= instruction->literal.ToInteger())
    next = first + LastOf<kBranchUnlessLessThan>(instruction).operand;
  stack_.Drop(1);
  REELPANE_COMBINED_END()
branchUnlessVariableLessThan:
  REELPANE_COMBINED_IF(IntegerVariable(instruction, left))
  if (left >= instruction[2].literal.ToInteger())
    next = first + LastOf<kBranchUnlessVariableLessThan>(instruction).operand;
  REELPANE_COMBINED_END()
branchUnlessVariableLessVariable:
  REELPANE_COMBINED_IF(IntegerVariable(instruction, left) && IntegerVariable(instruction + 2, right))
  if (left >= right) next = first + LastOf<kBranchUnlessVariableLessVariable>(instruction).operand;
  REELPANE_COMBINED_END()
branchUnlessVariableLessMember:
  REELPANE_COMBINED_IF(IntegerVariable(instruction, left) && IntegerMember(instruction + 2, right))
  if (left >= right) next = first + LastOf<kBranchUnlessVariableLessMember>(instruction).operand;
  REELPANE_COMBINED_END()
addSetMember:
  REELPANE_COMBINED(AddSetMember(instruction));
addSetVariable:
  REELPANE_COMBINED(AddSetVariable(instruction));
addMemberSetMember:
  REELPANE_COMBINED(AddMemberSetMember(instruction));
incrementVariableAndJump:
  REELPANE_COMBINED_IF(StepVariable(instruction, 1))
  next = first + LastOf<kIncrementVariableAndJump>(instruction).operand;
  REELPANE_COMBINED_END()
decrementVariableAndJump:
  REELPANE_COMBINED_IF(StepVariable(instruction, -1))
  next = first + LastOf<kDecrementVariableAndJump>(instruction).operand;
  REELPANE_COMBINED_END()
setVariableToVariable:
  REELPANE_SET_VARIABLE_TO(kSetVariableToVariable, NearbyVariable);
setVariableToMember:
  REELPANE_SET_VARIABLE_TO(kSetVariableToMember, VariableMember);
setVariableToElement:
  REELPANE_SET_VARIABLE_TO(kSetVariableToElement, VariableElement);
pushVariableThenMember:
  REELPANE_COMBINED(PushVariableThenMember(instruction));
setVariable:
  REELPANE_UNLESS(SetNearbyVariable(instruction));
setMember:
  REELPANE_UNLESS(SetPlainMember(instruction));
getMember:
  REELPANE_UNLESS(GetElement());
add2:
  REELPANE_UNLESS(OnIntegers(WrapAdd));
subtract:
  REELPANE_UNLESS(OnIntegers(WrapSub));
multiply:
  REELPANE_UNLESS(OnIntegers(WrapMul));
bitAnd:
  REELPANE_UNLESS(OnIntegers(std::bit_and()));
less2:
  REELPANE_UNLESS(OnIntegers(std::less()));
greater:
  REELPANE_UNLESS(OnIntegers(std::greater()));
equals2:
  REELPANE_UNLESS(OnIntegers(std::equal_to()));
increment:
  REELPANE_UNLESS(IncrementInteger());
negate:
  REELPANE_UNLESS(NegateBoolean());

handler:
  REELPANE_OUTSIDE(RunHandler(instruction->plain));
  REELPANE_NEXT_ACTION();

#undef REELPANE_UNLESS
#undef REELPANE_SET_VARIABLE_TO
#undef REELPANE_COMBINED
#undef REELPANE_COMBINED_END
#undef REELPANE_COMBINED_IF
#undef REELPANE_OUTSIDE
#undef REELPANE_NEXT_ACTION
}

#pragma GCC diagnostic pop

void Interpreter::StoreRegister(uint32_t number) {
  if (!stack_.IsEmpty()) scope_.Register(number) = stack_.Peek();
}

void Interpreter::RunHandler(ActionCode code) {
  const ActionHandler* handler = FindHandler(code);
  if (!handler) return;
  if (stack_.Count() < handler->requiredValues) return stack_.Drop(stack_.Count());
  handler->run(scope_);
}

// A push keeps the constant that it found the first time, whichever pool is in force later. The combinations
// that it may be part of are chosen again.
void Interpreter::PushConstant(Instruction& instruction) {
  if (const ScriptValue* constant = actions_.Pools().Find(instruction.operand)) {
    instruction.literal = *constant;
    instruction.plain = ActionCode::kPush;
    const std::span<Instruction> list = actions_.Instructions();
    const size_t at = &instruction - list.data();
    for (size_t start = at - std::min<size_t>(at, kLongestCombination - 1); start <= at; ++start) {
      Combine(list, start);
    }
  }
  stack_.Push(instruction.literal);
}

void Interpreter::DefinePool(const Instruction& instruction) {
  ScriptRuntime& runtime = scope_.Runtime();
  WorkBudget::Spend(kWorkPerCall);
  actions_.Pools().Define(instruction.operand, instruction.literal);
  DisplayInstance* clip = runtime.timeline.GetTargetClip();
  if (clip && runtime.pools == &actions_.Pools()) runtime.pools->RecordOn(clip->GetSelfValue());
}

void Interpreter::DefineFunction(const ScriptValue& pattern) {
  auto* body = static_cast<DecodedActions*>(pattern.GetObject()->GetCode());
  ScriptValue function = ScriptValue::NewObject(ValueKind::kFunction, pattern.ToInteger());
  if (function.GetObject()) function.GetObject()->SetCode(body);
  body->Pools().RecordOn(function);
  if (body->Name().IsEmpty()) {
    stack_.Push(std::move(function));
  } else {
    scope_.DefineVariable(body->Name(), std::move(function));
  }
}

bool Interpreter::IsFrameLoaded(int32_t frame) const {
  const Doc* root = scope_.Runtime().RootDoc();
  return !root || frame <= root->FrameCount();
}

void Interpreter::EnterWith(const Instruction& instruction) {
  const ScriptValue object = stack_.Pop();
  WorkBudget::Spend(kWorkPerClipOperation);
  // A loop may have jumped back out of a block.
  while (!withBlocks_.empty() && withBlocks_.back().start >= instruction.position) LeaveWith();
  if (withBlocks_.size() == kMaxScriptNesting) return ReportLimit("script With nesting");

  withEnd_ = instruction.operand;
  withBlocks_.push_back({instruction.position, withEnd_, scope_.SaveScope()});
  if (DisplayInstance* clip = object.GetInstance()) scope_.Attach(clip);
  scope_.SetThis(object);
}

// The operand, which the action does not use, keeps where the function was found.
void Interpreter::CallFunctionAction(Instruction& instruction) {
  const ScriptValue callee = stack_.Pop();
  stack_.Push(CallFunction(scope_, callee, instruction.operand).value);
}

void Interpreter::LeaveWith() {
  scope_.RestoreScope(std::move(withBlocks_.back().outer));
  withBlocks_.pop_back();
  withEnd_ = withBlocks_.empty() ? kNoWithBlock : withBlocks_.back().end;
}

RunResult Interpreter::Halt() {
  ReportLimit("script budget");
  scope_.Runtime().realm->halted = true;
  return {ScriptValue::Boolean(false), false};
}

}  // namespace

RunResult DoActions(ScriptActivation& scope, DecodedActions& actions) {
  const int depth = scope.IsCall() ? 1 : kCallDepthOfNestedRun;
  if (scope.Runtime().realm->halted) return {{}, false};
  if (callDepth + depth > kMaxCallDepth) {
    ReportLimit("script call depth");
    return {{}, false};
  }
  callDepth += depth;
  RunResult result = Interpreter(scope, actions).Run();
  callDepth -= depth;
  return result;
}

}  // namespace reelpane
