#include "player/script/actions/interpreter.h"

#include <array>
#include <functional>
#include <optional>

#include "foundation/limit_report.h"
#include "player/doc/doc.h"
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
/// budget before anything else may spend from it or look at it. A run so stops at the same action as it
/// would if each action were charged on its own.
class ActionMeter {
 public:
  ActionMeter() : allowance_(WorkBudget::ActionsLeft()) {}
  ActionMeter(const ActionMeter&) = delete;
  ~ActionMeter() { Settle(); }

  /// Charges for one action; false once the budget is used up.
  bool Count() { return ++counted_ <= allowance_ || Settle(); }
  /// Whether `units` more actions can be charged without using the budget up, and then charges them.
  bool Covers(int64_t units) const { return counted_ + units <= allowance_; }
  void Add(int64_t units) { counted_ += units; }
  bool Settle() {
    const bool left = WorkBudget::Spend(std::exchange(counted_, 0));
    Resume();
    return left;
  }
  /// After work that may have spent from the budget itself, which Settle comes before.
  void Resume() { allowance_ = WorkBudget::ActionsLeft(); }

 private:
  int64_t allowance_;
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
  ScriptValue* NearbyVariable(Instruction* at) {
    return scope_.FindNearby(at[0].literal.PlainNameKey(), at[1].operand);
  }
  bool PushNearbyVariable(Instruction* at);
  bool SetNearbyVariable(Instruction* instruction);
  bool GetPlainMember(Instruction* at);
  bool PushVariableMember(Instruction* instruction);
  bool PushVariableElement(Instruction* instruction);
  bool PushThenVariable(Instruction* instruction);
  bool PushVariableThen(Instruction* instruction);
  bool StepVariable(Instruction* instruction, int32_t step);
  bool SetPlainMember(Instruction* instruction);
  bool GetElement();

  void RunHandler(ActionCode code);
  void StoreRegister(uint32_t number);
  void PushConstant(Instruction& instruction);
  void DefinePool(const Instruction& instruction);
  void DefineFunction(const ScriptValue& pattern);
  bool IsFrameLoaded(int32_t frame) const;
  void EnterWith(const Instruction& instruction);
  void LeaveWith();
  RunResult Halt();

  ScriptActivation& scope_;
  ScriptStack& stack_;
  const ScriptStack::Frame frame_;
  DecodedActions& actions_;
  std::vector<WithBlock> withBlocks_;
  uint32_t withEnd_ = kNoWithBlock;
};

// The shortcuts each answer false, having changed nothing, when the case is not the easy one.

template <typename Operator>
bool Interpreter::OnIntegers(Operator apply) {
  if (stack_.Count() < 2 || !stack_.Peek(0).IsInteger() || !stack_.Peek(1).IsInteger()) return false;
  const auto result = apply(stack_.Peek(1).ToInteger(), stack_.Peek(0).ToInteger());
  stack_.ReplacePlain(2, std::is_same_v<decltype(result), const bool> ? ScriptValue::Boolean(result)
                                                                      : ScriptValue::Integer(result));
  return true;
}

inline bool Interpreter::IncrementInteger() {
  if (stack_.IsEmpty() || !stack_.Peek().IsInteger()) return false;
  stack_.ReplacePlain(1, ScriptValue::Integer(WrapAdd(stack_.Peek().ToInteger(), 1)));
  return true;
}

inline bool Interpreter::NegateBoolean() {
  if (stack_.IsEmpty() || !stack_.Peek().Is(ValueKind::kBoolean)) return false;
  stack_.ReplacePlain(1, ScriptValue::Boolean(!stack_.Peek().ToBoolean()));
  return true;
}

inline bool Interpreter::PushNearbyVariable(Instruction* at) {
  const ScriptValue* variable = NearbyVariable(at);
  if (variable) stack_.Push(variable->Read());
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
[[gnu::always_inline]] inline ScriptValue* FindPlainMember(const ScriptValue& object, const ScriptValue& name,
                                                           uint32_t& hint) {
  ScriptObject* members = object.Is(ValueKind::kObject) ? object.GetObject() : nullptr;
  return members ? members->Properties().Find(name.PlainNameKey(), hint) : nullptr;
}

/// The member of `object` that the push of a name at `at` names, or the length of an array.
[[gnu::always_inline]] inline std::optional<ScriptValue> ReadPlainMember(const ScriptValue& object,
                                                                         Instruction* at,
                                                                         ScriptString::Key length) {
  const ScriptValue& name = at[0].literal;
  if (object.Is(ValueKind::kArray) && object.GetObject() && name.PlainNameKey() == length) {
    return ScriptValue::Integer(static_cast<int32_t>(object.GetObject()->Elements().size()));
  }
  const ScriptValue* member = FindPlainMember(object, name, at[1].operand);
  if (!member) return std::nullopt;
  return member->Read();
}

inline bool Interpreter::GetPlainMember(Instruction* at) {
  if (stack_.IsEmpty()) return false;
  std::optional<ScriptValue> member =
      ReadPlainMember(stack_.Peek(), at, scope_.Runtime().names.length.GetKey());
  if (member) stack_.Peek() = std::move(*member);
  return member.has_value();
}

template <typename Operator>
bool Interpreter::WithInteger(Operator apply, const ScriptValue& operand) {
  if (stack_.IsEmpty() || !stack_.Peek().IsInteger()) return false;
  const auto result = apply(stack_.Peek().ToInteger(), operand.ToInteger());
  stack_.ReplacePlain(1, std::is_same_v<decltype(result), const bool> ? ScriptValue::Boolean(result)
                                                                      : ScriptValue::Integer(result));
  return true;
}

// The variables of the combined codes are plain values, which read as themselves: a clip would read through
// its reference, and FindPlainMember takes plain objects only.

inline bool Interpreter::PushVariableMember(Instruction* instruction) {
  const ScriptValue* object = NearbyVariable(instruction);
  if (!object) return false;
  std::optional<ScriptValue> member =
      ReadPlainMember(*object, instruction + 2, scope_.Runtime().names.length.GetKey());
  if (member) stack_.Push(std::move(*member));
  return member.has_value();
}

inline bool Interpreter::PushVariableElement(Instruction* instruction) {
  const ScriptValue* array = NearbyVariable(instruction);
  if (!array || !array->Is(ValueKind::kArray) || !array->GetObject()) return false;
  const ScriptValue* index = NearbyVariable(instruction + 2);
  if (!index || !index->IsInteger()) return false;
  const std::span<const ScriptValue> elements = array->GetObject()->Elements();
  if (index->ToInteger() < 0 || static_cast<size_t>(index->ToInteger()) >= elements.size()) return false;
  stack_.Push(elements[index->ToInteger()].Read());
  return true;
}

inline bool Interpreter::PushThenVariable(Instruction* instruction) {
  const ScriptValue* variable = NearbyVariable(instruction + 1);
  if (!variable) return false;
  stack_.Push(instruction[0].literal);
  stack_.Push(variable->Read());
  return true;
}

inline bool Interpreter::PushVariableThen(Instruction* instruction) {
  const ScriptValue* variable = NearbyVariable(instruction);
  if (!variable) return false;
  stack_.Push(variable->Read());
  stack_.Push(instruction[2].literal);
  return true;
}

// The name does not begin with '_', so that no property of a clip is in the way.
inline bool Interpreter::StepVariable(Instruction* instruction, int32_t step) {
  ScriptValue* variable = NearbyVariable(instruction + 1);
  if (!variable || !variable->IsInteger()) return false;
  *variable = ScriptValue::Integer(WrapAdd(variable->ToInteger(), step));
  return true;
}

inline bool Interpreter::SetPlainMember(Instruction* instruction) {
  ScriptValue* member =
      stack_.Count() < 3 ? nullptr : FindPlainMember(stack_.Peek(2), stack_.Peek(1), instruction->operand);
  if (!member) return false;
  member->Swap(stack_.Peek());
  stack_.Drop(3);
  return true;
}

// list[i], for an index within the array.
inline bool Interpreter::GetElement() {
  if (stack_.Count() < 2 || !stack_.Peek().IsInteger() || !stack_.Peek(1).Is(ValueKind::kArray)) return false;
  ScriptObject* array = stack_.Peek(1).GetObject();
  const int32_t index = stack_.Peek().ToInteger();
  if (!array || index < 0 || static_cast<size_t>(index) >= array->Elements().size()) return false;
  stack_.Peek(1) = array->Elements()[index].Read();
  stack_.Drop(1);
  return true;
}

// Each instruction jumps to the next from its own place, which lets the processor predict the jumps of a loop
// far better than one shared jump would.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

RunResult Interpreter::Run() {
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

// Runs work that may spend from the budget itself.
#define REELPANE_OUTSIDE(work) \
  do {                         \
    meter.Settle();            \
    work;                      \
    meter.Resume();            \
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
  stack_.Push(instruction->literal);
  REELPANE_NEXT_ACTION();
pushConstant:
  PushConstant(*instruction);
  REELPANE_NEXT_ACTION();
pushRegister:
  stack_.Push(scope_.Register(instruction->operand).Read());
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
  if (!stack_.Pop().ToBoolean()) next = first + instruction[1].operand;
  REELPANE_COMBINED_END()
branchUnlessLess:
  REELPANE_COMBINED_IF(stack_.Count() >= 2 && stack_.Peek(0).IsInteger() && stack_.Peek(1).IsInteger())
  if (stack_.Peek(1).ToInteger() >= stack_.Peek(0).ToInteger()) next = first + instruction[2].operand;
  stack_.Drop(2);
  REELPANE_COMBINED_END()
branchUnlessLessThan:
  REELPANE_COMBINED_IF(!stack_.IsEmpty() && stack_.Peek().IsInteger())
  if (stack_.Peek().ToInteger() >= instruction->literal.ToInteger()) next = first + instruction[3].operand;
  stack_.Drop(1);
  REELPANE_COMBINED_END()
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
